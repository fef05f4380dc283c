// The grid visualiser as the results tree opens it: "Visualize ..." on the
// set of a run of the test map (made by the view's Run command) draws the
// set's patch map and exports its surfaces, also after the set's run has been
// deleted or all runs dropped while the window is open; the entry is offered
// only for sets with a patch-ID grid, and a patch map that has gone opens no
// window but an error box.

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filepicker.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/FilePath.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "support/FileBytes.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/GridVis_ImagePanel.h"
#include "plx_gui/GridVis_PropertyPNL.h"
#include "plx_gui/GridVis_RasterModel.h"
#include "plx_gui/GridVis_RightPanel.h"
#include "plx_gui/GridVis_SelectSetricSurfaceFileDLG.h"
#include "plx_gui/PNL_ResultsTreeCategorical.h"
#include "plx_gui/ViewerLauncher.h"
#include "run/RunTestSupport.h"
#include "visualiser/VisualiserTestSupport.h"

using namespace guitest;
using namespace runtest;
using namespace vistest;
namespace fs = std::filesystem;

namespace {

wxListCtrl* PatchList(CPLX_VisualizerFrame* frame) { return frame->GetRightPanel()->GetPatchList()->GetList(); }

// The value shown in the patch list's row of that name; empty when none.
wxString PatchValue(CPLX_VisualizerFrame* frame, const wxString& name) {
  const long row = RowNamed(PatchList(frame), name);
  return row < 0 ? wxString() : PatchList(frame)->GetItemText(row, 1);
}

class VisualiseFromResults : public RunTest {
 protected:
  plx::IResultStore& Store() { return *Doc()->GetResultStore(); }
  // The set of RUN-001 (null when the run made none).
  std::shared_ptr<plx::IResultsetSTD> FirstRunSet() {
    const auto sets = Store().GetByRun(1);
    return sets.empty() ? nullptr : sets.front();
  }

  void TearDown() override {
    for (CPLX_VisualizerFrame* frame : VisualizerFrames()) frame->Destroy();
    Settle();
    plx::SetViewerFolder(wxString());
    RunTest::TearDown();
  }

  // The test map as a GeoTIFF, the batch's one raster, run twice: RUN-001
  // and RUN-002 with one set each, RUN-001 expanded. The name of its set.
  // (The document keeps the last run's engine, and with it that run's sets,
  // until the next run: RUN-002 stands for that run.)
  wxString RunTestMap() {
    const fs::path map = dir_ / "test map.tif";
    WriteGeoTiff(map, kRows, kCols, MapValues());
    std::wstringstream line;
    line << map.wstring() << L", 10, 999, " << kRows << L", " << kCols << L", 1, 9999, IDF_GeoTIFF";
    EXPECT_EQ(plx::STATUS_OK, Model().GetBatch()->AddLine(line.str(), true));
    Configure(std::wstring());
    RunCommand();
    RunCommand();
    EXPECT_EQ(RunItems(), (std::vector<wxString>{"RUN-001", "RUN-002"}));
    Tree()->Expand(Item("RUN-001"));
    const std::vector<wxString> sets = SetItems("RUN-001");
    return sets.empty() ? wxString() : sets.front();
  }

  // "Visualize ..." from the set's context menu; the window it opens, once
  // its map is drawn (null when none opened).
  CPLX_VisualizerFrame* Visualize(const wxString& set) {
    ChooseFromMenu(set, 0);
    if (!PumpUntil([] { return VisualizerFrames().size() == 1; }, 5000)) return nullptr;
    CPLX_VisualizerFrame* frame = VisualizerFrames().front();
    frame->Raise();
    PumpUntil([frame] { return frame->GetImagePanel()->GetMapSize().x > 0; });
    Settle();
    return frame;
  }

  // Whether the set item's context menu offers "Visualize ..." enabled; the
  // menu is closed again with Escape.
  bool VisualizeEnabled(const wxString& set) {
    bool enabled = false;
    OpenItemMenu(
        set, [&enabled](wxMenu& menu) { enabled = menu.IsEnabled(plx::CPNL_ResultsTreeCategorical::ID_MENU_GRID_VISUALIZE); },
        {WXK_ESCAPE});
    return enabled;
  }

  std::vector<wxString> Boxes() const {
    std::vector<wxString> boxes;
    for (const SeenDialog& box : answers.boxes) boxes.push_back(box.title + ": " + box.message);
    return boxes;
  }
};

class VisualiseAndRemove : public VisualiseFromResults, public ::testing::WithParamInterface<bool> {};

}  // namespace

