// The metric-surface export of the visualiser's side panel, driven through
// the row's real context menu with the destination dialog and the boxes
// answered by the dialog hook: the written file read back with GDAL
// (through Python), the viewer started with "-f" and the path as one
// argument (a stand-in that records them, and once the real plx_vis, whose
// window is found and photographed). Refused, failed and declined exports
// show why, write nothing and start nothing; rows without a metric offer no
// export; a set whose patch map cannot be read opens no window.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "analysis/engines/results/IResultsetSTD.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/GridVis_ImagePanel.h"
#include "plx_gui/GridVis_PropertyPNL.h"
#include "plx_gui/GridVis_RightPanel.h"
#include "plx_gui/GridVis_SelectSetricSurfaceFileDLG.h"
#include "plx_gui/ViewerLauncher.h"
#include "support/ChildProgram.h"
#include "support/FileBytes.h"
#include "support/Settle.h"
#include "support/SurfaceFile.h"
#include "support/WindowManager.h"
#include "core/FilePath.h"
#include "core/OutputFolder.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "settings/SettingsTestSupport.h"
#include "visualiser/VisualiserTestSupport.h"

using namespace guitest;
using namespace vistest;
namespace fs = std::filesystem;

namespace {

// Class 10 is patches 1 and 6; every other class one patch.
const std::map<int, double> kClassArea = {{1, 609 * kCellHa}, {2, 600 * kCellHa}, {3, 575 * kCellHa},
                                          {4, 566 * kCellHa}, {5, 25 * kCellHa},  {6, 609 * kCellHa}};

class SurfaceExport : public VisualiserTest {
 protected:
  // The visualiser of the test map with patch 1 clicked, so that both lists
  // hold its values.
  void OpenTestMap() {
    set_ = RunTestMap();
    ASSERT_TRUE(set_);
    frame_ = OpenFrame(set_);
    ASSERT_NE(frame_, nullptr);
    Click(10, 10);
  }
  void Click(double row, double col) { ClickCell(frame_->GetImagePanel(), row, col); }
  wxListCtrl* PatchList() { return frame_->GetRightPanel()->GetPatchList()->GetList(); }
  wxListCtrl* ClassList() { return frame_->GetRightPanel()->GetClassList()->GetList(); }

  // Answers the export's dialogs: the destination dialog with `target`, the
  // question about replacing a file with `replace`, every other box with OK.
  void Answer(const fs::path& target, int replace = wxID_NO) {
    Dialogs().seen.clear();
    Dialogs().handler = [target, replace](wxDialog* dialog) {
      if (auto* destination = dynamic_cast<GridVis_SelectSetricSurfaceFileDLG*>(dialog)) {
        destination->GetPicker()->SetPath(wxString(target.string()));
        return static_cast<int>(wxID_OK);
      }
      if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        return static_cast<int>((box->GetMessageDialogStyle() & wxYES_NO) ? replace : wxID_OK);
      return static_cast<int>(wxID_CANCEL);
    };
  }
  // Exports through the menu of the named row of a list.
  void ExportRow(wxListCtrl* list, const wxString& name) {
    const long row = RowNamed(list, name);
    ASSERT_GE(row, 0) << name.utf8_string();
    ASSERT_TRUE(RightClickRowAndChooseFirst(list, row)) << "no menu on the row " << name.utf8_string();
  }
  // The message boxes seen, as "caption: message".
  std::vector<wxString> Boxes() const {
    std::vector<wxString> boxes;
    for (const SeenDialog& seen : Dialogs().seen)
      if (!seen.message.empty()) boxes.push_back(seen.title + ": " + seen.message);
    return boxes;
  }

  std::shared_ptr<plx::IResultsetSTD> set_;
  CPLX_VisualizerFrame* frame_ = nullptr;
};

}  // namespace

