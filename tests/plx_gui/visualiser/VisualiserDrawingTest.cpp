// The grid visualiser on the set of a real run of the test map: every patch
// in the colour of its class (the rainbow of five classes), the background
// black; the legend; zoom about the pointer in steps of a tenth with its
// bounds; scrolling by dragging and by the arrow keys; a click filling the
// read-out and both metric lists; the picture on the clipboard.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/GridVis_ImagePanel.h"
#include "plx_gui/GridVis_PropertyPNL.h"
#include "plx_gui/GridVis_RasterModel.h"
#include "plx_gui/GridVis_RightPanel.h"
#include "StartupProbe.h"
#include "visualiser/VisualiserTestSupport.h"
#include "support/Settle.h"

using namespace guitest;
using namespace vistest;
namespace fs = std::filesystem;

namespace {

// The five classes in ascending code order, by the rainbow rule of the
// visualiser: x = i / 5 * 6, hue sector k = trunc(x), f = x - k; channels
// trunc(255 * component). i = 1: x = 1.2, sector 1, (1 - 0.2) * 255 = 203.99.
const wxColour kClassColours[5] = {{255, 0, 0}, {203, 255, 0}, {0, 255, 102}, {0, 102, 255}, {204, 0, 255}};

// The map position, in cells, drawn at a point of the panel's window: the
// inverse of CellCentre.
wxRealPoint MapPointAt(GridVis_ImagePanel* panel, const wxPoint& at) {
  const wxSize client = panel->GetClientSize();
  const wxSize map = panel->GetMapSize();
  const wxPoint margin(map.x < client.x ? (client.x - map.x) / 2 : 0, map.y < client.y ? (client.y - map.y) / 2 : 0);
  const wxPoint u = panel->CalcUnscrolledPosition(at) - margin;
  return wxRealPoint(u.x / panel->GetZoom(), u.y / panel->GetZoom());
}

class VisualiserDrawing : public VisualiserTest {};

}  // namespace

TEST_F(VisualiserDrawing, PatchesInTheirClassColoursAndTheLegendInCodeOrder) {
  auto set = RunTestMap();
  ASSERT_TRUE(set);
  CPLX_VisualizerFrame* frame = OpenFrame(set);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetTitle(), wxString(set->GetName()));
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  // The map is smaller than the panel: enlarged until it fills the panel's
  // height (it is taller than wide), whole in view.
  const wxSize client = panel->GetClientSize();
  EXPECT_LE(panel->GetMapSize().x, client.x);
  EXPECT_LE(panel->GetMapSize().y, client.y);
  EXPECT_GT(panel->GetMapSize().y, client.y - panel->GetZoom());
  EXPECT_GT(panel->GetZoom(), 10.0);
  EXPECT_EQ(frame->GetModel().GetClasses(), (std::vector<int>{3, 4, 5, 6, 7}));

  struct Probe {
    const char* what;
    double row, col;
    wxColour colour;
  };
  // The top rows and the bottom rows (the background block) are both in
  // view. A probe outside the panel would read whatever lies behind the
  // window.
  const Probe top[] = {
      {"patch 1, class 10", 10, 10, kClassColours[0]},  {"patch 2, class 20", 10, 30, kClassColours[1]},
      {"patch 3, class 30", 40, 10, kClassColours[2]},  {"patch 4, class 40", 35, 35, kClassColours[3]},
      {"island, class 50", 42, 27, kClassColours[4]},
  };
  const Probe bottom[] = {
      {"background", 57, 2, wxColour(0, 0, 0)}, {"patch 3 beside the background", 57, 7, kClassColours[2]},
      {"class 10 inside class 40", 51, 31, kClassColours[0]},
  };
  auto probe = [panel](const Probe* probes, std::size_t n) {
    const wxImage screen = ScreenImage();
    for (std::size_t i = 0; i < n; ++i) {
      const Probe& p = probes[i];
      const wxPoint inPanel = CellCentre(panel, p.row, p.col);
      ASSERT_TRUE(wxRect(panel->GetClientSize()).Contains(inPanel)) << p.what;
      EXPECT_EQ(PixelAt(screen, panel->ClientToScreen(inPanel)).GetAsString(wxC2S_CSS_SYNTAX),
                p.colour.GetAsString(wxC2S_CSS_SYNTAX))
          << p.what;
    }
  };
  probe(top, std::size(top));
  probe(bottom, std::size(bottom));

  // The legend: one row per class code, ascending, with its colour.
  const wxSizerItemList& items = frame->GetRightPanel()->GetLegend()->GetSizer()->GetChildren();
  ASSERT_EQ(items.size(), 15u);
  int k = 0;
  for (wxSizerItem* item : items) {
    if (k % 3 == 0) {
      // The map's class values, never the codes the analysis counts them by.
      EXPECT_EQ(static_cast<wxStaticText*>(item->GetWindow())->GetLabel(), wxString::Format("%d", 10 * (1 + k / 3)));
    }
    if (k % 3 == 1) {
      const wxImage swatch = static_cast<wxStaticBitmap*>(item->GetWindow())->GetBitmap().ConvertToImage();
      EXPECT_EQ(wxColour(swatch.GetRed(10, 10), swatch.GetGreen(10, 10), swatch.GetBlue(10, 10)),
                kClassColours[k / 3]);
    }
    ++k;
  }
  TakeScreenshot("visualiser_test_map.png");
}

