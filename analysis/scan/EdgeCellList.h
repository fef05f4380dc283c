#pragma once
// The edge cells of one patch in 16 bytes. A whole-landscape scan lays each
// patch's edge cells once, side by side, in the storage its patch records
// come from, and lends every patch its run (Lend): a million small patches
// then cost no heap block each, no slack and no block header. A patch that
// gathers its cells one at a time (push_back) keeps storage of its own,
// grown by doubling; so does a copy or a moved-from borrowed list, so that no
// list but the lender's patch itself points into lent storage.
// Counts are 32-bit: a patch of more than 2^32 - 1 edge cells throws
// std::length_error.

#include <cstddef>
#include <cstdint>

namespace plx {

// A cell of a patch's boundary: at least one orthogonal neighbour has another code.
struct EdgeCell {
  std::int32_t row;
  std::int32_t col;
};

class EdgeCellList {
 public:
  EdgeCellList() = default;
  EdgeCellList(const EdgeCellList& other) { assign(other.begin(), other.end()); }
  EdgeCellList(EdgeCellList&& other);
  EdgeCellList& operator=(const EdgeCellList& other);
  EdgeCellList& operator=(EdgeCellList&& other);
  ~EdgeCellList() { Release(); }

  // Reads `count` cells at `cells` from now on, in place of the list's own:
  // the lender keeps them, unchanged, as long as this list is read.
  void Lend(const EdgeCell* cells, std::size_t count);
  // Copies the cells of [first, last) into storage of the list's own.
  void assign(const EdgeCell* first, const EdgeCell* last);
  void push_back(const EdgeCell& cell) {
    if (size_ >= capacity_) Grow();  // lent cells (no capacity of its own) are copied first
    data_[size_++] = cell;
  }
  // No cells; own storage is kept for the next cells, lent cells are let go.
  void clear() {
    size_ = 0;
    if (capacity_ == 0) data_ = nullptr;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const EdgeCell* data() const { return data_; }
  const EdgeCell* begin() const { return data_; }
  const EdgeCell* end() const { return data_ + size_; }
  const EdgeCell& operator[](std::size_t i) const { return data_[i]; }
  const EdgeCell& front() const { return data_[0]; }
  const EdgeCell& back() const { return data_[size_ - 1]; }
  // Whether the cells are lent rather than the list's own.
  bool IsLent() const { return capacity_ == 0 && data_ != nullptr; }

 private:
  // Room for at least one more cell in storage of the list's own.
  void Grow();
  void Release();

  EdgeCell* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;  // 0: no storage of its own (lent or none)
};

}  // namespace plx
