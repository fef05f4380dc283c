// The resistant-kernel spreader on small hand maps: remaining values after
// straight, diagonal and knight's moves, the radius, cells the kernel cannot
// enter, costs that depend on the class left behind, impassable cells, and
// seeds on background that must leave nothing for the next seed, the work
// space of bandwidths beyond the map, and a stop seen inside one spread and
// across many small ones.

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ScanTestUtil.h"
#include "analysis/scan/CKernelSpreader.h"
#include "analysis/scan/ResistanceSurface.h"
#include "core/CProgressReporter.h"
#include "core/ILayer_INT32.h"
#include "core/IProgressReporter.h"
#include "core/plx_exception.h"

namespace {

using plx::KernelCell;
using plxtest::BG;

// Records by landscape position (0-based row and column).
std::map<std::pair<int, int>, KernelCell> ByCell(const plx::ILayer_INT32& layer, const std::vector<KernelCell>& cells) {
  std::map<std::pair<int, int>, KernelCell> out;
  for (const KernelCell& c : cells) out[{c.row - layer.GetFirstRow(), c.column - layer.GetFirstCol()}] = c;
  return out;
}

std::vector<KernelCell> SpreadAt(const plx::ILayer_INT32& layer, const plx::ResistanceSurface& surface, double start,
                                 double radius, int row, int col) {
  plx::CKernelSpreader spreader(layer, surface, start, radius, true);
  return spreader.Spread(layer.GetFirstRow() + row, layer.GetFirstCol() + col);
}

}  // namespace

// 7 x 7 of one class, resistance 1, start 5 from the centre (3, 3), radius 3.
//   straight:    1 step 5 - 1 = 4, 2 steps 5 - 2 = 3, 3 steps 5 - 3 = 2
//   diagonal:    5 - 1.4 = 3.6;  two diagonals 5 - 2.8 = 2.2
//   knight:      one diagonal and one straight step, 5 - 2.4 = 2.6
//   (1, 2) and (2, 1) from the centre: 5 - 1.4 - 1 = 2.6
// The circle of radius 3 holds 29 cells; the corner (0, 0) lies outside.
TEST(KernelSpreader, StraightDiagonalAndKnightsMovesCostTheirLengths) {
  auto layer = plxtest::MakeLayer(7, 7, std::vector<int>(49, 1));
  plx::ResistanceSurface one;  // 1 everywhere
  const auto cells = ByCell(*layer, SpreadAt(*layer, one, 5.0, 3.0, 3, 3));
  EXPECT_EQ(cells.size(), 29u);
  const struct {
    int row, col;
    double remaining, distance;
  } expected[] = {
      {3, 3, 5.0, 0.0},           {2, 3, 4.0, 1.0},          {1, 3, 3.0, 2.0},          {0, 3, 2.0, 3.0},
      {3, 6, 2.0, 3.0},           {2, 2, 3.6, std::sqrt(2)}, {1, 1, 2.2, std::sqrt(8)}, {1, 2, 2.6, std::sqrt(5)},
      {2, 5, 2.6, std::sqrt(5)},  {5, 4, 2.6, std::sqrt(5)},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(testing::Message() << e.row << "," << e.col);
    ASSERT_EQ(cells.count({e.row, e.col}), 1u);
    const KernelCell& c = cells.at({e.row, e.col});
    EXPECT_NEAR(c.remaining, e.remaining, 1e-12);
    EXPECT_NEAR(c.seedDistance, e.distance, 1e-12);
    EXPECT_EQ(c.unreached, 0);
    EXPECT_EQ(c.costDistance + c.weight + c.weightedValue, 0.0);
  }
  EXPECT_EQ(cells.count({0, 0}), 0u);  // sqrt(18) > 3
  EXPECT_EQ(cells.count({0, 2}), 0u);  // sqrt(10) > 3: outside as well
  EXPECT_EQ(cells.count({1, 1}), 1u);  // sqrt(8) <= 3
}

