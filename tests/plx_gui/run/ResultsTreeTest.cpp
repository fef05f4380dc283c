// The results browser: runs and sets from the store, the grids following
// the selection, one log line per click on a run and none for a set, the
// tooltip of a set, the context
// menus with real clicks and keys, "Delete ..." and "Drop all", also while a
// visualiser window shows a set of the run that goes; and a screenshot of
// the tree with its grids.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/toolbook.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "analysis/engines/IResultStore.h"
#include "analysis/engines/IResultsetSTD.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/PNL_ResultsTreeCategorical.h"
#include "run/RunTestSupport.h"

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
    Pump(50);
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
  Pump(20);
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
  mouse.MouseMove(centre("RUN-007"));
  Pump(50);
  mouse.MouseClick();
  Pump(100);
  mouse.MouseMove(centre("forest.asc"));
  Pump(50);
  mouse.MouseClick();
  Pump(100);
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
