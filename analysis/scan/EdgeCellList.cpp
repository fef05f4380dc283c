/*
 * One pointer serves both owned and lent cells, and capacity_ tells them apart: above 0, the block
 * belongs to this list, which must delete it. Where cells are copied into a new block, the order
 * is check the count, allocate, copy, then release the old block, so that a throw leaves the list
 * as it was.
 */
#include "analysis/scan/EdgeCellList.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace plx {

namespace {
constexpr std::size_t kMaxCells = std::numeric_limits<std::uint32_t>::max();

std::uint32_t CheckedCount(std::size_t count) {
  if (count > kMaxCells) throw std::length_error("a patch has more edge cells than a list holds");
  return static_cast<std::uint32_t>(count);
}
}  // namespace

EdgeCellList::EdgeCellList(EdgeCellList&& other) { *this = std::move(other); }

EdgeCellList& EdgeCellList::operator=(const EdgeCellList& other) {
  if (this != &other) assign(other.begin(), other.end());
  return *this;
}

EdgeCellList& EdgeCellList::operator=(EdgeCellList&& other) {
  if (this == &other) return *this;
  // A source without storage of its own is copied rather than taken over, so its borrowed pointer
  // does not pass to this list.
  if (other.capacity_ == 0) {
    assign(other.begin(), other.end());
    other.clear();
    return *this;
  }
  Release();
  data_ = other.data_;
  size_ = other.size_;
  capacity_ = other.capacity_;
  other.data_ = nullptr;
  other.size_ = 0;
  other.capacity_ = 0;
  return *this;
}

void EdgeCellList::Lend(const EdgeCell* cells, std::size_t count) {
  const std::uint32_t n = CheckedCount(count);
  Release();
  // Never written through: push_back and assign move to own storage first.
  data_ = count ? const_cast<EdgeCell*>(cells) : nullptr;
  size_ = n;
}

void EdgeCellList::assign(const EdgeCell* first, const EdgeCell* last) {
  const std::uint32_t n = CheckedCount(static_cast<std::size_t>(last - first));
  // The range may lie in this list's current block, which must therefore outlive the copy.
  if (capacity_ < n) {
    EdgeCell* cells = new EdgeCell[n];
    std::copy(first, last, cells);
    Release();
    data_ = cells;
    capacity_ = n;
  } else {
    if (first != data_) std::copy(first, last, data_);  // a list's own cells are already in place
  }
  size_ = n;
}

void EdgeCellList::Grow() {
  if (size_ == kMaxCells) CheckedCount(kMaxCells + std::size_t{1});
  // One lent cell gets room for 4, three get room for 6.
  const std::size_t wanted = std::max<std::size_t>(4, std::size_t{size_} * 2);
  const std::uint32_t capacity = static_cast<std::uint32_t>(std::min(wanted, kMaxCells));
  EdgeCell* cells = new EdgeCell[capacity];
  std::copy(begin(), end(), cells);
  // Release zeroes size_, so the count is saved first.
  const std::uint32_t size = size_;
  Release();
  data_ = cells;
  size_ = size;
  capacity_ = capacity;
}

void EdgeCellList::Release() {
  if (capacity_ > 0) delete[] data_;
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

}  // namespace plx