// Records come row by row, each row by column.
TEST(KernelSpreader, RecordsComeInRowMajorOrder) {
  auto layer = plxtest::MakeLayer(5, 5, std::vector<int>(25, 1));
  const auto cells = SpreadAt(*layer, plx::ResistanceSurface(), 3.0, 2.0, 2, 2);
  ASSERT_EQ(cells.size(), 13u);
  for (std::size_t k = 1; k < cells.size(); ++k)
    EXPECT_TRUE(std::make_pair(cells[k - 1].row, cells[k - 1].column) < std::make_pair(cells[k].row, cells[k].column));
}

// Radius 0: the seed alone, at distance 0 with the whole start value.
TEST(KernelSpreader, RadiusZeroHoldsOnlyTheSeed) {
  auto layer = plxtest::MakeLayer(3, 3, std::vector<int>(9, 1));
  const auto cells = SpreadAt(*layer, plx::ResistanceSurface(), 5.0, 0.9, 1, 1);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].row - layer->GetFirstRow(), 1);
  EXPECT_EQ(cells[0].seedDistance, 0.0);
  EXPECT_EQ(cells[0].remaining, 5.0);
  EXPECT_EQ(cells[0].unreached, 0);
}

// Resistance 0: every class cell of the circle reachable through class cells
// keeps the start value.
TEST(KernelSpreader, ZeroResistanceCarriesTheWholeValue) {
  auto layer = plxtest::MakeLayer(5, 5, std::vector<int>(25, 2));
  plx::ResistanceSurface free;
  free.constant = 0.0;
  const auto cells = SpreadAt(*layer, free, 5.0, 2.0, 2, 2);
  ASSERT_EQ(cells.size(), 13u);
  for (const KernelCell& c : cells) EXPECT_EQ(c.remaining, 5.0);
}

// A class cell cut off by background keeps 0 and is unreached; one whose
// remaining value would fall to 0 or below is not entered but is reached
// (a neighbour holds a positive value).
//   1   1   1   999 1
//   1   1   999 999 999
//   1   1   1   1   1
// Start 1.2 from (0, 0), radius 4: (0, 1) and (1, 0) keep 0.2; (1, 1) would
// keep 1.2 - 1.4 < 0 and (0, 2) 1.2 - 2 < 0: both 0, reached. (0, 4) is
// walled in by background: 0, unreached. (2, 0) would keep 1.2 - 2: 0, and
// its neighbour (1, 0) holds 0.2: reached. (2, 3) has no positive neighbour;
// (2, 4) lies beyond the radius (sqrt(20) > 4).
TEST(KernelSpreader, CellsNotEnteredAreReachedOnlyNextToTheKernel) {
  const std::vector<int> map = {1, 1, 1, BG, 1, 1, 1, BG, BG, BG, 1, 1, 1, 1, 1};
  auto layer = plxtest::MakeLayer(3, 5, map);
  const auto cells = ByCell(*layer, SpreadAt(*layer, plx::ResistanceSurface(), 1.2, 4.0, 0, 0));
  EXPECT_NEAR(cells.at({0, 1}).remaining, 0.2, 1e-12);
  EXPECT_NEAR(cells.at({1, 0}).remaining, 0.2, 1e-12);
  const struct {
    int row, col, unreached;
  } zero[] = {{1, 1, 0}, {0, 2, 0}, {2, 0, 0}, {0, 4, 1}, {2, 3, 1}};
  for (const auto& z : zero) {
    SCOPED_TRACE(testing::Message() << z.row << "," << z.col);
    EXPECT_EQ(cells.at({z.row, z.col}).remaining, 0.0);
    EXPECT_EQ(cells.at({z.row, z.col}).unreached, z.unreached);
  }
  EXPECT_EQ(cells.count({0, 3}), 0u);  // background is never listed
  EXPECT_EQ(cells.count({2, 4}), 0u);
}

