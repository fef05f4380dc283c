// The option pages as a user meets them on a managed desktop, at 1600 x 1200
// and on a laptop-sized 1280 x 800 frame, driven by real clicks and keys:
// a page opens at its left edge when its tab is clicked and keeps the place
// the user scrolled it to when its tab is entered again; a click on a control
// that is partly hidden lands on it without moving the page; Tab still brings
// the control it moves to into view. A screenshot of the analysis page at each
// size for a person to look at.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>

#include "SettingsTestSupport.h"
#include "core/IModel_CAT.h"
#include "model/IGrd_Batch.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
#include "plx_gui/CPNL_InputsCategorical.h"
#include "support/Settle.h"
#include "support/WindowManager.h"

using namespace guitest;
using namespace settingstest;

namespace {

constexpr int kInputsTab = 0;
constexpr int kParametersTab = 1;

// The strategy radio buttons, whose left half the sideways scroll hid.
const char* const kStrategies[] = {"ID_RAD_SAMPLING_NONE",
                                   "ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES",
                                   "ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM",
                                   "ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW",
                                   "ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS",
                                   "ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP",
                                   "ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP"};

class OptionPagesOnScreen : public SettingsTest, public ::testing::WithParamInterface<wxSize> {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ASSERT_TRUE(SizeFrame(GetParam()));
    Frame()->Raise();
    Settle();
  }

  wxNotebook* Tabs() const { return View()->GetOptionsNotebook(); }
  wxScrolledWindow* ParametersPane() const { return Find<wxScrolledWindow>("ID_SCROLLEDWINDOW", Parameters()); }

  // Clicks the notebook's tab for real, as the user's hand does.
  void ClickTab(int page) {
    wxNotebook* tabs = Tabs();
    const wxRect area = tabs->GetScreenRect();
    wxPoint at;
    for (int x = 4; x < area.width && at == wxPoint(); x += 4) {
      long flags = 0;
      const wxPoint inside(x, 12);
      if (tabs->HitTest(inside, &flags) == page) at = tabs->ClientToScreen(inside + wxPoint(8, 0));
    }
    ASSERT_NE(wxPoint(), at) << "no tab " << page;
    plxtest::MovePointer(mouse, at);
    mouse.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return tabs->GetSelection() == page; }, 5000));
    Settle();
  }

  // Where the page is scrolled to, in pixels.
  wxPoint Place() const { return ParametersPane()->CalcUnscrolledPosition(wxPoint(0, 0)); }

  // A control's rectangle in the pane's visible area.
  wxRect InPane(wxWindow* control) const {
    return wxRect(ParametersPane()->ScreenToClient(control->GetScreenPosition()), control->GetSize());
  }

  void ScrollTo(int unitsRight, int unitsDown) {
    ParametersPane()->Scroll(unitsRight, unitsDown);
    Settle();
  }

  plxtest::WindowManager manager;
  wxUIActionSimulator mouse;
};

TEST_P(OptionPagesOnScreen, TheAnalysisPageOpensAtItsLeftEdgeAndKeepsItsPlace) {
  if (!manager.IsRunning()) std::printf("no window manager: the page is driven on the bare X server\n");
  ClickTab(kParametersTab);
  EXPECT_EQ(wxPoint(0, 0), Place());
  const wxSize pane = ParametersPane()->GetClientSize();
  for (const char* name : kStrategies) {
    const wxRect at = InPane(Find<wxWindow>(name, Parameters()));
    if (at.GetBottom() >= pane.y) continue;  // below the pane: a scroll away
    EXPECT_GE(at.GetLeft(), 0) << name;
  }
  EXPECT_GE(InPane(Find<wxWindow>("ID_CHK_SAVE_AUTOMATIC", Parameters())).GetLeft(), 0);
  EXPECT_TRUE(TakeScreenshot("plx_gui_parameters_page_" + std::to_string(GetParam().x) + "x" +
                             std::to_string(GetParam().y) + ".png"));

  // Scrolled down (and sideways, where there is room to), left and entered
  // again: the page is where the user left it.
  ScrollTo(1, 20);
  const wxPoint left = Place();
  ASSERT_NE(wxPoint(0, 0), left);
  ClickTab(kInputsTab);
  ClickTab(kParametersTab);
  EXPECT_EQ(left, Place());
}

