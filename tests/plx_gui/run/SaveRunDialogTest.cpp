// The save-run dialog opened from a run's context menu: the folder it
// starts in (that of the automatic save), a folder that does not exist
// refused inside the dialog, Enter pressing "Save", no file for a level the
// run did not compute, the base name, labels naming the files a save really writes
// (the name as typed, earlier files moved aside; a base name with a dot), the
// two check boxes and the check list with "Save", Cancel saving nothing, and
// the files and the patch-ID folder a save writes, also when "Save" is
// pressed at once; for a sampled run, only the choices the run has. On a
// managed desktop, at both frame sizes, the dialog ends below its buttons.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/display.h>
#include <wx/filepicker.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/DLG_SaveRun.h"
#include "plx_gui/PNL_ResultsTreeCategorical.h"
#include "run/RunTestSupport.h"
#include "support/FolderNames.h"
#include "support/WindowManager.h"

using namespace guitest;
using namespace runtest;
using settingstest::Click;
using settingstest::Toggle;
namespace fs = std::filesystem;

namespace {

void PickFolder(wxDirPickerCtrl* picker, const fs::path& folder) {
  picker->SetPath(folder.string());
  wxFileDirPickerEvent event(wxEVT_DIRPICKER_CHANGED, picker, picker->GetId(), folder.string());
  picker->HandleWindowEvent(event);
}

void ToggleLine(wxCheckListBox* list, unsigned int line) {
  list->Check(line, !list->IsChecked(line));
  wxCommandEvent event(wxEVT_CHECKLISTBOX, list->GetId());
  event.SetEventObject(list);
  event.SetInt(static_cast<int>(line));
  list->HandleWindowEvent(event);
}

// The five labels: patch, class, landscape, patch IDs, adjacency.
std::vector<wxString> Labels(plx::CDLG_SaveRun* d) {
  return {d->m_StaticPatch->GetLabel(), d->m_StaticClass->GetLabel(), d->m_StaticLand->GetLabel(),
          d->m_Statictext->GetLabel(), d->m_StaticAdj->GetLabel()};
}

std::vector<wxString> Named(const std::string& base) {
  std::vector<wxString> names;
  for (const char* ext : {"patch", "class", "land", "pid", "adj"}) names.push_back(base + "." + ext);
  return names;
}

std::vector<std::wstring> ItemNames(const plx::CPathMaker& maker) {
  std::vector<std::wstring> names;
  for (const auto& item : maker.GetItems()) names.push_back(item.name);
  return names;
}

std::vector<int> Numbers(const fs::path& path) {
  std::ifstream in(path);
  std::vector<int> numbers;
  for (int n; in >> n;) numbers.push_back(n);
  return numbers;
}

class SaveRunDialog : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    a_ = AddGrid("a.asc", kMapA, 3, 3);
    b_ = AddGrid("b.asc", kMapB, 3, 4);
    Configure(std::wstring());
    RunCommand();
    ASSERT_EQ((std::vector<wxString>{"RUN-001"}), RunItems());
    target_ = dir_ / "saved";
    fs::create_directories(target_);
  }
  // Opens the dialog from RUN-001's menu and runs actions while it is up;
  // a dialog the actions leave open is cancelled.
  void WithDialog(std::function<void(plx::CDLG_SaveRun*)> actions) {
    bool seenDialog = false;
    otherDialog = [&](wxDialog* dialog) -> int {
      auto* save = dynamic_cast<plx::CDLG_SaveRun*>(dialog);
      if (save == nullptr || dialog->GetName() != "ID_CDLG_SAVERUNBASE") {
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
      }
      seenDialog = true;
      return settingstest::WhileShown(save, [save, actions] { actions(save); });
    };
    ChooseFromMenu("RUN-001", 0);  // "Save ..."
    EXPECT_TRUE(PumpUntil([&] { return seenDialog; }));
    Settle();
    otherDialog = nullptr;
  }
  std::wstring a_, b_;
  fs::path target_;
};

}  // namespace

