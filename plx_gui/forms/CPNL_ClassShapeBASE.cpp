#include "plx_gui/forms/CPNL_ClassShapeBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassShapeBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_ClassShapeBASE, wxPanel)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, CPNL_ClassShapeBASE::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, CPNL_ClassShapeBASE::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, CPNL_ClassShapeBASE::OnInvertSelection)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PAFRAC, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_MN, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_MN, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_MN, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_MN, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_MN, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_AM, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_AM, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_AM, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_AM, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_AM, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_MD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_MD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_MD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_MD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_MD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_RA, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_RA, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_RA, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_RA, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_RA, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_SD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_SD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_SD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_SD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_SD, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_CV, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_CV, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_CV, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_CV, CPNL_ClassShapeBASE::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_CV, CPNL_ClassShapeBASE::OnMetricToggled)
wxEND_EVENT_TABLE()

CPNL_ClassShapeBASE::CPNL_ClassShapeBASE() { Init(); }

CPNL_ClassShapeBASE::~CPNL_ClassShapeBASE() = default;

bool CPNL_ClassShapeBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_CLASS_SHAPE",
                          [this] { CreateControls(); });
}

void CPNL_ClassShapeBASE::Init() {
  m_CheckPafrac = nullptr;
  m_CheckPara.fill(nullptr);
  m_CheckShape.fill(nullptr);
  m_CheckFrac.fill(nullptr);
  m_CheckCircle.fill(nullptr);
  m_CheckContig.fill(nullptr);
}

void CPNL_ClassShapeBASE::CreateControls() {
  CreateShapeControls(this, "ID_CPNL_CLASS_SHAPE",
                      {m_CheckPafrac, m_CheckPara, m_CheckShape, m_CheckFrac, m_CheckCircle, m_CheckContig});
}

void CPNL_ClassShapeBASE::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassShapeBASE::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassShapeBASE::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
void CPNL_ClassShapeBASE::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
