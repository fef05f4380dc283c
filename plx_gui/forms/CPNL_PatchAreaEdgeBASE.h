#pragma once
// Layout of the patch level's "Area - Edge" page: patch area, perimeter and
// radius of gyration, each with its standard deviation and percentile at the
// class and at the landscape level (the "Class-Level Deviations" and
// "Landscape-Level Deviations" boxes). The only metric page whose scrolled
// window asks for a minimum size (600 by 400 dialog units) instead of fitting
// its contents, and whose tooltip hook runs at the end of Create.
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class CPNL_PatchAreaEdgeBASE : public MetricPageForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_PatchAreaEdgeBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr wxWindowID ID_SCROLLEDWINDOW3 = 10006;
  static constexpr wxWindowID IDC_CHECK_AREA = 10100;
  static constexpr wxWindowID IDC_CHECK_PERIM = 10101;
  static constexpr wxWindowID IDC_CHECK_GYRATE = 10102;
  static constexpr wxWindowID IDC_CHECK_AREA_CSD = 10114;
  static constexpr wxWindowID IDC_CHECK_AREA_CPS = 10115;
  static constexpr wxWindowID IDC_CHECK_PERIM_CSD = 10116;
  static constexpr wxWindowID IDC_CHECK_PERIM_CPS = 10123;
  static constexpr wxWindowID IDC_CHECK_GYRATE_CSD = 10138;
  static constexpr wxWindowID IDC_CHECK_GYRATE_CPS = 10139;
  static constexpr wxWindowID IDC_CHECK_AREA_LSD = 10141;
  static constexpr wxWindowID IDC_CHECK_AREA_LPS = 10172;
  static constexpr wxWindowID IDC_CHECK_PERIM_LSD = 10173;
  static constexpr wxWindowID IDC_CHECK_PERIM_LPS = 10174;
  static constexpr wxWindowID IDC_CHECK_GYRATE_LSD = 10175;
  static constexpr wxWindowID IDC_CHECK_GYRATE_LPS = 10176;
  static constexpr wxWindowID IDC_STATIC_CSD = 10231;
  static constexpr wxWindowID IDC_STATIC_CPS = 10232;
  static constexpr wxWindowID IDC_STATIC_LSD = 10233;
  static constexpr wxWindowID IDC_STATIC_LPS = 10234;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10098, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  // Called once while the page is created, to give the check boxes their tooltips.
  virtual void SetTooltips();

  wxCheckBox* m_CheckArea = nullptr;
  wxCheckBox* m_CheckPerim = nullptr;
  wxCheckBox* m_CheckGyrate = nullptr;
  DeviationChecks m_AreaDeviations{};    // CSD, CPS, LSD, LPS
  DeviationChecks m_PerimDeviations{};   // CSD, CPS, LSD, LPS
  DeviationChecks m_GyrateDeviations{};  // CSD, CPS, LSD, LPS
};
