/*
 * Builds metric pages in two phases. CreateMetricPage makes the panel window and then runs the
 * form's callback, which calls BeginMetricPage and hands the returned frame, or its parts, to the
 * routines that add buttons and tables. Those create controls, place them in sizers and write the
 * check box pointers back through the addresses in the row descriptions. Nothing is remembered
 * between calls, and the order of creation is also the order of the Tab key.
 */
#include "plx_gui/forms/MetricPageParts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "plx_gui/forms/ScrolledPage.h"

namespace {

// Indexed by MetricStatistic, so the order must follow that enum. Each label has exactly one line
// break, which keeps the headers equally high and the check boxes below them level.
const char* const kStatisticHeaders[kStatisticCount] = {
    "Mean\n(MN)",  "Area-Weighted\nMean (AM)", "Median\n(MD)",
    "Range\n(RA)", "Standard\nDeviation (SD)", "Coefficient of\nVariation (CV)",
};
// Both arrays are indexed by MetricDeviation. The codes end the check boxes' window names.
const char* const kDeviationCodes[kDeviationCount] = {"CSD", "CPS", "LSD", "LPS"};
const char* const kDeviationHeaderNames[kDeviationCount] = {"IDC_STATIC_CSD", "IDC_STATIC_CPS", "IDC_STATIC_LSD",
                                                            "IDC_STATIC_LPS"};

}  // namespace

bool CreateMetricPage(wxPanel* page, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, bool blockEvents, const char* name, const std::function<void()>& createControls) {
  if (blockEvents) page->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  // The panel window must exist before createControls makes children in it. The call is qualified
  // so that wxPanel's own Create runs; a form's Create is what leads here.
  page->wxPanel::Create(parent, id, pos, size, style, "panel");
  createControls();
  // Comes after the controls, because the best size is worked out from them.
  StartAtBestSize(page, size);
  page->SetName(name);
  page->Centre(wxBOTH);
  return true;
}

// A dialog unit is a quarter of the average character width and an eighth of the character height.
// With characters 8 pixels wide and 16 high, 44 by 37 units become 88 by 74 pixels.
wxSize DialogUnits(wxWindow* page, int width, int height) { return page->ConvertDialogToPixels(wxSize(width, height)); }

// The windows own what is made here: the page its sizer and the scrolled window, the scrolled
// window its column. The pointers in the returned frame are therefore borrowed and last only as
// long as the page.
MetricPageFrame BeginMetricPage(wxPanel* page, const char* pageName, const ScrolledArea& area) {
  page->SetName(pageName);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  page->SetSizer(top);
  auto* scrolled = Named(new ScrolledPage(page, area.id, area.size, area.style), area.name);
  Place(top, scrolled, 1, area.flags);
  ScrollByLines(scrolled);
  auto* column = new wxBoxSizer(wxVERTICAL);
  scrolled->SetSizer(column);
  return {FormControls{scrolled}, scrolled, column};
}

void AddSelectionButtons(const MetricPageFrame& frame, wxWindowID selectAll, wxWindowID deselectAll,
                         wxWindowID invert) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, row, 0, wxALL | wxEXPAND);
  const struct {
    wxWindowID id;
    const char* label;
    const char* name;
  } buttons[] = {{selectAll, "Select all", "ID_BTN_SELECT_ALL"},
                 {deselectAll, "De-select all", "ID_BTN_DESELECT_ALL"},
                 {invert, "Invert selection", "ID_BTN_INVERT_SELECTION"}};
  // The table keeps the labels untranslated; each is translated as its button is made. Proportion
  // 1 for every button shares the width of the row equally among the three.
  for (const auto& b : buttons) {
    auto* button = Named(new wxButton(frame.scrolled, b.id, wxGetTranslation(b.label)), b.name);
    Place(row, button, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  }
}

wxCheckBox* AddBoxCheck(const FormControls& c, wxSizer* box, wxWindowID id, const char* name, const char* label) {
  wxCheckBox* check = c.Check(id, name, label);
  Place(box, check, 0, wxALL);
  return check;
}

void AddDeviationTable(const MetricPageFrame& frame, const DeviationLayout& layout,
                       std::initializer_list<DeviationRow> rows) {
  const FormControls& c = frame.controls;
  auto* metricRow = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, metricRow, 0, wxALL);

  auto* outer = new wxBoxSizer(layout.outerOrient);
  Place(metricRow, outer, 0, layout.outerFlags);
  auto* inner = new wxBoxSizer(wxVERTICAL);
  Place(outer, inner, 0, layout.innerFlags);
  // Each row must supply both the metric and the deviations address, since they are written
  // through without a test.
  for (const DeviationRow& row : rows) {
    *row.metric = c.Check(row.id, row.name, row.label);
    Place(inner, *row.metric, 0, layout.metricFlags);
  }

  wxStaticBoxSizer* boxes[2] = {c.Box(layout.classBoxId, layout.classTitle, wxHORIZONTAL),
                                c.Box(layout.landscapeBoxId, layout.landscapeTitle, wxHORIZONTAL)};
  Place(metricRow, boxes[0], 0, layout.classBoxFlags);
  Place(metricRow, boxes[1], 0, layout.landscapeBoxFlags);
  for (int d = kCSD; d < kDeviationCount; ++d) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Integer division picks the box: CSD (0) and CPS (1) give 0, the class box, while LSD (2) and
    // LPS (3) give 1, the landscape box. Reordering MetricDeviation would move columns to the
    // wrong box.
    Place(boxes[d / 2], column, 0, layout.columnFlags);
    Place(column, c.Text(layout.headerIds[d], kDeviationHeaderNames[d], layout.headers[d]), 0,
          wxALL | wxALIGN_CENTER_HORIZONTAL);
    std::size_t index = 0;
    for (const DeviationRow& row : rows) {
      wxCheckBox* check = c.Check(row.deviationIds[d], std::string(row.stem) + kDeviationCodes[d], "");
      (*row.deviations)[d] = check;
      // The index is raised before the comparison, so it counts from one: with three rows only the
      // third check box gets lastCheckFlags.
      const bool last = ++index == rows.size();
      Place(column, check, 0, last ? layout.lastCheckFlags : layout.checkFlags);
    }
  }
}

void AddStatisticsGrid(const FormControls& c, wxSizer* box, const StatisticsGrid& grid,
                       std::initializer_list<StatisticsRow> rows) {
  auto* labels = new wxBoxSizer(wxVERTICAL);
  Place(box, labels, 0, grid.labelColumnFlags);
  if (grid.headerCellId != wxID_NONE)
    Place(labels, c.Text(grid.headerCellId, grid.headerCellName, "\n"), 0, grid.labelFlags);
  for (const StatisticsRow& row : rows)
    Place(labels, c.Text(row.labelId, row.labelName, row.label, grid.labelStyle), 0, grid.labelFlags);

  for (int s = kMN; s < kStatisticCount; ++s) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    Place(box, column, 0, grid.statisticColumnFlags);
    Place(column, c.Text(grid.headerIds[s], grid.headerNames[s], kStatisticHeaders[s]), 0,
          wxALL | wxALIGN_CENTER_HORIZONTAL);
    // The rows are walked in the same order as for the labels, which is what puts a check box on
    // the line of its label.
    for (const StatisticsRow& row : rows) {
      // The id, the name's suffix and the header above are all picked by s, so a description must
      // list each of them in the order of MetricStatistic.
      wxCheckBox* check = c.Check(row.ids[s], std::string(row.namePrefix) + grid.suffixes[s], "");
      (*row.checks)[s] = check;
      Place(column, check, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
    }
  }
}