// From the patch list: the dialog offers the row's acronym with ".tif", the
// surface holds every patch's own area, the box confirms and the viewer gets
// "-f" and the path, blanks and all, as one argument.
TEST_F(SurfaceExport, APatchMetricThroughTheRowMenu) {
  const fs::path viewer = InstallStandInViewer();
  OpenTestMap();
  const fs::path target = work_ / "my surfaces" / "patch area.tif";
  fs::create_directories(target.parent_path());
  Answer(target);
  wxString offeredTitle, offeredPath;
  auto answer = Dialogs().handler;
  Dialogs().handler = [&](wxDialog* dialog) {
    if (auto* destination = dynamic_cast<GridVis_SelectSetricSurfaceFileDLG*>(dialog)) {
      offeredTitle = destination->GetTitle();
      offeredPath = destination->GetPath();
    }
    return answer(dialog);
  };
  ExportRow(PatchList(), "AREA");
  EXPECT_EQ(offeredTitle, "Choose a destination file for: AREA.tif");
  EXPECT_EQ(offeredPath, "AREA.tif");
  ExpectTestMapSurface(target, Spread(kPatchArea));
  EXPECT_EQ(Boxes(), (std::vector<wxString>{"Info: Metric surface for AREA has been exported as : " +
                                            wxString(target.string())}));
  EXPECT_EQ(StandInArguments(viewer), (std::vector<std::string>{"-f", target.string()}));
  EXPECT_TRUE(WxLog().Contains(wxLOG_Message, "Selected file: " + wxString(target.string())));
}

// From the class list: every patch carries its class's area; a name typed
// without ".tif" is written, confirmed and opened with it.
TEST_F(SurfaceExport, AClassMetricSpreadsOverThePatchesOfEachClass) {
  const fs::path viewer = InstallStandInViewer();
  OpenTestMap();
  Answer(work_ / "class area");
  ExportRow(ClassList(), "CA");
  const fs::path written = work_ / "class area.tif";
  ExpectTestMapSurface(written, Spread(kClassArea));
  EXPECT_FALSE(fs::exists(work_ / "class area"));
  EXPECT_EQ(StandInArguments(viewer), (std::vector<std::string>{"-f", written.string()}));
}

// An existing file is replaced only when the user says so; declined, it
// keeps its bytes and nothing is confirmed or started.
TEST_F(SurfaceExport, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  OpenTestMap();
  for (const int replace : {wxID_NO, wxID_YES}) {
    SCOPED_TRACE(replace == wxID_YES ? "replace" : "keep");
    const fs::path viewer = InstallStandInViewer();
    const fs::path target = work_ / (replace == wxID_YES ? "replace.tif" : "keep.tif");
    plxtest::WriteBytes(target, "an earlier file");
    Answer(target, replace);
    ExportRow(PatchList(), "AREA");
    const std::vector<wxString> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "Message: The file " + wxString(target.string()) + " already exists.\nDo you want to replace it?");
    if (replace == wxID_NO) {
      EXPECT_EQ(boxes.size(), 1u);
      EXPECT_EQ(plxtest::ReadBytes(target), "an earlier file");
      EXPECT_TRUE(StandInArguments(viewer, 500).empty());
    } else {
      EXPECT_EQ(boxes.size(), 2u);
      ExpectTestMapSurface(target, Spread(kPatchArea));
      EXPECT_EQ(StandInArguments(viewer), (std::vector<std::string>{"-f", target.string()}));
    }
  }
}

// Files the analysis reads are refused before anything else is asked (the
// input raster, the set's patch-ID grid), and a surface that cannot be
// written is reported as an error: the file stays as it was or is not made,
// no success is announced and no viewer starts.
TEST_F(SurfaceExport, RefusedAndFailedExportsSayWhyAndStartNothing) {
  OpenTestMap();
  const fs::path input = work_ / "test map.tif";
  const fs::path pid = plx_io::FsPath(set_->GetPatchIdInfo()->GetNameExternal());
  const struct {
    const char* what;
    fs::path target;
    wxString box;
  } cases[] = {
      {"the input", input, "Error: A metric surface cannot be written over an input of the analysis: " + wxString(input.string())},
      {"the input without its extension", work_ / "test map",
       "Error: A metric surface cannot be written over an input of the analysis: " + wxString(input.string())},
      {"the patch-ID grid", pid,
       "Error: A metric surface cannot be written over the patch ID grid the surface is made from: " +
           wxString(pid.string())},
      {"a folder that does not exist", work_ / "no such folder" / "area.tif",
       "Error: The folder '" + wxString((work_ / "no such folder").string()) + "' does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path viewer = InstallStandInViewer();
    const std::string inputBytes = plxtest::ReadBytes(input);
    const std::string pidBytes = plxtest::ReadBytes(pid);
    Answer(c.target);
    ExportRow(PatchList(), "AREA");
    EXPECT_EQ(Boxes(), std::vector<wxString>{c.box});
    EXPECT_EQ(plxtest::ReadBytes(input), inputBytes);
    EXPECT_EQ(plxtest::ReadBytes(pid), pidBytes);
    EXPECT_FALSE(fs::exists(work_ / "no such folder"));
    EXPECT_TRUE(StandInArguments(viewer, 500).empty());
  }
}

// The identity rows and the row of a cell outside every patch offer no
// export: no menu opens and nothing is asked.
TEST_F(SurfaceExport, RowsWithoutAMetricOfferNoMenu) {
  OpenTestMap();
  Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_CANCEL); };
  Dialogs().seen.clear();
  for (const wxString name : {"PID", "TYPE"}) {
    const long row = RowNamed(PatchList(), name);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(RightClickRowAndChooseFirst(PatchList(), row, 1000, 1)) << name.utf8_string();
  }
  Click(57, 2);  // the background block
  ASSERT_EQ(PatchList()->GetItemText(0, 0), "NO METRIC");
  EXPECT_FALSE(RightClickRowAndChooseFirst(PatchList(), 0, 1000, 1));
  EXPECT_FALSE(RightClickRowAndChooseFirst(ClassList(), 0, 1000, 1));
  EXPECT_TRUE(Dialogs().seen.empty());
}

