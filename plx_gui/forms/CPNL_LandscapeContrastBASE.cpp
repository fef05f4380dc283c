#include "plx_gui/forms/CPNL_LandscapeContrastBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeContrastBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_LandscapeContrastBASE, wxPanel)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, CPNL_LandscapeContrastBASE::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, CPNL_LandscapeContrastBASE::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, CPNL_LandscapeContrastBASE::OnInvertSelection)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_CWED, CPNL_LandscapeContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::ID_CHECK_TECI, CPNL_LandscapeContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_MN, CPNL_LandscapeContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_AM, CPNL_LandscapeContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_MD, CPNL_LandscapeContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_RA, CPNL_LandscapeContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_SD, CPNL_LandscapeContrastBASE::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_CV, CPNL_LandscapeContrastBASE::OnMetricToggled)
wxEND_EVENT_TABLE()

CPNL_LandscapeContrastBASE::CPNL_LandscapeContrastBASE() { Init(); }

CPNL_LandscapeContrastBASE::~CPNL_LandscapeContrastBASE() = default;

bool CPNL_LandscapeContrastBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                        long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_LANDSCAPE_CONTRAST",
                          [this] { CreateControls(); });
}

void CPNL_LandscapeContrastBASE::Init() {
  m_CheckCwed = nullptr;
  m_CheckTeci = nullptr;
  m_CheckEcon.fill(nullptr);
}

void CPNL_LandscapeContrastBASE::CreateControls() {
  CreateContrastControls(this, "ID_CPNL_LANDSCAPE_CONTRAST", wxSize(266, 153), {m_CheckCwed, m_CheckTeci, m_CheckEcon});
}

void CPNL_LandscapeContrastBASE::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeContrastBASE::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeContrastBASE::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeContrastBASE::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
