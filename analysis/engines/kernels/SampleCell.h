#pragma once
// One sample cell of the cell-level kernel engines: the cell a kernel spreads
// from. Sample lists hold them row by row, each row by column.

#include <cstdint>

namespace plx {

struct SampleCell {
  double value = 0.0;
  std::int32_t row = 0;  // total-grid position in the dataset
  std::int32_t col = 0;
};

}  // namespace plx
