// The shortest perimeter of a group of cells.

#include <gtest/gtest.h>

#include "analysis/scan/MinimumPerimeter.h"

// Expected values: the closed form 2 * ceil(2 * sqrt(area)) of the smallest
// perimeter of a group of unit squares, evaluated apart.
TEST(MinimumPerimeter, SquaresAndTheCellsLeftOver) {
  struct Case {
    double area, perimeter;
  };
  for (const Case& k : {Case{1, 4}, Case{2, 6}, Case{3, 8}, Case{4, 8}, Case{5, 10}, Case{6, 10}, Case{7, 12},
                        Case{9, 12}, Case{12, 14}, Case{13, 16}, Case{16, 16}, Case{17, 18}, Case{20, 18},
                        Case{21, 20}, Case{100, 40}, Case{101, 42}, Case{110, 42}, Case{111, 44}})
    EXPECT_EQ(plx::MinimumPerimeter(k.area), k.perimeter) << k.area;
}