TEST_F(SaveRunDialog, LabelsNameTheFilesASaveWouldWrite) {
  const std::wstring remembered = plx::CDLG_SaveRun::GetRememberedFolder();
  WithDialog([&](plx::CDLG_SaveRun* d) {
    EXPECT_EQ(wxString(remembered), d->m_DirpickOutputFolder->GetPath());
    EXPECT_EQ("out", d->m_TxtBasename->GetValue());
    EXPECT_EQ("Saving run results", d->GetTitle());
    ASSERT_EQ(2u, d->m_Checklistbox->GetCount());
    EXPECT_EQ(wxString(a_), d->m_Checklistbox->GetString(0));
    EXPECT_TRUE(d->m_Checklistbox->IsChecked(0) && d->m_Checklistbox->IsChecked(1));
    EXPECT_TRUE(d->m_ChkPid->GetValue() && d->m_ChkAdj->GetValue());

    PickFolder(d->m_DirpickOutputFolder, target_);
    EXPECT_EQ(Named("out"), Labels(d));
    // A whole-landscape run places no sample: no table of them is written.
    EXPECT_EQ("none: the sets checked have no samples", d->m_StaticSample->GetLabel());
    // A name some files already carry is the name all the same: the save
    // moves the earlier files aside.
    std::ofstream(target_ / "out.class") << "x";
    d->m_TxtBasename->SetValue("out");
    EXPECT_EQ(Named("out"), Labels(d));
    // The part of a base name from its dot on is an extension.
    d->m_TxtBasename->SetValue("run.a");
    EXPECT_EQ(Named("run"), Labels(d));
    EXPECT_EQ((target_ / "run.a").wstring(), d->GetPathMaker()->GetBasePath());

    Toggle(d->m_ChkPid);
    EXPECT_EQ("NOT SELECTED", d->m_Statictext->GetLabel());
    EXPECT_FALSE(d->GetPathMaker()->GetSavePatchIds());
    Toggle(d->m_ChkAdj);
    EXPECT_EQ("NOT SELECTED", d->m_StaticAdj->GetLabel());
    EXPECT_FALSE(d->GetPathMaker()->GetSaveAdjacency());
    Toggle(d->m_ChkPid);
    EXPECT_EQ("run.pid", d->m_Statictext->GetLabel());
    EXPECT_TRUE(d->GetPathMaker()->GetSavePatchIds());

    // The maker lists the checked sets at every moment; "Save" needs one.
    ToggleLine(d->m_Checklistbox, 0);
    EXPECT_EQ(std::vector<std::wstring>{b_}, ItemNames(*d->GetPathMaker()));
    EXPECT_TRUE(d->m_Ok->IsEnabled());
    ToggleLine(d->m_Checklistbox, 1);
    EXPECT_TRUE(ItemNames(*d->GetPathMaker()).empty());
    EXPECT_FALSE(d->m_Ok->IsEnabled());
    ToggleLine(d->m_Checklistbox, 0);
    EXPECT_EQ(std::vector<std::wstring>{a_}, ItemNames(*d->GetPathMaker()));
    EXPECT_TRUE(d->m_Ok->IsEnabled());
    // Without a folder the files would land wherever the program started.
    PickFolder(d->m_DirpickOutputFolder, fs::path());
    EXPECT_FALSE(d->m_Ok->IsEnabled());
    PickFolder(d->m_DirpickOutputFolder, target_);
    EXPECT_TRUE(d->m_Ok->IsEnabled());
    // Without a base name the files would be named by their extensions.
    d->m_TxtBasename->SetValue("");
    EXPECT_FALSE(d->m_Ok->IsEnabled());

    // A long name is shown whole: the dialog makes room for it.
    d->m_TxtBasename->SetValue("valley_2010_reclassified_landcover_8_neighbours");
    Settle();
    for (wxStaticText* label : {d->m_StaticPatch, d->m_StaticClass, d->m_StaticLand, d->m_Statictext, d->m_StaticAdj})
      EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << label->GetLabel().utf8_string();
    EXPECT_TRUE(TakeScreenshot("plx_gui_save_run_dialog.png"));
    Click(d->m_Cancel);
  });
  // Cancel saved nothing and moved nothing, but the folder is remembered.
  EXPECT_FALSE(fs::exists(target_ / "valley_2010_reclassified_landcover_8_neighbours.patch"));
  EXPECT_EQ("x", ReadAll(target_ / "out.class"));
  EXPECT_FALSE(fs::exists(target_ / "out.class_bk1"));
  EXPECT_EQ(std::wstring::npos, ActivityLog().find(L"Saving: "));
  EXPECT_EQ(target_.wstring(), plx::CDLG_SaveRun::GetRememberedFolder());
}

