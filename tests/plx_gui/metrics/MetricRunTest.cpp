// The whole settings tree and the metric pages: the write-back before a run
// puts all 306 selections of the seventeen pages into the model, notebook
// after notebook and page after page in tab order, and a model saved and
// opened again shows the same boxes checked.

#include <gtest/gtest.h>

#include "MetricTestSupport.h"
#include "core/IModel_CAT.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/PLX_Ids.h"

using namespace guitest;
using namespace metrictest;
using settingstest::Toggle;

namespace {

class MetricRun : public MetricsTest {
 protected:
  wxCheckBox* Box(const PageList& p, const char* name) const { return On<wxCheckBox>(p.name, name); }
  bool Selected(std::int32_t metric) const {
    bool selected = false;
    Model().GetMetricSelected(metric, selected);
    return selected;
  }
};

TEST_F(MetricRun, RunWritesEverySelectionOfEveryPage) {
  // Checked without a click, as no write has happened yet.
  for (const PageList& p : Pages())
    for (const Bound& b : p.bindings) Box(p, b.box)->SetValue(true);
  SendMenu(plx_ids::ID_MENU_RUN);
  Settle();
  std::size_t selected = 0;
  for (const PageList& p : Pages())
    for (const Bound& b : p.bindings) {
      EXPECT_TRUE(Selected(b.metric)) << p.name << " " << b.box;
      selected += Selected(b.metric);
    }
  EXPECT_EQ(306u, selected);
  // The catalogue's other seven metrics have no check box on any page.
  for (std::int32_t other : {10001, 10002, 10003, 10099, 10100, 10233, 10361}) EXPECT_FALSE(Selected(other)) << other;
  // The model counts the user's selection the same way, level by level.
  EXPECT_EQ(6, Model().CountSelectedMetrics(1, true));
  EXPECT_EQ(75, Model().CountSelectedMetrics(2, true));
  EXPECT_EQ(109, Model().CountSelectedMetrics(3, true));
  EXPECT_EQ(116, Model().CountSelectedMetrics(4, true));
}

TEST_F(MetricRun, WriteBackWalksTheNotebooksAndPagesInTabOrder) {
  auto recording = std::make_shared<RecordingModel>();
  View()->SetModel(recording);
  // Every other box checked.
  std::vector<std::string> expected;
  for (const PageList& p : Pages())
    for (std::size_t i = 0; i < p.bindings.size(); ++i) {
      Box(p, p.bindings[i].box)->SetValue(i % 2 == 0);
      expected.push_back(MetricWrite(p.bindings[i].metric, i % 2 == 0));
    }
  View()->WriteToModel();
  EXPECT_EQ(expected, recording->MetricWrites());
  View()->SetModel(Doc()->GetModel());
}

TEST_F(MetricRun, ASavedModelOpensWithTheSameBoxesChecked) {
  // Every third box of every page, clicked as a user would (so the hidden
  // ones stay clear: an opened document never selects traversability).
  const auto clicked = [this](const PageList& p, std::size_t i) {
    return i % 3 == 0 && Box(p, p.bindings[i].box)->IsShown();
  };
  for (const PageList& p : Pages())
    for (std::size_t i = 0; i < p.bindings.size(); ++i)
      if (clicked(p, i)) Toggle(Box(p, p.bindings[i].box));
  EXPECT_TRUE(Modified());
  const auto file = FreshDir("selection") / "every third.kca";
  ASSERT_TRUE(Doc()->OnSaveDocument(wxString(file.string())));
  CloseAllDocuments();

  ASSERT_NE(nullptr, App().GetDocManager()->CreateDocument(file.string(), wxDOC_SILENT));
  Settle();
  for (const PageList& p : Pages())
    for (std::size_t i = 0; i < p.bindings.size(); ++i) {
      EXPECT_EQ(clicked(p, i), Box(p, p.bindings[i].box)->GetValue()) << p.name << " " << p.bindings[i].box;
      EXPECT_EQ(clicked(p, i), Selected(p.bindings[i].metric)) << p.bindings[i].metric;
    }
  EXPECT_FALSE(Modified());
}

}  // namespace
