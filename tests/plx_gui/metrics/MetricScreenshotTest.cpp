// Screenshots of a page of each metric notebook as a user sees them on a
// desktop-sized frame, with a model that selects some metrics and sets the
// parameters the pages show: the cell page with a probability grid, the
// patch area and edge page, the class aggregation page and the landscape
// diversity page. The pictures are written beside the test program; the
// test checks that no label is cut off.

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/toolbook.h>

#include "MetricTestSupport.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_ViewCategorical.h"

using namespace guitest;
using namespace metrictest;

namespace {

using MetricScreenshots = MetricsTest;

TEST_F(MetricScreenshots, OnePageOfEachNotebook) {
  plx::IModel_CAT& m = Model();
  for (std::int32_t id : {10378, 10380, 10004, 10007, 10009, 10014, 10017, 10192, 10193, 10198, 10227, 10226, 10224,
                          10231, 10365, 10367, 10368, 10373})
    m.SetMetricSelected(id, true);
  m.PutOption(plx::option::xUSE_SOURCE_PROBABILITY_NONE, false);
  m.PutOption(plx::option::xUSE_SOURCE_PROBABILITY_GRID, true);
  m.PutString(plx::text::XCELL_CONNECTEDNESS_PROBABILITY_GRID,
              L"/data/landcover/source_probability.asc, 30.0000, 999, 1200, 1600, 1, 9999, IDF_ASCII");
  m.PutString(plx::text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, L"/data/tables/probability.kln");
  m.PutNumeric(plx::numeric::pclSEARCH_RADIUS, 150);
  m.PutNumeric(plx::numeric::clTHRESHOLD_DISTANCE, 1250.5);
  m.PutNumericInt(plx::numeric::lMAX_CLASS_NUMBER, 12);
  m.PutNumericInt(plx::numeric::clBGND_PART_EDGE_VAL, 37);
  View()->OnUpdate(nullptr, nullptr);

  const struct {
    const char* page;
    const char* file;
  } shots[] = {{"ID_CPNL_CELL_CONNECTEDNESS", "plx_gui_metrics_cell_connectivity.png"},
               {"ID_CPNL_PATCH_AREA_EDGE", "plx_gui_metrics_patch_area_edge.png"},
               {"ID_CPNL_CLASS_AGGREGATION", "plx_gui_metrics_class_aggregation.png"},
               {"ID_CPNL_LANDSCAPE_DIVERSITY", "plx_gui_metrics_landscape_diversity.png"}};
  for (const auto& s : shots) {
    SCOPED_TRACE(s.page);
    Show(PageNamed(s.page));
    EXPECT_TRUE(Page(s.page)->IsShownOnScreen());
    EXPECT_EQ(std::vector<wxString>{}, settingstest::CutOffLabels(Page(s.page)));
    EXPECT_TRUE(TakeScreenshot(s.file));
  }
  // The aggregation page is wider than its pane: scrolled to its right end
  // it shows the search radius beside the proximity and similarity rows.
  Show(PageNamed("ID_CPNL_CLASS_AGGREGATION"));
  auto* scrolled = On<wxScrolledWindow>("ID_CPNL_CLASS_AGGREGATION", "ID_SCROLLEDWINDOW10");
  scrolled->Scroll(scrolled->GetVirtualSize().x, 0);
  Settle();
  EXPECT_TRUE(On<wxWindow>("ID_CPNL_CLASS_AGGREGATION", "ID_LBL_SEARCH_RADIUS")->IsShownOnScreen());
  EXPECT_TRUE(TakeScreenshot("plx_gui_metrics_class_aggregation_right.png"));
}

}  // namespace
