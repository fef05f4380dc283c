/*
 * Writes the newest entries of the checkpoint ring as narrow or wide text through one template,
 * and owns the single ring that the whole process pushes to.
 */
#include "core/CCheckPointHistory.h"

#include <algorithm>

namespace stx {

template <typename Str>
Str CCheckPointHistory::Format(std::int32_t n) const {
  Str out;
  const std::int64_t m = std::min<std::int64_t>({n, count_, kCapacity});
  for (std::int64_t j = 0; j < m; ++j) {
    // Push number p, counted from 0, lies in slot p % kCapacity. After 10005 pushes, n = 3 reads
    // pushes 10002 to 10004 from slots 2 to 4.
    const std::int64_t push = count_ - m + j;
    const std::int32_t value = buffer_[static_cast<std::size_t>(push % kCapacity)];
    std::string digits = std::to_string(value);
    out.push_back('[');
    out.append(digits.begin(), digits.end());
    out.push_back(']');
    out.push_back('\n');
  }
  return out;
}

std::string CCheckPointHistory::FormatNarrow(std::int32_t n) const { return Format<std::string>(n); }
std::wstring CCheckPointHistory::FormatWide(std::int32_t n) const { return Format<std::wstring>(n); }

}  // namespace stx

namespace plx {

stx::ICheckPointHistory& GetCheckPointHistory() {
  static stx::CCheckPointHistory history;
  return history;
}

void PushCheckPoint(std::int32_t checkpoint) { GetCheckPointHistory().Push(checkpoint); }

}  // namespace plx
