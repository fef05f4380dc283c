/*
 * Builds the parts from which the aggregation pages are put together, creating each control
 * through FormControls and placing it in the sizer passed in. The grid functions take the user's
 * row numbers and turn them into grid rows with IsolationLabelRow, so the table's layout is
 * decided in that one place. The functions for the search radius, threshold and subdivision hand
 * the new controls back through references to the page's pointers.
 */
#include "plx_gui/forms/AggregationPages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

void AddGridHeaders(const FormControls& c, wxGridBagSizer* grid, std::initializer_list<GridHeader> headers) {
  grid->Add(7, 8, wxGBPosition(0, 0), wxDefaultSpan, kGridCenteredFlags, 5);
  int column = 1;
  for (const GridHeader& h : headers)
    grid->Add(c.Text(h.id, h.name, h.label), wxGBPosition(0, column++), wxDefaultSpan, kGridCenteredFlags, 5);
  // column has moved past the last header: with six headers it is 7, so the grid is eight columns
  // wide, spacers included.
  grid->Add(7, 8, wxGBPosition(0, column), wxDefaultSpan, kGridCenteredFlags, 5);
}

void AddStatisticHeaders(const FormControls& c, wxGridBagSizer* grid) {
  using aggregation_ids::IDC_STATIC_MEAN;
  // The ids count up from IDC_STATIC_MEAN in the order of the statistic columns, 10274 to 10279.
  AddGridHeaders(c, grid,
                 {{IDC_STATIC_MEAN, "IDC_STATIC_MEAN", "Mean\n(MN)"},
                  {IDC_STATIC_MEAN + 1, "IDC_STATIC_AMN", "Area-Weighted\nMean (AM)"},
                  {IDC_STATIC_MEAN + 2, "IDC_STATIC_MD", "Median\n(MD)"},
                  {IDC_STATIC_MEAN + 3, "IDC_STATIC_RA", "Range\n(RA)"},
                  {IDC_STATIC_MEAN + 4, "IDC_STATIC_SD", "Standard\nDeviation (SD)"},
                  {IDC_STATIC_MEAN + 5, "IDC_STATIC_CV", "Coefficient of\nVariation (CV)"}});
}

// Rows 1 to 5 give the grid rows 1, 3, 4, 6 and 8. The boxes of the metrics in rows 1, 3 and 4
// thus fall on grid rows 2, 5 and 7, and no cell is used twice.
int IsolationLabelRow(int row) {
  // Row 1 (nearest neighbour) keeps its place, the line of row 2 follows it,
  // and every later metric takes two rows: its label, then its boxes.
  return row <= 2 ? 2 * row - 1 : 2 * row - 2;
}

void AddGridRowLabel(const FormControls& c, wxGridBagSizer* grid, int row, wxWindowID id, const char* name,
                     const char* label) {
  grid->Add(c.Text(id, name, label, wxALIGN_RIGHT), wxGBPosition(IsolationLabelRow(row), 1),
            wxGBSpan(1, kStatisticCount), kGridCellFlags, 5);
}

// The six ids must be consecutive from firstId and in the order of kSuffixes: from 10280, the box
// ending in "AM" gets 10281 and stands in column 2, since column 0 holds the spacer.
void AddGridStatistics(const FormControls& c, wxGridBagSizer* grid, int row, wxWindowID firstId, const char* namePrefix,
                       StatisticChecks& checks) {
  static const char* const kSuffixes[kStatisticCount] = {"MN", "AM", "MD", "RA", "SD", "CV"};
  for (int s = kMN; s < kStatisticCount; ++s) {
    checks[s] = c.Check(firstId + s, std::string(namePrefix) + kSuffixes[s], "");
    grid->Add(checks[s], wxGBPosition(IsolationLabelRow(row) + 1, 1 + s), wxDefaultSpan, kGridCenteredFlags, 5);
  }
}

// The line starts in column 0, so columns has to count the spacer columns too if it is to run
// across the whole table.
void AddGridLine(const FormControls& c, wxGridBagSizer* grid, int row, int columns) {
  grid->Add(c.Line(), wxGBPosition(IsolationLabelRow(row), 0), wxGBSpan(1, columns), wxALL | wxEXPAND, 5);
}

void AddSearchRadiusBox(const FormControls& c, wxGridBagSizer* grid, int columns, int flags, wxWindowID labelId,
                        const char* labelName, wxStaticText*& label, wxButton*& button) {
  wxStaticBoxSizer* box = c.Box(wxID_ANY, "", wxHORIZONTAL);
  // Grid row 8, directly under the similarity boxes in row 7; column 0 is left to the spacer.
  grid->Add(box, wxGBPosition(IsolationLabelRow(5), 1), wxGBSpan(1, columns), flags, 5);
  label = c.Text(labelId, labelName, "Search radius is unknown.", wxALIGN_RIGHT);
  Place(box, label, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  button = c.Dots(aggregation_ids::ID_BTN_SEARCH_RADIUS_CHANGE, "ID_BTN_SEARCH_RADIUS_CHANGE");
  Place(box, button, 0, wxALL | wxALIGN_CENTER_VERTICAL);
}

// row is const, yet its members are references to pointers, so the assignments below set the
// page's own members.
void AddThresholdRow(const FormControls& c, wxSizer* into, const wxSize& spacer, const ThresholdRow& row) {
  using namespace aggregation_ids;
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  Place(into, sizer, 0, wxALL | wxEXPAND);
  row.connect = c.Check(ID_CHECK_CONNECT, "ID_CHECK_CONNECT", "Connectance Index  (CONNECT)");
  Place(sizer, row.connect, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  // wxDefaultSize stands for no spacer at all; its -1 by -1 is not a size to add.
  if (spacer != wxDefaultSize) sizer->Add(spacer.x, spacer.y, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row.label = c.Text(IDC_STATIC, "IDC_STATIC", "Threshold distance is unknown.");
  Place(sizer, row.label, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  row.button = c.Dots(ID_BTN_THRESHOLD_CHANGE, "ID_BTN_THRESHOLD_CHANGE");
  Place(sizer, row.button, 0, wxALL | wxALIGN_CENTER_VERTICAL);
}

void AddSubdivisionBox(const FormControls& c, wxSizer* into, const SubdivisionChecks& checks) {
  using namespace aggregation_ids;
  wxStaticBoxSizer* box = c.Box(wxID_ANY, "Subdivision");
  Place(into, box, 0, wxALL);
  checks.np = AddBoxCheck(c, box, ID_CHECK_NP, "ID_CHECK_NP", "Number of Patches  (NP)");
  checks.pd = AddBoxCheck(c, box, ID_CHECK_PD, "ID_CHECK_PD", "Patch Density  (PD)");
  checks.division =
      AddBoxCheck(c, box, IDC_CHECK_DIVISION, "IDC_CHECK_DIVISION", "Landscape Division Index  (DIVISION)");
  checks.split = AddBoxCheck(c, box, IDC_CHECK_SPLIT, "IDC_CHECK_SPLIT", "Splitting Index  (SPLIT)");
  checks.mesh = AddBoxCheck(c, box, IDC_CHECK_MESH, "IDC_CHECK_MESH", "Effective Mesh Size  (MESH)");
}
