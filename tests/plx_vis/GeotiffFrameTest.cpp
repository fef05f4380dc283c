// The viewer's main window under Xvfb: title and status fields, loads that
// fail, reloads, the menus and the colour ramp dialog.

#include <memory>

#include <gtest/gtest.h>
#include <gdal_priv.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "VisTestSupport.h"
#include "plx_vis/ColorRampDialog.h"
#include "plx_vis/GeotiffFrame.h"

using vistest::PumpUntil;
using vistest::Settle;
using vistest::ScratchDir;
using vistest::ScriptedDialogs;
using vistest::WriteRaster;

namespace {

// This title belongs to a window without a surface. A successful load replaces it with "Patchlens
// metric surface viewer - " and the file's name, and a failed first load leaves it standing.
const wxString kAppTitle = wxT("Patchlens metric surface viewer (GeoTiff only)");

// SetUp writes two rasters but opens no window, so a test first calls Open or assigns frame
// itself. Field, Menu and Hover dereference frame unchecked and would crash before that. TearDown
// destroys whatever frame still points to, also after a failed ASSERT.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fitting 3 columns to a canvas more than 300 pixels wide would take a zoom above 100. Tests
    // on this raster therefore read the zoom back or set it, and leave exact fit checks to wider
    // rasters.
    map = dir.File("map.tif");
    // 3 x 2: 0.5, 1.25, -999 / 2, 999, 10.125
    WriteRaster(map, 3, 2, {0.5, 1.25, -999, 2, 999, 10.125});
    // 30 x 20, value = column: wide enough that fits stay below zoom 100.
    wide = dir.File("wide.tif");
    std::vector<double> v(600);
    // Cells are stored row by row, so index 97 is row 3, column 7 and holds 97 % 30 = 7.
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i % 30);
    WriteRaster(wide, 30, 20, v);
  }
  // Destroy() on a top-level window queues the deletion for later, so events have to run once more
  // before the next test starts. A null frame means that there is nothing left to destroy.
  void TearDown() override {
    if (frame) frame->Destroy();
    Settle();
  }
  // An empty path opens the viewer without a surface. The pointer is stored before Show() so that
  // TearDown can find the window. A second call in one test would overwrite it and leave the first
  // window undestroyed.
  GeotiffFrame* Open(const wxString& path) {
    frame = new GeotiffFrame(nullptr, wxID_ANY, kAppTitle, path);
    frame->Show();
    Settle();
    return frame;
  }
  wxString Field(int i) const { return frame->GetStatusBar()->GetStatusText(i); }
  // ProcessEvent runs the handler before it returns, so a test can check the result on the next
  // line. The menu itself and its accelerator key are bypassed.
  void Menu(int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(e);
  }
  // The coordinates are pixels in the canvas, not cells. The event is made up and handled
  // synchronously, and the real pointer stays where it is.
  void Hover(int x, int y) {
    wxMouseEvent e(wxEVT_MOTION);
    e.SetPosition(wxPoint(x, y));
    frame->GetCanvas()->GetEventHandler()->ProcessEvent(e);
  }

  ScratchDir dir;
  wxString map;
  wxString wide;
  // This is a raw pointer because wxWidgets deletes its windows itself. It has to be reset to null
  // once the window has gone by another way than TearDown.
  GeotiffFrame* frame = nullptr;
};

}  // namespace

TEST_F(FrameTest, FileGivenAtStartIsFittedOnceTheWindowHasItsSize) {
  // Open is avoided here because it shows the window and lets events run, after which the waiting
  // fit could no longer be observed.
  frame = new GeotiffFrame(nullptr, wxID_ANY, kAppTitle, wide);
  // Built but not shown: the width is not known yet, the fit waits.
  EXPECT_TRUE(frame->GetCanvas()->IsFitPending());
  frame->Show();
  GeotiffCanvas* canvas = frame->GetCanvas();
  PumpUntil([&] { return !canvas->IsFitPending(); }, 10000);
  Settle();
  EXPECT_FALSE(canvas->IsFitPending());
  const int cw = canvas->GetClientSize().x;
  EXPECT_GT(cw, 600);
  // Exact comparison works because the expectation is the plain quotient: a canvas 900 pixels wide
  // gives 900 / 30.0 = 30.
  EXPECT_EQ(canvas->GetZoom(), cw / 30.0);
  ASSERT_TRUE(canvas->GetScaledBitmap().IsOk());
  // The bitmap has a whole number of pixels, so one pixel is allowed for rounding zoom times
  // columns.
  EXPECT_NEAR(canvas->GetScaledBitmap().GetWidth(), cw, 1);
}

