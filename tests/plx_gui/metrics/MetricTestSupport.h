#pragma once
// Helpers of the metric pages' tests: the seventeen pages written out by
// hand (PageLists.cpp), a model that records
// what a page writes, lookups of a page's controls and of a form's static
// event table.

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/event.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SettingsTestSupport.h"
#include "support/FakeModel.h"

namespace metrictest {

// One check box of a page (by window name) and the metric it selects.
struct Bound {
  const char* box;
  std::int32_t metric;
};

// A metric page: the level notebook it is on, its
// tab title, window id and window name, how many check boxes it holds, and
// its check boxes with their metrics in the order the model sees them.
struct PageList {
  const char* level;  // "Cell metrics", "Patch metrics", ...
  const char* title;
  int id;
  const char* name;
  std::size_t boxes;
  std::vector<Bound> bindings;
};
// All seventeen, cell page first, then the patch, class and landscape pages
// in tab order.
const std::vector<PageList>& Pages();
const PageList& PageNamed(const std::string& name);

// Records, in order, every write of a metric selection ("metric 10004=1"),
// an option ("option 50048=0"), a number ("numeric 30003=150") or a text
// ("text 60010=...").
class RecordingModel : public plxtest::FakeModel {
 public:
  std::vector<std::string> writes;
  std::map<std::int32_t, std::wstring> texts;

  int SetMetricSelected(std::int32_t id, bool selected) override;
  int SetOption(std::int32_t id, bool value) override;
  int SetNumericInt(std::int32_t id, std::int32_t value) override;
  int SetNumeric(std::int32_t id, double value) override;
  void PutString(std::int32_t id, const std::wstring& value) override;
  std::wstring GetStringValue(std::int32_t id, std::int32_t) override { return texts[id]; }
  // The writes of metric selections only.
  std::vector<std::string> MetricWrites() const;
};

// "metric <id>=<0|1>", as RecordingModel writes it.
std::string MetricWrite(std::int32_t id, bool selected);

// Every check box under window, in creation order (hidden ones included).
std::vector<wxCheckBox*> CheckBoxes(wxWindow* window);
// Every window named name under window.
std::vector<wxWindow*> AllNamed(wxWindow* window, const wxString& name);

// One entry of a static event table: the id it binds and its event type.
struct TableEntry {
  int id;
  wxEventType type;
  bool operator==(const TableEntry& other) const { return id == other.id && type == other.type; }
};
std::ostream& operator<<(std::ostream& out, const TableEntry& entry);

// The entries of a form's own static event table, in order.
template <class Form>
struct EventTableOf : Form {
  static std::vector<TableEntry> Entries() {
    std::vector<TableEntry> entries;
    for (const wxEventTableEntry* e = Form::sm_eventTable.entries; e->m_eventType != wxEVT_NULL; ++e)
      entries.push_back({e->m_id, e->m_eventType});
    return entries;
  }
};

// Event table entries: b button click, c check box
// click, r radio button selected, t text changed.
std::vector<TableEntry> Expected(const std::vector<std::pair<int, char>>& entries);

// Each test starts with a new document in the frame, as the settings tests
// do, and can find the metric pages of its view.
class MetricsTest : public settingstest::SettingsTest {
 protected:
  // The view's metric page of that window name.
  wxWindow* Page(const std::string& name) const;
  // A control of that window name on the page.
  template <typename Control>
  Control* On(const std::string& page, const char* name) const {
    return settingstest::Find<Control>(name, Page(page));
  }
  // The view reloads the whole tree with hint.
  void Reload(std::int32_t hint = 0) const;
  // Brings the page to the front as a user does: its level in the toolbook,
  // then its tab.
  void Show(const PageList& page) const;
};

}  // namespace metrictest
