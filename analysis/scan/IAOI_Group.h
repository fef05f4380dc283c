#pragma once
// The regions of one user tile grid, in the order they were found, and by
// tile id: a tile value met in several separate regions has several patches.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "analysis/scan/IAOI_Patch.h"

namespace plx {

class IAOI_Group {
 public:
  using IdMap = std::map<std::int32_t, std::vector<std::shared_ptr<IAOI_Patch>>>;

  // Always 0.
  virtual std::int32_t GetGroupId() const = 0;
  virtual std::int32_t GetCount() const = 0;
  // The patch at 0 <= position < GetCount(), in the order made.
  virtual std::shared_ptr<IAOI_Patch> GetPatch(std::int32_t position) const = 0;
  // A new, empty patch of the tile id, whose cells start at the end of the
  // cell file.
  virtual std::shared_ptr<IAOI_Patch> AddPatch(std::int32_t tileId) = 0;
  // Tile id -> its patches in the order made, by ascending tile id.
  virtual const IdMap& GetIdMap() const = 0;
  virtual ~IAOI_Group() = default;
};

}  // namespace plx
