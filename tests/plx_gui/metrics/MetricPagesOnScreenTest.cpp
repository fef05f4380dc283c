// Every metric page on a laptop-sized main frame (1280 x 800), under a
// window manager where one is installed: the pane of each of the seventeen
// pages lies whole inside the window, each control is inside the pane or a
// scroll away with the scroll bar shown, and the aggregation pages and the
// patch area and edge page need no sideways scrolling at all. Screenshots of
// the aggregation pages and of the patch area and edge page for a person to
// look at. The mouse wheel scrolls a long page by lines of text.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbook.h>

#include "MetricTestSupport.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "support/WindowManager.h"

using namespace guitest;
using namespace metrictest;

namespace {

// The controls a user reads or clicks: every shown check box, button, text
// field and labelled static text under window.
std::vector<wxWindow*> Controls(wxWindow* window) {
  std::vector<wxWindow*> found;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      if (!child->IsShown()) continue;
      const bool control = dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxButton*>(child) != nullptr ||
                           dynamic_cast<wxTextCtrl*>(child) != nullptr ||
                           (dynamic_cast<wxStaticText*>(child) != nullptr && !child->GetLabel().Trim().empty());
      if (control) found.push_back(child);
      walk(child);
    }
  };
  walk(window);
  return found;
}

// The scrolled window that holds a page's controls.
wxScrolledWindow* ScrolledOf(wxWindow* page) {
  for (wxWindow* child : page->GetChildren())
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(child)) return scrolled;
  return nullptr;
}

class MetricPagesOnScreen : public MetricsTest {
 protected:
  void SetUp() override {
    MetricsTest::SetUp();
    ASSERT_TRUE(SizeFrame(wxSize(1280, 800)));
  }
  plxtest::WindowManager manager;
};

TEST_F(MetricPagesOnScreen, EveryControlOfEveryPageIsReachableInsideTheVisiblePaneAt1280x800) {
  if (!manager.IsRunning()) std::printf("no window manager: the pages are measured on the bare X server\n");
  for (const PageList& page : Pages()) {
    SCOPED_TRACE(page.name);
    Show(page);
    wxWindow* panel = Page(page.name);
    ASSERT_TRUE(panel->IsShownOnScreen());
    wxScrolledWindow* scrolled = ScrolledOf(panel);
    ASSERT_NE(nullptr, scrolled);
    scrolled->Scroll(0, 0);
    Settle();
    // The pane, its scroll bars included, lies inside the frame: none of it
    // is cut off by the window's edge. Both are measured now: a busy window
    // manager may still move the frame after it took its size.
    const wxRect frame = Frame()->GetScreenRect();
    const wxRect pane = scrolled->GetScreenRect();
    EXPECT_TRUE(frame.Contains(pane)) << "pane " << pane.x << "," << pane.y << " " << pane.width << "x"
                                      << pane.height << " in the frame " << frame.x << "," << frame.y << " "
                                      << frame.width << "x" << frame.height;
    const wxSize client = scrolled->GetClientSize();
    const wxSize virt = scrolled->GetVirtualSize();
    std::printf("%-32s pane %4d x %4d, contents %4d x %4d\n", page.name, client.x, client.y, virt.x, virt.y);
    // The aggregation pages stack each metric's label over its statistics
    // and put the search radius under them, the patch area and edge page
    // breaks its deviation headers into words, the cell page puts its
    // kernel metrics under its probability sources: they need no sideways
    // scrolling.
    const std::string name = page.name;
    if (name.find("AGGREGATION") != std::string::npos || name == "ID_CPNL_PATCH_AREA_EDGE" ||
        name == "ID_CPNL_CELL_CONNECTEDNESS") {
      EXPECT_LE(virt.x, client.x);
    }
    bool right = false, below = false;
    for (wxWindow* control : Controls(scrolled)) {
      const wxRect at(scrolled->CalcUnscrolledPosition(scrolled->ScreenToClient(control->GetScreenPosition())),
                      control->GetSize());
      const std::string what = std::string(control->GetName().utf8_str()) + " \"" +
                               std::string(control->GetLabel().utf8_str()) + "\"";
      EXPECT_GE(at.x, 0) << what;
      EXPECT_GE(at.y, 0) << what;
      EXPECT_LE(at.GetRight(), virt.x - 1) << what;
      EXPECT_LE(at.GetBottom(), virt.y - 1) << what;
      right = right || at.GetRight() >= client.x;
      below = below || at.GetBottom() >= client.y;
    }
    // What lies beyond the pane is a scroll away, with the bar shown.
    if (right) {
      EXPECT_TRUE(scrolled->HasScrollbar(wxHORIZONTAL));
    }
    if (below) {
      EXPECT_TRUE(scrolled->HasScrollbar(wxVERTICAL));
    }
    EXPECT_EQ(std::vector<wxString>{}, settingstest::CutOffLabels(panel));
  }
  Show(PageNamed("ID_CPNL_CLASS_AGGREGATION"));
  EXPECT_TRUE(TakeScreenshot("plx_gui_metrics_class_aggregation_1280x800.png"));
  Show(PageNamed("ID_CPNL_PATCH_AGGREGATION"));
  EXPECT_TRUE(TakeScreenshot("plx_gui_metrics_patch_aggregation_1280x800.png"));
  Show(PageNamed("ID_CPNL_PATCH_AREA_EDGE"));
  EXPECT_TRUE(TakeScreenshot("plx_gui_metrics_patch_area_edge_1280x800.png"));
}

