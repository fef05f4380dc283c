// The results browser: runs and sets from the store, the grids following
// the selection, one log line per click on a run and none for a set, the
// tooltip of a set, the context
// menus with real clicks and keys, "Delete ..." and "Drop all", also while a
// visualiser window shows a set of the run that goes; and a screenshot of
// the tree with its grids.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/toolbook.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/PNL_ResultsTreeCategorical.h"
#include "plx_gui/wxGTable_Resultset.h"
#include "run/RunTestSupport.h"
#include "support/WindowManager.h"
#include "support/Settle.h"

using namespace guitest;
using namespace runtest;
namespace fs = std::filesystem;

namespace {

// A set of one class with `patches` patches, under a run id.
std::shared_ptr<plx::IResultsetSTD> HandSet(int run, const std::wstring& name, int patches) {
  auto set = plx::MakeResultsetSTD(run, name, 8);
  for (int pid = 1; pid <= patches; ++pid) set->PutReal(1, pid, plx::metric::pAREA, pid);
  set->PutReal(1, -1, plx::metric::cPLAND, 100);
  set->PutReal(-1, -1, plx::metric::lTA, patches);
  return set;
}

int Count(const std::wstring& text, const std::wstring& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ResultsTree : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // Removing results never saved asks first (their own tests answer it):
    // here the answer is always Yes.
    auto answers = Dialogs().handler;
    Dialogs().handler = [answers](wxDialog* dialog) -> int {
      auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
      if (box != nullptr && (box->GetMessageDialogStyle() & wxYES_NO)) return wxID_YES;
      return answers(dialog);
    };
  }
  plx::IResultStore& Store() { return *Doc()->GetResultStore(); }
  void ShowPage() {
    auto* toolbook = View()->GetMetricsToolbook();
    toolbook->SetSelection(toolbook->FindPage(Results()));
    Settle();
  }
  // Two runs of the two maps, files not saved.
  void TwoRuns() {
    AddGrid("a.asc", kMapA, 3, 3);
    AddGrid("b.asc", kMapB, 3, 4);
    Configure(std::wstring());
    RunCommand();
    RunCommand();
    ASSERT_EQ((std::vector<wxString>{"RUN-001", "RUN-002"}), RunItems());
  }
  bool GridsEmpty() {
    for (wxGrid* grid : {Results()->m_GrdPatchResults, Results()->m_GrdClassResults, Results()->m_GrdLandResults})
      if (grid->GetTable() != nullptr || grid->GetNumberRows() != 0) return false;
    return true;
  }
};

}  // namespace

TEST_F(ResultsTree, RunsInAscendingOrderWithTheirSetsInStoreOrderAllCollapsed) {
  Results()->RebuildTree();
  EXPECT_TRUE(RunItems().empty());

  Store().Add(HandSet(1000, L"z.asc", 1));
  Store().Add(HandSet(2, L"c.asc", 1));
  Store().Add(HandSet(1, L"x.asc", 1));
  Store().Add(HandSet(2, L"a.asc", 1));
  Store().Add(HandSet(2, L"b.asc", 1));
  Results()->RebuildTree();
  EXPECT_EQ((std::vector<wxString>{"RUN-001", "RUN-002", "RUN-1000"}), RunItems());
  EXPECT_EQ((std::vector<wxString>{"c.asc", "a.asc", "b.asc"}), SetItems("RUN-002"));
  for (const wxString& run : RunItems()) EXPECT_FALSE(Tree()->IsExpanded(Item(run))) << run.utf8_string();
}

