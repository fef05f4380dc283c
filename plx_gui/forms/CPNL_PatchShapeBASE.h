#pragma once
// Layout of the patch level's "Shape" page: perimeter-area ratio, shape
// index, fractal dimension, related circumscribing circle and contiguity,
// each with its standard deviation and percentile at the class and at the
// landscape level.
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class CPNL_PatchShapeBASE : public MetricPageForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_PatchShapeBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr wxWindowID ID_SCROLLEDWINDOW4 = 10007;
  static constexpr wxWindowID IDC_CHECK_PARA = 10237;
  static constexpr wxWindowID IDC_CHECK_SHAPE = 10238;
  static constexpr wxWindowID IDC_CHECK_FRAC = 10239;
  static constexpr wxWindowID IDC_CHECK_CIRCLE = 10241;
  static constexpr wxWindowID IDC_CHECK_CONTIG = 10242;
  static constexpr wxWindowID ID_CLASS_DEVIATIONS = 10243;
  static constexpr wxWindowID IDC_STATIC_CSD = 10244;
  static constexpr wxWindowID IDC_STATIC_CPS = 10245;
  static constexpr wxWindowID IDC_CHECK_PARA_CSD = 10246;
  static constexpr wxWindowID IDC_CHECK_PARA_CPS = 10247;
  static constexpr wxWindowID IDC_CHECK_SHAPE_CSD = 10248;
  static constexpr wxWindowID IDC_CHECK_SHAPE_CPS = 10249;
  static constexpr wxWindowID IDC_CHECK_FRAC_CSD = 10250;
  static constexpr wxWindowID IDC_CHECK_FRAC_CPS = 10251;
  static constexpr wxWindowID IDC_CHECK_CIRCLE_CSD = 10264;
  static constexpr wxWindowID IDC_CHECK_CIRCLE_CPS = 10265;
  static constexpr wxWindowID IDC_CHECK_CONTIG_CSD = 10266;
  static constexpr wxWindowID IDC_CHECK_CONTIG_CPS = 10267;
  static constexpr wxWindowID ID_LANDSCAPE_DEVIATIONS = 10268;
  static constexpr wxWindowID IDC_STATIC_LSD = 10269;
  static constexpr wxWindowID IDC_STATIC_LPS = 10270;
  static constexpr wxWindowID IDC_CHECK_PARA_LSD = 10271;
  static constexpr wxWindowID IDC_CHECK_PARA_LPS = 10273;
  static constexpr wxWindowID IDC_CHECK_SHAPE_LSD = 10298;
  static constexpr wxWindowID IDC_CHECK_SHAPE_LPS = 10299;
  static constexpr wxWindowID IDC_CHECK_FRAC_LSD = 10300;
  static constexpr wxWindowID IDC_CHECK_FRAC_LPS = 10301;
  static constexpr wxWindowID IDC_CHECK_CIRCLE_LSD = 10308;
  static constexpr wxWindowID IDC_CHECK_CIRCLE_LPS = 10309;
  static constexpr wxWindowID IDC_CHECK_CONTIG_LSD = 10313;
  static constexpr wxWindowID IDC_CHECK_CONTIG_LPS = 10315;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10235, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  // Called once while the page is created, to give the check boxes their tooltips.
  virtual void SetTooltips();

  wxCheckBox* m_CheckPara = nullptr;
  wxCheckBox* m_CheckShape = nullptr;
  wxCheckBox* m_CheckFrac = nullptr;
  wxCheckBox* m_CheckCircle = nullptr;
  wxCheckBox* m_CheckContig = nullptr;
  DeviationChecks m_ParaDeviations{};    // CSD, CPS, LSD, LPS
  DeviationChecks m_ShapeDeviations{};   // CSD, CPS, LSD, LPS
  DeviationChecks m_FracDeviations{};    // CSD, CPS, LSD, LPS
  DeviationChecks m_CircleDeviations{};  // CSD, CPS, LSD, LPS
  DeviationChecks m_ContigDeviations{};  // CSD, CPS, LSD, LPS
};
