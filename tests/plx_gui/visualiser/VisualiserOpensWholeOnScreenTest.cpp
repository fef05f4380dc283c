// The grid visualiser opens with the whole map in view, under a window
// manager (which maximises the window after it is shown) and on a
// laptop-sized window: a map many times larger than the window, one much
// taller than wide, one much wider than tall and one smaller than the
// window. Each fills the window along one side, is whole along the other,
// and is drawn there: its corners show the classes of its corner cells. The
// zoom follows the window's size until the user zooms, and zooming out by
// hand stops at the whole map, not above it.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "analysis/engines/results/IResultsetSTD.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/GridVis_ImagePanel.h"
#include "plx_gui/GridVis_RasterModel.h"
#include "plx_gui/GridVis_RightPanel.h"
#include "support/Settle.h"
#include "support/WindowManager.h"
#include "visualiser/VisualiserTestSupport.h"

using namespace guitest;
using namespace vistest;

namespace {

// A map of two classes, 1 in the top left quarter and 2 elsewhere: met
// first, class 1 takes the first colour.
std::vector<int> Quarters(int rows, int cols) {
  std::vector<int> values(static_cast<std::size_t>(rows) * cols, 2);
  for (int r = 0; r < rows / 2; ++r)
    for (int c = 0; c < cols / 2; ++c) values[static_cast<std::size_t>(r) * cols + c] = 1;
  return values;
}

struct MapShape {
  const char* name;
  int rows;
  int cols;
};

class VisualiserOpensWholeOnScreen : public VisualiserTest, public ::testing::WithParamInterface<wxSize> {
 protected:
  CPLX_VisualizerFrame* OpenMap(const MapShape& shape) {
    const auto path = work_ / (std::string(shape.name) + ".tif");
    WriteGeoTiff(path, shape.rows, shape.cols, Quarters(shape.rows, shape.cols));
    auto set = Run(GeoTiffLine(path, shape.rows, shape.cols));
    if (!set) return nullptr;
    return AtTestSize(OpenFrame(set));
  }

  CPLX_VisualizerFrame* AtTestSize(CPLX_VisualizerFrame* frame) {
    if (frame == nullptr) return nullptr;
    // Maximised by the manager once shown: on the screen of the test's
    // size, that is the size of the test; otherwise the window is given it.
    PumpUntil([frame] { return frame->IsMaximized(); }, 3000);
    Settle();
    if (wxDisplay().GetGeometry().GetSize() != GetParam()) {
      frame->Maximize(false);
      frame->SetSize(wxRect(wxPoint(0, 0), GetParam()));
      PumpUntil([frame] { return frame->GetSize() == GetParam(); }, 5000);
      Settle();
    }
    return frame;
  }

  // The whole map in view, one side filled to within a cell.
  static void ExpectWhole(GridVis_ImagePanel* panel) {
    const wxSize client = panel->GetClientSize();
    const wxSize map = panel->GetMapSize();
    EXPECT_LE(map.x, client.x) << map.x << " x " << map.y << " in " << client.x << " x " << client.y;
    EXPECT_LE(map.y, client.y) << map.x << " x " << map.y << " in " << client.x << " x " << client.y;
    // Unless the cells are at their largest already.
    EXPECT_TRUE(map.x > client.x - panel->GetZoom() - 1 || map.y > client.y - panel->GetZoom() - 1 ||
                panel->GetZoom() == GridVis_ImagePanel::MAX_ZOOM)
        << map.x << " x " << map.y << " in " << client.x << " x " << client.y;
    EXPECT_EQ(wxPoint(0, 0), panel->GetViewStart()) << map.x << " x " << map.y << " in " << client.x << " x " << client.y;
  }