TEST_F(FrameTest, TitleAndStatusFieldsAfterLoadAndWhileHovering) {
  Open(map);
  EXPECT_EQ(frame->GetTitle(), "Patchlens metric surface viewer - map.tif");
  EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 2);
  // In wxWidgets a negative width marks a field that stretches over the space the fixed fields
  // leave.
  EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(0), -1);
  EXPECT_EQ(Field(0), "Size: 3x2");
  // The file also holds -999 and 999. Had they counted, the range would read -999 to 999 instead
  // of 0.5 to 10.125.
  EXPECT_EQ(Field(1), "Size: 3x2  Range: [0.5000 - 10.1250]");
  // Field 1 is 200 pixels, or wider where its text would be cut off.
  wxStatusBar* bar = frame->GetStatusBar();
  wxRect field;
  ASSERT_TRUE(bar->GetFieldRect(1, field));
  EXPECT_GE(field.width, 200);
  EXPECT_GT(field.width, bar->GetTextExtent(Field(1)).x);

  const double zoom = frame->GetCanvas()->GetZoom();
  // Half a cell is added to aim at the middle of a cell. At zoom 100 the point is (150, 50), which
  // falls in column 1, row 0.
  Hover(static_cast<int>(1.5 * zoom), static_cast<int>(0.5 * zoom));  // row 0, column 1
  EXPECT_EQ(Field(0), "Value: 1.2500  (Row: 0, Col: 1)");
  Hover(static_cast<int>(2.5 * zoom), static_cast<int>(1.5 * zoom));
  EXPECT_EQ(Field(0), "Value: 10.1250  (Row: 1, Col: 2)");
  // Row 5 lies beyond the 2 rows of the raster. Leaving the picture clears the read-out but not
  // the summary in field 1.
  Hover(static_cast<int>(0.5 * zoom), static_cast<int>(5 * zoom));  // below the picture
  EXPECT_EQ(Field(0), "");
  EXPECT_EQ(Field(1), "Size: 3x2  Range: [0.5000 - 10.1250]");
}

TEST_F(FrameTest, FailedLoadsChangeNothing) {
  Open(map);
  GeotiffCanvas* canvas = frame->GetCanvas();
  // No width fit can give 7.5 here, as 3 columns would need a canvas of 22.5 pixels. An unwanted
  // fit after the failed load would therefore show up.
  canvas->SetZoom(7.5);
  const wxString field0 = Field(0), field1 = Field(1), title = frame->GetTitle();
  // Copying a wxBitmap shares its data, and IsSameAs compares that shared data, not the pixels.
  // The check below thus fails even if the canvas has rebuilt an identical picture.
  const wxBitmap before = canvas->GetScaledBitmap();

  // This raster can be read but has no cell that counts, while the second path does not exist.
  // Both kinds of failure must look alike to the user.
  WriteRaster(dir.File("markers.tif"), 2, 1, {999, -999});
  const wxString missing = dir.File("missing.tif");
  for (const wxString& bad : {dir.File("markers.tif"), missing}) {
    SCOPED_TRACE(bad.utf8_string());
    // A new recorder for each path keeps the count of shown dialogs at one per load.
    ScriptedDialogs dialogs;
    frame->LoadFile(bad);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].message, "Failed to load metric surface: " + bad);
    EXPECT_EQ(dialogs.Shown()[0].title, "Error");
    EXPECT_TRUE(dialogs.Shown()[0].style & wxICON_ERROR);
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_EQ(Field(0), field0);
    EXPECT_EQ(Field(1), field1);
    EXPECT_EQ(frame->GetSurface().width, 3u);
    EXPECT_EQ(frame->GetSurface().maximum, 10.125f);
    EXPECT_EQ(canvas->GetZoom(), 7.5);
    EXPECT_TRUE(canvas->GetScaledBitmap().IsSameAs(before));
  }
}

