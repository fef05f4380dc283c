// The surface canvas on screen (Xvfb): zoom limits and steps, fit, read-out,
// panning with the mouse capture, reloads, drawing and the memory bounds of
// the zoomed picture.

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "VisTestSupport.h"
#include "plx_vis/GeotiffCanvas.h"

using vistest::PumpUntil;
using vistest::Settle;

namespace {

struct HoverReport {
  float value;
  int row;
  int col;
  bool inside;
};


MetricSurface MakeSurface(int w, int h, std::vector<float> values) {
  MetricSurface s;
  s.width = w;
  s.height = h;
  s.values = std::move(values);
  s.minimum = s.maximum = 0;
  bool first = true;
  for (float v : s.values) {
    if (!IsCountedValue(s, v)) continue;
    if (first || v < s.minimum) s.minimum = v;
    if (first || v > s.maximum) s.maximum = v;
    first = false;
  }
  return s;
}

// Value = column: every column gets its own colour on the ramp.
MetricSurface ColumnSurface(int w, int h) {
  std::vector<float> v(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i % w);
  return MakeSurface(w, h, std::move(v));
}

using Rgb = std::array<int, 3>;

Rgb Pixel(const wxImage& img, int x, int y) {
  return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)};
}

// Colour of value v on the default white-to-dark-red ramp lo..hi.
Rgb RampColour(float v, float lo, float hi) {
  const float t = (v - lo) / (hi - lo);
  auto ch = [t](float a, float b) { return static_cast<int>((a + (b - a) * t) * 255.0f + 0.5f); };
  return {ch(1.0f, 139 / 255.0f), ch(1.0f, 0.0f), ch(1.0f, 0.0f)};
}

bool Near(const Rgb& a, const Rgb& b, int tol) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tol) return false;
  return true;
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxPoint(10, 10), wxSize(420, 330));
    canvas = new GeotiffCanvas(frame);
    canvas->SetHoverCallback([this](float v, int r, int c, bool in) {
      reports.push_back({v, r, c, in});
    });
  }
  void TearDown() override {
    // The surfaces were locals of the test body: detach before any more
    // events reach the canvas.
    canvas->SetSurface(nullptr);
    frame->Destroy();
    Settle();
  }
  void ShowFrame() {
    frame->Show();
    Settle();
  }
  void Move(int x, int y, bool left = false) {
    wxMouseEvent e(wxEVT_MOTION);
    e.SetPosition(wxPoint(x, y));
    e.m_leftDown = left;
    e.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(e);
  }
  void Button(wxEventType type, int x, int y) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.m_leftDown = type == wxEVT_LEFT_DOWN;
    e.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(e);
  }
  void Wheel(int rotation) {
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.m_wheelRotation = rotation;
    e.m_wheelDelta = 120;
    e.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(e);
  }
  wxImage DrawClient() {
    const wxSize cs = canvas->GetClientSize();
    wxBitmap bmp(cs.x, cs.y, 24);
    {
      wxMemoryDC dc(bmp);
      canvas->DrawView(dc);
    }
    return bmp.ConvertToImage();
  }

  wxFrame* frame = nullptr;
  GeotiffCanvas* canvas = nullptr;
  std::vector<HoverReport> reports;
};

}  // namespace

TEST(ZoomGeometry, ZoomedSidesStayWithinTheirBounds) {
  EXPECT_EQ(ZoomedSide(10, 0.01), 1);  // 0.1 px is raised to one pixel
  EXPECT_EQ(ZoomedSide(7, 2.5), 17);   // truncated, not rounded
  EXPECT_EQ(ZoomedSide(300, 100.0), 30000);
  EXPECT_EQ(MaxZoomFor(300, 20), kMaxZoom);
  // A surface 20 million cells wide may not zoom to 100: 2e9 pixels would
  // overflow a 32-bit int.
  const double z = MaxZoomFor(20000000, 1);
  EXPECT_LT(z, kMaxZoom);
  EXPECT_LE(20000000.0 * z, static_cast<double>(kMaxZoomedSide));
  EXPECT_EQ(ZoomedSide(20000000, 100.0), kMaxZoomedSide);
  EXPECT_LT(kMaxZoomedSide + 100000, std::int64_t(2147483647));
}

