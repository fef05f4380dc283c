#include "plx_gui/forms/CPNL_LandscapeCoreAreaBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeCoreAreaBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_LandscapeCoreAreaBASE, wxPanel)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, CPNL_LandscapeCoreAreaBASE::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, CPNL_LandscapeCoreAreaBASE::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, CPNL_LandscapeCoreAreaBASE::OnInvertSelection)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_TCA, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CPLAND, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_NDCA, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCAD, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_MN, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_MN, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_MN, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_AM, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_AM, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_AM, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_MD, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_MD, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_MD, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_RA, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_RA, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_RA, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_SD, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_SD, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_SD, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_CV, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_CV, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_CV, CPNL_LandscapeCoreAreaBASE::OnMetricToggled)
wxEND_EVENT_TABLE()

CPNL_LandscapeCoreAreaBASE::CPNL_LandscapeCoreAreaBASE() { Init(); }

CPNL_LandscapeCoreAreaBASE::~CPNL_LandscapeCoreAreaBASE() = default;

bool CPNL_LandscapeCoreAreaBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                        long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_LANDSCAPE_CORE_AREA",
                          [this] { CreateControls(); });
}

void CPNL_LandscapeCoreAreaBASE::Init() {
  m_CheckTca = nullptr;
  m_CheckCpland = nullptr;
  m_CheckNdca = nullptr;
  m_CheckDcad = nullptr;
  m_CheckCore.fill(nullptr);
  m_CheckDcore.fill(nullptr);
  m_CheckCai.fill(nullptr);
}

void CPNL_LandscapeCoreAreaBASE::CreateControls() {
  CreateCoreAreaControls(this, {"ID_CPNL_LANDSCAPE_CORE_AREA", wxSize(66, 61), true},
                         {m_CheckTca, m_CheckCpland, m_CheckNdca, m_CheckDcad, m_CheckCore, m_CheckDcore, m_CheckCai});
}

void CPNL_LandscapeCoreAreaBASE::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeCoreAreaBASE::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeCoreAreaBASE::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeCoreAreaBASE::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