// A set whose patch-ID grid is no GeoTIFF (a text grid's run) gets the note
// instead of the menu.
TEST_F(SurfaceExport, OnlyGeoTiffGridsOfferTheExport) {
  const fs::path grid = work_ / "map.asc";
  WriteTextGrid(grid, kCols, MapValues());
  std::wstringstream line;
  line << grid.wstring() << L", 10, 999, " << kRows << L", " << kCols << L", 1, 9999, IDF_ASCII";
  set_ = Run(line.str());
  ASSERT_TRUE(set_);
  frame_ = OpenFrame(set_);
  ASSERT_NE(frame_, nullptr);
  Click(10, 10);
  Dialogs().seen.clear();
  Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_OK); };
  EXPECT_FALSE(RightClickRowAndChooseFirst(PatchList(), RowNamed(PatchList(), "AREA"), 1000, 1));
  EXPECT_EQ(Boxes(), std::vector<wxString>{"Message: Only GeoTIFFs can be processed at this time."});
}

// A set without a readable patch map opens no window: the error box says so
// and the log says why.
TEST_F(SurfaceExport, ASetWithoutAReadablePatchMapOpensNoWindow) {
  auto lost = RunTestMap();
  ASSERT_TRUE(lost);
  fs::remove(plx_io::FsPath(lost->GetPatchIdInfo()->GetNameExternal()));
  auto none = plx::MakeResultsetSTD(1, L"values only", 8);
  none->PutReal(3, 1, plx::metric::pAREA, 1.0);
  for (const auto& set : {lost, none}) {
    Dialogs().seen.clear();
    Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_OK); };
    WxLog().entries.clear();
    EXPECT_EQ(CPLX_VisualizerFrame::Open(Frame(), set), nullptr);
    EXPECT_EQ(Boxes(), std::vector<wxString>{
                           "Error: The patch map of this result set cannot be shown, see the log window for more info."});
    EXPECT_FALSE(WxLog().Texts(wxLOG_Error).empty());
    Settle();
    for (wxWindow* window : wxTopLevelWindows)
      EXPECT_EQ(dynamic_cast<CPLX_VisualizerFrame*>(window), nullptr) << "a visualiser window stayed";
  }
}