namespace {

void Wheel(GridVis_ImagePanel* panel, const wxPoint& at, int rotation) {
  wxMouseEvent event(wxEVT_MOUSEWHEEL);
  event.SetPosition(at);
  event.m_wheelRotation = rotation;
  event.m_wheelDelta = 120;
  event.SetEventObject(panel);
  panel->GetEventHandler()->ProcessEvent(event);
}

void Key(GridVis_ImagePanel* panel, int code) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.m_keyCode = code;
  event.SetEventObject(panel);
  panel->GetEventHandler()->ProcessEvent(event);
}

// Presses the left button at `from` and lets it go at `to`, with the real
// mouse.
void PressAndRelease(GridVis_ImagePanel* panel, const wxPoint& from, const wxPoint& to) {
  wxUIActionSimulator mouse;
  plxtest::MovePointer(mouse, panel->ClientToScreen(from));
  mouse.MouseDown();
  Settle();
  plxtest::MovePointer(mouse, panel->ClientToScreen(to));
  mouse.MouseUp();
  Settle();
}

wxString Readout(CPLX_VisualizerFrame* frame) { return frame->GetRightPanel()->GetReadout()->GetValue(); }

// The read-out after a click (press and release on the same spot) at a point.
wxString ClickAt(CPLX_VisualizerFrame* frame, const wxPoint& at) {
  PressAndRelease(frame->GetImagePanel(), at, at);
  return Readout(frame);
}

}  // namespace

