// The Run command from the panels to the results tree, with the real run
// dialog and worker thread: the summary, the progress shown while the worker
// is held between the two rasters of a batch, the Activity log, the stored
// and automatically saved sets with backups of earlier files, the grids
// against the written files and hand-computed values; stopping and
// cancelling at every moment of a run, a model that cannot run, and no
// thread left behind in any case.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/IProgressReporter.h"
#include "core/StopSignals.h"
#include "plx_gui/CPLX_App.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CChangeTracker_Doc.h"
#include "plx_gui/CDLG_Run.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/PNL_ResultsTreeCategorical.h"
#include "plx_gui/wxGTable_Resultset.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "run/RunTestSupport.h"
#include "support/WindowManager.h"
#include "support/Patience.h"

using namespace guitest;
using namespace runtest;
using settingstest::Click;
namespace fs = std::filesystem;

namespace {

std::vector<double> Column(wxGrid* grid, const std::string& label) {
  std::vector<double> values;
  const auto labels = ColumnLabels(grid);
  const auto it = std::find(labels.begin(), labels.end(), label);
  if (it == labels.end()) return values;
  for (int r = 0; r < grid->GetNumberRows(); ++r)
    values.push_back(std::atof(grid->GetCellValue(r, static_cast<int>(it - labels.begin())).utf8_string().c_str()));
  return values;
}

void ExpectNear(const std::vector<double>& expected, const std::vector<double>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 5e-5) << "row " << i;
}

// The rows of a result file that belong to one raster (first field), header
// first.
std::vector<std::vector<std::string>> RowsOf(const fs::path& file, const std::wstring& raster) {
  const auto all = ResultFileRows(file);
  std::vector<std::vector<std::string>> rows;
  if (all.empty()) return rows;
  rows.push_back(all.front());
  const std::string name = wxString(raster).utf8_string();
  for (std::size_t i = 1; i < all.size(); ++i)
    if (!all[i].empty() && all[i].front() == name) rows.push_back(all[i]);
  return rows;
}

// The grid as the file shows it: the header, then every row. The grid's
// layer id column shows the file's name only; the full value is the table's.
std::vector<std::vector<std::string>> GridRows(wxGrid* grid) {
  std::vector<std::vector<std::string>> rows{ColumnLabels(grid)};
  auto* table = dynamic_cast<plx::wxGTable_ResultsetBASE*>(grid->GetTable());
  for (int r = 0; r < grid->GetNumberRows(); ++r) {
    rows.push_back(RowCells(grid, r));
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
      if (table == nullptr || !table->IsLayerIdColumn(c)) continue;
      const std::string shown = rows.back()[c];
      rows.back()[c] = table->GetFullValue(r, c).utf8_string();
      EXPECT_EQ(wxFileName(rows.back()[c]).GetFullName().utf8_string(), shown);
    }
  }
  return rows;
}

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

class RunAnalysis : public RunTest {
 protected:
  plx::IResultStore& Store() { return *Doc()->GetResultStore(); }
  // The run dialog is shown and the worker started by "Proceed" in drive:
  // afterwards no thread of the run is left.
  void ExpectWorkerGone() {
    ASSERT_NE(0, watch_.worker.load());
    EXPECT_FALSE(ThreadAlive(watch_.worker));
  }
};

// Pumps until the run dialog's timer has ticked once more (and the dialog
// has handled the tick).
bool OneMoreTick(plx::CDLG_Run* run) {
  int ticks = 0;
  auto count = [&ticks](wxTimerEvent& event) {
    ++ticks;
    event.Skip();
  };
  run->Bind(wxEVT_TIMER, count);
  const bool ticked = PumpUntil([&] { return ticks > 0; }, 10000);
  run->Unbind(wxEVT_TIMER, count);
  return ticked;
}