// The real viewer, started from the folder it is built in, opens the
// exported surface in its window. A map of irregular patches of three
// classes makes a surface of many values; pictures of the visualiser (the
// window of a maximised frame's size, a patch clicked) and of the viewer are
// left beside the test program.
TEST_F(SurfaceExport, TheRealViewerShowsTheSurface) {
  if (std::system("command -v xwininfo >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xwininfo and xprop are needed to find the viewer's window";
  plx::SetViewerFolder(PLX_VIS_BIN_DIR);
  const int rows = 90, cols = 120;
  std::vector<int> values;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) values.push_back((r / (3 + c % 7) + c / 9 + (r * c) / 700) % 3 + 1);
  const fs::path map = work_ / "mixed.tif";
  WriteGeoTiff(map, rows, cols, values);
  set_ = Run(GeoTiffLine(map, rows, cols));
  ASSERT_TRUE(set_);
  frame_ = CPLX_VisualizerFrame::Open(Frame(), set_);
  ASSERT_NE(frame_, nullptr);
  frame_->SetSize(wxGetDisplaySize());
  PumpUntil([this] { return frame_->GetImagePanel()->GetMapSize().x > 0; });
  Settle();
  Click(20, 30);
  TakeScreenshot("visualiser_real_result.png");
  frame_->GetRightPanel()->GetNotebook()->SetSelection(2);
  TakeScreenshot("visualiser_real_result_colors.png");
  frame_->GetRightPanel()->GetNotebook()->SetSelection(0);

  const fs::path target = work_ / "area for the viewer.tif";
  Answer(target);
  ExportRow(PatchList(), "AREA");
  ASSERT_TRUE(fs::exists(target));
  const std::string title = "Patchlens metric surface viewer - area for the viewer.tif";
  std::string window;
  PumpUntil([&] { return !(window = plxtest::WindowWithTitle(title)).empty(); }, 20000);
  ASSERT_FALSE(window.empty()) << "no viewer window titled " << title;
  const std::string shot = std::string(PLX_GUI_SHOT_DIR) + "/plx_vis_exported_surface.png";
  plxtest::ShootWindowOnceStill(window, shot);
  // The viewer is this process's child: it is ended by its process id.
  const std::string pidText =
      plxtest::CommandOutput("xprop -id " + window + " _NET_WM_PID 2>/dev/null | sed 's/.*= //'");
  const pid_t pid = static_cast<pid_t>(std::atol(pidText.c_str()));
  ASSERT_GT(pid, 0) << pidText;
  const std::string parent = plxtest::CommandOutput("ps -o ppid= -p " + std::to_string(pid));
  ASSERT_EQ(std::atol(parent.c_str()), static_cast<long>(getpid()));
  kill(pid, SIGTERM);
  PumpUntil([&] { return plxtest::WindowWithTitle(title).empty(); }, 5000);
}

// A viewer that cannot be found is reported in the log; the start reports
// failure instead of a process.
TEST_F(SurfaceExport, AMissingViewerIsReported) {
  plx::SetViewerFolder(wxString(FreshDir("no viewer here").string()));
  WxLog().entries.clear();
  EXPECT_EQ(plx::StartViewer("/tmp/any surface.tif"), 0);
  const std::vector<wxString> errors = WxLog().Texts(wxLOG_Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].StartsWith("The metric surface viewer cannot be started, no such program: "))
      << errors[0].utf8_string();
}

// The name the dialog offers, without a folder, is the surface's name in the
// folder of the model's result files: not in the folder the last file dialog
// left the program working in (the input map's, say), and the box says
// where the file went: beside the results, where the run's result files go
// (a base without a folder lies beside the model file, or in the home folder
// while the model has none). A model whose output names no existing folder
// sends it to the home folder. The message names the metric by its acronym.
TEST_F(SurfaceExport, ANameWithoutAFolderGoesIntoTheModelsOutputFolder) {
  InstallStandInViewer();
  OpenTestMap();
  const fs::path results = work_ / "results";
  fs::create_directories(results);
  const fs::path maps = work_ / "maps";
  fs::create_directories(maps);
  const fs::path models = work_ / "models";
  fs::create_directories(models / "results");
  const fs::path home = HomeDir();
  const struct {
    const char* what;
    std::wstring outputBase;
    fs::path modelFile;
    fs::path folder;
  } cases[] = {{"the output folder", (results / "valley").wstring(), {}, results},
               {"no output base", L"", {}, home},
               {"an output folder that is missing", (work_ / "gone" / "valley").wstring(), {}, home},
               {"a relative output base", L"results/valley", {}, home},
               {"a bare base beside a saved model", L"valley", models / "valley.plx", models},
               {"a relative base beside a saved model", L"results/valley", models / "valley.plx", models / "results"},
               {"a bare base of a model never saved", L"valley", {}, home}};
  const fs::path before = fs::current_path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The document names its model file so whenever it changes.
    plx::SetOutputModelFile(c.modelFile.wstring());
    model_->PutString(plx::text::OUTPUT_FOLDER_PATH, c.outputBase);
    // Where a file dialog of the program left it working.
    fs::current_path(maps);
    Dialogs().seen.clear();
    Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_OK); };  // the name as offered
    ExportRow(PatchList(), "AREA");
    fs::current_path(before);
    const fs::path written = c.folder / "AREA.tif";
    EXPECT_TRUE(fs::exists(written)) << written;
    EXPECT_FALSE(fs::exists(maps / "AREA.tif"));
    EXPECT_EQ(Boxes(), (std::vector<wxString>{"Info: Metric surface for AREA has been exported as : " +
                                              wxString(written.string())}));
    fs::remove(written);
  }
  plx::SetOutputModelFile(L"");
}

