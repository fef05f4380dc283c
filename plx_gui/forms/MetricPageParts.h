#pragma once
// What the seventeen metric page forms build the same way: their two-phase
// creation, the scrolled frame with the row of selection buttons, and the
// two tables most pages lay out, the patch pages' deviation boxes and the
// distribution statistics grid. A form states its own ids, labels, window
// names and sizer flags in a description and these pieces build it, so
// that two forms of one shape (a class page and its landscape twin) come
// from one routine and differ only where their descriptions do.

#include <wx/gdicmn.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>

#include "plx_gui/forms/FormParts.h"

class wxBoxSizer;
class wxCheckBox;
class wxPanel;
class wxScrolledWindow;
class wxSizer;

// The six distribution statistics in the order of a grid's columns, and the
// four patch-level deviations in the order of the deviation columns.
enum MetricStatistic { kMN, kAM, kMD, kRA, kSD, kCV, kStatisticCount };
enum MetricDeviation { kCSD, kCPS, kLSD, kLPS, kDeviationCount };
using StatisticChecks = std::array<wxCheckBox*, kStatisticCount>;
using DeviationChecks = std::array<wxCheckBox*, kDeviationCount>;

// The ids of the selection buttons on every metric page but the class and
// landscape area-and-edge pages.
namespace selection_ids {
constexpr wxWindowID ID_BTN_INVERT_SELECTION = 10043;
constexpr wxWindowID ID_BTN_DESELECT_ALL = 10054;
constexpr wxWindowID ID_BTN_SELECT_ALL = 10342;
}  // namespace selection_ids

// Create of a metric page: with blockEvents the page keeps its controls'
// command events to itself; then the panel window (window name "panel"),
// its controls, its own window name, and centring. Always true. The page
// starts at its best size when no size is given (GTK warns about every
// control squeezed into the library's 20 by 20 pixels otherwise).
bool CreateMetricPage(wxPanel* page, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, bool blockEvents, const char* name, const std::function<void()>& createControls);

// A size given in dialog units of the page's font, in pixels.
wxSize DialogUnits(wxWindow* page, int width, int height);

// The scrolled window that holds a page's controls: id, window name, initial
// size in pixels (wxDefaultSize for the library's default), its flags in the
// page's sizer (border 5) and its window style.
struct ScrolledArea {
  wxWindowID id;
  const char* name;
  wxSize size;
  int flags;
  long style;
};

struct MetricPageFrame {
  FormControls controls;  // makes controls under the scrolled window
  wxScrolledWindow* scrolled;
  wxBoxSizer* column;  // the scrolled window's vertical sizer
};

// The first steps of CreateControls: names the page, gives it a horizontal
// sizer holding the scrolled window (scrolling by lines of text, its extent
// taken from its sizer) and the main column.
MetricPageFrame BeginMetricPage(wxPanel* page, const char* pageName, const ScrolledArea& area);

// The row of "Select all", "De-select all" and "Invert selection" at the top
// of the main column; only the area-and-edge pages give ids of their own.
void AddSelectionButtons(const MetricPageFrame& frame, wxWindowID selectAll = selection_ids::ID_BTN_SELECT_ALL,
                         wxWindowID deselectAll = selection_ids::ID_BTN_DESELECT_ALL,
                         wxWindowID invert = selection_ids::ID_BTN_INVERT_SELECTION);

// A check box added to box with a border of 5 all round, the way most
// metric check boxes stand in their boxes.
wxCheckBox* AddBoxCheck(const FormControls& controls, wxSizer* box, wxWindowID id, const char* name, const char* label);

// One metric of a patch page with its four unlabelled deviation check boxes
// (window names: stem followed by "CSD", "CPS", "LSD", "LPS").
struct DeviationRow {
  wxWindowID id;
  const char* label;
  const char* name;
  std::array<wxWindowID, kDeviationCount> deviationIds;
  const char* stem;
  wxCheckBox** metric;
  DeviationChecks* deviations;
};

// How a patch page lays out its metric column and its "Class Level" and
// "Landscape Level" deviation boxes; the forms differ in these flags, box
// ids and titles and in the spacing of one header.
struct DeviationLayout {
  int outerOrient;
  int outerFlags;
  int innerFlags;
  int metricFlags;
  wxWindowID classBoxId;
  const char* classTitle;
  int classBoxFlags;
  wxWindowID landscapeBoxId;
  const char* landscapeTitle;
  int landscapeBoxFlags;
  int columnFlags;
  int checkFlags;
  int lastCheckFlags;
  std::array<wxWindowID, kDeviationCount> headerIds;
  // The column headers' labels, CSD, CPS, LSD and LPS.
  std::array<const char*, kDeviationCount> headers;
};

// Adds the metric row of a patch page to the main column: the metric check
// boxes, then each deviation column in turn (its header, then one check box
// per row), which is also their creation order.
void AddDeviationTable(const MetricPageFrame& frame, const DeviationLayout& layout,
                       std::initializer_list<DeviationRow> rows);

// One row of a distribution statistics grid: its right-hand label and its six
// unlabelled check boxes, named namePrefix followed by the grid's suffix of
// each statistic.
struct StatisticsRow {
  wxWindowID labelId;
  const char* labelName;
  const char* label;
  std::array<wxWindowID, kStatisticCount> ids;
  const char* namePrefix;
  StatisticChecks* checks;
};

struct StatisticsGrid {
  std::array<wxWindowID, kStatisticCount> headerIds;
  std::array<const char*, kStatisticCount> headerNames;
  std::array<const char*, kStatisticCount> suffixes;
  // A label column may start with a cell holding a line break, so that the
  // row labels stand level with the check boxes under the two-line headers;
  // wxID_NONE for none.
  wxWindowID headerCellId;
  const char* headerCellName;
  int labelColumnFlags;
  int statisticColumnFlags;
  long labelStyle;
  int labelFlags;
};

// Fills box, a horizontal static-box sizer, with the grid's columns side by
// side: the label column top to bottom, then each statistic column, header
// first, from MN to CV (the creation order).
void AddStatisticsGrid(const FormControls& controls, wxSizer* box, const StatisticsGrid& grid,
                       std::initializer_list<StatisticsRow> rows);
