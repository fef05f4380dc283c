#pragma once
// Layout of the patch level's "Contrast" page: the edge contrast index with
// its standard deviation and percentile at the class and at the landscape
// level. Its check boxes are named after the edge ("IDC_CHECK_EDGE"), the
// deviation ones without an underscore ("IDC_CHECK_EDGECSD").
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class CPNL_PatchContrastBASE : public MetricPageForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_PatchContrastBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr wxWindowID ID_SCROLLEDWINDOW6 = 10092;
  static constexpr wxWindowID IDC_CHECK_EDGE = 10451;
  static constexpr wxWindowID IDC_CHECK_EDGECSD = 10453;
  static constexpr wxWindowID IDC_STATIC_CSD = 10455;
  static constexpr wxWindowID IDC_STATIC_CPS = 10456;
  static constexpr wxWindowID IDC_STATIC_LSD = 10457;
  static constexpr wxWindowID IDC_STATIC_LPS = 10458;
  static constexpr wxWindowID ID_CLASS_DEVIATIONS = 10459;
  static constexpr wxWindowID ID_LANDSCAPE_DEVIATIONS = 10460;
  static constexpr wxWindowID IDC_CHECK_EDGECPS = 10462;
  static constexpr wxWindowID IDC_CHECK_EDGELSD = 10463;
  static constexpr wxWindowID IDC_CHECK_EDGELPS = 10464;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10449, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  // Called once while the page is created, to give the check boxes their tooltips.
  virtual void SetTooltips();

  wxCheckBox* m_CheckEcon = nullptr;
  DeviationChecks m_EconDeviations{};  // CSD, CPS, LSD, LPS
};
