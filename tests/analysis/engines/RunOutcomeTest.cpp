// The run's last line tells what became of its rasters and of their outputs:
// the completion line only when every raster was analysed and every output
// written.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/engines/RunOutcome.h"
#include "core/PlxConstants.h"

namespace {

struct EndCase {
  plx::RunOutcome outcome;
  std::uint32_t level;
  std::wstring line;
};

TEST(RunOutcome, EndLineNamesWhatBecameOfEveryRaster) {
  const EndCase cases[] = {
      {{2, 2, 0, 0, 0, 0}, plx::LOG_INFO, L"Run completed in  1.50s, please review the results."},
      {{2, 0, 2, 0, 0, 0},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (2 of 2: 2 failed)."},
      {{3, 1, 0, 2, 0, 0},
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 3 rasters analysed; 2 cancelled."},
      {{4, 1, 1, 0, 1, 1},
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 4 rasters analysed; 1 failed, 1 left out for lack of memory, 1 not reached after "
       L"the run halted."},
      {{1, 0, 0, 0, 1, 0},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 left out for lack of memory)."},
      // A run that ended before its loop counted anything (an error on the
      // way in) still says how many rasters went unanalysed.
      {{2, 0, 0, 0, 0, 0},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (2 of 2: 2 not analysed)."},
      {{0, 0, 0, 0, 0, 0},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: the batch list held no raster, nothing was analysed."},
      // Lines of the batch file that never became rasters are counted too.
      {{1, 1, 0, 0, 0, 0, 0, 1},
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed; 1 batch line was not read."},
      {{3, 2, 1, 0, 0, 0, 0, 2},
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 2 of 3 rasters analysed; 1 failed; 2 batch lines were not read."},
      {{1, 0, 1, 0, 0, 0, 0, 2},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 failed); 2 batch lines were not read."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plx::RunEndMessage(c.outcome, plx::FormatRunDuration(1.5)), c.line);
    EXPECT_EQ(plx::RunEndLevel(c.outcome), c.level) << c.line;
  }
}

plx::RunOutcome Outcome(std::int32_t total, std::int32_t analysed, const std::function<void(plx::RunOutcome&)>& set) {
  plx::RunOutcome o;
  o.total = total;
  o.analysed = analysed;
  set(o);
  return o;
}

// A raster without a sample was not analysed, and outputs that could not be
// written or saved keep a run from having completed: the line says which, and
// how many of each kind.
TEST(RunOutcome, EndLineNamesRastersWithoutASampleAndWhatWasNotWritten) {
  using O = plx::RunOutcome;
  const EndCase cases[] = {
      {Outcome(1, 0, [](O& o) { o.noSample = 1; }),
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 placed no sample)."},
      {Outcome(3, 1, [](O& o) { o.failed = 1; o.noSample = 1; }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 3 rasters analysed; 1 failed, 1 placed no sample."},
      {Outcome(1, 1, [](O& o) { o.gridsNotWritten[O::kMovingWindowGrid] = 5; }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed; 5 moving-window grids were not written."},
      {Outcome(1, 1, [](O& o) { o.gridsNotWritten[O::kTileIdGrid] = 1; }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed; 1 tile ID grid was not written."},
      {Outcome(2, 2,
               [](O& o) {
                 o.gridsNotWritten[O::kPatchIdGrid] = 2;
                 o.gridsNotWritten[O::kSampleIdGrid] = 1;
                 o.resultsNotSaved = true;
               }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 2 of 2 rasters analysed; 2 patch ID grids were not written; 1 sample ID grid was not "
       L"written; the results were not saved."},
      // In the document the sets stay in the results tree.
      {Outcome(1, 1,
               [](O& o) {
                 o.resultsNotSaved = true;
                 o.resultsKept = true;
               }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed; the results were not saved (they stay in the results tree, "
       L"unsaved)."},
      {Outcome(2, 1, [](O& o) { o.cancelled = 1; o.resultsNotSaved = true; }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 2 rasters analysed; 1 cancelled; the results were not saved."},
      // Rasters analysed with fewer samples than asked, the drawing stopped
      // for memory: analysed, yet the run did less than asked.
      // The samples drawn and asked count those rasters' alone.
      {Outcome(1, 1,
               [](O& o) {
                 o.samplesCut = 1;
                 o.samplesDrawn = 85727;
                 o.samplesAsked = 1000000000;
               }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed; the drawing of samples stopped for lack of memory in 1 "
       L"raster (85727 of 1000000000 samples drawn)."},
      {Outcome(3, 2,
               [](O& o) {
                 o.outOfMemory = 1;
                 o.samplesCut = 2;
                 o.samplesDrawn = 300;
                 o.samplesAsked = 4000000000;
               }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 2 of 3 rasters analysed; 1 left out for lack of memory; the drawing of samples stopped "
       L"for lack of memory in 2 rasters (300 of 4000000000 samples drawn)."},
      // The count is the rows saved: samples drawn and passed over (tiles
      // the border rule refused, tiles without a landscape) come apart, with
      // why, and only the reasons that occurred.
      {Outcome(1, 1,
               [](O& o) {
                 o.samplesCut = 1;
                 o.samplesDrawn = 40443;
                 o.samplesAsked = 666000;
                 o.samplesRefused = 12000;
                 o.samplesEmpty = 948;
               }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed; the drawing of samples stopped for lack of memory in 1 "
       L"raster (40443 of 666000 samples saved; 12948 more drawn and passed over: 12000 beyond the border "
       L"allowance, 948 without a landscape)."},
      {Outcome(1, 1,
               [](O& o) {
                 o.samplesCut = 1;
                 o.samplesDrawn = 7;
                 o.samplesAsked = 30;
                 o.samplesEmpty = 2;
               }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed; the drawing of samples stopped for lack of memory in 1 "
       L"raster (7 of 30 samples saved; 2 more drawn and passed over: 2 without a landscape)."},
      // Sets of a raster halted after some samples may still fail to be saved.
      {Outcome(1, 0, [](O& o) { o.failed = 1; o.resultsNotSaved = true; }),
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 failed); the results were not saved."},
      // Everything analysed and written, the results saved or never asked for.
      {Outcome(2, 2, [](O&) {}), plx::LOG_INFO, L"Run completed in  1.50s, please review the results."},
      {Outcome(1, 1, [](O& o) { o.resultsKept = true; }), plx::LOG_INFO,
       L"Run completed in  1.50s, please review the results."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plx::RunEndMessage(c.outcome, plx::FormatRunDuration(1.5)), c.line);
    EXPECT_EQ(plx::RunEndLevel(c.outcome), c.level) << c.line;
  }
}

// A stop that the run saw never ends with the completion line, also one seen
// only once every raster was done; a stopped run that writes grids into a
// folder of its own says how many of them it wrote and where they stay.
TEST(RunOutcome, AStoppedRunNeverCompletesAndNamesItsGrids) {
  using O = plx::RunOutcome;
  const EndCase cases[] = {
      {Outcome(1, 1, [](O& o) { o.stopped = true; }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed, then stopped by the user."},
      {Outcome(1, 0,
               [](O& o) {
                 o.stopped = true;
                 o.cancelled = 1;
                 o.stoppedGrids = {4, 16, L"/maps/forest.asc_mw1"};
               }),
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 cancelled); stopped: 4 of 16 grids "
       L"written, kept in the unfinished folder /maps/forest.asc_mw1."},
      // A sampled raster stopped amid its samples: its sets dropped, as its
      // ID grid was not written, or kept, placed by the table of the samples.
      {Outcome(1, 0,
               [](O& o) {
                 o.stopped = true;
                 o.cancelled = 1;
                 o.stoppedSamplesDropped = true;
               }),
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 cancelled); stopped amid its samples: "
       L"the samples of the stopped raster were not kept, as its ID grid was not written."},
      {Outcome(2, 1,
               [](O& o) {
                 o.stopped = true;
                 o.cancelled = 1;
                 o.stoppedSamplesKept = true;
               }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 2 rasters analysed; 1 cancelled; stopped amid its samples: the samples of the "
       L"stopped raster analysed before the stop were kept, placed by the table of the samples."},
      // Stopped before any sample had a set: nothing was kept, whether the
      // type keeps a stopped raster's sets or drops them.
      {Outcome(1, 0,
               [](O& o) {
                 o.stopped = true;
                 o.cancelled = 1;
                 o.stoppedSamplesNone = true;
               }),
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 cancelled); stopped amid its samples: "
       L"no sample of the stopped raster was finished before the stop, so none of them was kept."},
      // The folder of a run stopped before its first grid was removed.
      {Outcome(1, 0,
               [](O& o) {
                 o.stopped = true;
                 o.cancelled = 1;
                 o.stoppedGrids = {0, 3, L""};
               }),
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 cancelled); stopped: 0 of 3 grids "
       L"written."},
      // Grids a run was to write count only once it was stopped.
      {Outcome(1, 1, [](O& o) { o.stoppedGrids = {2, 2, L"/maps/_out/mwk_1"}; }),
       plx::LOG_INFO,
       L"Run completed in  1.50s, please review the results."},
      // The whole landscape's set without its patch-ID grid.
      {Outcome(1, 1, [](O& o) { o.gridsNotWritten[O::kResultsPatchIdGrid] = 1; }),
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 1 rasters analysed; 1 patch ID grid for the results view was not written."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plx::RunEndMessage(c.outcome, plx::FormatRunDuration(1.5)), c.line);
    EXPECT_EQ(plx::RunEndLevel(c.outcome), c.level) << c.line;
  }
}

// A stop that a signal asked for is named in the end line, after what became
// of the rasters; a run that completed before the signal could stop it says
// it completed.
TEST(RunEndLine, AStopBySignalIsNamed) {
  const struct {
    std::int32_t total, analysed, cancelled;
    bool stopped, notSaved;
    const wchar_t* signal;
    std::wstring endLine;
  } cases[] = {
      {1, 0, 1, true, false, L"SIGTERM",
       L"Run ended in  1.00s: no raster was analysed to the end (1 of 1: 1 cancelled); stopped by SIGTERM."},
      {2, 1, 1, true, true, L"SIGHUP",
       L"Run ended in  1.00s: 1 of 2 rasters analysed; 1 cancelled; stopped by SIGHUP; the results were not saved."},
      {1, 1, 0, true, false, L"SIGINT", L"Run ended in  1.00s: 1 of 1 rasters analysed, then stopped by SIGINT."},
      {1, 1, 0, true, false, L"", L"Run ended in  1.00s: 1 of 1 rasters analysed, then stopped by the user."},
      {1, 1, 0, false, false, L"SIGTERM", L"Run completed in  1.00s, please review the results."},
  };
  for (const auto& c : cases) {
    plx::RunOutcome outcome;
    outcome.total = c.total;
    outcome.analysed = c.analysed;
    outcome.cancelled = c.cancelled;
    outcome.stopped = c.stopped;
    outcome.resultsNotSaved = c.notSaved;
    outcome.stopSignal = c.signal;
    EXPECT_EQ(plx::RunEndMessage(outcome, L" 1.00s"), c.endLine);
    EXPECT_EQ(plx::RunEndStatus(outcome, true), c.stopped ? 3 : 0);
  }
}

}  // namespace

// Selected metrics that no analysis type computes are outputs asked for and
// not written: the run does not say it completed, and says how many.
TEST(RunOutcome, SelectedMetricsThatNoTypeComputesAreCountedInTheEndLine) {
  for (const auto& [count, text] : std::vector<std::pair<int, std::wstring>>{
           {1, L"1 selected metric is computed by no analysis type"},
           {2, L"2 selected metrics are computed by no analysis type"}}) {
    plx::RunOutcome o;
    o.total = 1;
    o.analysed = 1;
    o.metricsNotComputed = count;
    EXPECT_FALSE(o.AllWritten());
    EXPECT_EQ(plx::RunEndMessage(o, plx::FormatRunDuration(1.5)),
              L"Run ended in  1.50s: 1 of 1 rasters analysed; " + text + L".");
    EXPECT_EQ(plx::RunEndLevel(o), plx::LOG_WARNING);
  }
}

// Where outcomes meet, the status is the first of the order 3 (stopped or
// halted), 6 (nothing analysed), 7 (a raster or line left out), 4 (an output
// not written): what a script must learn first is never hidden by a lesser
// outcome.
TEST(RunOutcome, TheStatusIsTheFirstOutcomeOfTheOrder) {
  using O = plx::RunOutcome;
  const auto unreadLine = [](O& o) { o.linesNotRead = 1; };
  const auto metricNotComputed = [](O& o) { o.metricsNotComputed = 1; };
  const struct {
    const char* what;
    O outcome;
    bool wentThrough;
    int status;
  } cases[] = {
      {"everything done", Outcome(2, 2, [](O&) {}), true, 0},
      {"a metric no type computes", Outcome(1, 1, metricNotComputed), true, 4},
      {"a line not read and a metric no type computes",
       Outcome(1, 1, [&](O& o) {
         unreadLine(o);
         metricNotComputed(o);
       }), true, 7},
      {"a failed raster and a grid not written",
       Outcome(2, 1, [](O& o) {
         o.failed = 1;
         o.gridsNotWritten[O::kPatchIdGrid] = 1;
       }), true, 7},
      {"fewer samples than asked and results not saved",
       Outcome(1, 1, [](O& o) {
         o.samplesCut = 1;
         o.resultsNotSaved = true;
       }), true, 7},
      {"nothing analysed, a line not read and a metric no type computes",
       Outcome(1, 0, [&](O& o) {
         o.failed = 1;
         unreadLine(o);
         metricNotComputed(o);
       }), true, 6},
      {"an empty batch list", Outcome(0, 0, unreadLine), true, 6},
      {"stopped with a line not read",
       Outcome(2, 1,
               [&](O& o) {
                 o.stopped = true;
                 o.cancelled = 1;
                 unreadLine(o);
               }),
       true, 3},
      {"stopped once every raster was done", Outcome(1, 1, [](O& o) { o.stopped = true; }), true, 3},
      {"halted before the end of the list", Outcome(2, 1, [](O& o) { o.failed = 1; }), false, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(plx::RunEndStatus(c.outcome, c.wentThrough), c.status) << c.what;
}
