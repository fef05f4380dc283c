// The option pages as a user meets them on a managed desktop, at 1600 x 1200
// and on a laptop-sized 1280 x 800 frame, driven by real clicks and keys:
// a page opens at its left edge when its tab is clicked and keeps the place
// the user scrolled it to when its tab is entered again; a click on a control
// that is partly hidden lands on it without moving the page; Tab still brings
// the control it moves to into view. A screenshot of the analysis page at each
// size for a person to look at.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>

#include "SettingsTestSupport.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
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
  auto* save = Find<wxCheckBox>("ID_CHK_SAVE_AUTOMATIC", Parameters());
  // The page scrolled sideways so that the box's left part is hidden.
  auto* pane = ParametersPane();
  int unitX = 0, unitY = 0;
  pane->GetScrollPixelsPerUnit(&unitX, &unitY);
  ASSERT_GT(unitX, 0);
  const int boxLeft = InPane(save).GetLeft();
  ScrollTo((boxLeft + 10 + unitX - 1) / unitX, 0);
  const wxRect shown = InPane(save);
  ASSERT_LT(shown.GetLeft(), 0) << "the box must be partly hidden";
  const wxPoint before = Place();
  const bool was = Model().IsOptionSet(plx::option::AUTO_SAVE_RESULTS, 0);

  plxtest::MovePointer(mouse, pane->ClientToScreen(wxPoint(shown.GetRight() - 12, shown.y + shown.height / 2)));
  mouse.MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return Model().IsOptionSet(plx::option::AUTO_SAVE_RESULTS, 0) != was; }, 5000))
      << "one click on the visible part toggles the box";
  Settle();
  EXPECT_EQ(!was, save->GetValue());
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

INSTANTIATE_TEST_SUITE_P(FrameSizes, OptionPagesOnScreen, ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