// The table's cost depends on the class left behind:
//   1 2 2 2   from (0, 0): into class 2 from class 1 costs 2, within class 2
//             0.5, so the remaining values are 5 - 2 = 3, 2.5 and 2.
TEST(KernelSpreader, TableCostsDependOnTheClassLeftBehind) {
  auto layer = plxtest::MakeLayer(1, 4, {1, 2, 2, 2});
  const std::int32_t one = std::abs(plxtest::CodeAt(*layer, 0, 0)), two = std::abs(plxtest::CodeAt(*layer, 0, 1));
  const std::int32_t size = std::max(one, two) + 1;
  std::vector<double> table(static_cast<std::size_t>(size * size), 100.0);
  table[static_cast<std::size_t>(one * size + two)] = 2.0;
  table[static_cast<std::size_t>(two * size + two)] = 0.5;
  table[static_cast<std::size_t>(two * size + one)] = 7.0;
  plx::ResistanceSurface surface;
  surface.kind = plx::ResistanceSurface::CLASS_TABLE;
  surface.classTable = table.data();
  surface.tableSize = size;
  const auto cells = ByCell(*layer, SpreadAt(*layer, surface, 5.0, 3.0, 0, 0));
  EXPECT_DOUBLE_EQ(cells.at({0, 1}).remaining, 3.0);
  EXPECT_DOUBLE_EQ(cells.at({0, 2}).remaining, 2.5);
  EXPECT_DOUBLE_EQ(cells.at({0, 3}).remaining, 2.0);
}

// An impassable cell (infinite cost: a negative or missing resistance) is
// never entered, and the spread goes round it.
//   grid costs 1 1 1 / 1 inf 1 / 1 1 1, start 5 from (0, 0): (1, 1) stays 0;
//   (2, 2) is reached round it: 5 - 1 - 1.4 - 1 = 1.6 (not 5 - 2.8 = 2.2)
TEST(KernelSpreader, ImpassableCellsAreNeverEntered) {
  auto layer = plxtest::MakeLayer(3, 3, std::vector<int>(9, 1));
  std::vector<float> costs(static_cast<std::size_t>(layer->GetTotalRows() * layer->GetTotalCols()), 1.0f);
  costs[static_cast<std::size_t>(2 * layer->GetTotalCols() + 2)] = std::numeric_limits<float>::infinity();
  plx::ResistanceSurface surface;
  surface.kind = plx::ResistanceSurface::CELL_GRID;
  surface.cellValues = costs.data();
  surface.totalCols = layer->GetTotalCols();
  const auto cells = ByCell(*layer, SpreadAt(*layer, surface, 5.0, 3.0, 0, 0));
  EXPECT_EQ(cells.at({1, 1}).remaining, 0.0);
  EXPECT_EQ(cells.at({1, 1}).unreached, 0);  // next to the kernel
  EXPECT_NEAR(cells.at({2, 2}).remaining, 1.6, 1e-12);
}

