// The panes of a document's view under a window manager: a view made while
// the manager is still giving the main frame its size (a model named on the
// command line opens at once) gets the same panes on the frame's real size,
// 1600 x 1200 or 1280 x 800, as one made once the frame has it; a sash the
// user dragged stays where it was put when the frame is resized.

#include <string>

#include <gtest/gtest.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>

#include "SettingsTestSupport.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "support/Settle.h"
#include "support/WindowManager.h"

using namespace guitest;
using namespace settingstest;

namespace {

// The sash positions of the view: the options pane's width and the outputs
// pane's height.
struct Panes {
  int options = 0;
  int outputs = 0;
  bool operator==(const Panes& other) const { return options == other.options && outputs == other.outputs; }
};

std::ostream& operator<<(std::ostream& out, const Panes& panes) {
  return out << "options " << panes.options << " wide, outputs " << panes.outputs << " high";
}

wxSplitterWindow* Outer() { return Find<wxSplitterWindow>("ID_SPLITTER_WINDOW"); }
wxSplitterWindow* Inner() {
  wxSplitterWindow* outer = Outer();
  return outer != nullptr ? dynamic_cast<wxSplitterWindow*>(outer->GetWindow2()) : nullptr;
}

Panes PanesNow() {
  wxSplitterWindow* inner = Inner();
  return {Outer()->GetSashPosition(), inner->GetClientSize().y - inner->GetSashPosition() - inner->GetSashSize()};
}

class ViewPanesOnScreen : public SettingsTest, public ::testing::WithParamInterface<wxSize> {
 protected:
  void NewDocument() {
    CloseAllDocuments();
    SendMenu(wxID_NEW);
    Settle();
    ASSERT_NE(nullptr, View());
  }

  plxtest::WindowManager manager;
};

TEST_P(ViewPanesOnScreen, AViewMadeAtAPassingSizeGetsThePanesOfTheRealOne) {
  if (!manager.IsRunning()) std::printf("no window manager: the frame is sized on the bare X server\n");
  ASSERT_TRUE(SizeFrame(GetParam()));
  NewDocument();
  const Panes made_at_real_size = PanesNow();
  EXPECT_EQ(475, made_at_real_size.options);

  // The frame at the sizes it passes through before the manager has
  // maximised it: the view made at one of them.
  ASSERT_TRUE(SizeFrame(wxSize(800, 600)));
  NewDocument();
  ASSERT_TRUE(SizeFrame(wxSize(400, 300)));
  ASSERT_TRUE(SizeFrame(GetParam()));
  EXPECT_EQ(made_at_real_size, PanesNow());
  EXPECT_TRUE(TakeScreenshot("plx_gui_view_made_at_a_passing_size_" + std::to_string(GetParam().x) + "x" +
                             std::to_string(GetParam().y) + ".png"));
}

TEST_P(ViewPanesOnScreen, ASashTheUserMovedStaysWhereItWasPut) {
  ASSERT_TRUE(SizeFrame(GetParam()));
  NewDocument();
  wxSplitterWindow* outer = Outer();
  // A real drag of the sash between the options and the metrics, 100
  // pixels to the left.
  const int sash = outer->GetSashPosition();
  const wxPoint grip = outer->ClientToScreen(wxPoint(sash + outer->GetSashSize() / 2, outer->GetClientSize().y / 2));
  wxUIActionSimulator mouse;
  plxtest::MovePointer(mouse, grip);
  mouse.MouseDown();
  plxtest::MovePointer(mouse, grip - wxPoint(50, 0));
  plxtest::MovePointer(mouse, grip - wxPoint(100, 0));
  mouse.MouseUp();
  ASSERT_TRUE(PumpUntil([&] { return outer->GetSashPosition() != sash; }, 5000)) << "the drag moved no sash";
  Settle();
  const int dragged = outer->GetSashPosition();
  EXPECT_NEAR(sash - 100, dragged, 2);

  ASSERT_TRUE(SizeFrame(GetParam() - wxSize(100, 100)));
  ASSERT_TRUE(SizeFrame(GetParam()));
  EXPECT_EQ(dragged, outer->GetSashPosition());
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, ViewPanesOnScreen, ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