TEST_F(SaveRunDialog, SaveWritesTheCheckedSetsAndThePatchIdFolder) {
  WithDialog([&](plx::CDLG_SaveRun* d) {
    PickFolder(d->m_DirpickOutputFolder, target_);
    d->m_TxtBasename->SetValue("study");
    Click(d->m_Ok);
  });
  EXPECT_NE(std::wstring::npos, ActivityLog().find(L"Saving: RUN-001"));
  const auto patch = ResultFileRows(target_ / "study.patch");
  ASSERT_EQ(7u, patch.size());  // header, three patches of each map
  EXPECT_EQ(wxString(a_).utf8_string(), patch[1][0]);
  EXPECT_EQ(wxString(b_).utf8_string(), patch[6][0]);
  EXPECT_FALSE(ResultFileRows(target_ / "study.adj").empty());
  // The patch-ID grids, numbered as the scanner meets the patches row by
  // row: map a's three patches are its classes 1, 2 and 3.
  ASSERT_TRUE(fs::is_directory(target_ / "study.pid"));
  EXPECT_EQ((std::vector<int>{1, 1, 2, 1, 2, 2, 3, 3, 2}), Numbers(target_ / "study.pid" / "a_pid8.asc"));
  EXPECT_TRUE(fs::exists(target_ / "study.pid" / "b_pid8.asc"));

  // The next dialog starts in the same folder; saved again under the same
  // name, without map b and adjacency: the first save's files and grids are
  // kept aside under "_bk1", the name holds the second save's alone.
  const std::string first = ReadAll(target_ / "study.patch");
  WithDialog([&](plx::CDLG_SaveRun* d) {
    EXPECT_EQ(wxString(target_.string()), d->m_DirpickOutputFolder->GetPath());
    d->m_TxtBasename->SetValue("study");
    EXPECT_EQ(Named("study"), Labels(d));
    ToggleLine(d->m_Checklistbox, 1);
    Toggle(d->m_ChkAdj);
    Toggle(d->m_ChkPid);
    Click(d->m_Ok);
  });
  const auto only = ResultFileRows(target_ / "study.patch");
  ASSERT_EQ(4u, only.size());
  EXPECT_EQ(wxString(a_).utf8_string(), only[3][0]);
  // Unticked, the adjacency file is not written at all, not even empty.
  EXPECT_FALSE(fs::exists(target_ / "study.adj"));
  EXPECT_FALSE(fs::exists(target_ / "study.pid"));
  EXPECT_EQ(first, ReadAll(target_ / "study.patch_bk1"));
  EXPECT_FALSE(ResultFileRows(target_ / "study.adj_bk1").empty());
  EXPECT_TRUE(fs::exists(target_ / "study.pid_bk1" / "a_pid8.asc"));
  // The second save's end line says where the first one's set went; the
  // first moved nothing and said nothing of it.
  const std::wstring study = (target_ / "study").wstring();
  const std::wstring log = ActivityLog();
  EXPECT_NE(std::wstring::npos, log.find(L"Results saved using base file name: " + study + L" (the earlier results were "
                                         L"moved to " + study + L".*_bk1)."));
  EXPECT_NE(std::wstring::npos, log.find(L"Results saved using base file name: " + study + L".\n"));
}

