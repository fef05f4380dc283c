#pragma once
// Layout of the patch level's "Core area" page: core area, number of core
// areas and core area index, each with its standard deviation and
// percentile at the class and at the landscape level.
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class CPNL_PatchCoreAreaBASE : public MetricPageForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_PatchCoreAreaBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr wxWindowID ID_SCROLLEDWINDOW5 = 10011;
  static constexpr wxWindowID IDC_CHECK_CORE = 10365;
  static constexpr wxWindowID IDC_CHECK_NCORE = 10366;
  static constexpr wxWindowID IDC_CHECK_CAI = 10367;
  static constexpr wxWindowID ID_CLASS_DEVIATIONS = 10370;
  static constexpr wxWindowID IDC_STATIC_CSD = 10371;
  static constexpr wxWindowID IDC_STATIC_CPS = 10372;
  static constexpr wxWindowID IDC_CHECK_CORE_CSD = 10373;
  static constexpr wxWindowID IDC_CHECK_CORE_CPS = 10374;
  static constexpr wxWindowID IDC_CHECK_NCORE_CSD = 10375;
  static constexpr wxWindowID IDC_CHECK_NCORE_CPS = 10376;
  static constexpr wxWindowID IDC_CHECK_CAI_CSD = 10377;
  static constexpr wxWindowID IDC_CHECK_CAI_CPS = 10378;
  static constexpr wxWindowID IDC_STATIC_LSD = 10383;
  static constexpr wxWindowID IDC_STATIC_LPS = 10384;
  static constexpr wxWindowID ID_LANDSCAPE_DEVIATIONS = 10385;
  static constexpr wxWindowID IDC_CHECK_CORE_LSD = 10386;
  static constexpr wxWindowID IDC_CHECK_CORE_LPS = 10387;
  static constexpr wxWindowID IDC_CHECK_NCORE_LSD = 10388;
  static constexpr wxWindowID IDC_CHECK_NCORE_LPS = 10389;
  static constexpr wxWindowID IDC_CHECK_CAI_LSD = 10390;
  static constexpr wxWindowID IDC_CHECK_CAI_LPS = 10391;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10363, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  // Called once while the page is created, to give the check boxes their tooltips.
  virtual void SetTooltips();

  wxCheckBox* m_CheckCore = nullptr;
  wxCheckBox* m_CheckNcore = nullptr;
  wxCheckBox* m_CheckCai = nullptr;
  DeviationChecks m_CoreDeviations{};   // CSD, CPS, LSD, LPS
  DeviationChecks m_NcoreDeviations{};  // CSD, CPS, LSD, LPS
  DeviationChecks m_CaiDeviations{};    // CSD, CPS, LSD, LPS
};
