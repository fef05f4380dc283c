#pragma once
// Layout of the patch level's "Aggregation" page: the "Isolation" box, a
// table whose rows are the nearest neighbour distance, proximity and
// similarity metrics, each with its standard deviation and percentile at the
// class and at the landscape level, and beside the last two the search
// radius they need. It holds no model state: its handlers only skip the
// event, and the panel that derives from it overrides them.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

class CPNL_PatchAggregationBASE : public MetricPageForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_PatchAggregationBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr wxWindowID IDC_LBL_SEARCH_RADIUS = 10412;
  static constexpr wxWindowID IDC_CHECK_PROX = 10413;
  static constexpr wxWindowID IDC_CHECK_SIMI = 10414;
  static constexpr wxWindowID IDC_STATIC_CSD = 10415;
  static constexpr wxWindowID IDC_STATIC_CPS = 10416;
  static constexpr wxWindowID IDC_STATIC_LSD = 10417;
  static constexpr wxWindowID IDC_STATIC_LPS = 10418;
  static constexpr wxWindowID IDC_CHECK_PROX_CSD = 10421;
  static constexpr wxWindowID IDC_CHECK_PROX_CPS = 10422;
  static constexpr wxWindowID IDC_CHECK_SIMI_CSD = 10423;
  static constexpr wxWindowID IDC_CHECK_SIMI_CPS = 10424;
  static constexpr wxWindowID IDC_CHECK_PROX_LSD = 10425;
  static constexpr wxWindowID IDC_CHECK_PROX_LPS = 10426;
  static constexpr wxWindowID IDC_CHECK_SIMI_LSD = 10427;
  static constexpr wxWindowID IDC_CHECK_SIMI_LPS = 10428;
  static constexpr wxWindowID IDC_CHECK_ENN = 10431;
  static constexpr wxWindowID IDC_CHECK_ENN_CSD = 10433;
  static constexpr wxWindowID IDC_CHECK_ENN_CPS = 10434;
  static constexpr wxWindowID IDC_CHECK_ENN_LSD = 10437;
  static constexpr wxWindowID IDC_CHECK_ENN_LPS = 10438;
  static constexpr wxWindowID ID_SCROLLEDWINDOW7 = 10478;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10409, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  virtual void OnChangeSearchRadius(wxCommandEvent& event);

  wxCheckBox* m_CheckEnn = nullptr;
  DeviationChecks m_EnnDeviations{};  // CSD, CPS, LSD, LPS
  wxCheckBox* m_CheckProx = nullptr;
  DeviationChecks m_ProxDeviations{};
  wxCheckBox* m_CheckSimi = nullptr;
  DeviationChecks m_SimiDeviations{};
  wxStaticText* m_LblSearchRadius = nullptr;
  wxButton* m_BtnSearchRadiusChange = nullptr;
};