TEST_F(CanvasTest, ZoomIsClampedAndEveryStepIsExactlyAQuarter) {
  canvas->SetZoom(0.001);
  EXPECT_EQ(canvas->GetZoom(), 0.01);
  canvas->SetZoom(1000);
  EXPECT_EQ(canvas->GetZoom(), 100.0);
  canvas->SetZoom(2.0);
  Wheel(120);
  EXPECT_EQ(canvas->GetZoom(), 2.0 * 1.25);
  Wheel(0);  // zero rotation zooms out
  EXPECT_EQ(canvas->GetZoom(), 2.0 * 1.25 / 1.25);
  Wheel(-120);
  EXPECT_EQ(canvas->GetZoom(), 2.0 / 1.25);
  for (int i = 0; i < 40; ++i) Wheel(120);
  EXPECT_EQ(canvas->GetZoom(), 100.0);
}

TEST_F(CanvasTest, WheelZoomsAndNeverScrolls) {
  ShowFrame();
  MetricSurface s = ColumnSurface(20, 20);
  canvas->SetSurface(&s);
  canvas->SetZoom(50);
  canvas->Scroll(100, 120);
  const wxPoint before = canvas->GetViewStart();
  Wheel(120);
  EXPECT_EQ(canvas->GetZoom(), 62.5);
  EXPECT_EQ(canvas->GetViewStart(), before);  // the pixel offset is kept
}

TEST_F(CanvasTest, TinyZoomKeepsOnePixel) {
  ShowFrame();
  MetricSurface s = ColumnSurface(10, 3);
  canvas->SetSurface(&s);
  canvas->SetZoom(0.01);
  EXPECT_EQ(canvas->GetZoomedSize(), wxSize(1, 1));
  ASSERT_TRUE(canvas->GetScaledBitmap().IsOk());
  EXPECT_EQ(canvas->GetScaledBitmap().GetSize(), wxSize(1, 1));
}

TEST_F(CanvasTest, AttachingFitsTheWidthInFloatingPoint) {
  ShowFrame();
  MetricSurface s = ColumnSurface(11, 2);
  canvas->SetSurface(&s);
  const int cw = canvas->GetClientSize().x;
  ASSERT_GT(cw, 11);
  ASSERT_NE(cw % 11, 0) << "pick a frame width that 11 does not divide";
  EXPECT_EQ(canvas->GetZoom(), static_cast<double>(cw) / 11.0);
  EXPECT_FALSE(canvas->IsFitPending());
  EXPECT_NEAR(canvas->GetScaledBitmap().GetWidth(), cw, 1);
}

TEST_F(CanvasTest, FitWaitsForTheRealSizeWhenAttachedBeforeShowing) {
  MetricSurface s = ColumnSurface(16, 4);
  canvas->SetSurface(&s);  // the frame is not on screen yet
  EXPECT_TRUE(canvas->IsFitPending());
  EXPECT_EQ(canvas->GetZoom(), 1.0);
  ShowFrame();
  EXPECT_FALSE(canvas->IsFitPending());
  const int cw = canvas->GetClientSize().x;
  EXPECT_EQ(canvas->GetZoom(), cw / 16.0);
  EXPECT_NEAR(canvas->GetScaledBitmap().GetWidth(), cw, 1);
}

TEST_F(CanvasTest, ReattachingRebuildsThePictureForTheNewSurface) {
  // Not shown: no fit is possible, yet the picture must follow the surface.
  MetricSurface a = ColumnSurface(4, 4);
  MetricSurface b = MakeSurface(3, 2, {5, 5, 5, 9, 9, 9});
  canvas->SetSurface(&a);
  ASSERT_EQ(canvas->GetScaledBitmap().GetSize(), wxSize(4, 4));
  canvas->SetSurface(&b);
  ASSERT_EQ(canvas->GetScaledBitmap().GetSize(), wxSize(3, 2));
  const wxImage img = canvas->GetScaledBitmap().ConvertToImage();
  EXPECT_EQ(Pixel(img, 0, 0), (Rgb{255, 255, 255}));  // 5 is b's minimum
  EXPECT_EQ(Pixel(img, 0, 1), (Rgb{139, 0, 0}));      // 9 its maximum
  EXPECT_EQ(canvas->GetZoomedSize(), wxSize(3, 2));
  canvas->SetSurface(nullptr);
  EXPECT_FALSE(canvas->GetScaledBitmap().IsOk());
}

