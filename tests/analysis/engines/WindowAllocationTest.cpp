// Once a worker of the parallel moving-window sweep has met its windows, it
// analyses them again without allocating: the count of the program's
// allocations stays the same over a second sweep of every window.

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "analysis/engines/metrics/MetricTestSupport.h"
#include "analysis/engines/MovingWindowSupport.h"
#include "analysis/engines/ProgramAllocations.h"
#include "analysis/engines/results/CResultCursorMWA.h"
#include "analysis/engines/CWindowAnalyser.h"
#include "core/CStencil.h"
#include "model/ParameterIds.h"
#include "model/PlxIds.h"
#include "support/TestRunSettings.h"

namespace {

class WindowAllocation : public plxtest::MovingWindowFixture {};

TEST_F(WindowAllocation, ASecondSweepOfTheSameWindowsAllocatesNothing) {
  const struct {
    const char* label;
    bool tables;
    int shape, radius;
  } cases[] = {{"square, no tables", false, 0, 4}, {"circle, tables", true, 1, 3}};
  std::mt19937 rng(5);
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    NewModel();
    const int rows = 26, cols = 29;
    AddMap("alloc" + std::to_string(++number) + ".asc", rows, cols, plxtest::RandomMap(rng, rows, cols, 5, 0.05, 0.02));
    SelectAll(c.tables, 5);
    auto dataset = PreparedDataset();
    const plx::CStencil stencil(0, c.shape, c.radius, 1);
    // Two grids of the pass: the landscape's NP and the PLAND of the first class.
    std::vector<float> np((rows + 2) * (cols + 2), -999.0f), pland(np);
    plx::MovingWindowTargets targets;
    targets.Reset(cols + 2);
    targets.Add(plx::metric::lNP - plx::METRIC_ID_BASE, -1, np.data());
    targets.Add(plx::metric::cPLAND - plx::METRIC_ID_BASE, 3, pland.data());
    targets.Finish();
    plx::CWindowAnalyser worker(model_, plxtest::TestRunSettings(*model_, dataset->GetCellSize(), plx::ANALYSIS_XMWA),
                                dataset, stencil, 10, targets, true, true);
    auto sweep = [&] {
      const int windows = cols + 2 - stencil.cols + 1;
      for (int top = 0; top + stencil.rows <= rows + 2; ++top) {
        worker.BeginRun(top, 0, windows);
        for (int left = 0; left < windows; ++left) worker.Analyse(top, left);
        worker.EndRun();
      }
    };
    // The first sweep grows the worker's pools (the count sees it), the
    // second finds them large enough.
    const long start = plxtest::ProgramAllocations();
    sweep();
    const long before = plxtest::ProgramAllocations();
    EXPECT_GT(before - start, 0);
    sweep();
    EXPECT_EQ(plxtest::ProgramAllocations() - before, 0);
    EXPECT_GT(std::count_if(np.begin(), np.end(), [](float v) { return v != -999.0f; }), 100);
  }
}

}  // namespace
