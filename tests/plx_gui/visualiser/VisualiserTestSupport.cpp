/*
 * Builds a small map whose cells, patches and areas are known beforehand, runs the analysis engine
 * on it, and drives the resulting windows with clicks and keys so tests can compare what is shown
 * with what is expected. Data goes from ClassAt to a GeoTIFF, then through a batch line into the
 * engine, whose first resultset is handed to a visualiser frame. SetUp must come before Run or
 * OpenFrame, as it makes the folder and model they work with. It also swaps the TMPDIR variable
 * and the session's active model, both shared by the whole process, and TearDown puts them back.
 */
#include "visualiser/VisualiserTestSupport.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gdal.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/bookctrl.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/IActiveModel.h"
#include "core/ISession.h"
#include "core/PlxConstants.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/GridVis_ImagePanel.h"
#include "plx_gui/GridVis_RightPanel.h"
#include "plx_gui/ViewerLauncher.h"
#include "support/SurfaceFile.h"
#include "support/Settle.h"
#include "files/CreateModel.h"

namespace fs = std::filesystem;
using guitest::Settle;
using guitest::PumpUntil;

namespace vistest {

namespace {

// The order of the tests matters: the small blocks lie inside the large areas and must be matched
// first. Cell (42, 27) gives 50, but would give 40 if the last line were reached. Row and column
// count from 0 at the top left.
int ClassAt(int row, int col) {
  if (row >= 40 && row <= 44 && col >= 25 && col <= 29) return 50;
  if (row >= 50 && row <= 52 && col >= 30 && col <= 32) return 10;
  if (row >= 55 && col <= 4) return 999;
  if (row < 30) return col < 20 ? 10 : 20;
  return col < 20 ? 30 : 40;
}

}  // namespace

std::vector<int> MapValues() {
  std::vector<int> values;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) values.push_back(ClassAt(r, c));
  return values;
}

std::vector<int> MapPatchIds() {
  std::vector<int> ids;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const int value = ClassAt(r, c);
      // Class 10 occurs in two separate places, so its lower block gets an id of its own, 6.
      // Elsewhere the id is the class divided by ten, as 50 gives 5, and the 999 cells belong to
      // no patch and get 0.
      ids.push_back(value == 999 ? 0 : value == 10 && r >= 50 ? 6 : value / 10);
    }
  }
  return ids;
}

// Cell counts by patch id, which must change along with ClassAt. Patch 3 is a 30 by 20 block less
// the 25 cells of 999, so 575; patch 4 is the same size less the 25 cells of patch 5 and the 9 of
// patch 6, so 566.
const std::map<int, double> kPatchArea = {{1, 600 * kCellHa}, {2, 600 * kCellHa}, {3, 575 * kCellHa},
                                          {4, 566 * kCellHa}, {5, 25 * kCellHa},  {6, 9 * kCellHa}};

// Gives each cell the value of its patch, row by row. A patch missing from the table gives -999,
// which is how the cells of id 0 come out when the table is kPatchArea.
std::vector<float> Spread(const std::map<int, double>& byPatch) {
  std::vector<float> cells;
  for (int patch : MapPatchIds()) {
    const auto v = byPatch.find(patch);
    cells.push_back(v == byPatch.end() ? -999.0f : static_cast<float>(v->second));
  }
  return cells;
}

void ExpectTestMapSurface(const fs::path& path, const std::vector<float>& expected) {
  // The six numbers are the geotransform that WriteGeoTiff gives its files, so the two must be
  // changed together.
  plxtest::ExpectSurfaceFile(path, kRows, kCols, {500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0}, expected);
}

// Expects rows * cols values, row by row, each within the range of a 16-bit integer. The assertion
// on the dataset leaves only this function, so a caller carries on after a failed creation.
void WriteGeoTiff(const fs::path& path, int rows, int cols, const std::vector<int>& values) {
  GDALAllRegister();
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  GDALDatasetH ds = GDALCreate(driver, path.c_str(), cols, rows, 1, GDT_Int16, nullptr);
  ASSERT_NE(ds, nullptr) << path;
  double gt[6] = {500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0};
  GDALSetGeoTransform(ds, gt);
  std::vector<std::int16_t> cells(values.begin(), values.end());
  EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, cols, rows, cells.data(), cols, rows, GDT_Int16, 0,
                         0),
            CE_None);
  // Closing writes out what GDAL still holds in memory; until then a reader could find an
  // incomplete file.
  GDALClose(ds);
}

void WriteTextGrid(const fs::path& path, int cols, const std::vector<int>& values) {
  std::ofstream out(path);
  // A line ends after every cols values: with 3 columns, the third value has i = 2 and (2 + 1) % 3
  // is 0. The column count must not be 0.
  for (std::size_t i = 0; i < values.size(); ++i) out << values[i] << ((i + 1) % cols ? " " : "\n");
}