TEST_F(CanvasTest, ReadOutFollowsZoomAndScroll) {
  ShowFrame();
  MetricSurface s = MakeSurface(4, 3, {0, 1, 2, 3, 4, 5, -999, 7, 8, 9, 10, 11});
  canvas->SetSurface(&s);
  canvas->SetZoom(10);
  reports.clear();
  Move(25, 15);  // column 2, row 1
  Move(15, 25);  // column 1, row 2
  Move(45, 5);   // right of the picture
  Move(5, 35);   // below it
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_TRUE(reports[0].inside);
  EXPECT_EQ(reports[0].row, 1);
  EXPECT_EQ(reports[0].col, 2);
  EXPECT_EQ(reports[0].value, -999.0f);  // a left-out cell reports its stored value
  EXPECT_TRUE(reports[1].inside);
  EXPECT_EQ(reports[1].value, 9.0f);
  EXPECT_FALSE(reports[2].inside);
  EXPECT_FALSE(reports[3].inside);

  MetricSurface big = ColumnSurface(20, 20);
  canvas->SetSurface(&big);
  canvas->SetZoom(50);
  canvas->Scroll(300, 200);
  ASSERT_EQ(canvas->GetViewStart(), wxPoint(300, 200));
  reports.clear();
  Move(10, 20);  // virtual (310, 220): column 6, row 4
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].inside);
  EXPECT_EQ(reports[0].col, 6);
  EXPECT_EQ(reports[0].row, 4);
  EXPECT_EQ(reports[0].value, 6.0f);

  wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  canvas->GetEventHandler()->ProcessEvent(leave);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FALSE(reports[1].inside);
}

TEST_F(CanvasTest, ReadOutWithoutSurfaceReportsNoCell) {
  ShowFrame();
  Move(5, 5);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].inside);
}

