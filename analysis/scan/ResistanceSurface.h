#pragma once
// What stepping into a cell costs, in the form the kernel spreader reads in
// its inner loop: one constant, a class-by-class table or a value per cell,
// each a plain array so that a step costs no virtual call and no lookup by
// key. The resistance providers of the cell-level engines make it; the
// spreader only reads it.
//
// A cell that cannot be entered costs +infinity: the remaining value of a
// step into it is never positive. Negative and missing resistances are made
// +infinity by the providers, since a negative cost would let the best-first
// spread gain value on every step and never end.

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace plx {

struct ResistanceSurface {
  enum Kind { CONSTANT, CLASS_TABLE, CELL_GRID };

  Kind kind = CONSTANT;
  // CONSTANT: the cost of every step.
  double constant = 1.0;
  // CLASS_TABLE: classTable[|from code| * tableSize + |to code|], for codes of
  // magnitude below tableSize (the dataset's census end index).
  const double* classTable = nullptr;
  std::int32_t tableSize = 0;
  // CELL_GRID: the cost of entering total-grid cell (row, col) at
  // cellValues[row * totalCols + col] (the product in 64 bits). Single
  // precision halves the memory of a map-sized grid; grid resistances are
  // whole numbers, exact up to 2^24, and any larger one exceeds every
  // bandwidth a map can have.
  const float* cellValues = nullptr;
  std::int32_t totalCols = 0;
  // CELL_GRID: every finite value is a whole number, which lets the spread
  // count costs in whole steps (see CKernelSpreader).
  bool wholeValues = false;

  static constexpr double Impassable() { return std::numeric_limits<double>::infinity(); }

  // The cost of entering (row, col), whose code is `toCode`, from a cell whose
  // code is `fromCode`.
  double Cost(std::int32_t fromCode, std::int32_t toCode, std::int32_t row, std::int32_t col) const {
    switch (kind) {
      case CLASS_TABLE:
        return classTable[static_cast<std::int64_t>(std::abs(fromCode)) * tableSize + std::abs(toCode)];
      case CELL_GRID:
        return cellValues[static_cast<std::int64_t>(row) * totalCols + col];
      case CONSTANT:
      default:
        return constant;
    }
  }
};

}  // namespace plx
