// The moving-window engine run in-process: grids of a hand-computed map for
// square and circular windows, both neighbour rules and the border-percent
// rule, centres on all four sides; the parallel sweep against the
// window-by-window one on random maps with background, nodata and outside
// cells, with and without property tables, on one and on several threads;
// passes, a stop request and the failures of a run.

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/results/MovingWindowMemory.h"
#include "analysis/engines/metrics/MetricTestSupport.h"
#include "analysis/engines/MovingWindowSupport.h"
#include "core/FreshOutputFolder.h"
#include "core/TextUtil.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/SystemCallHooks.h"
#include "model/PlxIds.h"

namespace fs = std::filesystem;

namespace {

using plx::CEngine_XMWA;
using plxtest::Grid;
using Sweep = plx::CEngine_XMWA::Sweep;

using namespace plx::numeric;
constexpr float F = -999.0f;  // the fill of cells without a value

// 4 rows by 5 columns of 10 m cells; X (9999) is nodata:
//   1 1 2 2 2
//   1 1 2 X 2
//   3 3 2 2 2
//   3 3 3 1 1
const std::vector<int> kHandMap = {1, 1, 2, 2, 2, 1, 1, 2, 9999, 2, 3, 3, 2, 2, 2, 3, 3, 3, 1, 1};

class MovingWindowRun : public plxtest::MovingWindowFixture {
 protected:
  void Window(int shape, double metres, double borderPercent, int rule) {
    model_->SetNumeric(KERNEL_SHAPE_XMWA, shape);
    model_->SetNumeric(shape == 0 ? KERNEL_SQUARE_SIDE_XMWA : KERNEL_CIRCLE_RADIUS_XMWA, metres);
    model_->SetNumeric(BORDER_PERCENT_XMWA, borderPercent);
    model_->SetNumeric(NEIGHBORHOOD_RULE, rule);
  }
};

// Values by hand. A window of 3 x 3 cells (side 30 m) or the circle of radius
// 1 cell (10 m: the centre and its four neighbours) may be centred on the
// inner cells (1..2, 1..3) only, which share no cell with the map's edge.
//   Square, window at (1,1): rows 0-2, cols 0-2 hold class 1 (4 cells, one
//   patch), class 2 (3) and class 3 (2): NP 3, PLAND of class 2 3/9.
//   Square at (2,1): class 1 (2), class 2 (2), class 3 (5): NP 3, 2/9.
//   The other square windows hold the nodata cell, so with a border percent
//   of 0 they are left out; with 20 (1 of 9 cells = 11 %) they count over
//   the 8 cells inside the landscape:
//     (1,2): 1 1 / 2 2 2 / 3 -> NP 3, class 2 5/8
//     (1,3): class 2 in a ring around the hole -> NP 1, 8/8
//     (2,2): class 1 twice apart, class 2, class 3 -> NP 4, 3/8
//     (2,3): class 2 joined by its middle row, class 3, class 1 -> NP 3, 5/8
//   Circle (1,1): 1 1 1 / 2 / 3: NP 3, 1/5. (2,1): class 1, class 3 (3 cells
//   joined), class 2: NP 3, 1/5. (2,2): class 2 (3 cells) and class 3 at
//   (2,1) and (3,2), joined diagonally under rule 8 only: NP 2 or 3, 3/5.
//   Circles at (1,2), (1,3) and (2,3) hold the nodata cell.
TEST_F(MovingWindowRun, HandMapGridsForSquaresAndCirclesRulesAndBorderPercents) {
  AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lNP", L"cPLAND"});
  const float p39 = static_cast<float>(3.0 / 9 * 100), p29 = static_cast<float>(2.0 / 9 * 100);
  const float p58 = static_cast<float>(5.0 / 8 * 100), p38 = static_cast<float>(3.0 / 8 * 100);
  const float p15 = static_cast<float>(1.0 / 5 * 100), p35 = static_cast<float>(3.0 / 5 * 100);
  const struct {
    const char* label;
    int shape;
    double metres, border;
    int rule;
    Grid np, pland2;
  } cases[] = {
      {"square, border 0", 0, 30, 0, 8,
       {F, F, F, F, F, F, 3, F, F, F, F, 3, F, F, F, F, F, F, F, F},
       {F, F, F, F, F, F, p39, F, F, F, F, p29, F, F, F, F, F, F, F, F}},
      {"square, border 20", 0, 30, 20, 8,
       {F, F, F, F, F, F, 3, 3, 1, F, F, 3, 4, 3, F, F, F, F, F, F},
       {F, F, F, F, F, F, p39, p58, 100, F, F, p29, p38, p58, F, F, F, F, F, F}},
      {"circle, rule 8", 1, 10, 0, 8,
       {F, F, F, F, F, F, 3, F, F, F, F, 3, 2, F, F, F, F, F, F, F},
       {F, F, F, F, F, F, p15, F, F, F, F, p15, p35, F, F, F, F, F, F, F}},
      {"circle, rule 4", 1, 10, 0, 4,
       {F, F, F, F, F, F, 3, F, F, F, F, 3, 3, F, F, F, F, F, F, F},
       {F, F, F, F, F, F, p15, F, F, F, F, p15, p35, F, F, F, F, F, F, F}},
  };
  for (const auto& c : cases) {
    Window(c.shape, c.metres, c.border, c.rule);
    for (Sweep sweep : {Sweep::kParallel, Sweep::kWindowByWindow}) {
      SCOPED_TRACE(std::string(c.label) + (sweep == Sweep::kParallel ? ", parallel" : ", window by window"));
      auto grids = Run(sweep, 2);
      // A grid for every enabled class, present in a window or not.
      ASSERT_EQ(grids.size(), 4u);
      EXPECT_EQ(grids[L"np.asc"], c.np);
      EXPECT_EQ(grids[L"pland_2.asc"], c.pland2);
      EXPECT_EQ(grids.count(L"pland_3.asc"), 1u);
    }
  }
}

TEST_F(MovingWindowRun, RunLogsThePlanTheFolderAndTheRun) {
  const std::wstring map = AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lNP", L"cPLAND"});
  Window(1, 10, 0, 8);
  plx::SetMemoryStatusSource([] { return plx::MemoryStatus{8ull << 30, 4ull << 30}; });
  Run(Sweep::kParallel, 1);
  EXPECT_EQ(plxtest::TestLog().Texts(),
            (std::vector<std::wstring>{L"Starting run 1.", L"Analyzing file: " + map,
                                       L"Physical memory: 8388608k, available: 4194304k",
                                       L"Landscape size: 6 rows, 7 columns (0k)", L"Window size: 5 rows, 5 columns (0k)",
                                       L"Number of outputs per batch: 4",
                                       L"Target folder for MWA output file: " + map + L"_mw1", L"Run 1 ended."}));
  EXPECT_EQ(reporter_->Texts().back(), L"Processing 6 windows (pass 1 of 1).");
}

// The parallel sweep gives the window-by-window sweep's grids, bit for bit,
// whatever the thread count.
TEST_F(MovingWindowRun, ParallelSweepGivesTheWindowByWindowGridsOnRandomMaps) {
  const struct {
    const char* label;
    int rows, cols, classes;
    double background, outside;
    int rule, shape;
    double metres, border;
    bool tables;
  } cases[] = {
      {"square 7, rule 8", 22, 25, 4, 0.05, 0.0, 8, 0, 70, 0, false},
      {"circle 3, rule 4, tables", 22, 25, 5, 0.08, 0.03, 4, 1, 30, 30, true},
      {"circle 4, rule 8, tables", 20, 20, 3, 0.0, 0.05, 8, 1, 40, 60, true},
      {"square 5, rule 4", 18, 23, 6, 0.1, 0.02, 4, 0, 50, 10, false},
      // Maps wider than the band of rows a worker reads for the windows
      // along a row, with long runs of few classes.
      {"square 3, rule 8, wide", 12, 300, 3, 0.05, 0.03, 8, 0, 30, 20, false},
      {"circle 9, rule 4, wide", 26, 290, 2, 0.04, 0.01, 4, 1, 90, 5, false},
  };
  std::mt19937 rng(23);
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<int> values = plxtest::RandomMap(rng, c.rows, c.cols, c.classes, c.background, c.outside);
    NewModel();
    AddMap("random" + std::to_string(++number) + ".asc", c.rows, c.cols, values);
    SelectAll(c.tables, c.classes);
    Window(c.shape, c.metres, c.border, c.rule);
    const auto reference = Run(Sweep::kWindowByWindow);
    EXPECT_GT(plxtest::ValuedCells(reference), 1000);
    // The metrics of the tables (core area, contrast, similarity) and the
    // distance-based ones were computed.
    std::vector<const wchar_t*> measured = {L"enn_mn.asc", L"prox_mn.asc", L"connect.asc", L"gyrate_am.asc"};
    if (c.tables) measured.insert(measured.end(), {L"tca.asc", L"cwed.asc", L"simi_mn.asc", L"econ_am.asc"});
    for (const wchar_t* name : measured) {
      const auto grid = reference.find(name);
      ASSERT_NE(grid, reference.end()) << NarrowString(name);
      EXPECT_GT(plxtest::ValuedCells({*grid}), 10) << NarrowString(name);
    }
    EXPECT_TRUE(plxtest::SameGrids(reference, Run(Sweep::kParallel, 1)));
    EXPECT_TRUE(plxtest::SameGrids(reference, Run(Sweep::kParallel, 3)));
  }
}

