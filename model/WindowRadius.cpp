/*
 * Converts a window's size in metres to whole cells, dividing in floating point and narrowing
 * last.
 */
#include "model/WindowRadius.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plx {

std::int32_t WindowRadius(std::int32_t shape, std::int32_t squareSide, std::int32_t circleRadius,
                          std::int32_t hexagonRadius, double cellSize) {
  double metres = 0;
  switch (shape) {
    case 0:
      // Integer division: a side of 25 gives 12, and with 5 metre cells 2.4, so radius 2.
      metres = squareSide / 2;
      break;
    case 1:
      metres = circleRadius;
      break;
    case 2:
      metres = hexagonRadius;
      break;
    default:
      break;  // the stencil refuses the shape
  }
  const double cells = metres / cellSize;
  if (std::isnan(cells)) return -1;
  const double limit = std::numeric_limits<std::int32_t>::max();
  // Clamping precedes the cast because converting an out-of-range double is undefined.
  return static_cast<std::int32_t>(std::trunc(std::clamp(cells, -limit - 1, limit)));
}

}  // namespace plx
