#pragma once
// One bit per cell of a band of whole rows of a layer's total grid, addressed
// by the layer's linear cell index (row x total columns + column), like
// LinearBits, but only as large as the band a patch spans. Every worker of
// phase I holds its own: a bit grid of the whole layer per worker would cost
// the map's size again for every thread, while a band grows to the tallest
// patch that worker meets and is then reused.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plx {

class BandBits {
 public:
  // Moves the band to the linear indexes [first, end). Every bit must be
  // clear (the routines clear what they set); the storage only grows.
  void Cover(std::int64_t first, std::int64_t end) {
    base_ = first;
    const std::size_t words = static_cast<std::size_t>((end - first + 63) / 64) + 1;
    if (words_.size() < words) words_.resize(words, 0);
  }

  bool Test(std::int64_t i) const {
    const std::uint64_t k = static_cast<std::uint64_t>(i - base_);
    return (words_[k >> 6] >> (k & 63)) & 1u;
  }
  void Set(std::int64_t i) {
    const std::uint64_t k = static_cast<std::uint64_t>(i - base_);
    words_[k >> 6] |= std::uint64_t{1} << (k & 63);
  }
  void Clear(std::int64_t i) {
    const std::uint64_t k = static_cast<std::uint64_t>(i - base_);
    words_[k >> 6] &= ~(std::uint64_t{1} << (k & 63));
  }
  // Clears the bits [first, last], both included.
  void ClearRange(std::int64_t first, std::int64_t last) {
    if (first > last) return;
    const std::uint64_t f = static_cast<std::uint64_t>(first - base_);
    const std::uint64_t l = static_cast<std::uint64_t>(last - base_);
    const std::uint64_t wf = f >> 6, wl = l >> 6;
    const std::uint64_t headMask = ~std::uint64_t{0} << (f & 63);
    const std::uint64_t tailMask = ~std::uint64_t{0} >> (63 - (l & 63));
    if (wf == wl) {
      words_[wf] &= ~(headMask & tailMask);
      return;
    }
    words_[wf] &= ~headMask;
    for (std::uint64_t w = wf + 1; w < wl; ++w) words_[w] = 0;
    words_[wl] &= ~tailMask;
  }

 private:
  std::int64_t base_ = 0;
  std::vector<std::uint64_t> words_;
};

}  // namespace plx
