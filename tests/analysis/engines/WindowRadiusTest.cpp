#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model/WindowRadius.h"

namespace {

struct RadiusCase {
  std::int32_t shape;
  std::int32_t side;
  std::int32_t circle;
  std::int32_t hexagon;
  double cellSize;
  std::int32_t radius;
};

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

}  // namespace

// Half the square's side in whole metres (59 / 2 = 29), or the radius of the
// shape, over the cell size, truncated toward zero; only the shape's own size
// counts.
TEST(WindowRadius, FollowsTheShapeAndTheCellSize) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<RadiusCase> cases = {
      {0, 40, 99, 99, 10, 2},
      {0, 59, 99, 99, 10, 2},
      {0, 60, 99, 99, 10, 3},
      {0, 1, 99, 99, 10, 0},
      {0, 30, 0, 0, 2.5, 6},
      {1, 99, 29, 99, 10, 2},
      {1, 99, 30, 99, 10, 3},
      {2, 99, 99, 30, 10, 3},
      {7, 40, 40, 40, 10, 0},  // an unknown shape: the stencil names it
      {0, -40, 0, 0, 10, -2},  // negative sizes stay negative, for the stencil to refuse
      {1, 0, -5, 0, 10, 0},    // toward zero
      {1, 0, 25, 0, -10, -2},
      // Far beyond any grid stays far beyond it, held within 32 bits.
      {1, 0, kMax, 0, 1e-300, kMax},
      {1, 0, kMin, 0, 1e-300, kMin},
      {0, 40, 0, 0, 0, kMax},
      {0, 40, 0, 0, inf, 0},
      // Not a number: refused by the stencil, never a window of some size.
      {0, 1, 0, 0, 0, -1},
      {1, 0, 0, 0, 0, -1},
      {1, 0, 20, 0, nan, -1},
      {0, 20, 0, 0, nan, -1},
  };
  for (const RadiusCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shape " << c.shape << " sizes " << c.side << "/" << c.circle << "/"
                                      << c.hexagon << " cell " << c.cellSize);
    EXPECT_EQ(plx::WindowRadius(c.shape, c.side, c.circle, c.hexagon, c.cellSize), c.radius);
  }
}