TEST_F(MovingWindowRun, PassesSweepAllWindowsEachAndGiveTheGridsOfOnePass) {
  AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lTA", L"lNP", L"lPD", L"lLPI", L"lSHDI"});
  Window(0, 30, 20, 8);
  for (Sweep sweep : {Sweep::kParallel, Sweep::kWindowByWindow}) {
    plx::SetMemoryStatusSource(nullptr);
    const auto onePass = Run(sweep, 3);
    EXPECT_EQ(reporter_->Texts().back(), L"Processing 6 windows (pass 1 of 1).");
    LimitMemoryToGrids(2);
    const auto threePasses = Run(sweep, 3);
    const std::vector<std::wstring> texts = reporter_->Texts();
    EXPECT_EQ(std::vector<std::wstring>(texts.end() - 3, texts.end()),
              (std::vector<std::wstring>{L"Processing 6 windows (pass 1 of 3).", L"Processing 6 windows (pass 2 of 3).",
                                         L"Processing 6 windows (pass 3 of 3)."}));
    EXPECT_EQ(io_->saves, (std::vector<std::wstring>{L"ta.asc", L"np.asc", L"pd.asc", L"lpi.asc", L"shdi.asc"}));
    EXPECT_TRUE(plxtest::SameGrids(onePass, threePasses));
  }
}