// "Save" with "Patch IDs folder" ticked while another program replaced the
// patch-ID grid of map a (and then of map b too): the tables are saved with
// the grid still the run's, and the save says what it left out, in a
// message box over the results and in the log's end line, as a run's save
// ends its run's line. With every grid replaced no ".pid" folder is placed,
// never an empty one.
TEST_F(SaveRunDialog, AGridAnotherProgramReplacedIsLeftOutAndTheSaveSaysSo) {
  const auto sets = Doc()->GetResultStore()->GetByRun(1);
  ASSERT_EQ(2u, sets.size());
  const auto replace = [](const std::shared_ptr<plx::IResultsetSTD>& set) {
    const fs::path grid = set->GetPatchIdInfo()->GetNameExternal();
    std::ofstream(grid.string() + ".other") << "another program's\n";
    fs::rename(grid.string() + ".other", grid);
  };
  // The message boxes shown since the last save (answered with OK).
  std::vector<wxString> boxes;
  const auto save = [&](const std::string& base) {
    const std::size_t before = answers.boxes.size();
    otherDialog = [&](wxDialog* dialog) -> int {
      auto* save = dynamic_cast<plx::CDLG_SaveRun*>(dialog);
      if (save == nullptr) {
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
      }
      return settingstest::WhileShown(save, [&, save] {
        PickFolder(save->m_DirpickOutputFolder, target_);
        save->m_TxtBasename->SetValue(base);
        Click(save->m_Ok);
      });
    };
    ChooseFromMenu("RUN-001", 0);  // "Save ..."
    EXPECT_TRUE(PumpUntil([&] { return answers.boxes.size() > before; }, 10000));
    Settle();
    otherDialog = nullptr;
    boxes.clear();
    for (std::size_t k = before; k < answers.boxes.size(); ++k) boxes.push_back(answers.boxes[k].message);
  };

  replace(sets[0]);
  save("study");
  const std::wstring line = L"Results saved using base file name: " + (target_ / "study").wstring() +
                            L"; 1 patch ID grid for the .pid folder of the saved results was not written.";
  EXPECT_EQ((std::vector<wxString>{line}), boxes);
  EXPECT_NE(std::wstring::npos, ActivityLog().find(line));
  EXPECT_EQ(7u, ResultFileRows(target_ / "study.patch").size());
  EXPECT_EQ((std::vector<std::string>{"b_pid8.asc"}), plxtest::FolderNames(target_ / "study.pid"));

  replace(sets[1]);
  save("again");
  EXPECT_EQ((std::vector<wxString>{L"Results saved using base file name: " + (target_ / "again").wstring() +
                                   L"; 2 patch ID grids for the .pid folder of the saved results were not written."}),
            boxes);
  EXPECT_EQ(7u, ResultFileRows(target_ / "again.patch").size());
  EXPECT_FALSE(fs::exists(target_ / "again.pid"));
}

TEST_F(SaveRunDialog, SavePressedAtOnceSavesEveryListedSetUnderTheShownNames) {
  std::ofstream(target_ / "out.patch") << "an earlier save";
  WithDialog([&](plx::CDLG_SaveRun* d) { PickFolder(d->m_DirpickOutputFolder, target_); Click(d->m_Cancel); });
  std::vector<wxString> shown;
  WithDialog([&](plx::CDLG_SaveRun* d) {
    shown = Labels(d);
    Click(d->m_Ok);
  });
  EXPECT_EQ(Named("out"), shown);
  EXPECT_EQ(7u, ResultFileRows(target_ / "out.patch").size());
  EXPECT_TRUE(fs::is_directory(target_ / "out.pid"));
  EXPECT_EQ("an earlier save", ReadAll(target_ / "out.patch_bk1"));
}

namespace {

// A run of uniform tiles: its sets keep neither patch-ID grids nor an
// adjacency table.
class SampledRunSaveDialog : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    AddGrid("b.asc", kMapB, 3, 4);
    using namespace plx;
    Model().SetAnalysisType(ANALYSIS_XUNI);
    Model().SetNumeric(numeric::TILE_SIZE_XUNI, 20);
    for (std::int32_t id : {option::DO_XUNI_PATCH_LEVEL_STATS, option::DO_XUNI_CLASS_LEVEL_STATS,
                            option::DO_XUNI_LANDS_LEVEL_STATS})
      Model().SetOption(id, true);
    for (std::int32_t id : {metric::pAREA, metric::cPLAND, metric::lTA}) Model().SetMetricSelected(id, true);
    Model().SetOption(option::AUTO_SAVE_RESULTS, false);
    View()->OnUpdate(nullptr, nullptr);
    Settle();
    RunCommand();
    ASSERT_EQ((std::vector<wxString>{"RUN-001"}), RunItems());
    ASSERT_EQ((std::vector<wxString>{"tile_0001", "tile_0002"}), SetItems("RUN-001"));
    target_ = dir_ / "saved";
    fs::create_directories(target_);
  }
  fs::path target_;
};

}  // namespace