// A seed on background spreads into its class neighbours but is not listed,
// and leaves nothing behind: a later seed whose kernel holds a class cell
// walled in next to that background cell finds it unreached.
//   999 999 999 1 1    seed (0, 1) first: it enters (1, 1) with 5 - 1 = 4.
//   999 1   999 1 1    then seed (3, 3), radius 3: (1, 1) is within it
//   999 999 999 1 1    (sqrt(8)) but walled in by background on all eight
//   1   1   1   1 1    sides: unreached, whatever the earlier seed held.
//   1   1   1   1 1
TEST(KernelSpreader, ASeedOnBackgroundLeavesNoTraceForTheNextSeed) {
  const std::vector<int> map = {BG, BG, BG, 1, 1, BG, 1, BG, 1, 1, BG, BG, BG, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  auto layer = plxtest::MakeLayer(5, 5, map);
  plx::CKernelSpreader spreader(*layer, plx::ResistanceSurface(), 5.0, 3.0, true);
  const int top = layer->GetFirstRow(), left = layer->GetFirstCol();
  const auto first = ByCell(*layer, spreader.Spread(top + 0, left + 1));
  EXPECT_EQ(first.count({0, 1}), 0u);
  EXPECT_DOUBLE_EQ(first.at({1, 1}).remaining, 4.0);
  const auto second = ByCell(*layer, spreader.Spread(top + 3, left + 3));
  EXPECT_EQ(second.at({1, 1}).remaining, 0.0);
  EXPECT_EQ(second.at({1, 1}).unreached, 1);
}

// A radius far beyond the map changes nothing: the circle is cut to the
// map, and every cell of a class-only map is listed.
TEST(KernelSpreader, RadiusBeyondTheMapListsTheWholeMap) {
  auto layer = plxtest::MakeLayer(4, 6, std::vector<int>(24, 3));
  plx::CKernelSpreader huge(*layer, plx::ResistanceSurface(), 1e9, 1e9, true);
  EXPECT_EQ(huge.Radius(), 10);
  EXPECT_EQ(huge.Spread(layer->GetFirstRow(), layer->GetFirstCol()).size(), 24u);
}

// Whole resistances are spread by cost buckets, others by a heap; both must
// give every record the same remaining value. The same random map and grid
// of whole costs (0 to 3, some impassable) spread both ways from every cell.
TEST(KernelSpreader, BucketsAndHeapAgree) {
  std::mt19937 rng(17);
  const int rows = 18, cols = 21;
  auto layer = plxtest::MakeLayer(rows, cols, plxtest::RandomValues(rng, rows, cols, 4, 0.1, 0.05));
  std::vector<float> costs(static_cast<std::size_t>(layer->GetTotalRows() * layer->GetTotalCols()));
  std::uniform_int_distribution<int> pick(0, 9);
  for (float& c : costs) {
    const int x = pick(rng);
    c = x == 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(x % 4);
  }
  plx::ResistanceSurface whole;
  whole.kind = plx::ResistanceSurface::CELL_GRID;
  whole.cellValues = costs.data();
  whole.totalCols = layer->GetTotalCols();
  whole.wholeValues = true;
  plx::ResistanceSurface any = whole;
  any.wholeValues = false;
  plx::CKernelSpreader buckets(*layer, whole, 6.3, 6.0, true), heap(*layer, any, 6.3, 6.0, true);
  std::vector<KernelCell> a, b;
  for (int r = layer->GetFirstRow(); r < layer->GetEndRow(); ++r) {
    for (int c = layer->GetFirstCol(); c < layer->GetEndCol(); ++c) {
      buckets.Spread(r, c, a);
      heap.Spread(r, c, b);
      ASSERT_EQ(a.size(), b.size()) << r << "," << c;
      for (std::size_t k = 0; k < a.size(); ++k) {
        ASSERT_EQ(std::make_pair(a[k].row, a[k].column), std::make_pair(b[k].row, b[k].column));
        ASSERT_NEAR(a[k].remaining, b[k].remaining, 1e-9) << r << "," << c << " record " << k;
        ASSERT_EQ(a[k].unreached, b[k].unreached) << r << "," << c << " record " << k;
      }
    }
  }
}

namespace {

// The work space follows the map, not the bandwidth: beyond the distance at
// which every landscape cell lies within the circle, a larger radius holds
// no more memory, and the records are the same.
TEST(KernelWorkerPlan, TheWorkSpaceStopsGrowingAtTheMapsSize) {
  std::vector<int> values(9 * 70);
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = 3 + static_cast<int>(k % 7 % 3);
  std::shared_ptr<plx::ILayer_INT32> layer = plxtest::MakeLayer(9, 70, values);
  const plx::ResistanceSurface one;
  // Every cell lies within sqrt(8^2 + 69^2) < 70 of any seed.
  const std::uint64_t atMap = plx::CKernelSpreader::WorkBytes(*layer, one, 100.0, 70);
  EXPECT_EQ(plx::CKernelSpreader::WorkBytes(*layer, one, 100.0, 1e9), atMap);
  EXPECT_LT(plx::CKernelSpreader::WorkBytes(*layer, one, 100.0, 20), atMap);
  // A work grid of 2 x 8 + 3 rows by 2 x 69 + 3 columns, not 2 x 79 + 3 a side.
  EXPECT_LT(atMap, 19u * 141u * 80u);
  plx::CKernelSpreader exact(*layer, one, 100.0, 70, true), huge(*layer, one, 100.0, 1e9, true);
  for (int row : {layer->GetFirstRow(), layer->GetFirstRow() + 4, layer->GetEndRow() - 1}) {
    for (int col : {layer->GetFirstCol(), layer->GetFirstCol() + 33, layer->GetEndCol() - 1}) {
      const auto a = exact.Spread(row, col), b = huge.Spread(row, col);
      ASSERT_EQ(a.size(), 630u);
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].row, b[k].row);
        EXPECT_EQ(a[k].column, b[k].column);
        EXPECT_EQ(a[k].remaining, b[k].remaining);
        EXPECT_EQ(a[k].seedDistance, b[k].seedDistance);
        EXPECT_EQ(a[k].unreached, b[k].unreached);
      }
    }
  }
}

