/*
 * Builds the patch page with the longest table of the patch pages here: five shape metrics with
 * four deviations each. Create passes CreateControls to the shared helper as a callback.
 * CreateControls opens the scrolled frame, adds the selection buttons, and hands AddDeviationTable
 * a layout and five entries, through which the check box members get their values. Sizing the
 * scrolled area and calling SetTooltips come last, because both depend on the finished controls.
 */
#include "plx_gui/forms/CPNL_PatchShapeBASE.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>

using Form = CPNL_PatchShapeBASE;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_PatchShapeBASE, MetricPageForm);

// Five metrics with five check boxes each give twenty-five entries, all on OnMetricToggled. Adding
// a metric means five new entries here and one in the table of CreateControls; if the two differ,
// a box is either shown without a handler or listed without being shown. The three selection
// buttons use ids shared with the other pages.
wxBEGIN_EVENT_TABLE(CPNL_PatchShapeBASE, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(Form::IDC_CHECK_PARA, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SHAPE, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_FRAC, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CIRCLE, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CONTIG, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PARA_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SHAPE_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_FRAC_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CIRCLE_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CONTIG_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PARA_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SHAPE_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_FRAC_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CIRCLE_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CONTIG_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PARA_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SHAPE_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_FRAC_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CIRCLE_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CONTIG_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PARA_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SHAPE_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_FRAC_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CIRCLE_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CONTIG_LPS, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

bool CPNL_PatchShapeBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  // CreateControls is not called directly, because its controls and its dialog unit conversion
  // need the window that the helper creates.
  CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_PATCH_SHAPE", [this] { CreateControls(); });
  return true;
}

void CPNL_PatchShapeBASE::CreateControls() {
  // The size is given in dialog units, which grow with the page's font, so the same 100 by 100
  // covers more pixels under a larger font. The returned frame is what the later steps add to.
  const MetricPageFrame frame = BeginMetricPage(
      this, "ID_CPNL_PATCH_SHAPE",
      {ID_SCROLLEDWINDOW4, "ID_SCROLLEDWINDOW4", DialogUnits(this, 100, 100), wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  // Matched by position like the layouts of the other patch pages, so a value added or left out in
  // the middle shifts the ones behind it. The last two lists must stay in step: the third id,
  // IDC_STATIC_LSD, belongs to the third text, "Standard\nDeviation  (LSD)".
  const DeviationLayout layout = {wxVERTICAL,
                                  wxALL | wxALIGN_BOTTOM,
                                  wxALL | wxALIGN_CENTER_HORIZONTAL,
                                  wxALL,
                                  ID_CLASS_DEVIATIONS,
                                  "Class Level Deviations",
                                  wxALL | wxALIGN_BOTTOM,
                                  ID_LANDSCAPE_DEVIATIONS,
                                  "Landscape Level Deviations",
                                  wxALL | wxALIGN_CENTER_VERTICAL,
                                  wxALL | wxALIGN_BOTTOM,
                                  wxALL | wxALIGN_CENTER_HORIZONTAL,
                                  wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL,
                                  {IDC_STATIC_CSD, IDC_STATIC_CPS, IDC_STATIC_LSD, IDC_STATIC_LPS},
                                  {"Standard\nDeviation  (CSD)", "Percentile \n(CPS)", "Standard\nDeviation  (LSD)",
                                   "Percentile\n(LPS)"}};
  // The metrics are listed in the same order as in the event table. Within an entry the deviation
  // ids run CSD, CPS, LSD, LPS, the order in which the headers stand; swapping two would put a
  // check box under the wrong header while its id still looked right. Each stem ends in an
  // underscore, so the codes give names such as "IDC_CHECK_FRAC_LSD".
  AddDeviationTable(frame, layout,
                    {{IDC_CHECK_PARA,
                      "Perimeter-Area Ratio  (PARA)",
                      "IDC_CHECK_PARA",
                      {IDC_CHECK_PARA_CSD, IDC_CHECK_PARA_CPS, IDC_CHECK_PARA_LSD, IDC_CHECK_PARA_LPS},
                      "IDC_CHECK_PARA_",
                      &m_CheckPara,
                      &m_ParaDeviations},
                     {IDC_CHECK_SHAPE,
                      "Shape Index  (SHAPE)",
                      "IDC_CHECK_SHAPE",
                      {IDC_CHECK_SHAPE_CSD, IDC_CHECK_SHAPE_CPS, IDC_CHECK_SHAPE_LSD, IDC_CHECK_SHAPE_LPS},
                      "IDC_CHECK_SHAPE_",
                      &m_CheckShape,
                      &m_ShapeDeviations},
                     {IDC_CHECK_FRAC,
                      "Fractal Dimension Index  (FRAC)",
                      "IDC_CHECK_FRAC",
                      {IDC_CHECK_FRAC_CSD, IDC_CHECK_FRAC_CPS, IDC_CHECK_FRAC_LSD, IDC_CHECK_FRAC_LPS},
                      "IDC_CHECK_FRAC_",
                      &m_CheckFrac,
                      &m_FracDeviations},
                     {IDC_CHECK_CIRCLE,
                      "Related Circumscribing Circle  (CIRCLE)",
                      " IDC_CHECK_CIRCLE",
                      {IDC_CHECK_CIRCLE_CSD, IDC_CHECK_CIRCLE_CPS, IDC_CHECK_CIRCLE_LSD, IDC_CHECK_CIRCLE_LPS},
                      "IDC_CHECK_CIRCLE_",
                      &m_CheckCircle,
                      &m_CircleDeviations},
                     {IDC_CHECK_CONTIG,
                      "Contiguity Index  (CONTIG)",
                      "IDC_CHECK_CONTIG",
                      {IDC_CHECK_CONTIG_CSD, IDC_CHECK_CONTIG_CPS, IDC_CHECK_CONTIG_LSD, IDC_CHECK_CONTIG_LPS},
                      "IDC_CHECK_CONTIG_",
                      &m_CheckContig,
                      &m_ContigDeviations}});
  // Takes the scrollable area from the sizer, so all five metrics can be reached by scrolling when
  // the window is small.
  frame.scrolled->FitInside();
  SetTooltips();
}

// Sets nothing in this class, so the page works without any tooltips.
void CPNL_PatchShapeBASE::SetTooltips() {}