TEST_F(ResultsTree, GridsFollowTheSelection) {
  Store().Add(HandSet(1, L"three.asc", 3));
  Store().Add(HandSet(1, L"five.asc", 5));
  Results()->RebuildTree();
  SelectSet("three.asc");
  EXPECT_EQ(3, Results()->m_GrdPatchResults->GetNumberRows());
  EXPECT_EQ(1, Results()->m_GrdClassResults->GetNumberRows());
  EXPECT_EQ(1, Results()->m_GrdLandResults->GetNumberRows());
  EXPECT_EQ("      3.0000", Results()->m_GrdLandResults->GetCellValue(0, 0));
  SelectSet("five.asc");
  wxGrid* patches = Results()->m_GrdPatchResults;
  EXPECT_EQ(5, patches->GetNumberRows());
  // Every row is one line of text high, no higher than the first row fitted
  // to its cells.
  const int line = patches->GetRowSize(0);
  EXPECT_GE(line, patches->GetCharHeight());
  EXPECT_LT(line, 3 * patches->GetCharHeight());
  for (int r = 1; r < 5; ++r) EXPECT_EQ(line, patches->GetRowSize(r)) << r;
  EXPECT_EQ("      5.0000", Results()->m_GrdLandResults->GetCellValue(0, 0));
  Tree()->SelectItem(Item("RUN-001"));
  Settle();
  EXPECT_TRUE(GridsEmpty());
}

TEST_F(ResultsTree, ARunClickLogsOneLineASetClickNoneAndASetShowsItsTooltip) {
  Store().Add(HandSet(7, L"forest.asc", 2));
  Results()->RebuildTree();
  Tree()->Expand(Item("RUN-007"));
  ShowPage();
  wxUIActionSimulator mouse;
  auto centre = [&](const wxString& text) {
    wxRect rect;
    Tree()->GetBoundingRect(Item(text), rect, true);
    return Tree()->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
  };
  const int before = Count(ActivityLog(), L"Clicked");
  plxtest::MovePointer(mouse, centre("RUN-007"));
  mouse.MouseClick();
  Settle();
  plxtest::MovePointer(mouse, centre("forest.asc"));
  mouse.MouseClick();
  Settle();
  const std::wstring log = ActivityLog();
  EXPECT_EQ(before + 1, Count(log, L"Clicked"));
  EXPECT_EQ(1, Count(log, L"Clicked: RUN id=7, name='RUN-007', checked=no"));
  EXPECT_EQ(0, Count(log, L"Clicked: grid"));
  // The click on the set did select it.
  EXPECT_EQ(2, Results()->m_GrdPatchResults->GetNumberRows());

  // Resting on the set's label brings its tooltip; empty space clears it.
  mouse.MouseMove(centre("forest.asc") + wxPoint(1, 0));
  EXPECT_TRUE(PumpUntil([&] { return Tree()->GetToolTipText() == "File ID: 7\nName: forest.asc"; }, 3000));
  mouse.MouseMove(Tree()->ClientToScreen(wxPoint(5, Tree()->GetClientSize().y - 5)));
  EXPECT_TRUE(PumpUntil([&] { return Tree()->GetToolTipText().empty(); }, 3000));
}

TEST_F(ResultsTree, DeleteRemovesTheRunAtOnceAndTheOthersKeepTheirNumbers) {
  TwoRuns();
  ChooseFromMenu("RUN-001", 1);  // "Save ...", "Delete ..."
  EXPECT_TRUE(PumpUntil([&] { return RunItems() == std::vector<wxString>{"RUN-002"}; }));
  EXPECT_EQ(std::vector<int>{2}, Store().GetRunIds());
  EXPECT_TRUE(GridsEmpty());
}

// A visualiser window shows a set of the run that is deleted, or of all the
// runs dropped: the set stays alive, with its patch-ID grid on disk, until
// the window goes.
class ResultsTreeWithVisualiser : public ResultsTree, public ::testing::WithParamInterface<bool> {};

