// Once a worker of the parallel moving-window sweep has met its windows, it
// analyses them again without allocating: the count of the program's
// allocations stays the same over a second sweep of every window.

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include <gtest/gtest.h>

#include "MetricTestSupport.h"
#include "MovingWindowSupport.h"
#include "analysis/engines/CResultCursorMWA.h"
#include "analysis/engines/CWindowAnalyser.h"
#include "analysis/scan/CStencil.h"
#include "model/PlxIds.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Every allocation of this test program is counted.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    plx::MovingWindowTargets targets;
    targets.Reset(cols + 2);
    targets.Finish();
    plx::CWindowAnalyser worker(model_, dataset, stencil, 10, targets, true, true);
    auto sweep = [&] {
      for (int top = 0; top + stencil.rows <= rows + 2; ++top)
        for (int left = 0; left + stencil.cols <= cols + 2; ++left) worker.Analyse(top, left);
    };
    // The first sweep grows the worker's pools (the count sees it), the
    // second finds them large enough.
    const long start = g_allocations.load();
    sweep();
    const long before = g_allocations.load();
    EXPECT_GT(before - start, 0);
    sweep();
    EXPECT_EQ(g_allocations.load() - before, 0);
  }
}

}  // namespace
