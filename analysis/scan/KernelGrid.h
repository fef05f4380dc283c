#pragma once
// The work grid of a resistant-kernel spread and the record it yields for
// each class cell of the kernel.
//
// A kernel of radius R around a sample cell touches only the square of side
// 2R + 1 around it, so the grid covers that square (plus a ring of one cell,
// which saves every bounds test of the neighbour steps) and moves with the
// sample: one small grid per worker serves every sample, however large the
// map. Where the square is wider or taller than the map allows a landscape
// cell to be from the seed, it is cut to that. Negative values mark cells the spread never enters; 0 and above are
// open cells holding the best remaining value found so far.

#include <cstdint>
#include <cstddef>
#include <vector>

namespace plx {

struct KernelGrid {
  std::vector<double> cells;  // row by row
  double defaultValue = -1.0;  // what a cell the spread never enters holds
  std::int32_t rows = 0;
  std::int32_t cols = 0;      // the row stride
  std::int32_t firstRow = 0;  // total-grid row of cells[0]
  std::int32_t firstCol = 0;  // total-grid column of cells[0]

  // The cell of a total-grid position inside the grid; no check.
  std::size_t Index(std::int32_t row, std::int32_t col) const {
    return static_cast<std::size_t>(row - firstRow) * static_cast<std::size_t>(cols) +
           static_cast<std::size_t>(col - firstCol);
  }
  double& At(std::int32_t row, std::int32_t col) { return cells[Index(row, col)]; }
  double At(std::int32_t row, std::int32_t col) const { return cells[Index(row, col)]; }
};

// One class cell of a kernel. The spreader fills the first five fields; the
// kernel function sets the cost distance and the weight, conductance the
// weighted value.
struct KernelCell {
  std::int32_t row = 0;  // total-grid position
  std::int32_t column = 0;
  // The spread did not reach the cell: its remaining value is 0 and none of
  // its eight neighbours holds a positive value.
  std::uint8_t unreached = 0;
  double seedDistance = 0.0;  // Euclidean distance from the sample cell, in cells
  double remaining = 0.0;     // what was left of the start value at the cell
  double costDistance = 0.0;  // map units
  double weight = 0.0;
  double weightedValue = 0.0;
};

}  // namespace plx
