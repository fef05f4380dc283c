#include "plx_gui/forms/CPNL_ClassCoreAreaBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassCoreAreaBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_ClassCoreAreaBASE, wxPanel)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, CPNL_ClassCoreAreaBASE::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, CPNL_ClassCoreAreaBASE::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, CPNL_ClassCoreAreaBASE::OnInvertSelection)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_TCA, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CPLAND, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_NDCA, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCAD, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_MN, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_MN, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_MN, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_AM, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_AM, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_AM, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_MD, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_MD, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_MD, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_RA, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_RA, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_RA, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_SD, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_SD, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_SD, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_CV, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_CV, CPNL_ClassCoreAreaBASE::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_CV, CPNL_ClassCoreAreaBASE::OnMetricToggled)
wxEND_EVENT_TABLE()

CPNL_ClassCoreAreaBASE::CPNL_ClassCoreAreaBASE() { Init(); }

CPNL_ClassCoreAreaBASE::~CPNL_ClassCoreAreaBASE() = default;

bool CPNL_ClassCoreAreaBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_CLASS_CORE_AREA",
                          [this] { CreateControls(); });
}

void CPNL_ClassCoreAreaBASE::Init() {
  m_CheckTca = nullptr;
  m_CheckCpland = nullptr;
  m_CheckNdca = nullptr;
  m_CheckDcad = nullptr;
  m_CheckCore.fill(nullptr);
  m_CheckDcore.fill(nullptr);
  m_CheckCai.fill(nullptr);
}

void CPNL_ClassCoreAreaBASE::CreateControls() {
  CreateCoreAreaControls(this, {"ID_CPNL_CLASS_CORE_AREA", wxSize(100, 100), false},
                         {m_CheckTca, m_CheckCpland, m_CheckNdca, m_CheckDcad, m_CheckCore, m_CheckDcore, m_CheckCai});
}

void CPNL_ClassCoreAreaBASE::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassCoreAreaBASE::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassCoreAreaBASE::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassCoreAreaBASE::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
