#pragma once
// The neighbours of a cell that the kernel edge-density metrics compare it
// with: west, north, east, south (CHoodGroupFOUR), then north-west,
// north-east, south-east, south-west (CHoodGroupEIGHT). Positions 1-4 are
// always the side neighbours and 5-8 the corner ones; the metrics weigh the
// two kinds apart. Neighbours are listed without bounds checks: callers ask
// only for landscape cells, whose neighbours lie in the layer's border at
// worst.
//
// The list lives inside the group (no allocation), so a group can be made for
// every cell of a kernel.

#include <array>
#include <cstdint>
#include <utility>

namespace plx {

class CHoodGROUP {
 public:
  using Neighbour = std::pair<std::int32_t, std::int32_t>;  // row, column
  using const_iterator = const Neighbour*;

  std::int32_t GetRow() const { return row_; }
  std::int32_t GetCol() const { return col_; }
  const_iterator Begin() const { return neighbours_.data(); }
  const_iterator End() const { return neighbours_.data() + count_; }
  std::int32_t Count() const { return count_; }

 protected:
  CHoodGROUP(std::int32_t row, std::int32_t col) : row_(row), col_(col) {}
  void Add(std::int32_t row, std::int32_t col) { neighbours_[static_cast<std::size_t>(count_++)] = {row, col}; }

 private:
  std::int32_t row_;
  std::int32_t col_;
  std::array<Neighbour, 8> neighbours_{};
  std::int32_t count_ = 0;
};

class CHoodGroupFOUR : public CHoodGROUP {
 public:
  CHoodGroupFOUR(std::int32_t row, std::int32_t col) : CHoodGROUP(row, col) {
    Add(row, col - 1);
    Add(row - 1, col);
    Add(row, col + 1);
    Add(row + 1, col);
  }
};

class CHoodGroupEIGHT : public CHoodGroupFOUR {
 public:
  CHoodGroupEIGHT(std::int32_t row, std::int32_t col) : CHoodGroupFOUR(row, col) {
    Add(row - 1, col - 1);
    Add(row - 1, col + 1);
    Add(row + 1, col + 1);
    Add(row + 1, col - 1);
  }
};

}  // namespace plx
