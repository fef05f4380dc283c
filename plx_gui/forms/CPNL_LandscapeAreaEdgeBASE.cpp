#include "plx_gui/forms/CPNL_LandscapeAreaEdgeBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeAreaEdgeBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_LandscapeAreaEdgeBASE, wxPanel)
  EVT_BUTTON(area_edge_ids::ID_BTN_SELECT_ALL, CPNL_LandscapeAreaEdgeBASE::OnSelectAll)
  EVT_BUTTON(area_edge_ids::ID_BTN_DESELECT_ALL, CPNL_LandscapeAreaEdgeBASE::OnDeselectAll)
  EVT_BUTTON(area_edge_ids::ID_BTN_INVERT_SELECTION, CPNL_LandscapeAreaEdgeBASE::OnInvertSelection)
  EVT_CHECKBOX(area_edge_ids::TOTAL_AREA, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_LPI, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_EDGE, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_ED, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_BUTTON(area_edge_ids::ID_BTN_BK_BG_EDGE_CHANGE, CPNL_LandscapeAreaEdgeBASE::OnChangeBackgroundEdge)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_MN, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_MN, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_AMN, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_AMN, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_MD, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_MD, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_RA, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_RA, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_SD, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_SD, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_CV, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_CV, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
wxEND_EVENT_TABLE()

CPNL_LandscapeAreaEdgeBASE::CPNL_LandscapeAreaEdgeBASE() { Init(); }

CPNL_LandscapeAreaEdgeBASE::~CPNL_LandscapeAreaEdgeBASE() = default;

bool CPNL_LandscapeAreaEdgeBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                        long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_LANDSCAPE_AREA_EDGE",
                          [this] { CreateControls(); });
}

void CPNL_LandscapeAreaEdgeBASE::Init() {
  m_TotalArea = nullptr;
  m_CheckLpi = nullptr;
  m_CheckEdge = nullptr;
  m_CheckEd = nullptr;
  m_BackgroundEdgeLabel = nullptr;
  m_BtnBkBgEdgeChange = nullptr;
  m_CheckPa.fill(nullptr);
  m_CheckGyrate.fill(nullptr);
}

void CPNL_LandscapeAreaEdgeBASE::CreateControls() {
  CreateAreaEdgeControls(this, {"ID_CPNL_LANDSCAPE_AREA_EDGE", wxSize(44, 37), wxSize(1, 0), false},
                         {m_TotalArea, nullptr, m_CheckLpi, m_CheckEdge, m_CheckEd, m_BackgroundEdgeLabel,
                          m_BtnBkBgEdgeChange, m_CheckPa, m_CheckGyrate});
}

void CPNL_LandscapeAreaEdgeBASE::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeAreaEdgeBASE::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeAreaEdgeBASE::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeAreaEdgeBASE::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeAreaEdgeBASE::OnChangeBackgroundEdge(wxCommandEvent& event) { event.Skip(); }