TEST_F(SampledRunSaveDialog, OffersOnlyWhatTheRunHasAndWritesNoEmptyFile) {
  bool seenDialog = false;
  otherDialog = [&](wxDialog* dialog) -> int {
    auto* d = dynamic_cast<plx::CDLG_SaveRun*>(dialog);
    if (d == nullptr) return wxID_CANCEL;
    seenDialog = true;
    return settingstest::WhileShown(d, [&, d] {
      for (wxCheckBox* box : {d->m_ChkPid, d->m_ChkAdj}) {
        EXPECT_FALSE(box->GetValue()) << box->GetLabel().utf8_string();
        EXPECT_FALSE(box->IsEnabled()) << box->GetLabel().utf8_string();
        EXPECT_FALSE(box->GetToolTipText().empty()) << box->GetLabel().utf8_string();
      }
      EXPECT_EQ("NOT SELECTED", d->m_Statictext->GetLabel());
      EXPECT_EQ("NOT SELECTED", d->m_StaticAdj->GetLabel());
      EXPECT_FALSE(d->GetPathMaker()->GetSavePatchIds());
      EXPECT_FALSE(d->GetPathMaker()->GetSaveAdjacency());
      PickFolder(d->m_DirpickOutputFolder, target_);
      d->m_TxtBasename->SetValue("tiles");
      Settle();
      // The table of the samples is written, and an earlier one moved aside:
      // the dialog names it with the other files.
      EXPECT_EQ("tiles.sample", d->m_StaticSample->GetLabel());
      EXPECT_TRUE(TakeScreenshot("plx_gui_save_run_dialog_sampled.png"));
      Click(d->m_Ok);
    });
  };
  ChooseFromMenu("RUN-001", 0);  // "Save ..."
  EXPECT_TRUE(PumpUntil([&] { return seenDialog; }));
  Settle();
  for (const char* name : {"tiles.patch", "tiles.class", "tiles.land", "tiles.sample"})
    EXPECT_TRUE(fs::exists(target_ / name)) << name;
  EXPECT_EQ(3u, ResultFileRows(target_ / "tiles.land").size());  // header and two tiles
  EXPECT_FALSE(fs::exists(target_ / "tiles.adj"));
  EXPECT_FALSE(fs::exists(target_ / "tiles.pid"));
  const std::wstring log = ActivityLog();
  EXPECT_NE(std::wstring::npos, log.find(L"Saving: RUN-001"));
  EXPECT_EQ(std::wstring::npos, log.find(L"No patch ID grid"));
  EXPECT_EQ(std::wstring::npos, log.find(L"Warning"));
  EXPECT_TRUE(Doc()->GetResultStore()->IsRunSaved(1));
}

namespace {

// As users meet the dialog: framed by a window manager, over a main frame
// of either size.
class SaveRunDialogOnScreen : public SaveRunDialog, public ::testing::WithParamInterface<wxSize> {
 protected:
  void SetUp() override {
    SaveRunDialog::SetUp();
    ASSERT_TRUE(SizeFrame(GetParam()));
  }
  plxtest::WindowManager manager;
};

// What the user sees of the dialog matches its layout: the window on the X
// server is the size the dialog laid its controls out for, no taller than
// they need, the buttons row the last thing in it with only its borders
// below, and the whole dialog
// with its frame lies on the screen.
void ExpectNoStripBelowTheButtons(plx::CDLG_SaveRun* d, const plxtest::ShownWindow& shown) {
  const wxSize client = d->GetClientSize();
  EXPECT_EQ(client.x, shown.width);
  EXPECT_EQ(client.y, shown.height);
  // No spare height anywhere: not in the box above the buttons either.
  EXPECT_EQ(d->GetSizer()->GetMinSize().y, client.y);
  const int buttonsBottom = std::max(d->m_Ok->GetRect().GetBottom(), d->m_Cancel->GetRect().GetBottom()) + 1;
  // The buttons' own border and that of their row.
  EXPECT_LE(client.y - buttonsBottom, 2 * 5);
  EXPECT_GE(client.y - buttonsBottom, 0);
  const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
  const wxRect framed(d->GetScreenPosition() - wxPoint(shown.left, shown.top),
                      wxSize(client.x + shown.left + shown.right, client.y + shown.top + shown.bottom));
  EXPECT_TRUE(screen.Contains(framed)) << framed.x << "," << framed.y << " " << framed.width << "x" << framed.height;
}

}  // namespace

