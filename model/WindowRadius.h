#pragma once
// The radius in cells of a sampling or moving window, shared by every engine
// that lays a window of the model's size over a grid.

#include <cstdint>

namespace plx {

// The radius in cells of a window of `shape` (0 square, 1 circle, 2 hexagon;
// any other shape gives 0 and is refused by the stencil): half the square's
// side (halved in whole metres), or the circle's or hexagon's radius, over the
// cell size, truncated toward zero and held within 32 bits. -1 when that is
// not a number (a cell size of 0 or NaN), so that the stencil refuses the
// window instead of sampling a window of some arbitrary size.
std::int32_t WindowRadius(std::int32_t shape, std::int32_t squareSide, std::int32_t circleRadius,
                          std::int32_t hexagonRadius, double cellSize);

}  // namespace plx