TEST_F(MovingWindowRun, StopInThePassKeepsTheGridsOfTheFinishedPassesOnly) {
  AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lTA", L"lNP", L"lPD", L"lLPI", L"lSHDI"});
  Window(0, 30, 20, 8);
  LimitMemoryToGrids(2);
  for (Sweep sweep : {Sweep::kParallel, Sweep::kWindowByWindow}) {
    plxtest::TestLog().Clear();
    Run(sweep, 2, L"(pass 2 of 3)");
    EXPECT_EQ(io_->saves, (std::vector<std::wstring>{L"ta.asc", L"np.asc"}));
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Model execution cancelled by user."));
    for (const auto& text : plxtest::TestLog().Texts()) EXPECT_EQ(text.find(L" ended."), std::wstring::npos);
    EXPECT_EQ(reporter_->GetState(), plx::PROGRESS_FINISHED);
  }
}

// A stop requested while the grids are written (here as the second of the
// pass's five is saved) ends the run before the next grid: the grids saved
// stay, and the run's outcome counts them of those planned. No grid reached
// the folder on disk here, so the folder goes.
TEST_F(MovingWindowRun, StopWhileTheGridsAreWrittenEndsBeforeTheNextGrid) {
  const std::wstring map = AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lTA", L"lNP", L"lPD", L"lLPI", L"lSHDI"});
  Window(0, 30, 20, 8);
  io_->beforeSave = [this](const std::wstring& name) {
    if (name == L"np.asc") reporter_->SetState(plx::PROGRESS_CANCEL_REQUESTED);
  };
  for (Sweep sweep : {Sweep::kParallel, Sweep::kWindowByWindow}) {
    plxtest::TestLog().Clear();
    Run(sweep, 2);
    EXPECT_EQ(io_->saves, (std::vector<std::wstring>{L"ta.asc", L"np.asc"}));
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Model execution cancelled by user."));
    EXPECT_TRUE(outcome_.stopped);
    EXPECT_EQ(outcome_.cancelled, 1);
    EXPECT_EQ(outcome_.stoppedGrids.written, 2);
    EXPECT_EQ(outcome_.stoppedGrids.planned, 5);
    EXPECT_EQ(outcome_.stoppedGrids.folder, L"");
    EXPECT_FALSE(fs::exists(fs::path(NarrowString(map + L"_mw1"))));
    EXPECT_EQ(reporter_->GetState(), plx::PROGRESS_FINISHED);
  }
  io_->beforeSave = nullptr;
}