void VisualiserTest::SetUp() {
  guitest::ShellTest::SetUp();
  work_ = guitest::FreshDir("visualiser");
  fs::create_directories(work_ / "tmp");
  const char* tmp = std::getenv("TMPDIR");
  had_tmp_ = tmp != nullptr;
  // Copied before setenv, which may invalidate the pointer getenv returned. The separate flag
  // tells a variable that was not set from one set to an empty text.
  if (tmp != nullptr) previous_tmp_ = tmp;
  setenv("TMPDIR", (work_ / "tmp").c_str(), 1);
  model_ = plx::CreateModel(1);
  previous_model_ = plx::GetSession()->GetActiveModel().GetModel();
  plx::GetSession()->GetActiveModel().SetModel(model_);
}

void VisualiserTest::TearDown() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<CPLX_VisualizerFrame*>(window)) frame->Destroy();
  Settle();
  plx::SetViewerFolder(wxString());
  plx::GetSession()->GetActiveModel().SetModel(previous_model_);
  if (had_tmp_)
    setenv("TMPDIR", previous_tmp_.c_str(), 1);
  else
    unsetenv("TMPDIR");
  guitest::ShellTest::TearDown();
}

std::wstring VisualiserTest::GeoTiffLine(const fs::path& path, int rows, int cols) const {
  std::wstringstream line;
  // The 999 is the value ClassAt gives its bottom left block, and 10 is the cell width in
  // WriteGeoTiff's geotransform. Rows come before columns.
  line << path.wstring() << L", 10, 999, " << rows << L", " << cols << L", 1, 9999, IDF_GeoTIFF";
  return line.str();
}

// Clears the batch first, so a second call in one test runs only its own line. Failures are
// reported with EXPECT, since ASSERT cannot be used in a function that returns a value; no
// resultset gives null.
std::shared_ptr<plx::IResultsetSTD> VisualiserTest::Run(const std::wstring& batchLine, bool patchLevel) {
  model_->GetBatch()->Clear();
  EXPECT_EQ(model_->GetBatch()->AddLine(batchLine, true), plx::STATUS_OK);
  model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 8);
  model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, patchLevel);
  model_->SetOption(plx::option::DO_NSTD_CLASS_LEVEL_STATS, true);
  model_->SetOption(plx::option::DO_NSTD_LANDS_LEVEL_STATS, true);
  for (int id : {plx::metric::pAREA, plx::metric::pPERIM, plx::metric::cCA, plx::metric::lTA})
    EXPECT_EQ(model_->SetMetricSelected(id, true), plx::STATUS_OK);
  std::int32_t counter = 0;
  plx::CEngine_NSTD engine(model_, &counter);
  auto sets = engine.Run();
  return sets.empty() ? nullptr : sets.front();
}

std::shared_ptr<plx::IResultsetSTD> VisualiserTest::RunTestMap(bool patchLevel) {
  const fs::path map = work_ / "test map.tif";
  WriteGeoTiff(map, kRows, kCols, MapValues());
  return Run(GeoTiffLine(map, kRows, kCols), patchLevel);
}

CPLX_VisualizerFrame* VisualiserTest::OpenFrame(std::shared_ptr<plx::IResultsetSTD> set) {
  CPLX_VisualizerFrame* frame = CPLX_VisualizerFrame::Open(guitest::Frame(), std::move(set));
  if (frame == nullptr) return nullptr;
  frame->Raise();
  PumpUntil([frame] { return frame->GetImagePanel()->GetMapSize().x > 0; });
  Settle();
  return frame;
}

// A map smaller than the panel is taken as centred, a larger one as starting at 0. With a panel
// 800 wide, a map 600 wide and zoom 10, column 3 lies at 100 + 35 = 135 before scrolling is
// applied.
wxPoint CellCentre(GridVis_ImagePanel* panel, double row, double col) {
  const wxSize client = panel->GetClientSize();
  const wxSize map = panel->GetMapSize();
  const wxPoint margin(map.x < client.x ? (client.x - map.x) / 2 : 0, map.y < client.y ? (client.y - map.y) / 2 : 0);
  const double zoom = panel->GetZoom();
  return panel->CalcScrolledPosition(
      wxPoint(margin.x + static_cast<int>((col + 0.5) * zoom), margin.y + static_cast<int>((row + 0.5) * zoom)));
}

void ClickCell(GridVis_ImagePanel* panel, double row, double col) {
  wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
  for (wxMouseEvent* e : {&down, &up}) {
    // Worked out anew for the release, so it still falls on the cell if the press moved or zoomed
    // the view.
    e->SetPosition(CellCentre(panel, row, col));
    e->SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(*e);
  }
}

// The first match wins. The -1 for no match can be passed on to RightClickRowAndChooseFirst, which
// then returns false without clicking.
long RowNamed(wxListCtrl* list, const wxString& name) {
  for (long i = 0; i < list->GetItemCount(); ++i)
    if (list->GetItemText(i, 0) == name) return i;
  return -1;
}

wxImage ScreenImage() {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  // In the run's own folder: programs running side by side each read back
  // their own screen.
  const std::string probe = (guitest::HomeDir() / "visualiser_probe.png").string();
  EXPECT_TRUE(guitest::TakeScreenshot(probe));
  return wxImage(wxString::FromUTF8(probe), wxBITMAP_TYPE_PNG);
}

