/*
 * Builds sample windows and tiles through the constructor or the factory and compares the cell
 * codes read back through At: 0 inside the shape, 1 on a circle's ring, 2 elsewhere. Small shapes
 * are compared with grids written out in full, larger circles with a direct distance count. The
 * refusal cases expect both an exception and an error in the shared test log, whose whole content
 * they compare, so they rely on it being empty when a test starts.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/CStencil.h"
#include "core/plx_exception.h"
#include "support/RecordingLog.h"

using plx::CStencil;

namespace {
std::vector<std::vector<int>> Grid(const CStencil& s) {
  std::vector<std::vector<int>> g(s.rows, std::vector<int>(s.cols));
  for (int i = 0; i < s.rows; ++i)
    for (int j = 0; j < s.cols; ++j) g[i][j] = s.At(i, j);
  return g;
}
}  // namespace

TEST(Stencil, CircleOfRadiusOneIsAPlusWithItsRing) {
  auto s = plx::MakeStencil(0, 1, 1, 1);
  EXPECT_EQ(s->rows, 5);
  EXPECT_EQ(s->cols, 5);
  EXPECT_EQ(s->radius, 1);
  EXPECT_EQ(s->buffer, 1);
  EXPECT_EQ(s->shape, 1);
  EXPECT_EQ(s->tileFlag, 0);
  EXPECT_EQ(s->topRow + s->leftCol + s->centreRow + s->centreCol, 0);
  // Cell (1, 1) lies at squared distance 2 from the centre (2, 2), beyond 1, but touches (1, 2),
  // so it is ring. Cell (0, 1) meets an inside cell only diagonally and stays 2.
  EXPECT_EQ(Grid(*s), (std::vector<std::vector<int>>{{2, 2, 1, 2, 2},
                                                      {2, 1, 0, 1, 2},
                                                      {1, 0, 0, 0, 1},
                                                      {2, 1, 0, 1, 2},
                                                      {2, 2, 1, 2, 2}}));
}

TEST(Stencil, SquareTileAndSquareWindow) {
  // For a tile the third argument is the side itself: 3 plus a buffer of 1 on both sides gives 5.
  // A window of radius 1 gives 2 * 1 + 1 = 3.
  CStencil tile(1, 0, 3, 1);
  EXPECT_EQ(Grid(tile), (std::vector<std::vector<int>>{{2, 2, 2, 2, 2},
                                                        {2, 0, 0, 0, 2},
                                                        {2, 0, 0, 0, 2},
                                                        {2, 0, 0, 0, 2},
                                                        {2, 2, 2, 2, 2}}));
  CStencil window(0, 0, 1, 0);  // 3 x 3, all inside, no ring
  EXPECT_EQ(Grid(window), std::vector<std::vector<int>>(3, std::vector<int>(3, 0)));
}

// The circle holds exactly the cells within squared distance r^2 of the
// centre; checked for a range of radii and buffers against a direct count.
TEST(Stencil, CircleInsideCellsMatchTheDistanceRule) {
  for (int r : {0, 2, 3, 5, 8}) {
    for (int b : {0, 1, 3}) {
      CStencil s(0, 1, r, b);
      ASSERT_EQ(s.rows, 2 * (r + b) + 1);
      const int m = s.rows / 2;
      int inside = 0;
      for (int i = 0; i < s.rows; ++i)
        for (int j = 0; j < s.cols; ++j) {
          // With r = 2, offset (1, 1) gives 2 <= 4 and is inside; (1, 2) gives 5 and is not.
          const bool in = (i - m) * (i - m) + (j - m) * (j - m) <= r * r;
          inside += in;
          EXPECT_EQ(s.At(i, j) == 0, in) << r << " " << b << " " << i << "," << j;
          if (s.At(i, j) == 1) {
            // a ring cell touches an inside cell orthogonally
            const bool touches = (i > 0 && s.At(i - 1, j) == 0) || (i + 1 < s.rows && s.At(i + 1, j) == 0) ||
                                 (j > 0 && s.At(i, j - 1) == 0) || (j + 1 < s.cols && s.At(i, j + 1) == 0);
            EXPECT_TRUE(touches) << r << " " << b << " " << i << "," << j;
          }
        }
      // Even radius 0 keeps the centre cell, at distance 0.
      EXPECT_GT(inside, 0);
    }
  }
}

TEST(Stencil, CircleWithoutBufferKeepsItsRingInsideTheGrid) {
  CStencil s(0, 1, 1, 0);
  EXPECT_EQ(Grid(s), (std::vector<std::vector<int>>{{1, 0, 1}, {0, 0, 0}, {1, 0, 1}}));
}

TEST(Stencil, HexagonAndUnknownShapesAreRefused) {
  try {
    CStencil s(0, 2, 3, 1);
    FAIL() << "no exception";
  } catch (const plx_exception& e) {
    EXPECT_NE(e.wtext().find(L"Hexagonal"), std::wstring::npos);
  }
  // Compared before the refusals below, which may log errors of their own.
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR),
            std::vector<std::wstring>{
                L"Hexagonal sample windows are not supported. Please choose a square or a circular window."});
  EXPECT_THROW(plx::MakeStencil(1, 2, 3, 0), plx_exception);
  EXPECT_THROW(plx::MakeStencil(0, 7, 3, 0), plx_exception);
}

TEST(Stencil, SizesOutOfRangeAreRefused) {
  EXPECT_THROW(CStencil(0, 0, -1, 0), plx_exception);
  EXPECT_THROW(CStencil(0, 0, 1, -1), plx_exception);
  EXPECT_THROW(CStencil(1, 0, 0, 0), plx_exception);  // a tile of no cells
  // The sum of the two alone exceeds the int range, so the refusal cannot depend on a side
  // computed in int.
  EXPECT_THROW(CStencil(0, 1, 2147483647, 2147483647), plx_exception);
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR).size(), 4u);
}

TEST(Stencil, CopiesHaveTheirOwnRowTable) {
  CStencil a(1, 0, 2, 0);
  CStencil b(a);
  // Row pointers copied as they are would still lead into a's cells, and this write would change
  // a.
  b.rowTable[0][0] = 2;
  EXPECT_EQ(a.At(0, 0), 0);
  EXPECT_EQ(b.At(0, 0), 2);
  a = b;
  EXPECT_EQ(a.At(0, 0), 2);
  // Assignment must point the table at a's own cells too: with two columns, row 1 starts at cell
  // 2.
  EXPECT_EQ(a.rowTable[1], a.cells.data() + 2);
}