// A typed name in a folder that does not exist is said in an error box over
// the destination dialog before anything is written; the dialog stays open
// with the typed name, and once the folder is there the same name is
// confirmed and exported into it. The real dialog, its OK button clicked.
TEST_F(SurfaceExport, AMissingFolderIsSaidInTheOpenDialogKeepingTheTypedName) {
  const fs::path viewer = InstallStandInViewer();
  OpenTestMap();
  const fs::path folder = work_ / "new surfaces";
  const wxString typed = wxString((folder / "patch area").string());
  bool keptOpen = false;
  wxString keptName;
  bool wroteEarly = true;
  Dialogs().seen.clear();
  Dialogs().handler = [&](wxDialog* dialog) {
    if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) return static_cast<int>(wxID_OK);
    auto* destination = dynamic_cast<GridVis_SelectSetricSurfaceFileDLG*>(dialog);
    if (destination == nullptr) return static_cast<int>(wxID_CANCEL);
    return settingstest::WhileShown(destination, [&, destination] {
      wxTextCtrl* name = destination->GetPicker()->GetTextCtrl();
      ASSERT_NE(nullptr, name);
      name->SetValue(typed);
      auto* ok = dynamic_cast<wxButton*>(destination->FindWindow(wxID_OK));
      ASSERT_NE(nullptr, ok);
      auto clickOk = [ok] {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
      };
      clickOk();
      Settle();
      keptOpen = destination->IsModal();
      keptName = name->GetValue();
      wroteEarly = fs::exists(folder);
      if (keptOpen) {
        EXPECT_TRUE(TakeScreenshot("plx_gui_surface_missing_folder.png"));
      }
      fs::create_directories(folder);
      clickOk();
      PumpUntil([destination] { return !destination->IsModal(); }, 5000);
    });
  };
  ExportRow(PatchList(), "AREA");
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(keptName, typed);
  EXPECT_FALSE(wroteEarly);
  const fs::path written = folder / "patch area.tif";
  ExpectTestMapSurface(written, Spread(kPatchArea));
  EXPECT_EQ(Boxes(), (std::vector<wxString>{
                         "Error: The folder '" + wxString(folder.string()) + "' does not exist.",
                         "Info: Metric surface for AREA has been exported as : " + wxString(written.string())}));
  EXPECT_EQ(StandInArguments(viewer), (std::vector<std::string>{"-f", written.string()}));
}

namespace {

class SurfaceExportOnScreen : public SurfaceExport {
 protected:
  plxtest::WindowManager manager;
};

}  // namespace

// Enter in the destination dialog's name field confirms it, as in any file
// dialog: a real key press on a managed desktop. The typed name, without a
// folder, is written into the model's output folder.
TEST_F(SurfaceExportOnScreen, EnterInTheNameFieldConfirmsTheDialog) {
  InstallStandInViewer();
  OpenTestMap();
  const fs::path results = work_ / "results";
  fs::create_directories(results);
  model_->PutString(plx::text::OUTPUT_FOLDER_PATH, (results / "valley").wstring());
  bool shown = false;
  Dialogs().seen.clear();
  Dialogs().handler = [&](wxDialog* dialog) {
    auto* destination = dynamic_cast<GridVis_SelectSetricSurfaceFileDLG*>(dialog);
    if (destination == nullptr) return static_cast<int>(wxID_OK);
    shown = true;
    return settingstest::WhileShown(destination, [destination] {
      destination->Raise();
      PumpUntil([destination] { return destination->IsActive(); }, 3000);
      wxTextCtrl* name = destination->GetPicker()->GetTextCtrl();
      ASSERT_NE(nullptr, name);
      name->SetFocus();
      PumpUntil([name] { return wxWindow::FindFocus() == name; }, 3000);
      name->SelectAll();
      wxUIActionSimulator keyboard;
      keyboard.Text("area by enter");
      PumpUntil([name] { return name->GetValue() == "area by enter"; }, 5000);
      Settle();
      EXPECT_TRUE(TakeScreenshot("plx_gui_surface_destination_dialog.png"));
      keyboard.Char(WXK_RETURN);
      PumpUntil([destination] { return !destination->IsModal(); }, 5000);
    });
  };
  ExportRow(PatchList(), "AREA");
  EXPECT_TRUE(shown);
  const fs::path written = results / "area by enter.tif";
  ExpectTestMapSurface(written, Spread(kPatchArea));
  EXPECT_EQ(Boxes(), (std::vector<wxString>{"Info: Metric surface for AREA has been exported as : " +
                                            wxString(written.string())}));
}