TEST_F(FrameTest, OversizedRasterIsRefusedWithTheLoadMessage) {
  const wxString huge = dir.File("huge.tif");
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  char** options = CSLSetNameValue(nullptr, "SPARSE_OK", "TRUE");
  // CSLSetNameValue may move the list, so its result has to be kept. The list is freed with
  // CSLDestroy once Create has used it.
  options = CSLSetNameValue(options, "TILED", "YES");
  // The raster has 900 million cells, 3.6 GB as floats. Sparse storage leaves out blocks that were
  // never written, which keeps the file small.
  GDALDataset* ds = driver->Create(huge.utf8_str(), 30000, 30000, 1, GDT_Float32, options);
  CSLDestroy(options);
  ASSERT_NE(ds, nullptr);
  GDALClose(GDALDataset::ToHandle(ds));

  // The recorder must exist before Open, because the load and its error message happen inside that
  // call.
  ScriptedDialogs dialogs;
  Open(huge);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].message, "Failed to load metric surface: " + huge);
  EXPECT_EQ(frame->GetCanvas()->GetSurface(), nullptr);
  EXPECT_EQ(frame->GetTitle(), kAppTitle);
}

TEST_F(FrameTest, ReloadKeepsTheColoursTakesTheNewRangeAndFitsAgain) {
  Open(map);
  GeotiffCanvas* canvas = frame->GetCanvas();
  canvas->SetRampColours(wxColour(0, 0, 255), wxColour(255, 255, 0));
  // A canvas would have to be 48 pixels wide for 16 columns to fit at zoom 3, so a zoom kept by
  // mistake cannot pass for a new fit.
  canvas->SetZoom(3.0);
  const wxString other = dir.File("sub/other.tif");
  // The folder must exist before WriteRaster can create the file in it. The title expected below
  // shows the file name without this folder.
  wxFileName::Mkdir(dir.File("sub"));
  WriteRaster(other, 16, 1, {-4, -2, 0, 2, 4, 6, 8, -999, 1, 1, 1, 1, 1, 1, 1, 1});
  frame->LoadFile(other);
  EXPECT_EQ(frame->GetTitle(), "Patchlens metric surface viewer - other.tif");
  EXPECT_EQ(Field(0), "Size: 16x1");
  EXPECT_EQ(Field(1), "Size: 16x1  Range: [-4.0000 - 8.0000]");
  EXPECT_EQ(canvas->GetLowColour(), wxColour(0, 0, 255));
  EXPECT_EQ(canvas->GetHighColour(), wxColour(255, 255, 0));
  const int cw = canvas->GetClientSize().x;
  EXPECT_EQ(canvas->GetZoom(), cw / 16.0);
  // The picture is the new surface's, in the kept colours.
  const wxImage img = canvas->GetScaledBitmap().ConvertToImage();
  EXPECT_NEAR(img.GetWidth(), cw, 1);
  // A fifth of a cell in from the left keeps clear of cell 1, whose colour may blend in at the
  // border. At zoom 60 this is x = 12. The loose colour bounds allow for some blending.
  const int x = static_cast<int>(canvas->GetZoom() * 0.2);  // inside cell 0 (-4, the low end)
  EXPECT_LT(img.GetRed(x, 0), 40);
  EXPECT_GT(img.GetBlue(x, 0), 200);
}

TEST_F(FrameTest, ColourRampWithoutSurfaceSaysNoImage) {
  Open(wxString());
  ScriptedDialogs dialogs;
  Menu(ID_SET_COLOR_RAMP);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].message, "No image loaded");
  EXPECT_EQ(dialogs.Shown()[0].title, "Info");
  EXPECT_TRUE(dialogs.Shown()[0].style & wxICON_INFORMATION);
}

