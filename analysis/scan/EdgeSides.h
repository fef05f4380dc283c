#pragma once
// The sides of an edge cell that face a cell of another code, and the part
// of the plane that the cell can be nearest to.
//
// Let x be a cell outside a patch and p a cell of the patch nearest to x. If
// x lies in a row above p, the cell above p is strictly nearer to x than p, so
// it cannot belong to the patch: p's upper side faces another code. The same
// holds for the other three directions. So x lies in the quarter plane (a
// half line or the cell itself when fewer sides are open) that p's open
// sides span: rows above p only when its upper side is open, rows below only
// when its lower side is, and likewise for the columns. A search from every
// edge cell of a patch that looks only inside that region therefore finds
// every smallest distance to a cell outside the patch, exactly, while looking
// at a fraction of the full disc (a cell on a straight edge looks along one
// half line).

#include <cstdint>

namespace plx {

namespace edgesides {
constexpr unsigned kUp = 1;
constexpr unsigned kRight = 2;
constexpr unsigned kDown = 4;
constexpr unsigned kLeft = 8;
constexpr unsigned kAll = 15;
}  // namespace edgesides

// The open sides of the cell (row, col) of a grid of rows x cols codes whose
// own code is `code`; a side beyond the grid counts as open.
inline unsigned OpenSides(const std::int32_t* codes, std::int64_t rows, std::int64_t cols, std::int64_t row,
                          std::int64_t col, std::int32_t code) {
  const std::int64_t i = row * cols + col;
  unsigned sides = 0;
  if (row == 0 || codes[i - cols] != code) sides |= edgesides::kUp;
  if (col + 1 >= cols || codes[i + 1] != code) sides |= edgesides::kRight;
  if (row + 1 >= rows || codes[i + cols] != code) sides |= edgesides::kDown;
  if (col == 0 || codes[i - 1] != code) sides |= edgesides::kLeft;
  return sides;
}

// The rectangle (bounds included) of rows and columns that an edge cell at
// (row, col) with these open sides can be nearest to, clipped to `reach`
// cells around it.
struct SearchWindow {
  std::int64_t rowLo, rowHi, colLo, colHi;
  SearchWindow(std::int64_t row, std::int64_t col, unsigned sides, std::int64_t reach)
      : rowLo(sides & edgesides::kUp ? row - reach : row),
        rowHi(sides & edgesides::kDown ? row + reach : row),
        colLo(sides & edgesides::kLeft ? col - reach : col),
        colHi(sides & edgesides::kRight ? col + reach : col) {}
};

}  // namespace plx