// Takes screen coordinates as image coordinates. A failed screenshot or a point outside gives an
// invalid colour instead of a read past the image.
wxColour PixelAt(const wxImage& image, const wxPoint& screen) {
  if (!image.IsOk() || screen.x < 0 || screen.y < 0 || screen.x >= image.GetWidth() || screen.y >= image.GetHeight())
    return wxColour();
  return wxColour(image.GetRed(screen.x, screen.y), image.GetGreen(screen.x, screen.y),
                  image.GetBlue(screen.x, screen.y));
}

std::vector<std::vector<wxString>> Rows(wxListCtrl* list) {
  std::vector<std::vector<wxString>> rows;
  for (long i = 0; i < list->GetItemCount(); ++i) {
    std::vector<wxString> row;
    for (int c = 0; c < list->GetColumnCount(); ++c) row.push_back(list->GetItemText(i, c));
    rows.push_back(row);
  }
  return rows;
}

// Returns whether a menu opened, not whether its entry took effect. The wait applies to each
// click, so the whole can take up to clicks times waitMs and the settling time.
bool RightClickRowAndChooseFirst(wxListCtrl* list, long row, int waitMs, int clicks) {
  // A list on a notebook page is clicked on its page, shown first.
  wxWindow* page = list->GetParent();
  if (auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent())) {
    book->SetSelection(book->FindPage(page));
    Settle();
  }
  wxRect rect;
  if (row < 0 || !list->GetItemRect(row, rect)) return false;
  const wxPoint where = list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 4, rect.height / 2));
  // The menu runs a loop of its own until an entry is chosen: the keys are
  // pressed from inside it, once it is open.
  bool opened = false;
  auto onOpen = [&opened](wxMenuEvent& event) {
    event.Skip();
    // Only the first opening queues the keys; a further menu event would otherwise send them
    // twice.
    if (opened) return;
    opened = true;
    wxTheApp->CallAfter([] {
      Settle();
      wxUIActionSimulator keys;
      keys.Char(WXK_DOWN);
      Settle();
      keys.Char(WXK_RETURN);
    });
  };
  wxWindow* owner = list->GetParent();
  owner->Bind(wxEVT_MENU_OPEN, onOpen);
  wxUIActionSimulator mouse;
  // A click that comes while the toolkit still takes down the menu of an
  // earlier click goes to that menu's grab and is lost: the click is made
  // again, as a user would, while no menu has opened.
  for (int click = 0; click < clicks && !opened; ++click) {
    plxtest::MovePointer(mouse, where);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpUntil([&] { return opened; }, waitMs);
  }
  Settle();
  // The handler refers to a local variable, so it must be gone before the function returns. Unbind
  // needs the same function object that was bound.
  owner->Unbind(wxEVT_MENU_OPEN, onOpen);
  return opened;
}

fs::path InstallStandInViewer() {
  const fs::path folder = guitest::FreshDir("stand-in viewer");
  const fs::path program = folder / "plx_vis";
  // The script writes one argument to a line beside itself, under a temporary name, and renames it
  // when complete, so a waiting reader never sees half a list. The unnamed stream closes at the
  // end of the statement, before the program can be started.
  std::ofstream(program) << "#!/bin/sh\n"
                            "out=\"$(dirname \"$0\")/args.txt\"\n"
                            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
                            "mv \"$out.part\" \"$out\"\n";
  fs::permissions(program, fs::perms::owner_all);
  plx::SetViewerFolder(wxString(folder.string()));
  return folder;
}

// If the file does not appear in time the stream fails to open and the list comes back empty.
std::vector<std::string> StandInArguments(const fs::path& folder, int waitMs) {
  const fs::path file = folder / "args.txt";
  PumpUntil([&] { return fs::exists(file); }, waitMs);
  std::vector<std::string> args;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return args;
}

bool ChooseColour(wxDialog* colourDialog, const wxColour& colour) {
  // Passed to the toolkit by pointer, so the order and type of the four members must match its own
  // colour structure. Channels run from 0 to 1: 51 becomes 51 / 255 = 0.2.
  struct Rgba {
    double red, green, blue, alpha;
  };
  // The GUI library keeps no setter for the toolkit's colour selection,
  // which it reads when the dialog closes: ask the toolkit, which the
  // library has loaded already.
  using GetSelection = void* (*)(void*);
  using SetRgba = void (*)(void*, const Rgba*);
  static auto get_selection =
      reinterpret_cast<GetSelection>(dlsym(RTLD_DEFAULT, "gtk_color_selection_dialog_get_color_selection"));
  static auto set_rgba = reinterpret_cast<SetRgba>(dlsym(RTLD_DEFAULT, "gtk_color_selection_set_current_rgba"));
  if (get_selection == nullptr || set_rgba == nullptr || colourDialog->GetHandle() == nullptr) return false;
  void* selection = get_selection(colourDialog->GetHandle());
  if (selection == nullptr) return false;
  const Rgba rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
  set_rgba(selection, &rgba);
  return true;
}

std::vector<wxString> SeenTitles() {
  std::vector<wxString> titles;
  for (const guitest::SeenDialog& seen : guitest::Dialogs().seen) titles.push_back(seen.title);
  return titles;
}

}  // namespace vistest
