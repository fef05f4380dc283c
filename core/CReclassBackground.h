#pragma once
// Reclassifies listed census indexes to one replacement, keeping each cell's
// inside or outside sign. Dataset preparation makes it with the indexes of the
// classes marked as background and the replacement 2.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ITransformerINT32.h"

namespace plx {

class CReclassBackground final : public ITransformerINT32 {
 public:
  CReclassBackground(const std::vector<std::int32_t>& codes, std::int32_t replacement);

  // Disabled (empty list): the code. Otherwise, when |code| is listed, the
  // replacement for code >= 0 and -replacement for code < 0; else the code.
  std::int32_t Apply(std::int32_t code) override { return Map(code); }

  // The same, callable without a virtual call (the layers use it per cell).
  std::int32_t Map(std::int32_t code) const {
    if (disabled_) return code;
    const std::uint32_t m = code < 0 ? 0u - static_cast<std::uint32_t>(code) : static_cast<std::uint32_t>(code);
    bool listed;
    if (m < listed_.size()) {
      listed = listed_[m] != 0;
    } else {
      listed = IsListedSlow(m);
    }
    if (!listed) return code;
    return code >= 0 ? replacement_ : static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(replacement_));
  }

 private:
  bool IsListedSlow(std::uint32_t magnitude) const;

  std::int32_t replacement_;
  bool disabled_;
  std::vector<std::uint8_t> listed_;         // by magnitude, for the small ones
  std::vector<std::uint32_t> sortedLarge_;  // the other magnitudes, sorted
};

std::shared_ptr<CReclassBackground> CreateReclassBackground(const std::vector<std::int32_t>& codes,
                                                            std::int32_t replacement);

}  // namespace plx