// Every wheel step multiplies the zoom by 1.1 (in) or 0.9 (out, also for a
// rotation of 0) and keeps the point of the map under the pointer there, as
// far as the view can be placed: the view starts at whole scroll units of 20
// pixels, cut toward the map's start, so the point may end up to one unit
// further up and left, never elsewhere. A map of 160 x 200 cells leaves
// room to scroll both ways; tried near the top left and the bottom right of
// the window (zooming about a corner or the centre breaks one of them).
TEST_F(VisualiserDrawing, TheWheelZoomsAboutThePointer) {
  const std::filesystem::path map = work_ / "large.tif";
  std::vector<int> values;
  for (int r = 0; r < 200; ++r)
    for (int c = 0; c < 160; ++c) values.push_back((r / 10 + c / 10) % 2 + 1);
  WriteGeoTiff(map, 200, 160, values);
  CPLX_VisualizerFrame* frame = OpenFrame(Run(GeoTiffLine(map, 200, 160)));
  ASSERT_NE(frame, nullptr);
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  EXPECT_FALSE(panel->IsUserZoomed());
  for (int i = 0; i < 6; ++i) Key(panel, '+');
  Settle();  // the scroll bars come, and with them a resize, which shows the top
  // Away from the top: zooming out must be able to move the view up.
  for (int i = 0; i < 10; ++i) Key(panel, WXK_DOWN);
  Settle();
  ASSERT_EQ(panel->GetViewStart().y, 10);
  const wxSize client = panel->GetClientSize();
  for (const wxPoint pointer : {wxPoint(60, 60), wxPoint(client.x - 60, client.y - 60)}) {
    for (int rotation : {120, -120, 120, 0, 120, -120}) {
      const double before = panel->GetZoom();
      const wxRealPoint under = MapPointAt(panel, pointer);
      Wheel(panel, pointer, rotation);
      Settle();
      EXPECT_DOUBLE_EQ(panel->GetZoom(), before * (rotation > 0 ? 1.1 : 0.9)) << rotation;
      const wxRealPoint now = MapPointAt(panel, pointer);
      const double unit = 20.0 / panel->GetZoom();  // in cells
      for (const double moved : {under.x - now.x, under.y - now.y}) {
        EXPECT_GT(moved, -1e-9) << pointer.x << "," << pointer.y << " zoom " << panel->GetZoom();
        EXPECT_LT(moved, unit) << pointer.x << "," << pointer.y << " zoom " << panel->GetZoom();
      }
    }
  }
  EXPECT_TRUE(panel->IsUserZoomed());
}

// The bounds: '+' stops at 20 (19 and more give 20, not 20.9), '-' at 0.1,
// the wheel at 20 stays there; a map of 40 x 60 cells at 0.1 is 4 x 6
// pixels. After a zoom by hand, a resize keeps the zoom and brings the view
// to the horizontal centre and the top.
TEST_F(VisualiserDrawing, KeyZoomStopsAtItsBoundsAndResizingKeepsAHandMadeZoom) {
  CPLX_VisualizerFrame* frame = OpenFrame(RunTestMap());
  ASSERT_NE(frame, nullptr);
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  for (int i = 0; i < 10; ++i) Key(panel, '+');
  EXPECT_EQ(panel->GetZoom(), GridVis_ImagePanel::MAX_ZOOM);
  EXPECT_EQ(panel->GetMapSize(), wxSize(kCols * 20, kRows * 20));
  Wheel(panel, wxPoint(10, 10), 120);
  EXPECT_EQ(panel->GetZoom(), 20.0);
  for (int i = 0; i < 60; ++i) Key(panel, WXK_NUMPAD_SUBTRACT);
  EXPECT_EQ(panel->GetZoom(), GridVis_ImagePanel::MIN_ZOOM);
  EXPECT_EQ(panel->GetMapSize(), wxSize(4, 6));
  Key(panel, WXK_NUMPAD_ADD);
  const double zoom = panel->GetZoom();
  EXPECT_DOUBLE_EQ(zoom, 0.1 * 1.1);
  Key(panel, '-');
  EXPECT_EQ(panel->GetZoom(), 0.1);

  for (int i = 0; i < 25; ++i) Key(panel, '+');  // 0.1 x 1.1^25 = 1.08: a map wider than tall panels
  const double handMade = panel->GetZoom();
  frame->SetSize(wxSize(700, 500));
  Settle();
  EXPECT_EQ(panel->GetZoom(), handMade);
  frame->SetSize(wxSize(1000, 800));
  Settle();
  EXPECT_EQ(panel->GetZoom(), handMade);
  EXPECT_EQ(panel->GetViewStart().y, 0);
}

