#pragma once
// The size arithmetic shared by every layer kind, done in 64 bits so that a
// bad description is refused instead of allocating a short buffer.

#include <cstddef>
#include <cstdint>

namespace plx {

struct LayerGeometry {
  std::int32_t border = 0;
  std::int32_t rows = 0;       // R, landscape rows
  std::int32_t cols = 0;       // C, landscape columns
  std::int32_t totalRows = 0;  // R + 2B
  std::int32_t totalCols = 0;  // C + 2B
  std::int64_t cellCount = 0;  // (R + 2B) x (C + 2B)
};

// The geometry of a layer of `rows` x `cols` landscape cells with a border of
// `border` cells and cells of `cellBytes` bytes. A negative size, totals that
// do not fit 32 bits or a byte count that does not fit the address space are
// logged at level 2 ("Layer size out of range: ...") and throw plx_exception.
LayerGeometry MakeLayerGeometry(std::int64_t rows, std::int64_t cols, std::int64_t border,
                                std::size_t cellBytes);

}  // namespace plx
