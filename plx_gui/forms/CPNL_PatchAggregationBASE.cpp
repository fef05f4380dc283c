/*
 * Builds a scrolled page with a grid of check boxes for three isolation metrics and a search
 * radius box. Create hands CreateControls to a shared helper as a callback; CreateControls lays
 * out the grid through AddMetricRow, which stores the new check boxes in the page's members. The
 * event table then sends clicks to the handlers of the page or of its base. The members stay null
 * until the controls have been built.
 */
#include "plx_gui/forms/CPNL_PatchAggregationBASE.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>

#include "plx_gui/forms/AggregationPages.h"

using Form = CPNL_PatchAggregationBASE;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_PatchAggregationBASE, MetricPageForm);

// Three metrics with five check boxes each make fifteen entries on one handler, so only the event
// tells which box changed. A new check box needs its own entry. OnChangeSearchRadius is virtual,
// so an override in a derived panel is reached through this table.
wxBEGIN_EVENT_TABLE(CPNL_PatchAggregationBASE, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(Form::IDC_CHECK_ENN, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_ENN_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_ENN_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_ENN_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_ENN_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PROX, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PROX_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PROX_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PROX_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PROX_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SIMI, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SIMI_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SIMI_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SIMI_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SIMI_LPS, Form::OnMetricToggled)
  EVT_BUTTON(aggregation_ids::ID_BTN_SEARCH_RADIUS_CHANGE, Form::OnChangeSearchRadius)
wxEND_EVENT_TABLE()

namespace {

// One row of the isolation table: the metric's check box as its label, then
// its four deviations (the top row's with no border below).
void AddMetricRow(const FormControls& c, wxGridBagSizer* grid, int row, wxWindowID id, const char* name,
                  const char* label, const std::array<wxWindowID, kDeviationCount>& ids, const char* stem,
                  int deviationBorders, wxCheckBox*& metric, DeviationChecks& deviations) {
  // One index picks the code, the id and the slot in deviations, so all three must keep this
  // order. The stem "IDC_CHECK_PROX_" with the second code gives the window name
  // "IDC_CHECK_PROX_CPS".
  static const char* const kCodes[kDeviationCount] = {"CSD", "CPS", "LSD", "LPS"};
  metric = c.Check(id, name, label);
  grid->Add(metric, wxGBPosition(IsolationLabelRow(row), 1), wxGBSpan(1, kDeviationCount), kGridCellFlags, 5);
  for (int d = kCSD; d < kDeviationCount; ++d) {
    deviations[d] = c.Check(ids[d], std::string(stem) + kCodes[d], "");
    // The boxes stand one grid row below the label, from its first column on.
    grid->Add(deviations[d], wxGBPosition(IsolationLabelRow(row) + 1, 1 + d), wxDefaultSpan,
              deviationBorders | wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL, 5);
  }
}

}  // namespace

bool CPNL_PatchAggregationBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style) {
  // The controls are built in a callback because they need the page window to exist as their
  // parent.
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_PATCH_AGGREGATION",
                          [this] { CreateControls(); });
}

void CPNL_PatchAggregationBASE::CreateControls() {
  const MetricPageFrame frame = BeginMetricPage(
      this, "ID_CPNL_PATCH_AGGREGATION",
      {ID_SCROLLEDWINDOW7, "ID_SCROLLEDWINDOW7", DialogUnits(this, 100, 100), wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  const FormControls& c = frame.controls;

  wxStaticBoxSizer* isolation = c.Box(wxID_ANY, "Isolation", wxHORIZONTAL);
  Place(frame.column, isolation, 0, wxALL);
  auto* grid = new wxGridBagSizer(0, 0);
  grid->SetEmptyCellSize(wxSize(10, 20));
  Place(isolation, grid, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  AddGridHeaders(c, grid,
                 {{IDC_STATIC_CSD, "IDC_STATIC_CSD", "Class Standard\nDeviation  (CSD)"},
                  {IDC_STATIC_CPS, "IDC_STATIC_CPS", "Class Percentile\n (CPS)"},
                  {IDC_STATIC_LSD, "IDC_STATIC_LSD", "Landscape Standard\nDeviation  (LSD)"},
                  {IDC_STATIC_LPS, "IDC_STATIC_LPS", "Landscape Percentile \n(LPS)"}});
  // The metrics take the numbers 1, 3 and 4. IsolationLabelRow turns each into the label's grid
  // row, and the deviations use the row after it, so one number covers two grid rows.
  AddMetricRow(c, grid, 1, IDC_CHECK_ENN, " IDC_CHECK_ENN", "Euclidean Nearest-Neighbor Distance (ENN)",
               {IDC_CHECK_ENN_CSD, IDC_CHECK_ENN_CPS, IDC_CHECK_ENN_LSD, IDC_CHECK_ENN_LPS}, "IDC_CHECK_ENN_",
               wxLEFT | wxRIGHT | wxTOP, m_CheckEnn, m_EnnDeviations);
  AddGridLine(c, grid, 2, 6);
  AddMetricRow(c, grid, 3, IDC_CHECK_PROX, "IDC_CHECK_PROX", "Proximity Index  (PROX)",
               {IDC_CHECK_PROX_CSD, IDC_CHECK_PROX_CPS, IDC_CHECK_PROX_LSD, IDC_CHECK_PROX_LPS}, "IDC_CHECK_PROX_",
               wxALL, m_CheckProx, m_ProxDeviations);
  AddMetricRow(c, grid, 4, IDC_CHECK_SIMI, "IDC_CHECK_SIMI", "Similarity Index  (SIMI)",
               {IDC_CHECK_SIMI_CSD, IDC_CHECK_SIMI_CPS, IDC_CHECK_SIMI_LSD, IDC_CHECK_SIMI_LPS}, "IDC_CHECK_SIMI_",
               wxALL, m_CheckSimi, m_SimiDeviations);
  AddSearchRadiusBox(c, grid, kDeviationCount, wxALL, IDC_LBL_SEARCH_RADIUS, "IDC_LBL_SEARCH_RADIUS", m_LblSearchRadius,
                     m_BtnSearchRadiusChange);
  // Has to follow the last control, because FitInside takes the scrollable area from what the
  // sizer holds at that moment.
  frame.scrolled->FitInside();
}

// Skip lets wxWidgets go on looking for another handler, so the button has no effect of its own
// here.
void Form::OnChangeSearchRadius(wxCommandEvent& event) { event.Skip(); }