TEST_P(ResultsTreeWithVisualiser, DeletingItsRunLeavesTheSetAliveUntilTheWindowGoes) {
  const bool dropAll = GetParam();
  TwoRuns();
  const wxString name = SetItems("RUN-001").front();
  Tree()->Expand(Item("RUN-001"));
  ChooseFromMenu(name, 0);  // "Visualize ..."
  ASSERT_TRUE(PumpUntil([] { return VisualizerFrames().size() == 1; }));
  CPLX_VisualizerFrame* frame = VisualizerFrames().front();
  EXPECT_EQ(name, frame->GetTitle());
  std::weak_ptr<plx::IResultsetSTD> set = frame->GetResultset();
  const std::wstring pidFile = set.lock()->GetPatchIdInfo()->GetNameExternal();
  ASSERT_TRUE(fs::exists(pidFile));

  if (dropAll) {
    SelectSet(name);
    settingstest::Click(Results()->m_DropAll);
    EXPECT_TRUE(RunItems().empty());
    EXPECT_EQ(0, Store().Count());
  } else {
    ChooseFromMenu("RUN-001", 1);  // "Delete ..."
    EXPECT_TRUE(PumpUntil([&] { return RunItems() == std::vector<wxString>{"RUN-002"}; }));
  }
  EXPECT_TRUE(GridsEmpty());
  ASSERT_FALSE(set.expired());
  EXPECT_EQ(name, wxString(set.lock()->GetName()));
  EXPECT_TRUE(fs::exists(pidFile));

  frame->Close(true);
  EXPECT_TRUE(PumpUntil([&] { return set.expired(); }));
  EXPECT_FALSE(fs::exists(pidFile));
}

INSTANTIATE_TEST_SUITE_P(Removal, ResultsTreeWithVisualiser, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DropAll" : "Delete";
                         });

TEST_F(ResultsTree, ScreenshotOfTheTreeWithItsGrids) {
  TwoRuns();
  ShowPage();
  Tree()->Expand(Item("RUN-001"));
  Tree()->Expand(Item("RUN-002"));
  SelectSet(SetItems("RUN-002").front());
  EXPECT_EQ(3, Results()->m_GrdPatchResults->GetNumberRows());
  EXPECT_TRUE(TakeScreenshot("plx_gui_results_tree.png"));
}

// The results page on a desktop (1600 x 1200) and a laptop (1280 x 800)
// main frame, under a window manager where one is installed: the grids
// take most of the width, the run list no more than its labels need, the
// sash beside the options moves both ways, and a layer id column shows the
// file's name with its whole path in the tooltip.
class ResultsTreeOnScreen : public ResultsTree, public ::testing::WithParamInterface<wxSize> {
 protected:
  plxtest::WindowManager manager;
};

