// What every metric page does with its check boxes: each box shows and
// selects its own metric, a click writes the whole page in its fixed
// order (and no other page), the three selection buttons check, clear and
// invert every box of the page (hidden ones included), an unchanged page
// marks nothing modified, and only hint 0 reloads the boxes.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/toolbook.h>
#include <wx/uiaction.h>

#include "MetricTestSupport.h"
#include "core/IModel_CAT.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "support/Settle.h"

using namespace guitest;
using namespace metrictest;
using settingstest::Click;
using settingstest::Toggle;

namespace {

class MetricPanels : public MetricsTest {
 protected:
  plx::IUpdateableWND* Panel(const PageList& p) const { return dynamic_cast<plx::IUpdateableWND*>(Page(p.name)); }
  wxCheckBox* Box(const PageList& p, const char* name) const { return On<wxCheckBox>(p.name, name); }
  // Puts one recording model under every metric page.
  RecordingModel& Recording() {
    recording = std::make_shared<RecordingModel>();
    for (const PageList& p : Pages()) Panel(p)->SetModel(recording);
    return *recording;
  }
  // The writes of a whole page with the boxes at the given positions checked.
  static std::vector<std::string> PageWrites(const PageList& p, std::initializer_list<std::size_t> checked) {
    std::vector<std::string> writes;
    for (std::size_t i = 0; i < p.bindings.size(); ++i)
      writes.push_back(
          MetricWrite(p.bindings[i].metric, std::find(checked.begin(), checked.end(), i) != checked.end()));
    return writes;
  }
  bool Selected(std::int32_t metric) const {
    bool selected = false;
    Model().GetMetricSelected(metric, selected);
    return selected;
  }