// Dragging scrolls by the distance dragged (a scroll unit is 20 pixels) and
// reports no cell; the arrow keys scroll by one unit.
TEST_F(VisualiserDrawing, DraggingAndTheArrowKeysScroll) {
  CPLX_VisualizerFrame* frame = OpenFrame(RunTestMap());
  ASSERT_NE(frame, nullptr);
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  for (int i = 0; i < 10; ++i) Key(panel, '+');  // zoom 20: 800 x 1200 pixels, centred at the top
  Settle();
  const wxPoint start = panel->GetViewStart();
  PressAndRelease(panel, wxPoint(300, 400), wxPoint(300 - 60, 400 - 100));
  EXPECT_EQ(panel->GetViewStart(), start + wxPoint(3, 5));
  EXPECT_EQ(Readout(frame), "");
  const wxPoint dragged = panel->GetViewStart();
  const struct {
    int key;
    wxPoint step;
  } keys[] = {{WXK_RIGHT, {1, 0}}, {WXK_DOWN, {0, 1}}, {WXK_LEFT, {-1, 0}}, {WXK_UP, {0, -1}}};
  for (const auto& k : keys) {
    const wxPoint before = panel->GetViewStart();
    Key(panel, k.key);
    EXPECT_EQ(panel->GetViewStart(), before + k.step) << k.key;
  }
  EXPECT_EQ(panel->GetViewStart(), dragged);
}

// A click reports the cell under the release point when the pointer moved
// less than 3 pixels both ways, and fills the read-out and both lists with
// the values of the patch and of its class: patch 1 is 30 x 20 cells of
// 10 m, 6 ha with a perimeter of 2 x (300 + 200) m; class 10 is that patch
// and one of 3 x 3 cells, 6.09 ha.
TEST_F(VisualiserDrawing, AClickShowsThePatchAndClassOfTheCell) {
  CPLX_VisualizerFrame* frame = OpenFrame(RunTestMap());
  ASSERT_NE(frame, nullptr);
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  GridVis_RightPanel* side = frame->GetRightPanel();
  EXPECT_EQ(Readout(frame), "");
  EXPECT_EQ(side->GetPatchList()->GetList()->GetItemCount(), 0);
  EXPECT_EQ(side->GetClassList()->GetList()->GetItemCount(), 0);
  for (int i = 0; i < 3; ++i) Key(panel, '-');  // smaller than the whole map's zoom: it shows, centred
  Settle();
  ASSERT_LT(panel->GetMapSize().x, panel->GetClientSize().x);
  ASSERT_LE(panel->GetMapSize().y, panel->GetClientSize().y);

  const wxPoint inPatch1 = CellCentre(panel, 10, 10);
  PressAndRelease(panel, inPatch1, inPatch1 + wxPoint(3, 0));
  EXPECT_EQ(Readout(frame), "") << "moved 3 pixels: a drag";
  PressAndRelease(panel, inPatch1, inPatch1 + wxPoint(2, 2));
  EXPECT_EQ(Readout(frame), "Patch ID: 1 - Class ID: 10");
  const auto patchRows = Rows(side->GetPatchList()->GetList());
  ASSERT_EQ(patchRows.size(), 4u);
  EXPECT_EQ(patchRows[0], (std::vector<wxString>{"PID", "           1"}));
  EXPECT_EQ(patchRows[1][0], "TYPE");
  EXPECT_EQ(patchRows[2], (std::vector<wxString>{"AREA", "      6.0000"}));
  EXPECT_EQ(patchRows[3], (std::vector<wxString>{"PERIM", "   1000.0000"}));
  const auto classRows = Rows(side->GetClassList()->GetList());
  ASSERT_EQ(classRows.size(), 2u);
  EXPECT_EQ(classRows[0][0], "TYPE");
  EXPECT_EQ(classRows[1], (std::vector<wxString>{"CA", "      6.0900"}));

  // The island: 5 x 5 cells, 0.25 ha; its class 50 the same.
  ClickAt(frame, CellCentre(panel, 42, 27));
  EXPECT_EQ(Readout(frame), "Patch ID: 5 - Class ID: 50");
  EXPECT_EQ(Rows(side->GetPatchList()->GetList())[2], (std::vector<wxString>{"AREA", "      0.2500"}));
  EXPECT_EQ(Rows(side->GetClassList()->GetList())[1], (std::vector<wxString>{"CA", "      0.2500"}));

  // Left of the map, in the margin of the centred map: less than a cell away
  // still counts as column 0 (the division truncates toward zero), a whole
  // cell away is beside the map and reports nothing.
  const wxPoint row10col0 = CellCentre(panel, 10, 0);
  const int leftEdge = row10col0.x - static_cast<int>(0.5 * panel->GetZoom());
  EXPECT_EQ(ClickAt(frame, wxPoint(leftEdge - 3, row10col0.y)), "Patch ID: 1 - Class ID: 10");
  ClickAt(frame, CellCentre(panel, 42, 27));
  EXPECT_EQ(ClickAt(frame, wxPoint(leftEdge - static_cast<int>(panel->GetZoom()) - 2, row10col0.y)),
            "Patch ID: 5 - Class ID: 50");

  // The background block belongs to no patch: the lists say so.
  ClickAt(frame, CellCentre(panel, 57, 2));
  EXPECT_EQ(Readout(frame), "Patch ID: -999 - Class ID: 0");
  EXPECT_EQ(Rows(side->GetPatchList()->GetList()), (std::vector<std::vector<wxString>>{{"NO METRIC", "NO VALUE"}}));
  EXPECT_EQ(Rows(side->GetClassList()->GetList()), (std::vector<std::vector<wxString>>{{"NO METRIC", "NO VALUE"}}));
}

