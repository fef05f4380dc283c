#include "plx_gui/forms/CPNL_LandscapeShapeBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeShapeBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_LandscapeShapeBASE, wxPanel)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, CPNL_LandscapeShapeBASE::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, CPNL_LandscapeShapeBASE::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, CPNL_LandscapeShapeBASE::OnInvertSelection)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PAFRAC, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_MN, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_MN, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_MN, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_MN, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_MN, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_AM, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_AM, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_AM, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_AM, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_AM, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_MD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_MD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_MD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_MD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_MD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_RA, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_RA, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_RA, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_RA, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_RA, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_SD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_SD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_SD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_SD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_SD, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_CV, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_CV, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_CV, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_CV, CPNL_LandscapeShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_CV, CPNL_LandscapeShapeBASE::OnMetricToggled)
wxEND_EVENT_TABLE()

CPNL_LandscapeShapeBASE::CPNL_LandscapeShapeBASE() { Init(); }

CPNL_LandscapeShapeBASE::~CPNL_LandscapeShapeBASE() = default;

bool CPNL_LandscapeShapeBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_LANDSCAPE_SHAPE",
                          [this] { CreateControls(); });
}

void CPNL_LandscapeShapeBASE::Init() {
  m_CheckPafrac = nullptr;
  m_CheckPara.fill(nullptr);
  m_CheckShape.fill(nullptr);
  m_CheckFrac.fill(nullptr);
  m_CheckCircle.fill(nullptr);
  m_CheckContig.fill(nullptr);
}

void CPNL_LandscapeShapeBASE::CreateControls() {
  CreateShapeControls(this, "ID_CPNL_LANDSCAPE_SHAPE",
                      {m_CheckPafrac, m_CheckPara, m_CheckShape, m_CheckFrac, m_CheckCircle, m_CheckContig});
}

void CPNL_LandscapeShapeBASE::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeShapeBASE::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeShapeBASE::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void CPNL_LandscapeShapeBASE::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