// The cell page on a laptop-sized frame: no sideways scrolling, and every
// control of it (the probability sources with their paths and "..."
// buttons, the kernel metrics) whole inside the pane as the page opens,
// each with its label uncut, with paths in the fields.
TEST_F(MetricPagesOnScreen, TheCellPageFitsWithoutSidewaysScrollingAt1280x800) {
  Model().PutString(plx::text::XCELL_CONNECTEDNESS_PROBABILITY_GRID,
                    L"/data/landcover/source_probability.asc, 30.0000, 999, 1200, 1600, 1, 9999, IDF_ASCII");
  Model().PutString(plx::text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, L"/data/tables/probability.kln");
  View()->OnUpdate(nullptr, nullptr);
  Show(PageNamed("ID_CPNL_CELL_CONNECTEDNESS"));
  wxWindow* panel = Page("ID_CPNL_CELL_CONNECTEDNESS");
  ASSERT_TRUE(panel->IsShownOnScreen());
  wxScrolledWindow* scrolled = ScrolledOf(panel);
  ASSERT_NE(nullptr, scrolled);
  scrolled->Scroll(0, 0);
  Settle();
  const wxSize client = scrolled->GetClientSize();
  const wxSize virt = scrolled->GetVirtualSize();
  EXPECT_LE(virt.x, client.x) << "contents " << virt.x << " wide in a pane " << client.x << " wide";
  EXPECT_FALSE(scrolled->HasScrollbar(wxHORIZONTAL));
  const wxRect pane(wxPoint(0, 0), client);
  std::vector<wxWindow*> controls = Controls(scrolled);
  // 3 buttons, the conductance box, 2 path fields with their "..." and the 4
  // kernel metrics; and the 3 radio buttons of the sources.
  EXPECT_EQ(controls.size(), 12u);
  for (const char* radio : {"ID_RAD_PROBABILITY_TABLE", "ID_RAD_PROBABILITY_GRID", "ID_RAD_PROBABILITY_NONE"})
    controls.push_back(On<wxWindow>("ID_CPNL_CELL_CONNECTEDNESS", radio));
  for (wxWindow* control : controls) {
    const wxRect at(scrolled->ScreenToClient(control->GetScreenPosition()), control->GetSize());
    EXPECT_TRUE(pane.Contains(at)) << control->GetName().utf8_string() << " \"" << control->GetLabel().utf8_string()
                                   << "\" at " << at.x << "," << at.y << " " << at.width << "x" << at.height
                                   << " in a pane of " << client.x << "x" << client.y;
  }
  EXPECT_EQ(std::vector<wxString>{}, settingstest::CutOffLabels(panel));
  EXPECT_TRUE(TakeScreenshot("plx_gui_metrics_cell_1280x800.png"));
}

}  // namespace
