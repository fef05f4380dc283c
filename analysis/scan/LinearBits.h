#pragma once
// One bit per cell of a layer's total grid, addressed by the linear cell
// index row x total columns + column, for the hot loops of the scanner and the
// patch phases (no call and no bounds test per cell).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plx {

class LinearBits {
 public:
  LinearBits() = default;
  explicit LinearBits(std::uint64_t count) : words_((count + 63) / 64, 0) {}

  bool Test(std::uint64_t i) const { return (words_[i >> 6] >> (i & 63)) & 1u; }
  void Set(std::uint64_t i) { words_[i >> 6] |= (std::uint64_t{1} << (i & 63)); }
  void Clear(std::uint64_t i) { words_[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
  // Clears the bits [first, last], both included.
  void ClearRange(std::uint64_t first, std::uint64_t last) {
    if (first > last) return;
    std::uint64_t wf = first >> 6, wl = last >> 6;
    const std::uint64_t headMask = ~std::uint64_t{0} << (first & 63);
    const std::uint64_t tailMask = ~std::uint64_t{0} >> (63 - (last & 63));
    if (wf == wl) {
      words_[wf] &= ~(headMask & tailMask);
      return;
    }
    words_[wf] &= ~headMask;
    for (std::uint64_t w = wf + 1; w < wl; ++w) words_[w] = 0;
    words_[wl] &= ~tailMask;
  }
  std::size_t WordCount() const { return words_.size(); }
  // Holds at least `count` bits afterwards; the bits held keep their values,
  // new ones are clear.
  void Grow(std::uint64_t count) {
    const std::size_t words = static_cast<std::size_t>((count + 63) / 64);
    if (words_.size() < words) words_.resize(words, 0);
  }

 private:
  std::vector<std::uint64_t> words_;
};

}  // namespace plx