TEST_F(MovingWindowRun, FailuresAreLoggedWithTheirCause) {
  const std::wstring map = AddMap("hand.asc", 4, 5, kHandMap);
  const fs::path folder = fs::path(NarrowString(map + L"_mw1"));
  const struct {
    const char* label;
    std::vector<std::wstring> metrics;
    int shape;
    double metres;
    int memoryGrids;  // -1: the machine's memory
    std::wstring logged;
    bool folderMade;
  } cases[] = {
      {"nothing to map", {L"cLID"}, 0, 30, -1,
       L"[" + std::wstring(plx::kNoMovingWindowOutputs) + L"]. Model execution halted.", false},
      // The shape is judged by its declared rule before the window is laid.
      {"hexagon", {L"lNP"}, 2, 30, -1,
       L"The window shape of Moving window (KERNEL_SHAPE_XMWA) must be 0 or 1; it is 2.", false},
      // Left out for memory as any raster that finds no room; the folder
      // made before the plan stays empty.
      {"no memory", {L"lNP"}, 0, 30, 0,
       L"Patchlens cannot allocate memory for analysis. The dataset is left out; the run goes on.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    NewModel();
    AddMap("hand.asc", 4, 5, kHandMap);
    Select(c.metrics);
    Window(c.shape, c.metres, 0, 8);
    if (c.memoryGrids >= 0) LimitMemoryToGrids(c.memoryGrids);
    else plx::SetMemoryStatusSource(nullptr);
    plxtest::TestLog().Clear();
    EXPECT_TRUE(Run(Sweep::kParallel).empty());
    EXPECT_TRUE(plxtest::TestLog().Contains(c.logged)) << NarrowString(plxtest::TestLog().Texts().back());
    EXPECT_EQ(fs::exists(folder), c.folderMade);
    if (c.folderMade) {
      EXPECT_TRUE(fs::is_empty(folder));
      fs::remove(folder);
    }
  }
}

// A window wider or taller than the landscape has no centre: the raster is
// refused before the stencil, a grid or the folder is made (the grids would
// hold nothing but their fill value).
TEST_F(MovingWindowRun, AWindowLargerThanTheMapIsRefusedBeforeAnythingIsMade) {
  const std::wstring map = AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lNP", L"lSHDI"});
  Window(0, 110, 0, 8);  // 11 cells a side
  const auto grids = Run(Sweep::kParallel);
  EXPECT_TRUE(grids.empty());
  EXPECT_TRUE(plxtest::TestLog().Contains(
      L"The sample window (11 cells across) is larger than the landscape (4 rows, 5 columns): no sample can be "
      L"placed."));
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Analysis failed for file: " + map));
  EXPECT_FALSE(fs::exists(fs::path(NarrowString(map + L"_mw1"))));
}

// A neighbour rule other than 4 or 8 is refused once the dataset is
// prepared, before the plan is logged or the output folder made.
TEST_F(MovingWindowRun, ANeighbourRuleOtherThanFourOrEightHaltsTheRunBeforeAnythingIsMade) {
  const std::wstring map = AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lNP"});
  Window(0, 30, 0, 6);
  EXPECT_TRUE(Run(Sweep::kParallel).empty());
  EXPECT_TRUE(plxtest::TestLog().Contains(
      L"[Bad parameter: the neighbour rule (NEIGHBORHOOD_RULE) is 6; it must be 4 or 8.]. Model execution halted."));
  for (const std::wstring& text : plxtest::TestLog().Texts())
    EXPECT_EQ(text.find(L"Target folder for MWA output file"), std::wstring::npos) << NarrowString(text);
  EXPECT_FALSE(fs::exists(fs::path(NarrowString(map + L"_mw1"))));
}

// A grid that cannot be written is logged and the others are written; the
// run counts it, so that its end line says that a grid was not written.
TEST_F(MovingWindowRun, AFailedSaveIsLoggedAndCountedAndTheOtherGridsAreWritten) {
  const std::wstring map = AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lNP", L"lSHDI"});
  Window(0, 30, 0, 8);  // 3 cells a side
  io_->failing = {L"np.asc"};
  for (Sweep sweep : {Sweep::kParallel, Sweep::kWindowByWindow}) {
    const auto grids = Run(sweep);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids.count(L"shdi.asc"), 1u);
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Failed to save moving window output file: " + map + L"_mw1/np.asc"));
    EXPECT_EQ(outcome_.total, 1);
    EXPECT_EQ(outcome_.analysed, 1);
    EXPECT_EQ(outcome_.gridsNotWritten[plx::RunOutcome::kMovingWindowGrid], 1);
    EXPECT_EQ(plx::RunEndMessage(outcome_, L" 1.00s"),
              L"Run ended in  1.00s: 1 of 1 rasters analysed; 1 moving-window grid was not written.");
    plxtest::TestLog().Clear();
    fs::remove_all(fs::path(NarrowString(map + L"_mw1")));
  }
  // Every grid written: nothing counted.
  io_->failing.clear();
  EXPECT_EQ(Run(Sweep::kParallel).size(), 2u);
  EXPECT_TRUE(outcome_.AllWritten());
}