// A run without patch metrics keeps no record of any patch, yet its map is
// the same map: every patch painted in its class's colour, the legend the
// map's five classes, a click naming the patch's class and listing that
// class's metrics, as the run of the same map with patch metrics shows.
TEST_F(VisualiserDrawing, ARunWithoutPatchMetricsShowsTheClassesOfTheMap) {
  struct Cell {
    double row, col;
    const char* readout;
  };
  const Cell cells[] = {{10, 10, "Patch ID: 1 - Class ID: 10"}, {10, 30, "Patch ID: 2 - Class ID: 20"},
                        {40, 10, "Patch ID: 3 - Class ID: 30"}, {35, 35, "Patch ID: 4 - Class ID: 40"},
                        {42, 27, "Patch ID: 5 - Class ID: 50"}, {51, 31, "Patch ID: 6 - Class ID: 10"},
                        {57, 2, "Patch ID: -999 - Class ID: 0"}};
  struct Seen {
    std::vector<wxString> legend;
    std::vector<wxString> readouts;
    std::vector<std::vector<std::vector<wxString>>> classRows;
    std::vector<wxString> pixels;
  };
  auto look = [&](bool patchLevel) {
    Seen seen;
    CPLX_VisualizerFrame* frame = OpenFrame(RunTestMap(patchLevel));
    if (frame == nullptr) return seen;
    const wxSizerItemList& items = frame->GetRightPanel()->GetLegend()->GetSizer()->GetChildren();
    for (std::size_t k = 0; k < items.size(); k += 3) seen.legend.push_back(items[k]->GetWindow()->GetLabel());
    const wxImage& image = frame->GetModel().GetImage();
    for (const Cell& cell : cells) {
      ClickCell(frame->GetImagePanel(), cell.row, cell.col);
      seen.readouts.push_back(frame->GetRightPanel()->GetReadout()->GetValue());
      seen.classRows.push_back(Rows(frame->GetRightPanel()->GetClassList()->GetList()));
      const int x = static_cast<int>(cell.col), y = static_cast<int>(cell.row);
      seen.pixels.push_back(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
                                .GetAsString(wxC2S_CSS_SYNTAX));
    }
    return seen;
  };
  const Seen with = look(true);
  const Seen without = look(false);

  EXPECT_EQ(without.legend, (std::vector<wxString>{"10", "20", "30", "40", "50"}));
  EXPECT_EQ(without.legend, with.legend);
  ASSERT_EQ(without.readouts.size(), std::size(cells));
  for (std::size_t i = 0; i < std::size(cells); ++i) EXPECT_EQ(without.readouts[i], cells[i].readout);
  EXPECT_EQ(without.readouts, with.readouts);
  // Each patch in its class's colour (patch 6 in class 10's red), the
  // background black.
  const int classOf[] = {0, 1, 2, 3, 4, 0};
  for (std::size_t i = 0; i < std::size(classOf); ++i)
    EXPECT_EQ(without.pixels[i], kClassColours[classOf[i]].GetAsString(wxC2S_CSS_SYNTAX)) << cells[i].readout;
  EXPECT_EQ(without.pixels.back(), wxColour(0, 0, 0).GetAsString(wxC2S_CSS_SYNTAX));
  EXPECT_EQ(without.pixels, with.pixels);
  // The class metrics of the clicked patch's class: class 10 covers 6.09 ha.
  ASSERT_EQ(without.classRows[0].size(), 2u);
  EXPECT_EQ(without.classRows[0][1], (std::vector<wxString>{"CA", "      6.0900"}));
  EXPECT_EQ(without.classRows, with.classRows);
  TakeScreenshot("visualiser_without_patch_metrics.png");
}

