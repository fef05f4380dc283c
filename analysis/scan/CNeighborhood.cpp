/*
 * Keeps eight weighted neighbour steps and turns them into cell positions around each new centre.
 */
#include "analysis/scan/CNeighborhood.h"

namespace plx {

CNeighborhood::CNeighborhood(KernelGrid* grid, std::int32_t type, bool diagonal)
    : grid_(grid), type_(type == 4 ? 4 : 8), count_(type_) {
  const double d = diagonal ? kDiagonalWeight : 1.0;
  // Straight steps come first, so a count of 4 leaves out the diagonals.
  directions_ = {{{"N", -1, -1, -1, 0, 1.0},
                  {"S", -1, -1, +1, 0, 1.0},
                  {"E", -1, -1, 0, +1, 1.0},
                  {"W", -1, -1, 0, -1, 1.0},
                  {"NE", -1, -1, -1, +1, d},
                  {"NW", -1, -1, -1, -1, d},
                  {"SE", -1, -1, +1, +1, d},
                  {"SW", -1, -1, +1, -1, d}}};
}

void CNeighborhood::Update(std::int32_t row, std::int32_t col) {
  centreRow_ = row;
  centreCol_ = col;
  // Positions are not clipped: a centre in row 0 puts N in row -1.
  for (Direction& dir : directions_) {
    dir.row = row + dir.rowStep;
    dir.col = col + dir.colStep;
  }
}

}  // namespace plx
