/*
 * Turns model writes into lines of text that tests can compare, and finds and shows the windows
 * those tests examine. Each recorded setter appends one line to the shared list of writes, so the
 * list keeps the order of calls across metrics, options, numbers and texts. The window searches
 * share one recursive walk and differ only in what they collect. Bringing a page to the front
 * picks the level first, because the tab is then looked up in the notebook that has become
 * current.
 */
#include "MetricTestSupport.h"

#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/toolbook.h>

#include <cstdio>
#include <functional>
#include <ostream>

#include "plx_gui/CPLX_ViewCategorical.h"

namespace metrictest {

std::string MetricWrite(std::int32_t id, bool selected) {
  return "metric " + std::to_string(id) + "=" + (selected ? "1" : "0");
}

int RecordingModel::SetMetricSelected(std::int32_t id, bool selected) {
  writes.push_back(MetricWrite(id, selected));
  return FakeModel::SetMetricSelected(id, selected);
}

int RecordingModel::SetOption(std::int32_t id, bool value) {
  writes.push_back("option " + std::to_string(id) + "=" + (value ? "1" : "0"));
  return FakeModel::SetOption(id, value);
}

int RecordingModel::SetNumericInt(std::int32_t id, std::int32_t value) {
  writes.push_back("numeric " + std::to_string(id) + "=" + std::to_string(value));
  return FakeModel::SetNumericInt(id, value);
}

// %g keeps six significant digits: 1250.5 is recorded as it stands, 1234567.0 as 1.23457e+06.
int RecordingModel::SetNumeric(std::int32_t id, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "numeric %d=%g", id, value);
  writes.push_back(buffer);
  return FakeModel::SetNumeric(id, value);
}

// Unlike the other setters, this one does not forward to FakeModel: the text stays in texts, where
// GetStringValue reads it.
void RecordingModel::PutString(std::int32_t id, const std::wstring& value) {
  writes.push_back("text " + std::to_string(id) + "=" + wxString(value).utf8_string());
  texts[id] = value;
}

std::vector<std::string> RecordingModel::MetricWrites() const {
  std::vector<std::string> metrics;
  for (const std::string& w : writes)
    if (w.rfind("metric ", 0) == 0) metrics.push_back(w);
  return metrics;
}

namespace {

// Visits a child before its own children and before its next sibling. The starting window itself
// is not visited.
void Walk(wxWindow* window, const std::function<void(wxWindow*)>& visit) {
  for (wxWindow* child : window->GetChildren()) {
    visit(child);
    Walk(child, visit);
  }
}

}  // namespace

std::vector<wxCheckBox*> CheckBoxes(wxWindow* window) {
  std::vector<wxCheckBox*> boxes;
  Walk(window, [&](wxWindow* w) {
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) boxes.push_back(box);
  });
  return boxes;
}

std::vector<wxWindow*> AllNamed(wxWindow* window, const wxString& name) {
  std::vector<wxWindow*> found;
  Walk(window, [&](wxWindow* w) {
    if (w->GetName() == name) found.push_back(w);
  });
  return found;
}

std::ostream& operator<<(std::ostream& out, const TableEntry& entry) {
  const char* kind = entry.type == wxEVT_BUTTON        ? "button"
                     : entry.type == wxEVT_CHECKBOX    ? "check box"
                     : entry.type == wxEVT_RADIOBUTTON ? "radio"
                     : entry.type == wxEVT_TEXT        ? "text"
                                                       : "other";
  return out << entry.id << " " << kind;
}

// Any letter other than b, c or r becomes a text entry, so a mistyped kind raises no error.
std::vector<TableEntry> Expected(const std::vector<std::pair<int, char>>& entries) {
  std::vector<TableEntry> table;
  for (const auto& [id, kind] : entries) {
    const wxEventType type = kind == 'b'   ? wxEVT_BUTTON
                             : kind == 'c' ? wxEVT_CHECKBOX
                             : kind == 'r' ? wxEVT_RADIOBUTTON
                                           : wxEVT_TEXT;
    table.push_back({id, type});
  }
  return table;
}

wxWindow* MetricsTest::Page(const std::string& name) const { return settingstest::Find<wxWindow>(name.c_str()); }

void MetricsTest::Reload(std::int32_t hint) const { View()->UpdateFromModel(nullptr, hint); }

void MetricsTest::Show(const PageList& page) const {
  wxToolbook* toolbook = View()->GetMetricsToolbook();
  for (size_t i = 0; i < toolbook->GetPageCount(); ++i)
    if (toolbook->GetPageText(i) == page.level) toolbook->SetSelection(i);
  auto* notebook = dynamic_cast<wxNotebook*>(toolbook->GetCurrentPage());
  // A failed ASSERT returns from this method only; the calling test goes on.
  ASSERT_NE(nullptr, notebook);
  notebook->SetSelection(notebook->FindPage(Page(page.name)));
  guitest::Settle();
}

}  // namespace metrictest