// The run's new folder reaches the disk with one flush once the last pass is
// done, its unfinished mark going only after that. A flush that fails keeps
// the mark and counts every grid as not written, for none may be on the
// disk: the end line says so.
TEST_F(MovingWindowRun, TheFolderReachesTheDiskWithOneFlushAndAFailedFlushCountsEveryGrid) {
  const std::wstring map = AddMap("hand.asc", 4, 5, kHandMap);
  Select({L"lNP", L"lSHDI"});
  Window(0, 30, 0, 8);
  const fs::path folder = NarrowString(map + L"_mw1");
  const std::string mark = plx::FreshOutputFolder::kMark;
  const struct {
    const char* label;
    bool flushFails;
    std::vector<std::string> left;
    std::wstring endLine;
  } cases[] = {
      {"flushed", false, {}, L"Run completed in  1.00s, please review the results."},
      {"flush failed", true, {mark},
       L"Run ended in  1.00s: 1 of 1 rasters analysed; 2 moving-window grids were not written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::vector<std::string>> atFlush;
    {
      plxtest::ScopedSyncfsHook flushes([&](int fd) {
        atFlush.push_back(plxtest::FolderNames(folder));
        if (!c.flushFails) return plxtest::SystemSyncfs(fd);
        errno = EIO;
        return -1;
      });
      EXPECT_EQ(Run(Sweep::kParallel).size(), 2u);
    }
    EXPECT_EQ(atFlush, std::vector<std::vector<std::string>>{{mark}});
    EXPECT_EQ(plxtest::FolderNames(folder), c.left);
    EXPECT_EQ(plx::RunEndMessage(outcome_, L" 1.00s"), c.endLine);
    EXPECT_EQ(plxtest::TestLog().Contains(L"The moving window output files could not be put on disk: " + map +
                                          L"_mw1: Input/output error"),
              c.flushFails);
    plxtest::TestLog().Clear();
    fs::remove_all(folder);
  }
}

}  // namespace