// Copy puts the part of the map the window shows on the clipboard: read
// back in this process, it has the visible size and the classes' colours.
TEST_F(VisualiserDrawing, CopyPutsTheVisibleMapOnTheClipboard) {
  CPLX_VisualizerFrame* frame = OpenFrame(RunTestMap());
  ASSERT_NE(frame, nullptr);
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  wxPoint at;
  const wxBitmap visible = panel->GetVisiblePart(at);
  ASSERT_TRUE(visible.IsOk());
  panel->CopyToClipboard();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxBitmapDataObject data;
  const bool got = wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  ASSERT_TRUE(got);
  const wxImage copied = data.GetBitmap().ConvertToImage();
  EXPECT_EQ(copied.GetSize(), visible.GetSize());
  auto colourAt = [&](double row, double col) {
    const wxPoint p = CellCentre(panel, row, col) - at;
    return wxColour(copied.GetRed(p.x, p.y), copied.GetGreen(p.x, p.y), copied.GetBlue(p.x, p.y));
  };
  EXPECT_EQ(colourAt(10, 10), kClassColours[0]);
  EXPECT_EQ(colourAt(10, 30), kClassColours[1]);
  EXPECT_EQ(colourAt(35, 10), kClassColours[2]);
}

// "Change" in the legend: the colour dialog's choice repaints the map and
// the swatch of that class only; Cancel changes nothing.
TEST_F(VisualiserDrawing, ChangingAClassColourRepaintsItsPatchesAndSwatch) {
  CPLX_VisualizerFrame* frame = OpenFrame(RunTestMap());
  ASSERT_NE(frame, nullptr);
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  const wxColour chosen(10, 200, 30);
  wxColour answer;
  Dialogs().handler = [&](wxDialog* dialog) {
    auto* colours = dynamic_cast<wxColourDialog*>(dialog);
    if (colours == nullptr) return static_cast<int>(wxID_CANCEL);
    EXPECT_EQ(colours->GetColourData().GetColour(), kClassColours[1]);
    if (!answer.IsOk()) return static_cast<int>(wxID_CANCEL);
    EXPECT_TRUE(ChooseColour(colours, answer));
    return static_cast<int>(wxID_OK);
  };
  auto pressChange = [&](int legendRow) {
    const wxSizerItemList& items = frame->GetRightPanel()->GetLegend()->GetSizer()->GetChildren();
    wxWindow* button = items[legendRow * 3 + 2]->GetWindow();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    Settle();
  };
  auto swatch = [&](int legendRow) {
    const wxSizerItemList& items = frame->GetRightPanel()->GetLegend()->GetSizer()->GetChildren();
    const wxImage image = static_cast<wxStaticBitmap*>(items[legendRow * 3 + 1]->GetWindow())->GetBitmap().ConvertToImage();
    return wxColour(image.GetRed(5, 5), image.GetGreen(5, 5), image.GetBlue(5, 5));
  };
  auto drawn = [&](double row, double col) {
    wxPoint at;
    const wxImage part = panel->GetVisiblePart(at).ConvertToImage();
    const wxPoint p = CellCentre(panel, row, col) - at;
    return wxColour(part.GetRed(p.x, p.y), part.GetGreen(p.x, p.y), part.GetBlue(p.x, p.y));
  };

  pressChange(1);  // class 20, cancelled
  EXPECT_EQ(frame->GetModel().GetClassColour(4), kClassColours[1]);
  EXPECT_EQ(drawn(10, 30), kClassColours[1]);

  answer = chosen;
  pressChange(1);
  EXPECT_EQ(frame->GetModel().GetClassColour(4), chosen);
  EXPECT_EQ(drawn(10, 30), chosen);
  EXPECT_EQ(swatch(1), chosen);
  EXPECT_EQ(drawn(10, 10), kClassColours[0]);
  EXPECT_EQ(swatch(0), kClassColours[0]);
  const wxImage screen = ScreenImage();
  EXPECT_EQ(PixelAt(screen, panel->ClientToScreen(CellCentre(panel, 10, 30))), chosen);
}