TEST_P(SaveRunDialogOnScreen, TheDialogEndsBelowItsButtonsWhenOpenedAndWhenGrown) {
  if (!manager.IsRunning()) GTEST_SKIP() << "no window manager frames the dialog here";
  const std::string size = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
  WithDialog([&](plx::CDLG_SaveRun* d) {
    const std::string title = d->GetTitle().utf8_string();
    plxtest::ShownWindow shown;
    ASSERT_TRUE(PumpUntil([&] { return (shown = plxtest::WindowShownAs(title)).top > 0; }, 5000))
        << "the window manager did not frame the dialog";
    Settle();
    shown = plxtest::WindowShownAs(title);
    {
      SCOPED_TRACE("as opened");
      ExpectNoStripBelowTheButtons(d, shown);
    }
    EXPECT_TRUE(TakeScreenshot("plx_gui_save_run_dialog_opened_" + size + ".png"));
    // A long name makes the dialog grow: still nothing below the buttons.
    PickFolder(d->m_DirpickOutputFolder, target_);
    d->m_TxtBasename->SetValue("valley_2010_reclassified_landcover_8_neighbours_with_a_longer_name");
    const wxSize grown = d->GetClientSize();
    PumpUntil([&] { return (shown = plxtest::WindowShownAs(title)).width == grown.x && shown.height == grown.y; },
              5000);
    Settle();
    shown = plxtest::WindowShownAs(title);
    {
      SCOPED_TRACE("grown");
      ExpectNoStripBelowTheButtons(d, shown);
    }
    EXPECT_TRUE(TakeScreenshot("plx_gui_save_run_dialog_grown_" + size + ".png"));
    Click(d->m_Cancel);
  });
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, SaveRunDialogOnScreen, ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

namespace {

bool FolderProblemShown(plx::CDLG_SaveRun* d) { return d->m_StaticFolderProblem->IsShown(); }

std::size_t Occurrences(const std::wstring& text, const std::wstring& part) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::wstring::npos; at += part.size()) ++count;
  return count;
}

}  // namespace

// "Save" with a folder that does not exist: the dialog stays open with the
// names typed and says why beside the folder, inside the dialog and clear of
// the other controls; another folder takes the line away, and Enter in the
// base name presses "Save".
TEST_P(SaveRunDialogOnScreen, AMissingFolderKeepsTheDialogOpenWithTheReasonBesideTheFolder) {
  const std::string size = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
  const fs::path missing = dir_ / "no such folder";
  bool stayedOpen = false;
  WithDialog([&](plx::CDLG_SaveRun* d) {
    PickFolder(d->m_DirpickOutputFolder, missing);
    d->m_TxtBasename->SetValue("typed");
    Click(d->m_Ok);
    Settle();
    stayedOpen = d->IsModal();
    ASSERT_TRUE(FolderProblemShown(d));
    wxString said = d->m_StaticFolderProblem->GetLabel();
    said.Replace("\n", " ");  // wrapped to the folder row's width
    EXPECT_EQ(wxString("The folder '" + missing.string() + "' does not exist."), said);
    EXPECT_EQ("typed", d->m_TxtBasename->GetValue());
    EXPECT_EQ(wxString(missing.string()), d->m_DirpickOutputFolder->GetPath());
    // Under the folder row, inside the dialog, overlapping no other control.
    const wxRect line = d->m_StaticFolderProblem->GetRect();
    EXPECT_GE(line.GetTop(), d->m_DirpickOutputFolder->GetRect().GetBottom());
    EXPECT_LE(line.GetBottom(), d->m_TxtBasename->GetRect().GetTop());
    EXPECT_TRUE(wxRect(d->GetClientSize()).Contains(line));
    EXPECT_GE(line.width, d->m_StaticFolderProblem->GetBestSize().x) << "cut off";
    EXPECT_TRUE(TakeScreenshot("plx_gui_save_run_dialog_missing_folder_" + size + ".png"));

    // Enter in the folder field presses "Save": refused again.
    d->m_DirpickOutputFolder->GetTextCtrl()->SetFocus();
    Settle();
    wxUIActionSimulator keys;
    d->m_StaticFolderProblem->SetLabelText(wxString());
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([d] { return !d->m_StaticFolderProblem->GetLabel().empty(); }, 10000))
        << "Enter in the folder did not press Save";
    EXPECT_TRUE(d->IsModal());

    PickFolder(d->m_DirpickOutputFolder, target_);
    EXPECT_FALSE(FolderProblemShown(d));
    d->m_TxtBasename->SetFocus();
    Settle();
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([d] { return !d->IsModal(); }, 10000)) << "Enter did not press Save";
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(fs::exists(target_ / "typed.land"));
  const std::wstring log = ActivityLog();
  EXPECT_EQ(std::wstring::npos, log.find(L"must be an existing folder"))
      << "said beside the field, not only in the log";
  EXPECT_EQ(1u, Occurrences(log, L"Saving: RUN-001"));
}

