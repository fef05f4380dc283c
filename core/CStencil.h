#pragma once
// The mask of a sample window or tile: a square grid of int32 cells, 0 inside
// the window, 1 on the edge ring next to the inside, 2 everywhere else. The
// partitioners and the moving-window sweep set the position members and hand
// the stencil to ILayer_INT32::CopyWindowFrom, which places cell (0, 0) at
// (topRow, leftCol) of the source layer's total grid.
//
// Shapes: 0 square, 1 circle. The hexagon (2) and any other shape are refused:
// the constructor logs the reason at level 2 and throws plx_exception, so a
// window that would hold no cell is never analysed silently.

#include <cstdint>
#include <memory>
#include <vector>

namespace plx {

class CStencil {
 public:
  // Tile flag t, shape s, radius r (radius of a window, side of a tile) and
  // buffer b, all >= 0. The side is r + 2b for a tile (t != 0) and
  // 2(r + b) + 1 for a centred window; a side that does not fit is refused
  // like an unknown shape.
  CStencil(std::int32_t tileFlag, std::int32_t shape, std::int32_t radius, std::int32_t buffer);
  CStencil(const CStencil& other);
  CStencil& operator=(const CStencil& other);

  std::int32_t At(std::int32_t row, std::int32_t col) const { return rowTable[row][col]; }

  std::vector<std::int32_t> cells;        // rows x cols, row by row
  std::vector<std::int32_t*> rowTable;    // first cell of every row
  std::int32_t topRow = 0;                // position in the sampled layer's total grid
  std::int32_t leftCol = 0;
  std::int32_t centreRow = 0;
  std::int32_t centreCol = 0;
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  std::int32_t radius = 0;
  std::int32_t buffer = 0;
  std::int32_t tileFlag = 0;
  std::int32_t shape = 0;

 private:
  void BuildRowTable();
};

std::shared_ptr<CStencil> MakeStencil(std::int32_t tileFlag, std::int32_t shape, std::int32_t radius,
                                      std::int32_t buffer);

}  // namespace plx