// The legend starts with its empty-state text, is built from the classes
// once the model's news arrive, is rebuilt (not added to) when built again,
// and a frame over another set lists that set's classes.
TEST_F(VisualiserDrawing, TheLegendFollowsTheSetsClasses) {
  auto set = RunTestMap();
  ASSERT_TRUE(set);
  auto* frame = new CPLX_VisualizerFrame(Frame(), set);
  ASSERT_TRUE(frame->IsLoaded());
  auto labels = [](CPLX_VisualizerFrame* f) {
    std::vector<wxString> texts;
    for (wxSizerItem* item : f->GetRightPanel()->GetLegend()->GetSizer()->GetChildren())
      if (auto* text = dynamic_cast<wxStaticText*>(item->GetWindow())) texts.push_back(text->GetLabel());
    return texts;
  };
  EXPECT_EQ(labels(frame), std::vector<wxString>{"No raster loaded.\nOpen a GeoTIFF file."});
  EXPECT_EQ(frame->GetImagePanel()->GetMapSize(), wxSize(0, 0));
  frame->Show();
  PumpUntil([&] { return labels(frame).size() == 5; });
  EXPECT_EQ(labels(frame), (std::vector<wxString>{"10", "20", "30", "40", "50"}));
  frame->GetRightPanel()->RebuildLegend();
  EXPECT_EQ(frame->GetRightPanel()->GetLegend()->GetSizer()->GetItemCount(), 15u);

  // Another set: the classes 10, 20 and 30 of a map met in the order 30, 10, 20.
  const std::filesystem::path other = work_ / "three classes.tif";
  WriteGeoTiff(other, 2, 3, {30, 10, 20, 30, 10, 20});
  auto second = OpenFrame(Run(GeoTiffLine(other, 2, 3)));
  ASSERT_NE(second, nullptr);
  // The map's values, in the order of the codes the analysis gave them (the
  // order the map met them in).
  EXPECT_EQ(labels(second), (std::vector<wxString>{"30", "10", "20"}));
  EXPECT_EQ(labels(frame), (std::vector<wxString>{"10", "20", "30", "40", "50"}));
  // The first class met, 30, has code 3: red.
  EXPECT_EQ(second->GetModel().GetClassColour(3), kClassColours[0]);
}