TEST_P(ResultsTreeOnScreen, TheGridsGetTheRoomAndTheSashMovesBothWays) {
  const wxSize size = GetParam();
  if (!manager.IsRunning()) std::printf("no window manager: the frame is sized by the bare X server\n");
  ASSERT_TRUE(SizeFrame(size));
  TwoRuns();
  ShowPage();
  Tree()->Expand(Item("RUN-002"));
  SelectSet(SetItems("RUN-002").front());
  Settle();

  auto* outer = dynamic_cast<wxSplitterWindow*>(Frame()->GetCentralWindow());
  ASSERT_NE(nullptr, outer);
  // The sash moves 150 pixels to the left of where it starts and 150 to
  // the right: nothing holds either pane at a minimum width in between.
  EXPECT_EQ(475, outer->GetSashPosition());
  const int start = outer->GetSashPosition();
  for (int to : {start - 150, start + 150, start}) {
    outer->SetSashPosition(to);
    Settle();
    EXPECT_EQ(to, outer->GetSashPosition());
  }
  Settle();

  plx::CPNL_ResultsTreeCategorical* page = Results();
  wxGrid* patches = page->m_GrdPatchResults;
  const int listWidth = page->m_RunList->GetSize().x;
  const int gridWidth = patches->GetSize().x;
  std::printf("frame %d x %d: sash at %d, run list %d, patch grid %d pixels wide\n", size.x, size.y,
              outer->GetSashPosition(), listWidth, gridWidth);
  // The grids have most of the page, the run list the rest.
  EXPECT_GT(gridWidth, 2 * listWidth);
  EXPECT_GT(gridWidth, page->GetSize().x * 6 / 10);
  // The list is as wide as its longest label needs (the two file names),
  // give or take its frame, expander and scroll bar.
  int widest = 0;
  for (const wxString& run : RunItems())
    for (const wxString& set : SetItems(run)) widest = std::max(widest, page->m_RunList->GetTextExtent(set).x);
  EXPECT_GE(listWidth, std::min(widest, page->GetSize().x / 4));
  EXPECT_LE(listWidth, std::max(widest + 120, page->m_RunList->ConvertDialogToPixels(wxSize(80, -1)).x));
  // Several metric columns show whole beside the key columns.
  int shown = 0;
  for (int col = 0, x = 0; col < patches->GetNumberCols(); x += patches->GetColSize(col++))
    if (patches->GetRowLabelSize() + x + patches->GetColSize(col) <= patches->GetClientSize().x) ++shown;
  EXPECT_GE(shown, 3);

  // The layer id: the file's name in the cell, its whole path in the tooltip.
  ASSERT_EQ("LID", patches->GetColLabelValue(0));
  const wxString name = patches->GetCellValue(0, 0);
  auto* table = dynamic_cast<plx::wxGTable_ResultsetBASE*>(patches->GetTable());
  ASSERT_NE(nullptr, table);
  const wxString path = table->GetFullValue(0, 0);
  EXPECT_EQ(wxFileName(path).GetFullName(), name);
  EXPECT_TRUE(wxFileName(path).IsAbsolute()) << path;
  EXPECT_GE(patches->GetColSize(0), patches->GetTextExtent(name).x);
  wxUIActionSimulator mouse;
  const wxRect lid = patches->CellToRect(0, 0);
  mouse.MouseMove(patches->GetGridWindow()->ClientToScreen(
      patches->CalcScrolledPosition(lid.GetPosition()) + wxPoint(lid.width / 2, lid.height / 2)));
  EXPECT_TRUE(PumpUntil([&] { return patches->GetGridWindow()->GetToolTipText() == path; }, 2000))
      << patches->GetGridWindow()->GetToolTipText();
  const wxRect other = patches->CellToRect(0, 1);
  mouse.MouseMove(patches->GetGridWindow()->ClientToScreen(
      patches->CalcScrolledPosition(other.GetPosition()) + wxPoint(other.width / 2, other.height / 2)));
  EXPECT_TRUE(PumpUntil([&] { return patches->GetGridWindow()->GetToolTipText().empty(); }, 2000));

  EXPECT_TRUE(TakeScreenshot(std::string("plx_gui_results_tree_") + std::to_string(size.x) + "x" +
                             std::to_string(size.y) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, ResultsTreeOnScreen, ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// "Drop all" and "Delete ..." let go of the runs' temporary folders (their
// patch-ID grids) at once, the newest run's too, which the document keeps the
// engine of: nothing of a dropped run waits in TMPDIR for the next run or
// the program's end.
class ResultsTreeTempFolders : public ResultsTree, public ::testing::WithParamInterface<bool> {};

TEST_P(ResultsTreeTempFolders, RemovalLetsGoOfTheRunsTemporaryFoldersAtOnce) {
  const bool dropAll = GetParam();
  TwoRuns();
  auto folderOf = [this](int run) {
    return fs::path(Store().GetByRun(run).front()->GetPatchIdInfo()->GetNameExternal()).parent_path();
  };
  const fs::path first = folderOf(1);
  const fs::path second = folderOf(2);
  ASSERT_NE(first, second);
  ASSERT_TRUE(fs::exists(first));
  ASSERT_TRUE(fs::exists(second));
  if (dropAll) {
    settingstest::Click(Results()->m_DropAll);
    EXPECT_TRUE(RunItems().empty());
    EXPECT_FALSE(fs::exists(first));
  } else {
    ChooseFromMenu("RUN-002", 1);  // "Delete ..."
    EXPECT_TRUE(PumpUntil([&] { return RunItems() == std::vector<wxString>{"RUN-001"}; }));
    EXPECT_TRUE(fs::exists(first));
  }
  EXPECT_FALSE(fs::exists(second));
}

INSTANTIATE_TEST_SUITE_P(Removal, ResultsTreeTempFolders, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DropAll" : "Delete";
                         });
