#pragma once

// The rows of a clumped class map of 8 classes with a little background, the
// map of the engine benchmarks: each cell copies its left or its upper
// neighbour, or, with a probability of `newClassPermille` per thousand cells,
// starts anew: the background value 999 (1 in 50) or one of the classes 1 to
// 8. A permille of 4 gives patches of a few hundred cells. The same arguments
// give the same map on every machine.

#include <cstdint>
#include <vector>

#include "bench/XorShift64.h"

namespace plxbench {

class ClusteredMapRows {
 public:
  ClusteredMapRows(int cols, int newClassPermille)
      : fresh_(static_cast<std::uint64_t>(newClassPermille)),
        previous_(static_cast<std::size_t>(cols), 1),
        row_(static_cast<std::size_t>(cols)) {}

  // The next row, valid until the next call.
  const std::vector<std::int16_t>& Next() {
    previous_.swap(row_);
    const std::uint64_t half = (1000 - fresh_) / 2;
    for (std::size_t c = 0; c < row_.size(); ++c) {
      const std::uint64_t x = next_() % 1000;
      if (x < half && c > 0)
        row_[c] = row_[c - 1];
      else if (x < 2 * half && rowIndex_ > 0)
        row_[c] = previous_[c];
      else if (next_() % 50 == 0)
        row_[c] = 999;
      else
        row_[c] = static_cast<std::int16_t>(1 + next_() % 8);
    }
    ++rowIndex_;
    return row_;
  }

 private:
  std::uint64_t fresh_;
  std::vector<std::int16_t> previous_, row_;
  int rowIndex_ = 0;
  XorShift64 next_;
};

}  // namespace plxbench