// With a class descriptor file that names the classes, the legend and the
// read-out give each class's value and name; a class the file leaves out
// keeps its value alone.
TEST_F(VisualiserDrawing, LegendAndReadoutNameTheClassesOfTheDescriptorFile) {
  const fs::path table = work_ / "classes.kcd";
  {
    std::ofstream out(table);
    out << "ID, Name, Enabled, IsBackground\n10, Forest, true, false\n20, Pasture, true, false\n"
           "30, Open water, true, false\n50, Wetland, true, false\n";
  }
  model_->PutString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, table.wstring());
  CPLX_VisualizerFrame* frame = OpenFrame(RunTestMap());
  ASSERT_NE(frame, nullptr);
  std::vector<wxString> legend;
  const wxSizerItemList& items = frame->GetRightPanel()->GetLegend()->GetSizer()->GetChildren();
  for (std::size_t k = 0; k < items.size(); k += 3) legend.push_back(items[k]->GetWindow()->GetLabel());
  EXPECT_EQ(legend,
            (std::vector<wxString>{"10 (Forest)", "20 (Pasture)", "30 (Open water)", "40", "50 (Wetland)"}));
  // Every label is shown whole in the side panel.
  for (std::size_t k = 0; k < items.size(); k += 3) {
    wxWindow* label = items[k]->GetWindow();
    EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << label->GetLabel();
  }
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  ClickCell(panel, 10, 10);
  EXPECT_EQ(Readout(frame), "Patch ID: 1 - Class ID: 10 (Forest)");
  ClickCell(panel, 35, 35);
  EXPECT_EQ(Readout(frame), "Patch ID: 4 - Class ID: 40");
}

// Copy hands the picture to other programs as PNG: read back from the
// clipboard by another process (xclip), it decodes to the visible part of
// the map in the classes' colours.
TEST_F(VisualiserDrawing, CopyPastesAsPngInAnotherProgram) {
  // Other programs get the picture as PNG only through the image handler
  // that the application registers at start-up (the tests' own screen
  // grabs register it later as well, so look at what the start-up did).
  EXPECT_TRUE(Probe().png_handler_after_init);
  if (std::system("command -v xclip >/dev/null 2>&1") != 0) GTEST_SKIP() << "xclip is needed to read the clipboard";
  CPLX_VisualizerFrame* frame = OpenFrame(RunTestMap());
  ASSERT_NE(frame, nullptr);
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  wxPoint at;
  const wxBitmap visible = panel->GetVisiblePart(at);
  ASSERT_TRUE(visible.IsOk());
  panel->CopyToClipboard();
  // The clipboard is served by this process's event loop: the reader runs
  // on a thread of its own while the loop turns.
  const fs::path pasted = work_ / "pasted.png";
  const std::string types = (work_ / "types.txt").string();
  std::atomic<int> status{-1};
  std::thread reader([&] {
    const std::string xclip = "timeout 10 xclip -selection clipboard -o -t ";
    std::system((xclip + "TARGETS > '" + types + "' 2>/dev/null").c_str());
    status = std::system((xclip + "image/png > '" + pasted.string() + "' 2>/dev/null").c_str());
  });
  PumpUntil([&] { return status.load() != -1; }, 10000);
  reader.join();
  std::ifstream offered(types);
  const std::string offer((std::istreambuf_iterator<char>(offered)), std::istreambuf_iterator<char>());
  EXPECT_NE(offer.find("image/png"), std::string::npos) << offer;
  ASSERT_EQ(status.load(), 0);
  // Its first bytes are the PNG signature.
  std::ifstream file(pasted, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  wxImage image;
  ASSERT_TRUE(image.LoadFile(pasted.string(), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(image.GetSize(), visible.GetSize());
  const wxPoint p = CellCentre(panel, 10, 30) - at;
  EXPECT_EQ(wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)), kClassColours[1]);
}