// A reporter that counts its looks and answers "stop" from look `stopAt` on
// (never when 0): with 2, a spread that throws has looked at it again while
// spreading.
class CountingLooks : public plx::CProgressReporter {
 public:
  explicit CountingLooks(int stopAt = 0) : stopAt_(stopAt) {}
  std::int32_t GetState() override {
    ++looks;
    return stopAt_ > 0 && looks >= stopAt_ ? plx::PROGRESS_CANCEL_REQUESTED : plx::PROGRESS_RUNNING;
  }
  int looks = 0;

 private:
  int stopAt_;
};

// One spread of a kernel over 40 000 class cells, with costs counted in steps
// (resistance 1) and by the heap (resistance 0.7): the stop is seen inside it.
TEST(KernelSpreadStop, AStopIsSeenInsideOneSpread) {
  std::shared_ptr<plx::ILayer_INT32> layer = plxtest::MakeLayer(200, 200, std::vector<int>(40000, 3));
  for (double resistance : {1.0, 0.7}) {
    plx::ResistanceSurface surface;
    surface.constant = resistance;
    plx::CKernelSpreader spreader(*layer, surface, 400.0, 300.0, true);
    CountingLooks reporter(2);
    spreader.SetProgress(&reporter);
    EXPECT_THROW(spreader.Spread(layer->GetFirstRow() + 100, layer->GetFirstCol() + 100), user_interruption)
        << resistance;
    EXPECT_EQ(reporter.looks, 2) << resistance;
  }
}

// Kernels of radius 2 spread from each of 3600 cells, a few dozen cells each:
// no single spread is long enough for a look at the reporter, but together
// they take some 50 000 cells from the queue or buckets, and they look as a
// kernel of that many cells would, in steps and by the heap alike.
TEST(KernelSpreadStop, ManySmallSpreadsLookAtTheReporterToo) {
  std::shared_ptr<plx::ILayer_INT32> layer = plxtest::MakeLayer(60, 60, std::vector<int>(3600, 3));
  for (double resistance : {1.0, 0.7}) {
    plx::ResistanceSurface surface;
    surface.constant = resistance;
    plx::CKernelSpreader spreader(*layer, surface, 2.5, 2.0, true);
    CountingLooks reporter;
    spreader.SetProgress(&reporter);
    std::vector<KernelCell> records;
    for (int r = layer->GetFirstRow(); r < layer->GetEndRow(); ++r)
      for (int c = layer->GetFirstCol(); c < layer->GetEndCol(); ++c) spreader.Spread(r, c, records);
    EXPECT_GE(reporter.looks, 3) << resistance;
  }
}

}  // namespace
