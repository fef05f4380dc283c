/*
 * Exercises CCheckMap, a grid of bits, from its storage up to the operations built on it: byte
 * layout, access outside the grid, resizing, circles, clearing through a stencil, and copying.
 * CountSet and SetAll work through Test and Set, so the counts in the later tests lean on the
 * layout and bounds tests holding. Circles are checked against a small table and against counts
 * from a Python script. Refusals are checked twice over: by the return value and by the number of
 * errors in the shared test log.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/CCheckMap.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

using plx::CCheckMap;

namespace {
// Stays inside the grid because Test answers true for positions outside it, which would inflate
// the count.
std::uint64_t CountSet(const CCheckMap& m) {
  std::uint64_t n = 0;
  for (int y = 0; y < m.GetHeight(); ++y)
    for (int x = 0; x < m.GetWidth(); ++x) n += m.Test(x, y) ? 1 : 0;
  return n;
}
void SetAll(CCheckMap& m) {
  for (int y = 0; y < m.GetHeight(); ++y)
    for (int x = 0; x < m.GetWidth(); ++x) m.Set(x, y);
}
}  // namespace

// The size is width * height / 8 + 1 in whole numbers, so a multiple of 8 gets a spare byte: 8
// bits take 2 bytes, 7 take 1 and 17 take 3.
TEST(CheckMap, ByteCountIsOneMoreThanTheBitsNeedRoundedDown) {
  struct Case {
    int w, h;
    std::uint64_t bytes;
  };
  for (const Case& c : {Case{8, 1, 2}, Case{3, 3, 2}, Case{7, 1, 1}, Case{17, 1, 3}}) {
    CCheckMap m(c.w, c.h, 0, 0);
    EXPECT_EQ(m.GetByteCount(), c.bytes) << c.w << "x" << c.h;
    // The cast comes before the product so that it is computed in 64 bits.
    EXPECT_EQ(m.GetBitCount(), static_cast<std::uint64_t>(c.w) * c.h);
    EXPECT_EQ(CountSet(m), 0u);
  }
}

TEST(CheckMap, BitLayoutIsRowMajorLeastSignificantFirst) {
  CCheckMap m(5, 3, 0, 0);
  m.Set(3, 1);  // bit 8: byte 1, mask 1
  m.Set(1, 0);  // bit 1: byte 0, mask 2
  EXPECT_EQ(m.GetBytes()[0], 0x02);
  EXPECT_EQ(m.GetBytes()[1], 0x01);
  m.Clear(3, 1);
  EXPECT_EQ(m.GetBytes()[1], 0x00);
  EXPECT_TRUE(m.Test(1, 0));
  // (0, 1) is bit 5, in the same byte as the bit still set at (1, 0).
  EXPECT_FALSE(m.Test(0, 1));
}

TEST(CheckMap, PositionsOutsideTheGridTestTrueAndAreNeverWritten) {
  // The offsets 3 and 5 are only carried along: the positions tested below still count from 0.
  CCheckMap m(4, 2, 3, 5);
  EXPECT_EQ(m.GetRowOffset(), 3);
  EXPECT_EQ(m.GetColOffset(), 5);
  // Coordinates are unsigned here, so a step left of column 0 arrives as the largest 64-bit
  // number.
  EXPECT_TRUE(m.Test(static_cast<std::uint64_t>(-1), 0));
  EXPECT_TRUE(m.Test(4, 0));
  EXPECT_TRUE(m.Test(0, 2));
  m.Set(static_cast<std::uint64_t>(-1), 0);
  m.Set(4, 1);
  m.Set(0, 2);
  EXPECT_EQ(CountSet(m), 0u);
  // On a full grid a stray Clear becomes visible. The check has to be on each coordinate, not on
  // the bit index: (4, 0) would be index 4, the cell (0, 1), and (-1, 1) would wrap to index 3,
  // the cell (3, 0).
  SetAll(m);
  m.Clear(4, 0);
  m.Clear(static_cast<std::uint64_t>(-1), 1);
  EXPECT_EQ(CountSet(m), 8u);
  // a grid without bits answers true everywhere
  CCheckMap empty(0, 0, 0, 0);
  EXPECT_FALSE(empty.HasBits());
  EXPECT_TRUE(empty.Test(0, 0));
  // Writing to a grid without bits must do nothing.
  empty.Set(0, 0);
  empty.ClearAll();
  EXPECT_TRUE(empty.Test(0, 0));
}

TEST(CheckMap, ResizeRefusesEmptyAndNegativeSizes) {
  CCheckMap m(3, 2, 0, 0);
  m.Set(2, 1);
  EXPECT_FALSE(m.Resize(0, 5));
  EXPECT_FALSE(m.Resize(5, 0));
  // Zero sizes are refused without an error; this also makes the two errors counted below those of
  // the two negative sizes.
  EXPECT_TRUE(plxtest::TestLog().Texts(plx::LOG_ERROR).empty());
  EXPECT_FALSE(m.Resize(-4, 5));
  // The smallest 32-bit value has no positive counterpart, so negating it to test the sign would
  // not work.
  EXPECT_FALSE(m.Resize(4, std::numeric_limits<std::int32_t>::min()));
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR).size(), 2u);
  EXPECT_EQ(m.GetWidth(), 3);
  EXPECT_EQ(m.GetHeight(), 2);
  EXPECT_TRUE(m.Test(2, 1));
  // A resize that succeeds starts from a cleared grid; the refused ones above kept both size and
  // bits.
  EXPECT_TRUE(m.Resize(4, 4));
  EXPECT_EQ(CountSet(m), 0u);
}

TEST(CheckMap, CircleShapesOfSmallRadii) {
  struct Case {
    double r;
    bool mode;
    int side;
    std::uint64_t bits;
  };
  for (const Case& c : {Case{0.45, false, 1, 1}, Case{1.0, false, 3, 5}, Case{1.5, false, 3, 9},
                        Case{2.0, false, 5, 13}, Case{1.0, true, 1, 1}, Case{1.5, true, 3, 5},
                        Case{2.0, true, 3, 9}}) {
    CCheckMap m(1, 1, 0, 0);
    ASSERT_TRUE(m.MakeCircle(c.r, c.mode)) << c.r;
    EXPECT_EQ(m.GetWidth(), c.side) << c.r << " " << c.mode;
    EXPECT_EQ(m.GetHeight(), c.side) << c.r << " " << c.mode;
    EXPECT_EQ(CountSet(m), c.bits) << c.r << " " << c.mode;
  }
  // the plus of radius 1: centre and four side neighbours, no corner
  CCheckMap plus(1, 1, 0, 0);
  plus.MakeCircle(1.0, false);
  EXPECT_TRUE(plus.Test(1, 0) && plus.Test(0, 1) && plus.Test(1, 1) && plus.Test(2, 1) && plus.Test(1, 2));
  EXPECT_FALSE(plus.Test(0, 0) || plus.Test(2, 2));
}

// A radius too small for even the centre cell is a success, not a refusal: the bits go and the
// size stays. The grid is filled first so that the clearing shows.
TEST(CheckMap, SmallRadiiClearEverythingAndKeepTheSize) {
  for (auto [r, mode] : {std::pair{0.3, false}, std::pair{0.49, true}, std::pair{-7.0, false}}) {
    CCheckMap m(4, 3, 0, 0);
    SetAll(m);
    EXPECT_TRUE(m.MakeCircle(r, mode));
    EXPECT_EQ(m.GetWidth(), 4);
    EXPECT_EQ(m.GetHeight(), 3);
    EXPECT_EQ(CountSet(m), 0u);
  }
}

// The number of cells of every circle checked against a count made outside
// this code (tests/core/circle_cells.py, numpy over the whole square).
TEST(CheckMap, CircleCellCountsMatchAnIndependentCount) {
  const double radii[] = {0.4, 0.5, 0.7, 1.0, 1.2, 1.5, 2.0, 2.5, 2.9, 3.0, 3.5, 4.2, 7.0, 10.5, 17.3, 25.0};
  std::ostringstream args;
  for (double r : radii) args << r << " ";
  std::string out;
  ASSERT_EQ(plxtest::RunPython("core/circle_cells.py", args.str(), &out), 0) << out;
  std::istringstream lines(out);
  for (double r : radii) {
    // The script's output is read in sequence, two pairs of side and count for each radius, so
    // this order of radii and modes has to match the script's.
    for (bool mode : {false, true}) {
      int side = 0;
      std::uint64_t count = 0;
      ASSERT_TRUE(lines >> side >> count) << out;
      CCheckMap m(1, 1, 0, 0);
      ASSERT_TRUE(m.MakeCircle(r, mode));
      // An empty circle leaves the map at its earlier size, so the side is not compared.
      if (count == 0) {
        EXPECT_EQ(CountSet(m), 0u) << r << " " << mode;
        continue;
      }
      EXPECT_EQ(m.GetWidth(), side) << r << " " << mode;
      EXPECT_EQ(CountSet(m), count) << r << " " << mode;
    }
  }
}

TEST(CheckMap, NonFiniteRadiiAreRefusedAndHugeOnesCapped) {
  for (double r : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    // Cleared for each radius, so that the single error expected below belongs to this one.
    plxtest::TestLog().Clear();
    CCheckMap m(2, 2, 0, 0);
    m.Set(1, 1);
    EXPECT_FALSE(m.MakeCircle(r, false));
    EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR).size(), 1u);
    EXPECT_EQ(m.GetWidth(), 2);
    EXPECT_TRUE(m.Test(1, 1));
  }
  CCheckMap m(1, 1, 0, 0);
  // A finite radius is cut to the given limit instead of refused: 2 * 6 + 1 = 13 cells a side, the
  // same circle as radius 6.
  ASSERT_TRUE(m.MakeCircle(1e300, false, 6));
  EXPECT_EQ(m.GetWidth(), 13);
  CCheckMap same(1, 1, 0, 0);
  same.MakeCircle(6.0, false);
  EXPECT_EQ(CountSet(m), CountSet(same));
  // the default limit keeps an absurd radius from allocating without end
  ASSERT_TRUE(m.MakeCircle(3e9, true));
  // Mode true takes half a cell off the capped radius, which costs one whole cell on each side.
  EXPECT_EQ(m.GetWidth(), 2 * (CCheckMap::kMaxCircleRadius - 1) + 1);
}

// The stencil's middle cell is laid on (x, y), which may itself lie outside the grid: centred on
// (-1, 0), only its right column reaches column 0, in rows 0 and 1. Centred on (6, 1) it covers
// columns 5 to 7 and misses the grid of width 5.
TEST(CheckMap, ClearWindowIsClippedAtAllEdges) {
  CCheckMap stencil(3, 3, 0, 0);
  SetAll(stencil);
  struct Case {
    int x, y;
    std::vector<std::pair<int, int>> cleared;
  };
  const Case cases[] = {
      {0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {4, 3, {{3, 2}, {4, 2}, {3, 3}, {4, 3}}},
      {-1, 0, {{0, 0}, {0, 1}}},
      {2, 1, {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
      {6, 1, {}},
  };
  for (const Case& c : cases) {
    CCheckMap grid(5, 4, 0, 0);
    SetAll(grid);
    grid.ClearWindow(stencil, c.x, c.y);
    // Every cell is compared, so clearing one too many fails as well as missing one.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool shouldClear =
            std::find(c.cleared.begin(), c.cleared.end(), std::pair{x, y}) != c.cleared.end();
        EXPECT_EQ(grid.Test(x, y), !shouldClear) << "centre " << c.x << "," << c.y << " cell " << x << "," << y;
      }
  }
}

TEST(CheckMap, ClearWindowUsesTheStencilPatternAndIgnoresEmptyStencils) {
  CCheckMap plus(1, 1, 0, 0);
  plus.MakeCircle(1.0, false);
  CCheckMap grid(3, 3, 0, 0);
  SetAll(grid);
  grid.ClearWindow(plus, 1, 1);
  EXPECT_EQ(CountSet(grid), 4u);  // the four corners stay
  EXPECT_TRUE(grid.Test(0, 0) && grid.Test(2, 0) && grid.Test(0, 2) && grid.Test(2, 2));

  CCheckMap empty(0, 0, 0, 0);
  // An empty stencil answers true everywhere, yet must clear nothing; (0, 0) is still set here, so
  // a wrong clear would leave 3.
  grid.ClearWindow(empty, 0, 0);
  EXPECT_EQ(CountSet(grid), 4u);
}

TEST(CheckMap, CopiesAreIndependent) {
  CCheckMap a(9, 2, 1, 2);
  // The last cell, bit 1 * 9 + 8 = 17 in the third byte: a copy that dropped the tail would show.
  a.Set(8, 1);
  CCheckMap b(a);
  b.Clear(8, 1);
  EXPECT_TRUE(a.Test(8, 1));
  EXPECT_FALSE(b.Test(8, 1));
  EXPECT_EQ(b.GetRowOffset(), 1);
  a = b;
  EXPECT_FALSE(a.Test(8, 1));
}
