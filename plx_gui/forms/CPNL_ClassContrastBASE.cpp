#include "plx_gui/forms/CPNL_ClassContrastBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassContrastBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_ClassContrastBASE, wxPanel)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, CPNL_ClassContrastBASE::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, CPNL_ClassContrastBASE::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, CPNL_ClassContrastBASE::OnInvertSelection)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_CWED, CPNL_ClassContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::ID_CHECK_TECI, CPNL_ClassContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_MN, CPNL_ClassContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_AM, CPNL_ClassContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_MD, CPNL_ClassContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_RA, CPNL_ClassContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_SD, CPNL_ClassContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_CV, CPNL_ClassContrastBASE::OnMetricToggled)
wxEND_EVENT_TABLE()

CPNL_ClassContrastBASE::CPNL_ClassContrastBASE() { Init(); }

CPNL_ClassContrastBASE::~CPNL_ClassContrastBASE() = default;

bool CPNL_ClassContrastBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_CLASS_CONTRAST",
                          [this] { CreateControls(); });
}

void CPNL_ClassContrastBASE::Init() {
  m_CheckCwed = nullptr;
  m_CheckTeci = nullptr;
  m_CheckEcon.fill(nullptr);
}

void CPNL_ClassContrastBASE::CreateControls() {
  CreateContrastControls(this, "ID_CPNL_CLASS_CONTRAST", wxSize(400, 250), {m_CheckCwed, m_CheckTeci, m_CheckEcon});
}

void CPNL_ClassContrastBASE::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassContrastBASE::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassContrastBASE::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassContrastBASE::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