// The window shows the set's map in the class colours and its values on a
// click. Once the run is deleted (or all runs dropped) the window still
// answers clicks and exports a surface read back with GDAL from the patch-ID
// grid the set keeps on disk; the grid goes with the window.
TEST_P(VisualiseAndRemove, TheWindowKeepsWorkingUntilItGoes) {
  const bool dropAll = GetParam();
  const fs::path viewer = InstallStandInViewer();
  const wxString name = RunTestMap();
  CPLX_VisualizerFrame* frame = Visualize(name);
  ASSERT_NE(frame, nullptr) << "no visualiser window";
  EXPECT_TRUE(frame->IsLoaded());
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), name);
  EXPECT_EQ(frame->GetParent(), Results());
  EXPECT_EQ(frame->GetResultset(), FirstRunSet());

  // The island (class 50) and the class 40 patch around it, as drawn.
  GridVis_ImagePanel* panel = frame->GetImagePanel();
  const GridVis_RasterModel& model = frame->GetModel();
  ASSERT_TRUE(wxRect(panel->GetClientSize()).Contains(CellCentre(panel, 42, 27)));
  const wxImage screen = ScreenImage();
  const wxColour island = model.GetClassColour(model.GetClassId(27, 42));
  const wxColour around = model.GetClassColour(model.GetClassId(22, 35));
  EXPECT_NE(island, around);
  EXPECT_EQ(PixelAt(screen, panel->ClientToScreen(CellCentre(panel, 42, 27))), island);
  EXPECT_EQ(PixelAt(screen, panel->ClientToScreen(CellCentre(panel, 35, 22))), around);
  ClickCell(panel, 42, 27);
  EXPECT_EQ(PatchValue(frame, "AREA"), "      0.2500");  // 25 cells of 0.01 ha

  std::weak_ptr<plx::IResultsetSTD> set = frame->GetResultset();
  const fs::path pidFile = plx_io::FsPath(set.lock()->GetPatchIdInfo()->GetNameExternal());
  ASSERT_TRUE(fs::exists(pidFile));
  // The runs were never saved: removing them asks first, and the user agrees.
  auto answer = Dialogs().handler;
  Dialogs().handler = [answer](wxDialog* dialog) -> int {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (box != nullptr && (box->GetMessageDialogStyle() & wxYES_NO)) return wxID_YES;
    return answer(dialog);
  };
  if (dropAll) {
    SelectSet(name);
    settingstest::Click(Results()->m_DropAll);
    EXPECT_EQ(0, Store().Count());
  } else {
    ChooseFromMenu("RUN-001", 1);  // "Save ...", "Delete ..."
    EXPECT_TRUE(PumpUntil([&] { return Store().GetRunIds() == std::vector<int>{2}; }));
  }
  EXPECT_EQ(RunItems(), dropAll ? std::vector<wxString>{} : std::vector<wxString>{"RUN-002"});
  ASSERT_FALSE(set.expired());
  ASSERT_TRUE(fs::exists(pidFile));

  ClickCell(panel, 10, 10);
  EXPECT_EQ(PatchValue(frame, "AREA"), "      6.0000");  // 600 cells
  const fs::path target = dir_ / "after the run went.tif";
  otherDialog = [&](wxDialog* dialog) {
    auto* destination = dynamic_cast<GridVis_SelectSetricSurfaceFileDLG*>(dialog);
    if (destination == nullptr) return static_cast<int>(wxID_CANCEL);
    destination->GetPicker()->SetPath(wxString(target.string()));
    return static_cast<int>(wxID_OK);
  };
  answers.boxes.clear();
  ASSERT_TRUE(RightClickRowAndChooseFirst(PatchList(frame), RowNamed(PatchList(frame), "AREA")));
  ExpectTestMapSurface(target, Spread(kPatchArea));
  EXPECT_EQ(Boxes(), (std::vector<wxString>{"Info: Metric surface for AREA has been exported as : " +
                                            wxString(target.string())}));
  EXPECT_EQ(StandInArguments(viewer), (std::vector<std::string>{"-f", target.string()}));

  frame->Close(true);
  EXPECT_TRUE(PumpUntil([&] { return set.expired(); }));
  EXPECT_FALSE(fs::exists(pidFile));
  EXPECT_TRUE(fs::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Removal, VisualiseAndRemove, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DropAll" : "Delete";
                         });