// The dialog opens where the automatic save writes: the folder of the
// model's output base, a base without a folder being beside the model file.
TEST_F(SaveRunDialog, OpensAtTheFolderOfTheAutomaticSave) {
  const fs::path models = dir_ / "models";
  fs::create_directories(models / "auto");
  ASSERT_TRUE(Doc()->OnSaveDocument(wxString((models / "m.kca").string())));
  const struct {
    std::wstring base;
    fs::path folder;
  } cases[] = {{(models / "auto" / "run").wstring(), models / "auto"}, {L"bigrun", models}};
  for (const auto& c : cases) {
    Model().SetString(plx::text::OUTPUT_FOLDER_PATH, c.base);
    wxString start;
    WithDialog([&](plx::CDLG_SaveRun* d) {
      start = d->m_DirpickOutputFolder->GetPath();
      Click(d->m_Cancel);
    });
    EXPECT_EQ(wxString(c.folder.string()), start) << wxString(c.base).utf8_string();
  }
}

namespace {

// A run of uniform tiles without the patch level, saved automatically.
class TiledRunWithoutPatchLevel : public SaveRunDialog {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    AddGrid("b.asc", kMapB, 3, 4);
    using namespace plx;
    Model().SetAnalysisType(ANALYSIS_XUNI);
    Model().SetNumeric(numeric::TILE_SIZE_XUNI, 20);
    Model().SetOption(option::DO_XUNI_PATCH_LEVEL_STATS, false);
    for (std::int32_t id : {option::DO_XUNI_CLASS_LEVEL_STATS, option::DO_XUNI_LANDS_LEVEL_STATS})
      Model().SetOption(id, true);
    for (std::int32_t id : {metric::cPLAND, metric::lTA}) Model().SetMetricSelected(id, true);
    fs::create_directories(dir_ / "auto");
    Model().SetOption(option::AUTO_SAVE_RESULTS, true);
    Model().SetString(text::OUTPUT_FOLDER_PATH, (dir_ / "auto" / "tiles").wstring());
    View()->OnUpdate(nullptr, nullptr);
    Settle();
    target_ = dir_ / "saved";
    fs::create_directories(target_);
  }
};

}  // namespace

// Neither save writes a file for the patch level the run did not compute:
// no empty ".patch", none listed, none moved aside by the next save. The
// table of the tiles goes with the other files, and aside with them.
TEST_F(TiledRunWithoutPatchLevel, NeitherSaveWritesAFileForTheLevelNotComputed) {
  RunCommand();
  RunCommand();  // saved again under the same base: the earlier files go aside
  ASSERT_EQ((std::vector<wxString>{"RUN-001", "RUN-002"}), RunItems());
  EXPECT_EQ((std::vector<std::string>{"tiles.class", "tiles.class_bk1", "tiles.land", "tiles.land_bk1", "tiles.sample",
                                      "tiles.sample_bk1"}),
            plxtest::FolderNames(dir_ / "auto"));
  for (int save = 0; save < 2; ++save) {
    WithDialog([&](plx::CDLG_SaveRun* d) {
      PickFolder(d->m_DirpickOutputFolder, target_);
      d->m_TxtBasename->SetValue("tiles");
      EXPECT_EQ("NOT SELECTED", d->m_Statictext->GetLabel());
      Click(d->m_Ok);
    });
  }
  EXPECT_EQ((std::vector<std::string>{"tiles.class", "tiles.class_bk1", "tiles.land", "tiles.land_bk1", "tiles.sample",
                                      "tiles.sample_bk1"}),
            plxtest::FolderNames(target_));
  EXPECT_EQ(3u, ResultFileRows(target_ / "tiles.land").size());  // header and two tiles
}