TEST_F(FrameTest, ColourRampDialogOkAppliesAndCancelKeeps) {
  Open(map);
  GeotiffCanvas* canvas = frame->GetCanvas();
  const wxColour red(255, 0, 0), green(0, 128, 0);
  wxColour seenLow, seenHigh;
  // Builds a dialog handler that notes the colours on offer, picks new ones and closes with the
  // given answer. Both runs change the pickers, so the button alone decides whether the canvas
  // changes. The answer is captured by value because the parameter is gone by the time the handler
  // runs.
  auto pick = [&](int answer) {
    return [&, answer](wxDialog* d) -> int {
      EXPECT_EQ(d->GetTitle(), "Set Color Ramp");
      auto* low = dynamic_cast<wxColourPickerCtrl*>(d->FindWindow("low_colour_picker"));
      auto* high = dynamic_cast<wxColourPickerCtrl*>(d->FindWindow("high_colour_picker"));
      EXPECT_TRUE(low && high);
      // EXPECT_TRUE does not stop the handler, and ASSERT cannot be used in a function that
      // returns a value. This return prevents the null pointers from being used.
      if (!low || !high) return wxID_CANCEL;
      seenLow = low->GetColour();
      seenHigh = high->GetColour();
      low->SetColour(red);
      high->SetColour(green);
      return answer;
    };
  };
  {
    ScriptedDialogs dialogs(pick(wxID_CANCEL));
    Menu(ID_SET_COLOR_RAMP);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
  }
  // The dialog opens with the canvas's current colours, here the defaults white and dark red.
  EXPECT_EQ(seenLow, wxColour(255, 255, 255));
  EXPECT_EQ(seenHigh, wxColour(139, 0, 0));
  EXPECT_EQ(canvas->GetLowColour(), wxColour(255, 255, 255));
  {
    ScriptedDialogs dialogs(pick(wxID_OK));
    Menu(ID_SET_COLOR_RAMP);
  }
  EXPECT_EQ(canvas->GetLowColour(), red);
  EXPECT_EQ(canvas->GetHighColour(), green);
  const wxImage img = canvas->GetScaledBitmap().ConvertToImage();
  // The same offset serves for x and y because cells are square. The minimum, 0.5, takes the new
  // low colour, red.
  const int x = static_cast<int>(canvas->GetZoom() * 0.2);  // cell (0, 0) holds the minimum
  EXPECT_GT(img.GetRed(x, x), 200);
  EXPECT_LT(img.GetGreen(x, x), 40);
}

TEST_F(FrameTest, ZoomAndFitMenus) {
  Open(wide);
  GeotiffCanvas* canvas = frame->GetCanvas();
  canvas->SetZoom(4.0);
  Menu(ID_ZOOM_IN);
  EXPECT_EQ(canvas->GetZoom(), 5.0);
  Menu(ID_ZOOM_OUT);
  Menu(ID_ZOOM_OUT);
  // Written as two divisions so that rounding matches two separate steps: 5 to 4, then 4 to 3.2.
  EXPECT_EQ(canvas->GetZoom(), 5.0 / 1.25 / 1.25);
  // Each fit uses the client size at the moment of the command (scroll bars
  // may come or go afterwards).
  const int ch = canvas->GetClientSize().y;
  Menu(ID_FIT_HEIGHT);
  EXPECT_EQ(canvas->GetZoom(), ch / 20.0);
  const int cw = canvas->GetClientSize().x;
  Menu(ID_FIT_WIDTH);
  EXPECT_EQ(canvas->GetZoom(), cw / 30.0);
}

TEST_F(FrameTest, FitHeightAndCopyWithoutSurfaceDoNothing) {
  Open(wxString());
  // With no text to show, field 1 stays at its smallest width.
  EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(1), 200);
  GeotiffCanvas* canvas = frame->GetCanvas();
  canvas->SetZoom(2.0);
  Menu(ID_FIT_HEIGHT);
  Menu(ID_FIT_WIDTH);
  Menu(wxID_COPY);
  EXPECT_EQ(canvas->GetZoom(), 2.0);
  EXPECT_EQ(Field(0), "");
  EXPECT_EQ(Field(1), "");
}

