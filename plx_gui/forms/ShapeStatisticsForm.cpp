/*
 * Builds the page of shape metrics: a single check box for PAFRAC and a grid of five metrics by
 * six statistics. Create hands CreateControls to CreateMetricPage, which calls it once the panel
 * window exists. CreateControls works from top to bottom inside the scrolled window and leaves the
 * check boxes in the form's members. The event table routes the selection buttons and all 31 check
 * boxes to the handlers declared in MetricPageForm.
 */
#include "plx_gui/forms/ShapeStatisticsForm.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>

#include "plx_gui/forms/StatisticsPages.h"

using Form = ShapeStatisticsForm;

// Abstract, so the class information offers no way to create the form by name; only a class
// derived from it is meant to be instantiated.
wxIMPLEMENT_ABSTRACT_CLASS(ShapeStatisticsForm, MetricPageForm);

// The controls are children of the scrolled window, and their command events climb from there to
// this table. The handlers are virtual, so an override in the deriving panel is what runs. An id
// used in CreateControls but absent here would leave its check box without a handler, so a new
// metric needs a line for each statistic.
wxBEGIN_EVENT_TABLE(ShapeStatisticsForm, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PAFRAC, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_PARA_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_SHAPE_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_FRAC_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CIRCLE_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(shape_ids::IDC_CHECK_CONTIG_CV, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

bool ShapeStatisticsForm::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  // The true makes the page block events, so a command event that a handler skips does not climb
  // on to the page's parent.
  return CreateMetricPage(this, parent, id, pos, size, style, true, page_.name, [this] { CreateControls(); });
}

void ShapeStatisticsForm::CreateControls() {
  using namespace shape_ids;
  // The size is only a starting one in dialog units, as the sizer stretches the window afterwards.
  // The flags name no side, so the border has no effect and the scrolled window reaches the page's
  // edges.
  const MetricPageFrame frame = BeginMetricPage(
      this, page_.name,
      {ID_SCROLLEDWINDOW15, "ID_SCROLLEDWINDOW15", DialogUnits(this, 44, 37), wxEXPAND, wxHSCROLL | wxVSCROLL});
  // The default ids are the ones the event table lists for the three buttons.
  AddSelectionButtons(frame);
  const FormControls& c = frame.controls;

  // PAFRAC has one check box instead of six, so it gets a row of its own above the grid.
  auto* fractal = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, fractal, 0, wxALL);
  m_CheckPafrac = c.Check(IDC_CHECK_PAFRAC, " IDC_CHECK_PAFRAC", "Perimeter-Area Fractal Dimension  (PAFRAC)");
  Place(fractal, m_CheckPafrac, 0, wxALL | wxALIGN_CENTER_VERTICAL);

  wxStaticBoxSizer* statistics = c.Box(ID_STATISTICS_BOX, "Distribution Statistics", wxHORIZONTAL);
  Place(frame.column, statistics, 0, wxALL);
  // Every column stands on the box's bottom, so the rows line up from there.
  const StatisticsGrid grid = {
      {IDC_STATIC_MEAN, IDC_STATIC_AMN, IDC_STATIC_MD, IDC_STATIC_RA, IDC_STATIC_SD, IDC_STATIC_CV},
      kStatisticHeaderNames,
      kStatisticSuffixes,
      wxID_NONE,
      "",
      wxALL | wxALIGN_BOTTOM,
      wxALL | wxALIGN_BOTTOM,
      wxALIGN_RIGHT,
      wxALL | wxALIGN_RIGHT};
  // Each row's six ids derive from its MN id alone and must agree with those in the event table.
  // The grid fills the member arrays by statistic, so m_CheckPara[kSD] ends up holding the check
  // box under the standard deviation header. The members must be filled before anything reads
  // them, which holds once Create has returned.
  AddStatisticsGrid(c, statistics, grid,
                    {{IDC_STATIC_PARA, "IDC_STATIC_PARA", "Perimeter - Area Ratio  (PARA_?)",
                      ConsecutiveIds(IDC_CHECK_PARA_MN), "IDC_CHECK_PARA_", &m_CheckPara},
                     {IDC_STATIC_SHAPE, "IDC_STATIC_SHAPE", "Shape Index  (SHAPE_?)",
                      ConsecutiveIds(IDC_CHECK_SHAPE_MN), "IDC_CHECK_SHAPE_", &m_CheckShape},
                     {IDC_STATIC_FRAC, "IDC_STATIC_FRAC", "Fractal Dimension Index (FRAC_?)",
                      ConsecutiveIds(IDC_CHECK_FRAC_MN), "IDC_CHECK_FRAC_", &m_CheckFrac},
                     {IDC_STATIC_CIRCLE, " IDC_STATIC_CIRCLE", "Related Circumscribing Circle  (CIRCLE_?)",
                      ConsecutiveIds(IDC_CHECK_CIRCLE_MN), "IDC_CHECK_CIRCLE_", &m_CheckCircle},
                     {IDC_STATIC_CONTIG, "IDC_STATIC_CONTIG", "Contiguity Index  (CONTIG_?)",
                      ConsecutiveIds(IDC_CHECK_CONTIG_MN), "IDC_CHECK_CONTIG_", &m_CheckContig}});
  // Comes last because the scrollable extent is taken from what the sizer holds at this moment;
  // controls added later would need another call to be reachable by scrolling.
  frame.scrolled->FitInside();
}
