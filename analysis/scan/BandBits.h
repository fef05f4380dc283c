#pragma once
// One bit per cell of a band of whole rows of a layer's total grid, addressed
// by the layer's linear cell index (row x total columns + column), like
// LinearBits, but only as large as the band a patch spans. Every worker of
// phase I holds its own: a bit grid of the whole layer per worker would cost
// the map's size again for every thread, while a band grows to the tallest
// patch that worker meets and is then reused.

#include <cstdint>

#include "analysis/scan/LinearBits.h"

namespace plx {

class BandBits {
 public:
  // Moves the band to the linear indexes [first, end). Every bit must be
  // clear (the routines clear what they set); the storage only grows.
  void Cover(std::int64_t first, std::int64_t end) {
    base_ = first;
    bits_.Grow(static_cast<std::uint64_t>(end - first));
  }

  bool Test(std::int64_t i) const { return bits_.Test(Offset(i)); }
  void Set(std::int64_t i) { bits_.Set(Offset(i)); }
  void Clear(std::int64_t i) { bits_.Clear(Offset(i)); }
  // Clears the bits [first, last], both included.
  void ClearRange(std::int64_t first, std::int64_t last) {
    if (first <= last) bits_.ClearRange(Offset(first), Offset(last));
  }

 private:
  std::uint64_t Offset(std::int64_t i) const { return static_cast<std::uint64_t>(i - base_); }

  std::int64_t base_ = 0;
  LinearBits bits_;
};

}  // namespace plx