// Waits until cond holds or ms have passed, handling no event meanwhile (so
// that no timer tick of the run dialog sees what the test waits for first);
// returns cond().
bool WaitWithoutEvents(const std::function<bool()>& cond, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

TEST(RunDuration, PiecesOfTheCompletionLine) {
  struct Case {
    double seconds;
    const wchar_t* text;
  } cases[] = {
      {3600 + 2 * 60 + 5.5, L" 1h : 2m : 5.50s"},
      {65, L" 1m : 5.00s"},
      {42.5, L" 42.50s"},
      {3600 + 5, L" 1h : 0m : 5.00s"},
      {0, L" 0.00s"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, FormatRunDuration(c.seconds)) << c.seconds;
}

TEST_F(RunAnalysis, TwoRastersFromRunToTheResultsTreeAndTheSavedFiles) {
  const std::wstring a = AddGrid("a.asc", kMapA, 3, 3);
  const std::wstring b = AddGrid("b.asc", kMapB, 3, 4);
  const fs::path res = dir_ / "res";
  fs::create_directories(res);
  std::ofstream(res / "run.patch") << "earlier patch file\n";
  std::ofstream(res / "run.land") << "earlier landscape file\n";
  Configure((res / "run").wstring());
  Unmodify();

  Gate& atA = gates_->At(L"Analyzing file: " + a);
  Gate& atB = gates_->At(L"Analyzing file: " + b);
  bool trackerOffDuringRun = false;
  drive = [&](plx::CDLG_Run* run) {
    Click(run->m_BtnProceed);
    EXPECT_FALSE(run->m_BtnProceed->IsEnabled());
    EXPECT_TRUE(PumpUntil([&] { return atA.Reached(); }));
    // A tick while the first raster is about to load shows it. The worker
    // waits at the gate, so the tick comes; on a loaded machine the checked
    // build's ticks can be many seconds apart: the limit only ends a run
    // that would never show it.
    constexpr int kTickLimitMs = 180000;
    EXPECT_TRUE(PumpUntil([&] { return run->m_CurrentFileText->GetToolTipText() == wxString(a); }, kTickLimitMs));
    atA.Open();
    EXPECT_TRUE(PumpUntil([&] { return atB.Reached(); }));
    // A tick between the two rasters shows the second.
    EXPECT_TRUE(PumpUntil([&] { return run->m_CurrentFileText->GetToolTipText() == wxString(b); }, kTickLimitMs));
    trackerOffDuringRun = !Doc()->GetChangeTracker()->IsEnabled();
    EXPECT_TRUE(TakeScreenshot("plx_gui_run_dialog.png"));
    atB.Open();
  };
  RunCommand();

  // The summary of an NSTD model with two metrics per level.
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(": No sampling", seen.analysisType);
  EXPECT_EQ(": to be completed", seen.cell);
  EXPECT_EQ(": 2 metrics", seen.patch);
  EXPECT_EQ(": 2 metrics", seen.clazz);
  EXPECT_EQ(": 2 metrics", seen.landscape);
  // The file under way, then the next; the gauge went from nothing to the
  // first raster's last phase at 100 per cent.
  EXPECT_EQ((std::vector<wxString>{":    - - -", ": " + wxString(a), ": " + wxString(b)}), seen.currentFiles);
  EXPECT_NE(seen.gaugeValues.end(), std::find(seen.gaugeValues.begin(), seen.gaugeValues.end(), 100));
  EXPECT_TRUE(trackerOffDuringRun);
  EXPECT_TRUE(Doc()->GetChangeTracker()->IsEnabled());
  EXPECT_FALSE(Modified());
  ExpectWorkerGone();

  const std::wstring log = ActivityLog();
  for (const std::wstring& line : std::vector<std::wstring>{
           L"Starting run 1.", L"Analyzing file: " + a, L"Analyzing file: " + b, L"Run 1 ended.",
        // The earlier files this save moved aside are named, all under one number.
        L"Results saved using base file name: " + (res / "run").wstring() + L" (the earlier results were moved to " +
            (res / "run").wstring() + L".*_bk1).",
        L"Run completed in "})
    EXPECT_TRUE(Contains(log, line)) << wxString(line).utf8_string();
  EXPECT_FALSE(Contains(log, L"Run cancelled by user."));

  // Stored and shown.
  ASSERT_EQ(2u, Store().GetByRun(1).size());
  EXPECT_EQ(std::vector<wxString>{"RUN-001"}, RunItems());
  EXPECT_EQ((std::vector<wxString>{a, b}), SetItems("RUN-001"));

  // Earlier files moved aside, the new ones written.
  EXPECT_EQ("earlier patch file\n", ReadAll(res / "run.patch_bk1"));
  EXPECT_EQ("earlier landscape file\n", ReadAll(res / "run.land_bk1"));
  EXPECT_FALSE(fs::exists(res / "run.class_bk1"));

  // The grids show what the files hold, set by set.
  for (const std::wstring& raster : std::vector<std::wstring>{a, b}) {
    SelectSet(raster);
    EXPECT_EQ(RowsOf(res / "run.patch", raster), GridRows(Results()->m_GrdPatchResults));
    EXPECT_EQ(RowsOf(res / "run.class", raster), GridRows(Results()->m_GrdClassResults));
    EXPECT_EQ(RowsOf(res / "run.land", raster), GridRows(Results()->m_GrdLandResults));
  }
  // And the values of map a are those worked out by hand: areas of 3, 4 and
  // 2 cells of 0.01 ha; perimeters of 8, 10 and 6 cell sides of 10 m; the
  // classes' shares of 9 cells; 0.09 ha in 3 patches.
  SelectSet(a);
  ExpectNear({0.03, 0.04, 0.02}, Column(Results()->m_GrdPatchResults, "AREA"));
  ExpectNear({80, 100, 60}, Column(Results()->m_GrdPatchResults, "PERIM"));
  ExpectNear({100.0 * 3 / 9, 100.0 * 4 / 9, 100.0 * 2 / 9}, Column(Results()->m_GrdClassResults, "PLAND"));
  ExpectNear({1, 1, 1}, Column(Results()->m_GrdClassResults, "NP"));
  ExpectNear({0.09}, Column(Results()->m_GrdLandResults, "TA"));
  ExpectNear({3}, Column(Results()->m_GrdLandResults, "NP"));
}

// Every raster failing: the run analysed nothing and says so instead of
// having completed; nothing is stored.
TEST_F(RunAnalysis, RunWhoseEveryRasterFailsDoesNotSayItCompleted) {
  const std::wstring a = AddGrid("a.asc", kMapA, 3, 4);  // 9 values where 12 are due
  const std::wstring b = AddGrid("b.asc", kMapB, 4, 4);  // 12 where 16 are due
  Configure((dir_ / "out").wstring());
  drive = [&](plx::CDLG_Run* run) { Click(run->m_BtnProceed); };
  RunCommand();
  ExpectWorkerGone();
  const std::wstring log = ActivityLog();
  EXPECT_TRUE(Contains(log, L"Analysis failed for file: " + a));
  EXPECT_TRUE(Contains(log, L"Analysis failed for file: " + b));
  EXPECT_TRUE(Contains(log, L": no raster was analysed to the end (2 of 2: 2 failed)."));
  EXPECT_FALSE(Contains(log, L"Run completed in "));
  EXPECT_EQ(0, Store().Count());
  EXPECT_FALSE(fs::exists(dir_ / "out.patch"));
}

TEST_F(RunAnalysis, CancelBeforeProceedRunsNothingAndLeavesNoThread) {
  AddGrid("a.asc", kMapA, 3, 3);
  Configure((dir_ / "out").wstring());
  const auto before = OwnThreads();
  drive = [&](plx::CDLG_Run* run) { Click(run->m_Cancel); };
  RunCommand();
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(0, watch_.runs.load());
  EXPECT_EQ(before, OwnThreads());
  EXPECT_TRUE(Contains(ActivityLog(), L"Run cancelled by user."));
  EXPECT_FALSE(Contains(ActivityLog(), L"Run completed in "));
  EXPECT_EQ(0, Store().Count());
  EXPECT_TRUE(RunItems().empty());
  EXPECT_TRUE(Doc()->GetChangeTracker()->IsEnabled());
  EXPECT_FALSE(fs::exists(dir_ / "out.patch"));
}

// "Cancel", or closing the window (which a window manager may offer), while
// the second raster is under way.
class RunStopped : public RunAnalysis, public ::testing::WithParamInterface<bool> {};

TEST_P(RunStopped, DuringTheSecondRasterKeepsTheFirstSetAndClosesWithOk) {
  const bool byClosing = GetParam();
  const std::wstring a = AddGrid("a.asc", kMapA, 3, 3);
  const std::wstring b = AddGrid("b.asc", kMapB, 3, 4);
  Configure((dir_ / "out").wstring());
  Gate& atB = gates_->At(L"Analyzing file: " + b);
  bool cancelGreyed = false;
  bool stillOpen = false;
  drive = [&](plx::CDLG_Run* run) {
    Click(run->m_BtnProceed);
    EXPECT_TRUE(PumpUntil([&] { return atB.Reached(); }));
    if (byClosing) {
      // Twice: the second time "Cancel" is greyed already, and must not
      // end the dialog while the worker runs.
      run->Close();
      run->Close();
    } else {
      Click(run->m_Cancel);
    }
    cancelGreyed = !run->m_Cancel->IsEnabled();
    EXPECT_TRUE(OneMoreTick(run));  // a tick while the stop waits for the engine
    stillOpen = run->IsModal();
    atB.Open();
  };
  RunCommand();
  EXPECT_TRUE(cancelGreyed);
  EXPECT_TRUE(stillOpen);
  ExpectWorkerGone();
  const std::wstring log = ActivityLog();
  EXPECT_TRUE(Contains(log, L"Model execution cancelled by user."));
  // The stopped run says what it analysed, not that it completed.
  EXPECT_TRUE(Contains(log, L": 1 of 2 rasters analysed; 1 cancelled."));
  EXPECT_FALSE(Contains(log, L"Run completed in "));
  EXPECT_FALSE(Contains(log, L"Run cancelled by user."));
  ASSERT_EQ(1u, Store().GetByRun(1).size());
  EXPECT_EQ(a, Store().GetByRun(1).front()->GetName());
  EXPECT_EQ((std::vector<wxString>{a}), SetItems("RUN-001"));
  // The finished set was saved too.
  const auto rows = ResultFileRows(dir_ / "out.patch");
  ASSERT_EQ(4u, rows.size());
  EXPECT_EQ(wxString(a).utf8_string(), rows[1][0]);
}

INSTANTIATE_TEST_SUITE_P(By, RunStopped, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Closing" : "Cancel"; });

// The moments where the reporter alone cannot tell whether a worker runs:
// just after "Proceed" (state still 0), and just after the end (state 4)
// before a tick has seen it. The dialog waits for the worker and ends with
// OK in both.
TEST_F(RunAnalysis, CancelRightAfterProceedWaitsForTheWorkerAndEndsWithOk) {
  AddGrid("a.asc", kMapA, 3, 3);
  Configure(std::wstring());
  watch_.start.Close();
  int stateAtCancel = -1;
  drive = [&](plx::CDLG_Run* run) {
    Click(run->m_BtnProceed);
    EXPECT_TRUE(PumpUntil([&] { return watch_.start.Reached(); }));
    stateAtCancel = watch_.reporter->GetState();
    Click(run->m_Cancel);
    EXPECT_TRUE(run->IsModal());
    watch_.start.Open();
  };
  RunCommand();
  EXPECT_EQ(plx::PROGRESS_IDLE, stateAtCancel);
  ExpectWorkerGone();
  const std::wstring log = ActivityLog();
  EXPECT_TRUE(Contains(log, L"Model execution cancelled by user."));
  EXPECT_TRUE(Contains(log, L": no raster was analysed to the end (1 of 1: 1 cancelled)."));
  EXPECT_FALSE(Contains(log, L"Run completed in "));
  EXPECT_FALSE(Contains(log, L"Run cancelled by user."));
  EXPECT_EQ(0, Store().Count());
}

TEST_F(RunAnalysis, CancelAfterTheLastStepBeforeATickEndsWithOkAndKeepsTheSets) {
  AddGrid("a.asc", kMapA, 3, 3);
  AddGrid("b.asc", kMapB, 3, 4);
  Configure(std::wstring());
  drive = [&](plx::CDLG_Run* run) {
    Click(run->m_BtnProceed);
    // No event is handled meanwhile, so no tick can see the end first.
    WaitWithoutEvents([&] { return watch_.reporter->GetState() == plx::PROGRESS_FINISHED; },
                      static_cast<int>(std::chrono::milliseconds(plxtest::kPatience).count()));
    EXPECT_EQ(plx::PROGRESS_FINISHED, watch_.reporter->GetState());
    Click(run->m_Cancel);
  };
  RunCommand();
  ExpectWorkerGone();
  EXPECT_TRUE(Contains(ActivityLog(), L"Run completed in "));
  EXPECT_FALSE(Contains(ActivityLog(), L"Run cancelled by user."));
  EXPECT_EQ(2u, Store().GetByRun(1).size());
}

// A stop requested as the engine finishes turns its finished state back into
// a pending stop, which nothing clears: the dialog closes once the worker
// has ended all the same.
TEST_F(RunAnalysis, StopRequestArrivingAfterTheEndStillClosesTheDialog) {
  AddGrid("a.asc", kMapA, 3, 3);
  Configure(std::wstring());
  bool closed = false;
  drive = [&](plx::CDLG_Run* run) {
    Click(run->m_BtnProceed);
    EXPECT_TRUE(WaitWithoutEvents([&] { return watch_.returned && !ThreadAlive(watch_.worker); }, 30000))
        << "the engine's worker did not end";
    watch_.reporter->SetState(plx::PROGRESS_CANCEL_REQUESTED);
    EXPECT_EQ(plx::PROGRESS_CANCEL_REQUESTED, watch_.reporter->GetState());
    closed = WaitClosed(run, 5000);
    // Unblocks a dialog that would otherwise wait for ever.
    if (!closed) watch_.reporter->SetState(plx::PROGRESS_FINISHED);
  };
  RunCommand();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(Contains(ActivityLog(), L"Run completed in "));
  EXPECT_EQ(1u, Store().GetByRun(1).size());
}

// SIGTERM (a session that ends) while the second raster is under way: the
// run stops as at Cancel, the first set kept, its end line naming the
// signal; then the main frame is asked to close as File > Exit does (vetoed
// here, so that the tests go on), and the modified model asks nothing.
TEST_F(RunAnalysis, SigtermDuringARunStopsItAsCancelThenClosesTheProgramUnasked) {
  const std::wstring a = AddGrid("a.asc", kMapA, 3, 3);
  const std::wstring b = AddGrid("b.asc", kMapB, 3, 4);
  Configure(std::wstring());
  Gate& atB = gates_->At(L"Analyzing file: " + b);
  wxFrame* frame = GetPLXApp().GetMainFrame();
  ASSERT_NE(nullptr, frame);
  int closeAsked = 0;
  const auto veto = [&closeAsked](wxCloseEvent& event) {
    ++closeAsked;
    event.Veto();
  };
  frame->Bind(wxEVT_CLOSE_WINDOW, veto);
  bool savePromptSkipped = false;
  {
    const plx::StopSignals signals;
    ASSERT_TRUE(signals.Installed());
    int stateAfterSignal = -1;
    drive = [&](plx::CDLG_Run* run) {
      Click(run->m_BtnProceed);
      EXPECT_TRUE(PumpUntil([&] { return atB.Reached(); }));
      std::raise(SIGTERM);  // the handler has run when this returns
      plx::StopSignals::Settle();
      stateAfterSignal = watch_.reporter->GetState();
      atB.Open();
    };
    RunCommand();
    EXPECT_EQ(plx::PROGRESS_CANCEL_REQUESTED, stateAfterSignal);
    EXPECT_TRUE(PumpUntil([&] { return closeAsked > 0; }));
    Doc()->Modify(true);
    savePromptSkipped = Doc()->OnSaveModified();  // a prompt would wait here
    Doc()->Modify(false);
  }
  frame->Unbind(wxEVT_CLOSE_WINDOW, veto);
  EXPECT_TRUE(savePromptSkipped);
  ExpectWorkerGone();
  const std::wstring log = ActivityLog();
  EXPECT_TRUE(Contains(log, L": 1 of 2 rasters analysed; 1 cancelled; stopped by SIGTERM."));
  EXPECT_FALSE(Contains(log, L"Run completed in "));
  ASSERT_EQ(1u, Store().GetByRun(1).size());
  EXPECT_EQ(a, Store().GetByRun(1).front()->GetName());
}

TEST_F(RunAnalysis, ModelThatCannotRunShowsItsMessageAndRunsNothing) {
  Configure(std::wstring());  // no input layer
  const auto before = OwnThreads();
  RunCommand();
  EXPECT_FALSE(seen.shown);
  ASSERT_EQ(1u, answers.boxes.size());
  EXPECT_EQ("Model cannot run in its current state, please review log messages for details.",
            answers.boxes[0].message);
  EXPECT_EQ("Message", answers.boxes[0].title);
  EXPECT_EQ(0, watch_.runs.load());
  EXPECT_EQ(before, OwnThreads());
  const std::wstring log = ActivityLog();
  EXPECT_TRUE(Contains(log, L"No input layers selected."));
  EXPECT_FALSE(Contains(log, L"Run cancelled by user."));
  EXPECT_TRUE(RunItems().empty());
}

// A model the check lets through while no engine of its type exists.
TEST_F(RunAnalysis, TypeWithoutAnEngineIsReportedAndRunsNothing) {
  AddGrid("a.asc", kMapA, 3, 3);
  Configure(std::wstring());
  watch_.noEngine = true;
  const auto before = OwnThreads();
  RunCommand();
  EXPECT_FALSE(seen.shown);
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_EQ(before, OwnThreads());
  EXPECT_TRUE(Contains(ActivityLog(), L"No engine can run analysis type 1."));
  EXPECT_TRUE(RunItems().empty());
  EXPECT_TRUE(Doc()->GetChangeTracker()->IsEnabled());
}

// Sets are stored whatever happens to their files; a run without automatic
// saving completes.
TEST_F(RunAnalysis, SetsAreStoredWhenSavingIsOff) {
  AddGrid("a.asc", kMapA, 3, 3);
  Configure(std::wstring());
  RunCommand();
  EXPECT_EQ(1u, Store().GetByRun(1).size());
  const std::wstring log = ActivityLog();
  EXPECT_FALSE(Contains(log, L"Results saved"));
  EXPECT_TRUE(Contains(log, L"Run completed in "));
}

// A result folder that does not exist is refused before the run, which would
// otherwise be done in full for results that cannot be saved.
TEST_F(RunAnalysis, AMissingResultFolderIsRefusedBeforeTheRun) {
  AddGrid("a.asc", kMapA, 3, 3);
  const fs::path missing = dir_ / "no such folder" / "run";
  Configure(missing.wstring());
  RunCommand();
  EXPECT_FALSE(seen.shown);
  ASSERT_EQ(1u, answers.boxes.size());
  EXPECT_EQ("Model cannot run in its current state, please review log messages for details.",
            answers.boxes[0].message);
  EXPECT_EQ(0, watch_.runs.load());
  EXPECT_TRUE(Contains(ActivityLog(), L"The results cannot be saved under the base file name " + missing.wstring() +
                                          L": the folder '" + (dir_ / "no such folder").wstring() +
                                          L"' does not exist."));
  EXPECT_TRUE(RunItems().empty());
  EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

// The result folder goes while the run is under way (a disk taken away): the
// save fails, the sets stay in the results tree unsaved, and the run's last
// line says so instead of that it completed.
TEST_F(RunAnalysis, ResultsThatCouldNotBeSavedStayInTheTreeAndTheEndLineSaysSo) {
  const std::wstring a = AddGrid("a.asc", kMapA, 3, 3);
  const fs::path folder = dir_ / "results";
  fs::create_directory(folder);
  Configure((folder / "run").wstring());
  Gate& atA = gates_->At(L"Analyzing file: " + a);
  drive = [&](plx::CDLG_Run* run) {
    Click(run->m_BtnProceed);
    EXPECT_TRUE(PumpUntil([&] { return atA.Reached(); }));
    fs::remove(folder);
    atA.Open();
  };
  RunCommand();
  ExpectWorkerGone();
  EXPECT_EQ(1u, Store().GetByRun(1).size());
  EXPECT_EQ((std::vector<wxString>{"RUN-001"}), RunItems());
  EXPECT_FALSE(Store().IsRunSaved(1));
  const std::wstring log = ActivityLog();
  EXPECT_TRUE(Contains(log, L"'" + folder.wstring() + L"' must be an existing folder."));
  EXPECT_TRUE(Contains(log, L": 1 of 1 rasters analysed; the results were not saved (they stay in the results tree, "
                            L"unsaved)."));
  EXPECT_FALSE(Contains(log, L"Run completed in "));
  EXPECT_FALSE(Contains(log, L"Results saved"));
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(RunAnalysis, LongPathOfTheCurrentFileLosesItsMiddleInsideTheDialog) {
  const fs::path deep = dir_ / std::string(60, 'd') / std::string(60, 'e') / std::string(60, 'f');
  fs::create_directories(deep);
  const std::wstring a = AddGrid((deep / "a.asc").lexically_relative(dir_).string(), kMapA, 3, 3);
  Configure(std::wstring());
  Gate& atA = gates_->At(L"Analyzing file: " + a);
  wxString shown, tip;
  int right = 0, room = 0;
  drive = [&](plx::CDLG_Run* run) {
    Click(run->m_BtnProceed);
    EXPECT_TRUE(PumpUntil([&] { return atA.Reached(); }));
    EXPECT_TRUE(PumpUntil([&] { return run->m_CurrentFileText->GetToolTipText() == wxString(a); }, 10000));
    shown = run->m_CurrentFileText->GetLabel();
    tip = run->m_CurrentFileText->GetToolTipText();
    right = run->m_CurrentFileText->GetPosition().x + run->m_CurrentFileText->GetBestSize().x;
    room = run->GetClientSize().x;
    atA.Open();
  };
  RunCommand();
  EXPECT_TRUE(shown.StartsWith(": " + wxString(dir_.string()).Left(5))) << shown.utf8_string();
  EXPECT_TRUE(shown.EndsWith("a.asc")) << shown.utf8_string();
  EXPECT_NE(wxNOT_FOUND, shown.Find("...")) << shown.utf8_string();
  EXPECT_LE(right, room);
  EXPECT_EQ(wxString(a), tip);
}

namespace {

// Keeps every text posted through the logger, from any thread, and passes
// it on.
class PostedLog : public plx::ILog {
 public:
  explicit PostedLog(std::shared_ptr<plx::ILog> next) : next_(std::move(next)) {}
  void Add(std::uint32_t level, std::wstring text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      texts_.push_back(text);
    }
    if (next_) next_->Add(level, std::move(text));
  }
  std::vector<std::wstring> Texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  std::shared_ptr<plx::ILog> next_;
  std::mutex mutex_;
  std::vector<std::wstring> texts_;
};

// The lines of the Activity log without their time stamps (the stamp ends
// at the first ": "; the time in it has no blank after its colons).
std::vector<std::wstring> LogLines(const std::wstring& log) {
  std::vector<std::wstring> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = log.find(L'\n', from)) != std::wstring::npos; from = end + 1) {
    const std::wstring line = log.substr(from, end - from);
    const std::size_t stamp = line.find(L": ");
    lines.push_back(stamp == std::wstring::npos ? line : line.substr(stamp + 2));
  }
  return lines;
}

}  // namespace

// Every message of a run reaches the Activity log once, in the order it was
// posted, whichever thread posted it: the run's own lines, the failures of
// a file that cannot be read, and the lines of several threads at once.
TEST_F(RunAnalysis, EachMessageOfARunShowsOnceInTheActivityLog) {
  setenv("PLX_THREADS", "4", 1);
  AddGrid("short.asc", "1 2\n3 4\n", 3, 3);  // fewer cells than described
  for (int m = 0; m < 6; ++m) AddGrid("m" + std::to_string(m) + ".asc", kMapB, 3, 4);
  Configure(std::wstring());
  auto posted = std::make_shared<PostedLog>(plx::GetLog());
  auto previous = plx::SetLog(posted);
  const std::size_t before = LogLines(ActivityLog()).size();
  RunCommand();
  RunCommand();
  const std::vector<std::wstring> lines = LogLines(ActivityLog());
  plx::SetLog(previous);
  unsetenv("PLX_THREADS");
  std::vector<std::wstring> shown(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
  std::vector<std::wstring> texts = posted->Texts();
  ASSERT_FALSE(texts.empty());
  // Each text is a whole line here; the sink adds the level's prefix.
  for (std::wstring& line : shown)
    for (const wchar_t* prefix : {L"Error: ", L"Warning: "})
      if (line.rfind(prefix, 0) == 0) line = line.substr(std::wcslen(prefix));
  EXPECT_EQ(texts, shown);
  EXPECT_EQ(2, std::count(shown.begin(), shown.end(), L"Analysis failed for file: " + (dir_ / "short.asc").wstring()));
}

namespace {

// The part of the screen a window covers, as the X server shows it.
wxImage ShotOf(wxWindow* window, const std::string& name) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  const std::string path = (HomeDir() / name).string();
  EXPECT_TRUE(TakeScreenshot(path));
  const wxImage screen(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  if (!screen.IsOk()) return wxImage();
  return screen.GetSubImage(window->GetScreenRect().Intersect(wxRect(screen.GetSize())));
}

bool SamePixels(const wxImage& a, const wxImage& b) {
  return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Whether the log on the screen, once two shots in a row agree (on a loaded
// machine a paint may still be under way), is the picture it gives when it
// is drawn afresh.
bool DrawnAsHeld(wxTextCtrl* log) {
  wxImage shown = ShotOf(log, "log_shown.png");
  for (int shot = 0; shot < 20; ++shot) {
    Settle();
    const wxImage again = ShotOf(log, "log_shown.png");
    if (SamePixels(shown, again)) break;
    shown = again;
  }
  log->Refresh();
  log->Update();
  Settle();
  return SamePixels(shown, ShotOf(log, "log_redrawn.png"));
}

// As users meet the log: on a managed desktop, at both window sizes.
class RunAnalysisOnScreen : public RunTest, public ::testing::WithParamInterface<wxSize> {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    ASSERT_TRUE(SizeFrame(GetParam()));
  }
  plxtest::WindowManager manager;
};

}  // namespace

// While the run dialog is open the Activity log shows each line once: what
// is on the screen is what the log holds (the same picture after the log is
// drawn afresh), and the log holds "Checking model consistency" and its
// result once for each click on Run, in the order they were posted, also
// once the log has grown longer than its page and scrolls.
TEST_P(RunAnalysisOnScreen, EachLineShowsOnceWhileTheRunDialogIsOpen) {
  if (!manager.IsRunning()) std::printf("no window manager: the log is drawn on the bare X server\n");
  AddGrid("a.asc", kMapA, 3, 3);
  Configure(std::wstring());
  wxTextCtrl* log = View()->GetActivityLog();
  int runs = 0;
  drive = [&](plx::CDLG_Run* run) {
    ++runs;
    Settle();
    const std::string text = log->GetValue().utf8_string();
    std::size_t checks = 0;
    for (std::size_t at = 0; (at = text.find("Checking model consistency", at)) != std::string::npos; ++at) ++checks;
    EXPECT_EQ(static_cast<std::size_t>(runs), checks) << text;
    // The log as it rests behind the dialog: the dialog has the focus (else
    // the log's blinking caret changes the picture).
    if (manager.IsRunning()) {
      EXPECT_TRUE(PumpUntil([run] { return run->IsActive(); }, 60000));
    }
    EXPECT_TRUE(DrawnAsHeld(log)) << "run " << runs << ": the log shows other lines than it holds";
    if (runs == 6) {
      EXPECT_TRUE(TakeScreenshot("plx_gui_run_dialog_and_log_" + std::to_string(GetParam().x) + "x" +
                                 std::to_string(GetParam().y) + ".png"));
    }
    Click(run->m_BtnProceed);
  };
  for (int i = 0; i < 6; ++i) RunCommand();
  EXPECT_EQ(6, runs);
}

// The same while the run is under way: the lines the worker posts ("Starting
// run 1.", the file under way) are drawn once behind the dialog, as the log
// holds them.
TEST_P(RunAnalysisOnScreen, EachLineTheWorkerPostsShowsOnceWhileTheRunDialogIsOpen) {
  const std::wstring a = AddGrid("a.asc", kMapA, 3, 3);
  Configure(std::wstring());
  wxTextCtrl* log = View()->GetActivityLog();
  Gate& atA = gates_->At(L"Analyzing file: " + a);
  drive = [&](plx::CDLG_Run* run) {
    Click(run->m_BtnProceed);
    EXPECT_TRUE(PumpUntil([&] { return atA.Reached(); }, 60000));
    EXPECT_TRUE(PumpUntil([&] { return log->GetValue().Contains("Starting run 1."); }, 60000));
    if (manager.IsRunning()) {
      EXPECT_TRUE(PumpUntil([run] { return run->IsActive(); }, 60000));
    }
    // The dialog's gauge moves while the run is under way: the dialog is
    // taken off the log, so that the pictures show the log alone.
    run->Move(0, 0);
    EXPECT_TRUE(PumpUntil([run, log] { return !run->GetScreenRect().Intersects(log->GetScreenRect()); }, 10000));
    EXPECT_TRUE(DrawnAsHeld(log)) << "the log shows other lines than it holds";
    EXPECT_TRUE(TakeScreenshot("plx_gui_run_under_way_and_log_" + std::to_string(GetParam().x) + "x" +
                               std::to_string(GetParam().y) + ".png"));
    atA.Open();
  };
  RunCommand();
  EXPECT_TRUE(seen.shown);
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, RunAnalysisOnScreen, ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

namespace {

std::size_t Occurrences(const std::wstring& text, const std::wstring& part) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::wstring::npos; at += part.size()) ++count;
  return count;
}

}  // namespace

// A model that cannot run says why once for each click on Run, not twice:
// each refusal of the check, whichever part of it finds it (the layers, the
// levels, the settings of the type, the tile grid, the kernel inputs, the
// folders beside the maps), as the lines of the Activity log count it.
TEST_F(RunAnalysis, ARefusingCheckIsLoggedOncePerClick) {
  using namespace plx;
  const struct {
    const char* name;
    std::function<std::wstring()> configure;  // returns the refusal
  } cases[] = {
      {"no input layer", [] { return std::wstring(L"No input layers selected."); }},
      {"a level without metrics",
       [this] {
         AddGrid("a.asc", kMapA, 3, 3);
         Model().SetMetricSelected(metric::pAREA, false);
         Model().SetMetricSelected(metric::pPERIM, false);
         return std::wstring(L"No metrics selected for the patch level.");
       }},
      {"a background edge share of 150",
       [this] {
         AddGrid("a.asc", kMapA, 3, 3);
         Model().SetNumeric(numeric::clBGND_PART_EDGE_VAL, 150);
         return std::wstring(L"The background / boundary edge proportion (clBGND_PART_EDGE_VAL) must be a number "
                             L"from 0 to 100; it is 150.");
       }},
      {"a tile grid of other rows",
       [this] {
         AddGrid("a.asc", kMapA, 3, 3);
         const fs::path tiles = dir_ / "tiles.asc";
         std::ofstream(tiles) << "1 1 1\n1 1 1\n";
         Model().SetAnalysisType(ANALYSIS_XUPT);
         Model().SetOption(option::DO_XUPT_LANDS_LEVEL_STATS, true);
         const std::wstring line = tiles.wstring() + L", 10.0000, 999, 2, 3, 1, 9999, IDF_ASCII";
         Model().SetString(text::XUPT_GRID_INFO, line);
         return L"The tile grid of User provided tiles (XUPT_GRID_INFO) does not lie over the map " +
                (dir_ / "a.asc").wstring() + L" cell for cell: 2 rows, 3 columns of 10 m against 3 rows, 3 columns of "
                L"10 m: " + line;
       }},
      {"a resistance table not given",
       [this] {
         AddGrid("a.asc", kMapA, 3, 3);
         Model().SetAnalysisType(ANALYSIS_UNIK);
         Model().SetOption(option::DO_UNIK_CELL_LEVEL_STATS, true);
         Model().SetMetricSelected(metric::xKDIVI, true);
         Model().SetNumeric(numeric::UNIPOINTS_BANDWIDTH, 20);
         Model().SetNumeric(numeric::UNIPOINTS_KERNEL_TYPE, 1);
         Model().SetOption(option::xUSE_RESISTANCE_TABLE, true);
         Model().SetOption(option::xUSE_RESISTANCE_GRID, false);
         return std::wstring(
             L"The resistance table of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_TABLE) is not given.");
       }},
      {"no folder for the kernel grids",
       [this] {
         AddGrid("a.asc", kMapA, 3, 3);
         std::ofstream(dir_ / "_out") << "not a folder";
         Model().SetAnalysisType(ANALYSIS_UNIK);
         Model().SetOption(option::DO_UNIK_CELL_LEVEL_STATS, true);
         Model().SetMetricSelected(metric::xKDIVI, true);
         Model().SetNumeric(numeric::UNIPOINTS_BANDWIDTH, 20);
         return L"The cell metric grids of the map " + (dir_ / "a.asc").wstring() +
                L" cannot be written: the folder '" + (dir_ / "_out").wstring() + L"' is not a folder.";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // What the case before set is undone.
    Model().GetBatch()->Clear();
    fs::remove(dir_ / "_out");
    Model().SetNumeric(numeric::clBGND_PART_EDGE_VAL, 0);
    Model().SetNumeric(numeric::UNIPOINTS_KERNEL_TYPE, 0);
    Model().SetMetricSelected(metric::xKDIVI, false);
    Configure(std::wstring());
    const std::wstring refusal = c.configure();
    View()->OnUpdate(nullptr, nullptr);
    Settle();
    const std::size_t boxes = answers.boxes.size();
    const std::wstring before = ActivityLog();
    for (int click = 1; click <= 2; ++click) {
      RunCommand();
      const std::wstring log = ActivityLog().substr(before.size());
      for (const std::wstring& line : {std::wstring(L"Checking model consistency"), refusal,
                                       std::wstring(L"Model cannot run in current configuration.")})
        EXPECT_EQ(static_cast<std::size_t>(click), Occurrences(log, line)) << wxString(line).utf8_string() << "\n"
                                                                           << wxString(log).utf8_string();
    }
    EXPECT_EQ(boxes + 2, answers.boxes.size());
    EXPECT_EQ(0, watch_.runs.load());
  }
}

// One class descriptor table over a batch of six maps: each class it names
// that no map has is told once in the run, with the maps counted; a class
// some maps have is told with the count of those that lack it.
TEST_F(RunAnalysis, AClassMissingFromTheMapsIsToldOncePerRunWithTheMapsCounted) {
  for (int m = 0; m < 6; ++m)
    AddGrid("m" + std::to_string(m) + ".asc", m < 2 ? kMapA : "1 1 2 2\n1 1 2 2\n1 1 2 2\n", 3, m < 2 ? 3 : 4);
  const fs::path table = dir_ / "classes.kcd";
  std::ofstream(table) << "ID, Name, Enabled, IsBackground\n1, forest, true, false\n2, grass, true, false\n"
                          "3, water, true, false\n7, urban, true, false\n8, bare, true, false\n";
  Configure(std::wstring());
  Model().SetString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, table.wstring());
  View()->OnUpdate(nullptr, nullptr);
  RunCommand();
  const std::wstring log = ActivityLog();
  const std::wstring file = L"of the class descriptor file '" + table.wstring() + L"'";
  EXPECT_EQ(1u, Occurrences(log, L"Class 3 [water] " + file + L" not present in 4 of 6 maps. Ignored."));
  EXPECT_EQ(1u, Occurrences(log, L"Class 7 [urban] " + file + L" not present in 6 of 6 maps. Ignored."));
  EXPECT_EQ(1u, Occurrences(log, L"Class 8 [bare] " + file + L" not present in 6 of 6 maps. Ignored."));
  EXPECT_EQ(3u, Occurrences(log, L"not present")) << wxString(log).utf8_string();
  EXPECT_EQ(6u, Store().GetByRun(1).size());
}