TEST_F(CanvasTest, DraggingPansWithinTheArea) {
  ShowFrame();
  MetricSurface s = ColumnSurface(20, 20);
  canvas->SetSurface(&s);
  canvas->SetZoom(50);  // 1000 x 1000 pixels
  canvas->Scroll(0, 0);
  reports.clear();
  Button(wxEVT_LEFT_DOWN, 100, 100);
  EXPECT_TRUE(canvas->HasCapture());
  Move(60, 70, true);
  EXPECT_EQ(canvas->GetViewStart(), wxPoint(40, 30));
  Move(-5000, -5000, true);  // clamped to the far corner
  const wxSize cs = canvas->GetClientSize();
  EXPECT_EQ(canvas->GetViewStart(), wxPoint(1000 - cs.x, 1000 - cs.y));
  EXPECT_TRUE(reports.empty());  // panning reports nothing
  Button(wxEVT_LEFT_UP, 0, 0);
  EXPECT_FALSE(canvas->HasCapture());
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(CanvasTest, CaptureIsTakenOnceAndLossEndsThePanning) {
  ShowFrame();
  MetricSurface s = ColumnSurface(20, 20);
  canvas->SetSurface(&s);
  canvas->SetZoom(50);
  // A second press while the capture is held (a lost button-up) must not
  // stack a second capture that one release cannot undo.
  Button(wxEVT_LEFT_DOWN, 100, 100);
  Button(wxEVT_LEFT_DOWN, 100, 100);
  Button(wxEVT_LEFT_UP, 100, 100);
  EXPECT_FALSE(canvas->HasCapture());
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);

  Button(wxEVT_LEFT_DOWN, 100, 100);
  ASSERT_TRUE(canvas->HasCapture());
  wxWindow::GTKHandleCaptureLost();  // what a broken pointer grab runs
  EXPECT_FALSE(canvas->HasCapture());
  const wxPoint view = canvas->GetViewStart();
  reports.clear();
  Move(50, 50, true);  // no capture: a read-out, not a pan
  EXPECT_EQ(canvas->GetViewStart(), view);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(CanvasTest, SmallPictureReturnsToTheOriginAndDoesNotPan) {
  ShowFrame();
  MetricSurface s = ColumnSurface(20, 20);
  canvas->SetSurface(&s);
  canvas->SetZoom(50);
  canvas->Scroll(200, 200);
  canvas->SetZoom(5);  // 100 x 100: smaller than the client area
  EXPECT_EQ(canvas->GetViewStart(), wxPoint(0, 0));
  Button(wxEVT_LEFT_DOWN, 50, 50);
  Move(10, 10, true);
  EXPECT_EQ(canvas->GetViewStart(), wxPoint(0, 0));
  Button(wxEVT_LEFT_UP, 10, 10);
}

TEST_F(CanvasTest, LeftOutCellsAndTheAreaBeyondShowTheBackground) {
  ShowFrame();
  canvas->SetBackgroundColour(wxColour(180, 180, 180));
  MetricSurface s = MakeSurface(3, 1, {0, -999, 10});
  canvas->SetSurface(&s);
  canvas->SetZoom(1.0);
  const wxImage img = DrawClient();
  EXPECT_EQ(Pixel(img, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(Pixel(img, 1, 0), (Rgb{180, 180, 180}));
  EXPECT_EQ(Pixel(img, 2, 0), (Rgb{139, 0, 0}));
  EXPECT_EQ(Pixel(img, 3, 0), (Rgb{180, 180, 180}));
  EXPECT_EQ(Pixel(img, 0, 1), (Rgb{180, 180, 180}));

  // Zoomed in, a block of left-out cells stays background inside.
  MetricSurface z = MakeSurface(5, 1, {0, 999, NAN, -999, 10});
  canvas->SetSurface(&z);
  canvas->SetZoom(10);
  const wxImage zoomed = DrawClient();
  EXPECT_TRUE(Near(Pixel(zoomed, 20, 5), (Rgb{180, 180, 180}), 3));
}

// Enlarged, every cell is a solid block where the read-out places it: a lone
// left-out cell between two valued ones is background in every pixel, and
// its neighbours keep their own colour up to its edge.
TEST_F(CanvasTest, EnlargedCellsAreSolidBlocksWhereTheReadOutFindsThem) {
  ShowFrame();
  canvas->SetBackgroundColour(wxColour(180, 180, 180));
  MetricSurface s = MakeSurface(3, 3, {0, 0, 0, 0, -999, 10, 10, 10, 10});
  canvas->SetSurface(&s);
  for (double zoom : {10.0, 12.5}) {
    SCOPED_TRACE(zoom);
    canvas->SetZoom(zoom);
    const wxImage img = DrawClient();
    const int edge = static_cast<int>(3 * zoom);
    for (int y = 0; y < edge; ++y) {
      for (int x = 0; x < edge; ++x) {
        reports.clear();
        Move(x, y);
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_TRUE(reports[0].inside);
        const float v = reports[0].value;
        const Rgb want = v == -999.0f ? Rgb{180, 180, 180} : v == 0.0f ? Rgb{255, 255, 255} : Rgb{139, 0, 0};
        ASSERT_EQ(Pixel(img, x, y), want) << "pixel " << x << "," << y << " over row " << reports[0].row
                                          << ", column " << reports[0].col;
      }
    }
  }
  // The part built for a huge zoom follows the same cells.
  std::vector<float> cells(90000, 1.0f);
  cells[150 * 300 + 150] = -999.0f;
  cells[150 * 300 + 151] = 5.0f;
  MetricSurface wide = MakeSurface(300, 300, cells);
  canvas->SetSurface(&wide);
  canvas->SetZoom(100);
  canvas->Scroll(15000 - 50, 15000 - 50);
  const wxImage part = DrawClient();
  EXPECT_EQ(Pixel(part, 50, 50), (Rgb{180, 180, 180}));
  EXPECT_EQ(Pixel(part, 149, 149), (Rgb{180, 180, 180}));
  EXPECT_EQ(Pixel(part, 49, 100), (Rgb{255, 255, 255}));
  EXPECT_EQ(Pixel(part, 150, 100), (Rgb{139, 0, 0}));
  EXPECT_EQ(Pixel(part, 249, 50), (Rgb{139, 0, 0}));
  EXPECT_EQ(Pixel(part, 100, 150), (Rgb{255, 255, 255}));
}

TEST_F(CanvasTest, HugeZoomBuildsOnlyTheVisiblePart) {
  ShowFrame();
  MetricSurface s = ColumnSurface(300, 300);
  canvas->SetSurface(&s);
  canvas->SetZoom(100);  // 30000 x 30000 pixels: 3.6 GB as a whole bitmap
  EXPECT_EQ(canvas->GetZoomedSize(), wxSize(30000, 30000));
  const wxSize cs = canvas->GetClientSize();
  const wxBitmap& part = canvas->GetScaledBitmap();
  ASSERT_TRUE(part.IsOk());
  EXPECT_LE(static_cast<std::int64_t>(part.GetWidth()) * part.GetHeight(), kMaxScaledPixels);
  EXPECT_LE(part.GetWidth(), cs.x + 800);
  EXPECT_LE(part.GetHeight(), cs.y + 800);

  canvas->Scroll(15000, 20000);
  const wxImage img = DrawClient();
  // Client pixel x sits over virtual 15000 + x; cell c starts at 100 c.
  for (int x : {0, 100, 200, 300}) {
    const int col = (15000 + x) / 100;
    SCOPED_TRACE(col);
    EXPECT_TRUE(Near(Pixel(img, x, 10), RampColour(col, 0, 299), 2));
  }
  const wxBitmap visible = canvas->GetVisibleBitmap();
  ASSERT_TRUE(visible.IsOk());
  EXPECT_EQ(visible.GetSize(), cs);
}

// Pictures wider than any graphics surface are built in parts, both as
// copies of the cells (zoom 1) and as reductions (zoom 0.5: a pixel shows the
// mean of its two cells).
TEST_F(CanvasTest, SurfaceWiderThanABitmapMayBeIsStillDrawn) {
  ShowFrame();
  const struct Case {
    int cells;
    double zoom;
    int y;  // a pixel row inside the picture
  } cases[] = {{40000, 1.0, 1}, {80000, 0.5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    MetricSurface s = ColumnSurface(c.cells, 2);
    canvas->SetSurface(&s);
    canvas->SetZoom(c.zoom);
    canvas->Scroll(39000, 0);
    const int vx = canvas->GetViewStart().x;
    ASSERT_GT(vx, 38000);
    const wxImage img = DrawClient();
    for (int x : {0, 7, 150}) {
      SCOPED_TRACE(x);
      // Pixel vx + x covers the cells from (vx + x) / zoom to (vx + x + 1) / zoom.
      const float mean = static_cast<float>((vx + x + 0.5) / c.zoom - 0.5);
      EXPECT_TRUE(Near(Pixel(img, x, c.y), RampColour(mean, 0, static_cast<float>(c.cells - 1)), 1));
    }
    canvas->SetSurface(nullptr);  // s ends with this round
  }
}

TEST_F(CanvasTest, CopyTakesTheVisiblePartOfThePicture) {
  ShowFrame();
  MetricSurface small = ColumnSurface(8, 6);
  canvas->SetSurface(&small);
  canvas->SetZoom(10);  // 80 x 60, smaller than the client area
  wxBitmap whole = canvas->GetVisibleBitmap();
  ASSERT_TRUE(whole.IsOk());
  EXPECT_EQ(whole.GetSize(), wxSize(80, 60));

  MetricSurface s = ColumnSurface(20, 20);
  canvas->SetSurface(&s);
  canvas->SetZoom(50);
  canvas->Scroll(5000, 5000);  // clamped to the bottom-right corner
  const wxPoint view = canvas->GetViewStart();
  const wxSize cs = canvas->GetClientSize();
  EXPECT_EQ(view, wxPoint(1000 - cs.x, 1000 - cs.y));
  const wxBitmap part = canvas->GetVisibleBitmap();
  ASSERT_TRUE(part.IsOk());
  EXPECT_EQ(part.GetSize(), wxSize(1000 - view.x, 1000 - view.y));

  canvas->CopyVisibleToClipboard();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxBitmapDataObject data;
  const bool got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  ASSERT_TRUE(got);
  EXPECT_EQ(data.GetBitmap().GetSize(), part.GetSize());
}
