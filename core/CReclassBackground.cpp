#include "core/CReclassBackground.h"

#include <algorithm>

namespace plx {

namespace {
// Magnitudes below this are looked up in a table of flags.
constexpr std::uint32_t kTableLimit = 1u << 16;

std::uint32_t Magnitude(std::int32_t v) {
  return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
}
}  // namespace

CReclassBackground::CReclassBackground(const std::vector<std::int32_t>& codes, std::int32_t replacement)
    : replacement_(replacement), disabled_(codes.empty()) {
  for (std::int32_t code : codes) {
    // The list is searched for |code|: a negative entry never matches.
    if (code < 0) continue;
    const std::uint32_t m = Magnitude(code);
    if (m < kTableLimit) {
      if (m >= listed_.size()) listed_.resize(m + 1, 0);
      listed_[m] = 1;
    } else {
      sortedLarge_.push_back(m);
    }
  }
  std::sort(sortedLarge_.begin(), sortedLarge_.end());
}

bool CReclassBackground::IsListedSlow(std::uint32_t magnitude) const {
  return std::binary_search(sortedLarge_.begin(), sortedLarge_.end(), magnitude);
}

std::shared_ptr<CReclassBackground> CreateReclassBackground(const std::vector<std::int32_t>& codes,
                                                            std::int32_t replacement) {
  return std::make_shared<CReclassBackground>(codes, replacement);
}

}  // namespace plx