// A set without a patch-ID grid (values only, as a sampled analysis keeps)
// has no map to draw: its "Visualize ..." is greyed out. A run's set offers
// it.
TEST_F(VisualiseFromResults, VisualizeIsOfferedOnlyForSetsWithAPatchMap) {
  const wxString name = RunTestMap();
  auto valuesOnly = plx::MakeResultsetSTD(3, L"values only", 8);
  valuesOnly->PutReal(1, 1, plx::metric::pAREA, 1.0);
  Store().Add(valuesOnly);
  Results()->RebuildTree();
  Tree()->Expand(Item("RUN-001"));
  Tree()->Expand(Item("RUN-003"));
  EXPECT_TRUE(VisualizeEnabled(name));
  EXPECT_FALSE(VisualizeEnabled("values only"));
  EXPECT_TRUE(VisualizerFrames().empty());
}

// The set's patch-ID grid has gone from disk: "Visualize ..." opens no
// window, an error box says so and the log says why.
TEST_F(VisualiseFromResults, APatchMapThatHasGoneOpensNoWindowButAnErrorBox) {
  const wxString name = RunTestMap();
  const auto set = FirstRunSet();
  ASSERT_TRUE(set);
  ASSERT_TRUE(fs::remove(plx_io::FsPath(set->GetPatchIdInfo()->GetNameExternal())));
  answers.boxes.clear();
  ChooseFromMenu(name, 0);
  EXPECT_TRUE(PumpUntil([&] { return !answers.boxes.empty(); }, 5000));
  EXPECT_EQ(Boxes(), std::vector<wxString>{
                         "Error: The patch map of this result set cannot be shown, see the log window for more info."});
  Settle();
  EXPECT_TRUE(VisualizerFrames().empty());
  EXPECT_EQ(RunItems(), (std::vector<wxString>{"RUN-001", "RUN-002"}));
}

namespace {
class VisualiseReplaced : public VisualiseFromResults, public ::testing::WithParamInterface<bool> {};
}  // namespace

// Another program put a file of its own under the set's patch-ID grid name
// (an earlier release reusing the number: here the grid of another map of
// the same size), or wrote to the grid in place: "Visualize ..." opens no
// window but the error box, and the log names the map, the path and why.
// Deleted with its run, the set leaves that file where it is.
TEST_P(VisualiseReplaced, APatchMapAnotherProgramChangedIsNotShownNorRemoved) {
  const bool inPlace = GetParam();
  const wxString name = RunTestMap();
  auto set = FirstRunSet();
  ASSERT_TRUE(set);
  const std::wstring map = set->GetName();
  const fs::path grid = plx_io::FsPath(set->GetPatchIdInfo()->GetNameExternal());
  std::vector<int> other = MapValues();
  std::reverse(other.begin(), other.end());
  const fs::path written = inPlace ? grid : fs::path(grid.string() + ".other");
  WriteGeoTiff(written, kRows, kCols, other);
  if (!inPlace) fs::rename(written, grid);
  const std::string bytes = plxtest::ReadBytes(grid);

  answers.boxes.clear();
  ChooseFromMenu(name, 0);
  EXPECT_TRUE(PumpUntil([&] { return !answers.boxes.empty(); }, 5000));
  EXPECT_EQ(Boxes(), std::vector<wxString>{"Error: The patch map of this result set cannot be shown, see the log "
                                           "window for more info."});
  Settle();
  EXPECT_TRUE(VisualizerFrames().empty());
  EXPECT_NE(ActivityLog().find(L"The patch ID grid of " + map +
                               L" was replaced by another program, so it is not read: " + grid.wstring()),
            std::wstring::npos)
      << ActivityLog();
  EXPECT_TRUE(TakeScreenshot(inPlace ? "visualise_grid_written_in_place.png" : "visualise_grid_replaced.png"));

  // The run goes (the user agrees to lose it unsaved), and the set of
  // RUN-001 with it; the other program's file stays.
  set.reset();
  auto answer = Dialogs().handler;
  Dialogs().handler = [answer](wxDialog* dialog) -> int {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (box != nullptr && (box->GetMessageDialogStyle() & wxYES_NO)) return wxID_YES;
    return answer(dialog);
  };
  ChooseFromMenu("RUN-001", 1);  // "Save ...", "Delete ..."
  EXPECT_TRUE(PumpUntil([&] { return Store().GetRunIds() == std::vector<int>{2}; }));
  EXPECT_EQ(plxtest::ReadBytes(grid), bytes);
  EXPECT_NE(ActivityLog().find(L"The patch ID grid of " + map +
                               L" was replaced by another program, so it is left where it is: " + grid.wstring()),
            std::wstring::npos)
      << ActivityLog();
}

INSTANTIATE_TEST_SUITE_P(Change, VisualiseReplaced, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WrittenToInPlace" : "ReplacedByAnotherFile";
                         });
