#include "plx_gui/forms/CPNL_ClassAreaEdgeBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassAreaEdgeBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_ClassAreaEdgeBASE, wxPanel)
  EVT_BUTTON(area_edge_ids::ID_BTN_SELECT_ALL, CPNL_ClassAreaEdgeBASE::OnSelectAll)
  EVT_BUTTON(area_edge_ids::ID_BTN_DESELECT_ALL, CPNL_ClassAreaEdgeBASE::OnDeselectAll)
  EVT_BUTTON(area_edge_ids::ID_BTN_INVERT_SELECTION, CPNL_ClassAreaEdgeBASE::OnInvertSelection)
  EVT_CHECKBOX(area_edge_ids::TOTAL_AREA, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PLAND, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_LPI, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_EDGE, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_ED, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_BUTTON(area_edge_ids::ID_BTN_BK_BG_EDGE_CHANGE, CPNL_ClassAreaEdgeBASE::OnChangeBackgroundEdge)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_MN, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_MN, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_AMN, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_AMN, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_MD, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_MD, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_RA, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_RA, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_SD, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_SD, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_CV, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_CV, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
wxEND_EVENT_TABLE()

CPNL_ClassAreaEdgeBASE::CPNL_ClassAreaEdgeBASE() { Init(); }

CPNL_ClassAreaEdgeBASE::~CPNL_ClassAreaEdgeBASE() = default;

bool CPNL_ClassAreaEdgeBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_CLASS_AREA_EDGE",
                          [this] { CreateControls(); });
}

void CPNL_ClassAreaEdgeBASE::Init() {
  m_TotalArea = nullptr;
  m_CheckPland = nullptr;
  m_CheckLpi = nullptr;
  m_CheckEdge = nullptr;
  m_CheckEd = nullptr;
  m_BackgroundEdgeLabel = nullptr;
  m_BtnBkBgEdgeChange = nullptr;
  m_CheckPa.fill(nullptr);
  m_CheckGyrate.fill(nullptr);
}

void CPNL_ClassAreaEdgeBASE::CreateControls() {
  CreateAreaEdgeControls(this, {"ID_CPNL_CLASS_AREA_EDGE", wxSize(100, 100), wxSize(4, 4), true},
                         {m_TotalArea, &m_CheckPland, m_CheckLpi, m_CheckEdge, m_CheckEd, m_BackgroundEdgeLabel,
                          m_BtnBkBgEdgeChange, m_CheckPa, m_CheckGyrate});
}

void CPNL_ClassAreaEdgeBASE::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassAreaEdgeBASE::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassAreaEdgeBASE::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassAreaEdgeBASE::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassAreaEdgeBASE::OnChangeBackgroundEdge(wxCommandEvent& event) { event.Skip(); }