  std::shared_ptr<RecordingModel> recording;
};

TEST_F(MetricPanels, ANewDocumentShowsNoMetricSelected) {
  for (const PageList& p : Pages())
    for (const Bound& b : p.bindings) {
      EXPECT_FALSE(Box(p, b.box)->GetValue()) << p.name << " " << b.box;
      EXPECT_FALSE(Selected(b.metric)) << b.metric;
    }
  EXPECT_FALSE(Modified());
}

TEST_F(MetricPanels, EachBoxShowsItsOwnMetric) {
  for (const PageList& p : Pages()) {
    for (const Bound& b : p.bindings) {
      SCOPED_TRACE(testing::Message() << p.name << " '" << b.box << "' " << b.metric);
      Model().SetMetricSelected(b.metric, true);
      Panel(p)->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
      for (const Bound& other : p.bindings) EXPECT_EQ(other.box == b.box, Box(p, other.box)->GetValue()) << other.box;
      Model().SetMetricSelected(b.metric, false);
    }
  }
}

TEST_F(MetricPanels, AClickWritesItsWholePageInItsOrderAndNoOtherPage) {
  RecordingModel& model = Recording();
  for (const PageList& p : Pages()) {
    SCOPED_TRACE(p.name);
    const std::size_t middle = p.bindings.size() / 2;
    model.writes.clear();
    Toggle(Box(p, p.bindings[middle].box));
    EXPECT_EQ(PageWrites(p, {middle}), model.writes);
    model.writes.clear();
    Toggle(Box(p, p.bindings[middle].box));
    EXPECT_EQ(PageWrites(p, {}), model.writes);
  }
}

TEST_F(MetricPanels, ConnectanceAndInterspersionShareAnIdAndEachWritesThePageOnce) {
  RecordingModel& model = Recording();
  for (const char* name : {"ID_CPNL_CLASS_AGGREGATION", "ID_CPNL_LANDSCAPE_AGGREGATION"}) {
    SCOPED_TRACE(name);
    const PageList& p = PageNamed(name);
    std::size_t connect = 0, iji = 0;
    for (std::size_t i = 0; i < p.bindings.size(); ++i) {
      if (std::string(p.bindings[i].box) == "ID_CHECK_CONNECT") connect = i;
      if (std::string(p.bindings[i].box) == "ID_CHK_IJI") iji = i;
    }
    ASSERT_EQ(10000, Box(p, "ID_CHECK_CONNECT")->GetId());
    ASSERT_EQ(10000, Box(p, "ID_CHK_IJI")->GetId());
    model.writes.clear();
    Toggle(Box(p, "ID_CHECK_CONNECT"));
    EXPECT_EQ(PageWrites(p, {connect}), model.writes);
    model.writes.clear();
    Toggle(Box(p, "ID_CHK_IJI"));
    EXPECT_EQ(PageWrites(p, {connect, iji}), model.writes);
  }
}

TEST_F(MetricPanels, SelectionButtonsChangeTheBoxesThePageShowsAndDeselectClearsHiddenOnesToo) {
  for (const PageList& p : Pages()) {
    SCOPED_TRACE(p.name);
    wxWindow* page = Page(p.name);
    // `selected` for every box the page shows; a hidden box (a metric no
    // type computes) is never selected by the buttons.
    const auto all = [&](bool selected) {
      for (const Bound& b : p.bindings) {
        const bool shown = Box(p, b.box)->IsShown();
        EXPECT_EQ(selected && shown, Box(p, b.box)->GetValue()) << b.box;
        EXPECT_EQ(selected && shown, Selected(b.metric)) << b.metric;
      }
    };
    Unmodify();
    Click(settingstest::Find<wxButton>("ID_BTN_SELECT_ALL", page));
    all(true);
    EXPECT_TRUE(Modified());
    // Already all selected: the page is written again and nothing changes.
    Unmodify();
    Click(settingstest::Find<wxButton>("ID_BTN_SELECT_ALL", page));
    all(true);
    EXPECT_FALSE(Modified());
    Click(settingstest::Find<wxButton>("ID_BTN_INVERT_SELECTION", page));
    all(false);
    EXPECT_TRUE(Modified());
    // Twice inverted, a mixed selection comes back.
    Toggle(Box(p, p.bindings.front().box));
    Click(settingstest::Find<wxButton>("ID_BTN_INVERT_SELECTION", page));
    Click(settingstest::Find<wxButton>("ID_BTN_INVERT_SELECTION", page));
    EXPECT_TRUE(Selected(p.bindings.front().metric));
    EXPECT_FALSE(Selected(p.bindings.back().metric));
    Click(settingstest::Find<wxButton>("ID_BTN_DESELECT_ALL", page));
    all(false);
    Unmodify();
    Click(settingstest::Find<wxButton>("ID_BTN_DESELECT_ALL", page));
    all(false);
    EXPECT_FALSE(Modified());
  }
  // A hidden box that a stored model selected: inverting leaves it as it is,
  // clearing the page clears it.
  const PageList& core = PageNamed("ID_CPNL_LANDSCAPE_CORE_AREA");
  Model().SetMetricSelected(10291, true);
  Panel(core)->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
  Click(settingstest::Find<wxButton>("ID_BTN_INVERT_SELECTION", Page(core.name)));
  EXPECT_TRUE(Selected(10291));
  EXPECT_TRUE(Selected(10290));
  Click(settingstest::Find<wxButton>("ID_BTN_DESELECT_ALL", Page(core.name)));
  EXPECT_FALSE(Selected(10291));
}

TEST_F(MetricPanels, ClicksOnVisibleBoxesKeepWhatTheHiddenBoxesHold) {
  // Traversability (cell page) and the landscape core area percentage are
  // bound but never shown: a reload copies the model's selection into them
  // and every write puts it back.
  const struct {
    const char* page;
    const char* hidden;
    std::int32_t metric;
    const char* visible;
  } cases[] = {{"ID_CPNL_CELL_CONNECTEDNESS", "ID_CHECK_TRAVERSABILITY", 10377, "ID_CHECK_CONDUCTANCE"},
               {"ID_CPNL_LANDSCAPE_CORE_AREA", " IDC_CHECK_CPLAND", 10291, "IDC_CHECK_TCA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const PageList& p = PageNamed(c.page);
    EXPECT_FALSE(Box(p, c.hidden)->IsShown());
    Model().SetMetricSelected(c.metric, true);
    Panel(p)->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
    EXPECT_TRUE(Box(p, c.hidden)->GetValue());
    Toggle(Box(p, c.visible));
    Toggle(Box(p, c.visible));
    EXPECT_TRUE(Selected(c.metric));
    Model().SetMetricSelected(c.metric, false);
    Toggle(Box(p, c.visible));
    // Not reloaded, the hidden box still holds the selection and writes it.
    EXPECT_TRUE(Selected(c.metric));
  }
}

TEST_F(MetricPanels, OnlyAFullReloadChangesTheBoxes) {
  for (const PageList& p : Pages()) Model().SetMetricSelected(p.bindings.front().metric, true);
  Unmodify();
  for (std::int32_t hint : {1, 2, 3, 4, -1}) {
    SCOPED_TRACE(hint);
    Reload(hint);
    for (const PageList& p : Pages()) EXPECT_FALSE(Box(p, p.bindings.front().box)->GetValue()) << p.name;
  }
  Reload(plx::UPDATE_HINT_ALL);
  for (const PageList& p : Pages()) EXPECT_TRUE(Box(p, p.bindings.front().box)->GetValue()) << p.name;
  // Showing the model changed nothing in it.
  EXPECT_FALSE(Modified());
}

TEST_F(MetricPanels, ARealClickOnAVisibleBoxSelectsItsMetric) {
  const PageList& p = PageNamed("ID_CPNL_CLASS_SHAPE");
  wxToolbook* toolbook = View()->GetMetricsToolbook();
  toolbook->SetSelection(2);
  auto* notebook = dynamic_cast<wxNotebook*>(toolbook->GetCurrentPage());
  notebook->SetSelection(notebook->FindPage(Page(p.name)));
  Settle();
  wxCheckBox* box = Box(p, " IDC_CHECK_PAFRAC");
  ASSERT_TRUE(box->IsShownOnScreen());
  wxUIActionSimulator mouse;
  const wxRect rect = box->GetScreenRect();
  plxtest::MovePointer(mouse, wxPoint(rect.GetLeft() + 8, rect.GetTop() + rect.GetHeight() / 2));
  mouse.MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return Selected(10157); }));
  EXPECT_TRUE(box->GetValue());
  EXPECT_TRUE(Modified());
}

}  // namespace