TEST_F(FrameTest, MenusCarryTheirLabels) {
  Open(wxString());
  const wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 5u);
  const char* titles[] = {"&File", "&View", "&Edit", "&Colors", "&Info"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
  struct Item {
    int id;
    const char* label;
  };
  const Item items[] = {
      {wxID_OPEN, "&Open  metric surface (GeoTIFF)\tCtrl-O"},
      {wxID_EXIT, "E&xit\tCtrl-Q"},
      {ID_ZOOM_IN, "Zoom In\tCtrl++"},
      {ID_ZOOM_OUT, "Zoom Out\tCtrl+-"},
      {ID_FIT_WIDTH, "Fit Width\tCtrl+0"},
      {ID_FIT_HEIGHT, "Fit Height\tCtrl+Shift+V"},
      {wxID_COPY, "Copy to clipboard\tCtrl+C"},
      {ID_SET_COLOR_RAMP, "Set Color Ramp..."},
      {wxID_ABOUT, "&About\tF1"},
  };
  for (const Item& item : items) {
    // FindItem searches the whole menu bar, so this does not check which menu holds the item.
    const wxMenuItem* mi = bar->FindItem(item.id);
    ASSERT_NE(mi, nullptr) << item.label;
    // The accelerator text is normalised by the library ("Ctrl-O" -> "Ctrl+O").
    wxString label = mi->GetItemLabel().BeforeFirst('\t');
    EXPECT_EQ(label, wxString(item.label).BeforeFirst('\t'));
    // GetAccel hands over a new entry, which the caller owns.
    const std::unique_ptr<wxAcceleratorEntry> accel(mi->GetAccel());
    // An accelerator is required where the label has a tab, which leaves out "Set Color Ramp...".
    // Which key it is bound to is not compared.
    EXPECT_TRUE(accel != nullptr || !wxString(item.label).Contains("\t")) << item.label;
  }
}

TEST_F(FrameTest, OpenDialogAsksForGeoTiffAndCancelKeepsTheSurface) {
  Open(map);
  wxString message, wildcard;
  {
    // The texts are copied out while the dialog exists. If another kind of dialog came up they
    // would stay empty and the checks below would fail.
    ScriptedDialogs dialogs([&](wxDialog* d) {
      if (auto* fd = dynamic_cast<wxFileDialog*>(d)) {
        message = fd->GetMessage();
        wildcard = fd->GetWildcard();
      }
      return wxID_CANCEL;
    });
    Menu(wxID_OPEN);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
  }
  EXPECT_EQ(message, "Open metric surface (GeoTIFF)");
  EXPECT_EQ(wildcard, "GeoTIFF files (*.tif;*.tiff)|*.tif;*.tiff|All files (*.*)|*.*");
  EXPECT_EQ(frame->GetTitle(), "Patchlens metric surface viewer - map.tif");
}

TEST_F(FrameTest, ExitClosesTheWindow) {
  Open(map);
  // The weak reference turns null when the window is deleted, whereas the raw pointer would be
  // left dangling.
  wxWeakRef<wxFrame> alive(frame);
  Menu(wxID_EXIT);
  PumpUntil([&] { return !alive; }, 5000);
  EXPECT_FALSE(alive);
  // Without this, TearDown would call Destroy() on a deleted window.
  frame = nullptr;
}

// The read-out through the real pointer: the X server moves it, GTK delivers
// the motion, the status field follows.
TEST_F(FrameTest, RealPointerMotionShowsTheCellValue) {
  Open(wide);
  frame->Raise();
  Settle();
  GeotiffCanvas* canvas = frame->GetCanvas();
  const double zoom = canvas->GetZoom();
  wxUIActionSimulator sim;
  // Cell (row 3, column 7) holds 7.
  sim.MouseMove(canvas->ClientToScreen(wxPoint(static_cast<int>(7.5 * zoom),
                                               static_cast<int>(3.5 * zoom))));
  // Unlike Hover, real motion arrives through the event loop some time after the move, so the test
  // has to wait for the text.
  PumpUntil([&] { return Field(0).StartsWith("Value"); }, 5000);
  EXPECT_EQ(Field(0), "Value: 7.0000  (Row: 3, Col: 7)");
  sim.MouseMove(wxPoint(1590, 1190));  // off the window
  PumpUntil([&] { return Field(0).empty(); }, 5000);
  EXPECT_EQ(Field(0), "");
}
