/*
 * Builds the cell mask of a sample window or tile. The constructor checks shape and size first,
 * fills the grid with the outside value, then clears the inside cells; a circle gets its edge ring
 * in a second pass. Cells live in one block with a table of row pointers into it, and that table
 * must be rebuilt whenever the block is replaced, which is why both copy operations are written
 * out.
 */
#include "core/CStencil.h"

#include <limits>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/plx_exception.h"

namespace plx {

namespace {
void Refuse(const std::wstring& reason) {
  plx::LogError(reason);
  throw plx_exception(L"Window stencil error: ", reason);
}
}  // namespace

CStencil::CStencil(std::int32_t t, std::int32_t s, std::int32_t r, std::int32_t b)
    : radius(r), buffer(b), tileFlag(t), shape(s) {
  if (s == 2) {
    Refuse(L"Hexagonal sample windows are not supported. Please choose a square or a circular window.");
  }
  if (s != 0 && s != 1) Refuse(FormatText(L"Unknown sample window shape: %d.", s));
  // rows x cols must stay a 32-bit count of cells.
  constexpr std::int64_t kMaxSide = 46340;
  // A window with radius 2 and buffer 1 has side 7; a tile with side 4 and buffer 1 has side 6.
  // The sum is 64-bit so that huge inputs reach the check below without overflowing.
  const std::int64_t side = t != 0 ? static_cast<std::int64_t>(r) + 2 * static_cast<std::int64_t>(b)
                                   : 2 * (static_cast<std::int64_t>(r) + b) + 1;
  if (r < 0 || b < 0 || side < 1 || side > kMaxSide) {
    Refuse(FormatText(L"Sample window size out of range: radius %d, buffer %d.", r, b));
  }
  const std::int32_t n = static_cast<std::int32_t>(side);
  rows = cols = n;
  // Starting from 2 everywhere means the buffer margin needs no further writes.
  cells.assign(static_cast<std::size_t>(side * side), 2);
  BuildRowTable();

  if (s == 0) {
    for (std::int32_t i = b; i < n - b; ++i) {
      for (std::int32_t j = b; j < n - b; ++j) rowTable[i][j] = 0;
    }
    // A square gets no edge ring: its grid holds only 0 and 2.
    return;
  }
  // Circle: the cells whose squared distance from the centre is at most r^2.
  const std::int64_t m = n / 2;
  const std::int64_t rr = static_cast<std::int64_t>(r) * r;
  for (std::int32_t i = b; i < n - b; ++i) {
    for (std::int32_t j = b; j < n - b; ++j) {
      const std::int64_t di = i - m;
      const std::int64_t dj = j - m;
      // For a window of radius 2, offset (1, 1) gives 2, within 4, so it is inside; offset (2, 1)
      // gives 5 and stays outside.
      rowTable[i][j] = rr < di * di + dj * dj ? 2 : 0;
    }
  }
  // The edge ring: outside cells next to an inside cell, which may lie in the
  // buffer; with no buffer the ring ends at the grid's edge.
  for (std::int32_t i = b; i < n - b; ++i) {
    for (std::int32_t j = b; j < n - b; ++j) {
      if (rowTable[i][j] != 0) continue;
      const std::int32_t ni[4] = {i - 1, i + 1, i, i};
      const std::int32_t nj[4] = {j, j, j - 1, j + 1};
      for (int k = 0; k < 4; ++k) {
        // Without a buffer, an inside cell on the border has neighbours at -1 or n.
        if (ni[k] < 0 || ni[k] >= n || nj[k] < 0 || nj[k] >= n) continue;
        std::int32_t& cell = rowTable[ni[k]][nj[k]];
        // Only a 2 is changed, so inside cells keep their 0, and ring cells do not spread because
        // the loop skips non-zero cells.
        if (cell == 2) cell = 1;
      }
    }
  }
}

CStencil::CStencil(const CStencil& other)
    : cells(other.cells),
      topRow(other.topRow),
      leftCol(other.leftCol),
      centreRow(other.centreRow),
      centreCol(other.centreCol),
      rows(other.rows),
      cols(other.cols),
      radius(other.radius),
      buffer(other.buffer),
      tileFlag(other.tileFlag),
      shape(other.shape) {
  // Copied pointers would still refer to the other stencil's cells, so the table is built afresh
  // from this object's own block.
  BuildRowTable();
}

CStencil& CStencil::operator=(const CStencil& other) {
  if (this != &other) {
    cells = other.cells;
    topRow = other.topRow;
    leftCol = other.leftCol;
    centreRow = other.centreRow;
    centreCol = other.centreCol;
    rows = other.rows;
    cols = other.cols;
    radius = other.radius;
    buffer = other.buffer;
    tileFlag = other.tileFlag;
    shape = other.shape;
    BuildRowTable();
  }
  return *this;
}

// Needs rows, cols and the final cells in place. With 7 columns, row 2 starts at cell 14. Resizing
// cells later can leave the pointers dangling.
void CStencil::BuildRowTable() {
  rowTable.resize(static_cast<std::size_t>(rows));
  for (std::int32_t i = 0; i < rows; ++i) {
    rowTable[i] = cells.data() + static_cast<std::int64_t>(i) * cols;
  }
}

std::shared_ptr<CStencil> MakeStencil(std::int32_t tileFlag, std::int32_t shape, std::int32_t radius,
                                      std::int32_t buffer) {
  return std::make_shared<CStencil>(tileFlag, shape, radius, buffer);
}

}  // namespace plx