TEST_P(OptionPagesOnScreen, AClickOnAPartlyHiddenBoxLandsOnItAndThePageStays) {
  ClickTab(kParametersTab);
  auto* pane = ParametersPane();
  int unitX = 0, unitY = 0;
  pane->GetScrollPixelsPerUnit(&unitX, &unitY);
  ASSERT_GT(unitY, 0);
  // The page scrolled down so that a box's upper part is hidden above the
  // pane and its lower part shows: the first box a whole scroll unit can
  // cut so (the page never needs a sideways scroll, which hid boxes at the
  // left before).
  wxCheckBox* box = nullptr;
  int units = 0;
  for (const char* name : {"ID_CHK_SAVE_AUTOMATIC", "ID_CHK_PATCH_METRICS_NSTD", "ID_CHEK_CLASS_METRICS_NSTD",
                           "ID_CHK_LANDSCAPE_METRICS_NSTD", "ID_CHK_GENERATE_PATCH_ID_FILE"}) {
    auto* candidate = Find<wxCheckBox>(name, Parameters());
    const wxRect r = InPane(candidate);
    const int n = (r.GetTop() + 3 + unitY - 1) / unitY;  // hides at least 3 pixels of it
    if (n * unitY <= r.GetBottom() - 8) {                 // and leaves 8 to click on
      box = candidate;
      units = n;
      break;
    }
  }
  ASSERT_NE(nullptr, box);
  ScrollTo(0, units);
  const wxRect shown = InPane(box);
  ASSERT_LT(shown.GetTop(), 0) << "the box must be partly hidden";
  const wxPoint before = Place();
  const std::int32_t option = box->GetName() == "ID_CHK_SAVE_AUTOMATIC" ? plx::option::AUTO_SAVE_RESULTS : -1;
  const bool was = box->GetValue();

  plxtest::MovePointer(mouse, pane->ClientToScreen(wxPoint(shown.x + 10, (shown.GetBottom() + 1) / 2)));
  mouse.MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return box->GetValue() != was; }, 5000)) << "one click on the visible part toggles the box";
  Settle();
  if (option != -1) {
    EXPECT_EQ(!was, Model().IsOptionSet(option, 0));
  }
  EXPECT_EQ(before, Place());
}

// Keyboard users still see where the focus went: Tab to a control outside
// the pane brings it into view.
TEST_P(OptionPagesOnScreen, TabBringsTheFocusedControlIntoView) {
  ClickTab(kParametersTab);
  auto* pane = ParametersPane();
  // The focus on a level box far down the page, the page scrolled so that
  // this box is the last thing in view: the next stop of Tab lies below.
  int unitX = 0, unitY = 0;
  pane->GetScrollPixelsPerUnit(&unitX, &unitY);
  ASSERT_GT(unitY, 0);
  wxWindow* last = nullptr;
  for (const char* name : {"ID_CHK_PATCH_METRICS_XUPT", "ID_CHK_PATCH_METRICS_XUNI", "ID_CHK_PATCH_METRICS_PUPP",
                           "ID_CHK_PATCH_METRICS_RNOV", "ID_CHK_PATCH_METRICS_RWOV"}) {
    wxWindow* box = Find<wxWindow>(name, Parameters());
    if (pane->CalcUnscrolledPosition(InPane(box).GetBottomLeft()).y > pane->GetClientSize().y + 100) {
      last = box;
      break;
    }
  }
  ASSERT_NE(nullptr, last) << "the page must be longer than the pane";
  const int bottom = pane->CalcUnscrolledPosition(InPane(last).GetBottomLeft()).y;
  ScrollTo(0, (bottom + 2 - pane->GetClientSize().y + unitY - 1) / unitY);
  last->SetFocus();
  Settle();
  ASSERT_EQ(last, wxWindow::FindFocus());
  ASSERT_TRUE(wxRect(pane->GetClientSize()).Contains(InPane(last)));
  const wxPoint before = Place();

  plxtest::MovePointer(mouse, pane->ClientToScreen(wxPoint(pane->GetClientSize().x / 2, 4)));
  mouse.Char(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != last; }, 5000)) << "Tab moved no focus";
  Settle();
  wxWindow* focused = wxWindow::FindFocus();
  ASSERT_NE(nullptr, focused);
  EXPECT_TRUE(wxRect(pane->GetClientSize()).Contains(InPane(focused)))
      << focused->GetName().utf8_string() << " out of view";
  EXPECT_GT(Place().y, before.y);
}