  plxtest::WindowManager manager;
};

TEST_P(VisualiserOpensWholeOnScreen, EveryMapOpensWholeInTheWindow) {
  if (!manager.IsRunning()) std::printf("no window manager: the frame is sized on the bare X server\n");
  const MapShape shapes[] = {{"large", 1800, 2400}, {"tall", 1500, 120}, {"wide", 100, 2000}, {"small", 30, 40}};
  for (const MapShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    CPLX_VisualizerFrame* frame = OpenMap(shape);
    ASSERT_NE(nullptr, frame);
    GridVis_ImagePanel* panel = frame->GetImagePanel();
    ExpectWhole(panel);
    // Drawn: the top left corner in class 1's colour, the bottom right
    // corner in class 2's, each a few pixels in from the map's edge.
    const wxImage screen = ScreenImage();
    const double in = std::max(1.5, 4 / panel->GetZoom());
    const wxPoint topLeft = panel->ClientToScreen(CellCentre(panel, in, in));
    const wxPoint bottomRight = panel->ClientToScreen(CellCentre(panel, shape.rows - in, shape.cols - in));
    ASSERT_TRUE(wxDisplay().GetGeometry().Contains(bottomRight)) << bottomRight.x << "," << bottomRight.y;
    const std::vector<int>& classes = frame->GetModel().GetClasses();
    ASSERT_EQ(2u, classes.size());
    EXPECT_EQ(frame->GetModel().GetClassColour(classes[0]).GetAsString(wxC2S_CSS_SYNTAX),
              PixelAt(screen, topLeft).GetAsString(wxC2S_CSS_SYNTAX));
    EXPECT_EQ(frame->GetModel().GetClassColour(classes[1]).GetAsString(wxC2S_CSS_SYNTAX),
              PixelAt(screen, bottomRight).GetAsString(wxC2S_CSS_SYNTAX));
    if (std::string(shape.name) == "large") {
      EXPECT_TRUE(TakeScreenshot("plx_gui_visualiser_large_map_" + std::to_string(GetParam().x) + "x" +
                                 std::to_string(GetParam().y) + ".png"));
    }
    frame->Destroy();
    Settle();
  }
}

// The map of a run without patch metrics at the window's size: a click on
// a patch names its class on the "Colors" page, whose legend lists the map's
// five classes, every row in view.
TEST_P(VisualiserOpensWholeOnScreen, ARunWithoutPatchMetricsShowsItsClassesInView) {
  CPLX_VisualizerFrame* frame = AtTestSize(OpenFrame(RunTestMap(false)));
  ASSERT_NE(nullptr, frame);
  ClickCell(frame->GetImagePanel(), 42, 27);
  GridVis_RightPanel* side = frame->GetRightPanel();
  side->GetNotebook()->SetSelection(2);
  Settle();
  EXPECT_EQ("Patch ID: 5 - Class ID: 50", side->GetReadout()->GetValue());
  wxScrolledWindow* legend = side->GetLegend();
  const wxRect shown(legend->GetClientSize());
  std::vector<wxString> labels;
  for (wxSizerItem* item : legend->GetSizer()->GetChildren()) {
    wxWindow* cell = item->GetWindow();
    EXPECT_TRUE(shown.Contains(wxRect(legend->ScreenToClient(cell->GetScreenPosition()), cell->GetSize())))
        << cell->GetLabel().utf8_string();
    if (dynamic_cast<wxStaticText*>(cell) != nullptr) labels.push_back(cell->GetLabel());
  }
  EXPECT_EQ((std::vector<wxString>{"10", "20", "30", "40", "50"}), labels);
  EXPECT_TRUE(TakeScreenshot("plx_gui_visualiser_without_patch_metrics_" + std::to_string(GetParam().x) + "x" +
                             std::to_string(GetParam().y) + ".png"));
}

TEST_P(VisualiserOpensWholeOnScreen, TheZoomFollowsTheWindowUntilTheUserZooms) {
  // 12,000 rows: whole in the window only below 0.1 pixels a cell.
  CPLX_VisualizerFrame* frame = OpenMap({"very tall", 12000, 100});
  ASSERT_NE(nullptr, frame);
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  ExpectWhole(panel);
  const double opened = panel->GetZoom();
  EXPECT_LT(opened, GridVis_ImagePanel::MIN_ZOOM);
  frame->Maximize(false);
  frame->SetSize(GetParam() - wxSize(200, 300));
  PumpUntil([&] { return frame->GetSize() == GetParam() - wxSize(200, 300); }, 5000);
  Settle();
  ExpectWhole(panel);
  EXPECT_NE(opened, panel->GetZoom());

  // Zooming out by hand stops at the whole map; in again, by a tenth.
  const double whole = panel->GetZoom();
  auto key = [panel](int code) {
    wxKeyEvent press(wxEVT_KEY_DOWN);
    press.m_keyCode = code;
    panel->GetEventHandler()->ProcessEvent(press);
  };
  for (int i = 0; i < 5; ++i) key('-');
  EXPECT_TRUE(panel->IsUserZoomed());
  EXPECT_DOUBLE_EQ(whole, panel->GetZoom());
  key('+');
  EXPECT_DOUBLE_EQ(whole * 1.1, panel->GetZoom());
  const double handMade = panel->GetZoom();
  frame->SetSize(GetParam());
  PumpUntil([&] { return frame->GetSize() == GetParam(); }, 5000);
  Settle();
  EXPECT_EQ(handMade, panel->GetZoom());
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, VisualiserOpensWholeOnScreen,
                         ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
