#pragma once
// How hard it is for a kernel to step into a cell: 1 everywhere
// (CProvider_ResistanceONE), the cell's value in a user grid
// (CProvider_ResistanceGRID), or the model's resistance table for the class
// left behind and the class entered (CProvider_ResistanceTABLE). The engine
// makes one per metric; the spreader reads it through its surface.
//
// A negative or missing resistance (a grid's nodata cell, a table pair out of
// range) would let a spread gain value on every step and never end; such a
// cell costs +infinity instead, so no kernel enters it.

#include <cstdint>

#include "analysis/scan/ResistanceSurface.h"

namespace plx {

class IProvider_Resistance {
 public:
  // The cost of stepping into the landscape cell (row, col), total-grid
  // position, from a cell whose code is `fromCode`: 0 or more, or +infinity.
  virtual double GetValue(std::int32_t fromCode, std::int32_t row, std::int32_t col) const = 0;
  // Prepares a table for the bandwidth in cells: every class pair the table
  // never set costs `value` per unit step from then on (the model's table
  // itself changes). The constant and the grid ignore it.
  virtual void FillUnset(double value) = 0;
  // The same costs as plain arrays for the spreader's inner loop; valid while
  // the provider lives and until the next FillUnset.
  virtual ResistanceSurface GetSurface() const = 0;
  virtual ~IProvider_Resistance() = default;
};

}  // namespace plx