// Every control of both option pages lies inside its pane's visible width
// with the page at its left edge, and the pane has nothing to scroll
// sideways to: the "..." buttons and "Browse" lay beyond the right edge, and
// once scrolled there the radio buttons were cut at the left. Positions are
// read back from the screen; a picture of each page at each size.
TEST_P(OptionPagesOnScreen, EveryControlLiesWithinThePaneWidth) {
  struct Page {
    int tab;
    const char* pane;
    wxWindow* panel;
    const char* shot;
  };
  const Page pages[] = {{kInputsTab, "ID_SCROLLEDWINDOW2", Inputs(), "inputs"},
                        {kParametersTab, "ID_SCROLLEDWINDOW", Parameters(), "parameters"}};
  // A layer listed and selected: its path and the longest format name
  // widen the list and its facts.
  auto layer = Layer(9, L"/a/folder/with/a/rather/long/name/for/the/maps/of/the/region/land cover 2026.sdat", 4000,
                     6000, 30);
  Model().GetBatch()->Add(layer);
  ASSERT_EQ(L"SAGA GIS binary format grid (.sdat)", std::wstring(layer->GetDriverName()));
  for (const Page& page : pages) {
    if (Tabs()->GetSelection() == page.tab) ClickTab(1 - page.tab);
    ClickTab(page.tab);
    auto* pane = Find<wxScrolledWindow>(page.pane, page.panel);
    SCOPED_TRACE(page.pane);
    if (page.tab == kInputsTab) {
      SelectRow(Find<wxListCtrl>("ID_LIST_INPUTS"), 0);
      Settle();
    }
    ASSERT_EQ(wxPoint(0, 0), pane->CalcUnscrolledPosition(wxPoint(0, 0)));
    const wxSize client = pane->GetClientSize();
    EXPECT_LE(pane->GetVirtualSize().x, client.x) << "the page scrolls sideways";
    // The pane itself whole on its page: what it does not show, it scrolls to.
    EXPECT_TRUE(page.panel->GetScreenRect().Contains(pane->GetScreenRect()))
        << "pane " << pane->GetScreenRect().GetBottom() << ", page " << page.panel->GetScreenRect().GetBottom();
    int checked = 0;
    std::function<void(wxWindow*)> visit = [&](wxWindow* parent) {
      for (wxWindow* control : parent->GetChildren()) {
        if (!control->IsShown()) continue;
        const wxRect at(pane->ScreenToClient(control->GetScreenPosition()), control->GetSize());
        EXPECT_GE(at.GetLeft(), 0) << control->GetName().utf8_string();
        EXPECT_LT(at.GetRight(), client.x) << control->GetName().utf8_string() << " ends at " << at.GetRight();
        ++checked;
        visit(control);  // the parts of a picker: its field and its "Browse"
      }
    };
    visit(pane);
    EXPECT_GT(checked, 20);
    const std::string size = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
    EXPECT_TRUE(TakeScreenshot("plx_gui_" + std::string(page.shot) + "_page_width_" + size + ".png"));
    // Further down, where the wrapped border shares stand: a picture each
    // pane's height further.
    int unitX = 0, unitY = 0;
    pane->GetScrollPixelsPerUnit(&unitX, &unitY);
    for (int shot = 1; unitY > 0 && shot * client.y < pane->GetVirtualSize().y; ++shot) {
      pane->Scroll(0, shot * client.y / unitY);
      Settle();
      EXPECT_TRUE(TakeScreenshot("plx_gui_" + std::string(page.shot) + "_page_width_" + size + "_part" +
                                 std::to_string(shot) + ".png"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, OptionPagesOnScreen, ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
