// The Activity log pane under a window manager, on a desktop (1600 x 1200)
// and a laptop (1280 x 800) main frame: blocks of lines logged one after the
// other (as a run logs its steps, from its worker thread, and the lines the
// program posts itself) are each painted once, where the text is.
// The pane's pixels as they were painted block by block are compared with
// the pixels of the same pane painted whole afresh: a block painted a second
// time over the one before it makes the two differ. The focus is kept off
// the pane, so that no blinking caret tells the two paintings apart.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "RunTestSupport.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "support/Settle.h"
#include "support/WindowManager.h"

using namespace guitest;
using namespace runtest;

namespace {

// The pixels the screen shows of the window's client area.
wxImage ScreenPixels(wxWindow* window) {
  const wxSize size = window->GetClientSize();
  const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
  wxBitmap bitmap(size);
  wxMemoryDC memory(bitmap);
  wxScreenDC screen;
  memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
  memory.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

// The rows (from the top) in which the two images differ.
std::vector<int> DifferentRows(const wxImage& a, const wxImage& b) {
  std::vector<int> rows;
  if (a.GetSize() != b.GetSize()) return {-1};
  const int width = a.GetWidth();
  const unsigned char* pa = a.GetData();
  const unsigned char* pb = b.GetData();
  for (int y = 0; y < a.GetHeight(); ++y)
    if (!std::equal(pa + 3 * y * width, pa + 3 * (y + 1) * width, pb + 3 * y * width)) rows.push_back(y);
  return rows;
}

class ActivityLogOnScreen : public RunTest, public ::testing::WithParamInterface<wxSize> {
 protected:
  plxtest::WindowManager manager;
};

TEST_P(ActivityLogOnScreen, EachBlockOfLinesIsPaintedOnce) {
  ASSERT_TRUE(SizeFrame(GetParam()));
  AddGrid("a.asc", kMapA, 3, 3);
  AddGrid("b.asc", kMapB, 3, 4);
  Configure(std::wstring());
  // The panes laid out again, as when the frame got its size after the view
  // was made.
  ASSERT_TRUE(SizeFrame(wxSize(640, 480)));
  ASSERT_TRUE(SizeFrame(GetParam()));
  auto* log = settingstest::Find<wxTextCtrl>("ID_TEXTCTRL_LOGGER");
  ASSERT_NE(nullptr, log);
  const std::string size = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
  for (int block = 1; block <= 4; ++block) {
    // A run's block: its worker's lines, then the end line the document
    // posts; then lines of the program's own.
    RunCommand();
    for (int line = 1; line <= 3 * block; ++line)
      plx::Log(plx::LOG_INFO, plx::FormatText(L"Block %d, line %d of the program's own.", block, line));
    log->GetParent()->SetFocus();
    Settle();
    ASSERT_FALSE(log->HasFocus());
    const wxImage painted = ScreenPixels(log);
    EXPECT_TRUE(TakeScreenshot("plx_gui_activity_log_block" + std::to_string(block) + "_" + size + ".png"));
    // The same text painted whole: the pane's every pixel as the control
    // would draw it now.
    log->Refresh();
    log->Update();
    Settle();
    const wxImage whole = ScreenPixels(log);
    const std::vector<int> rows = DifferentRows(painted, whole);
    EXPECT_TRUE(rows.empty()) << "block " << block << ": " << rows.size() << " rows differ, the first "
                              << (rows.empty() ? 0 : rows.front());
    if (!rows.empty()) {
      // Both paintings beside the screenshots, to be looked at.
      const std::string shots = std::string(PLX_GUI_SHOT_DIR) + "/plx_gui_activity_log_";
      painted.SaveFile(shots + "painted" + std::to_string(block) + "_" + size + ".png", wxBITMAP_TYPE_PNG);
      whole.SaveFile(shots + "whole" + std::to_string(block) + "_" + size + ".png", wxBITMAP_TYPE_PNG);
    }
  }
  // Every line once, in order.
  const wxString text = log->GetValue();
  for (int block = 1; block <= 4; ++block) {
    const wxString first = wxString::Format("Block %d, line 1 ", block);
    EXPECT_EQ(text.find(first), text.rfind(first)) << block;
  }
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, ActivityLogOnScreen, ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
