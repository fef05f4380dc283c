#pragma once
// The regions of one user tile grid and the file that holds their cells.

#include <memory>
#include <vector>

#include "analysis/scan/CAOI_CellFile.h"
#include "analysis/scan/CAOI_Patch.h"
#include "analysis/scan/IAOI_Group.h"

namespace plx {

class CAOI_Group : public IAOI_Group {
 public:
  // Makes the cell file (see CAOI_CellFile for what it throws).
  CAOI_Group() = default;

  std::int32_t GetGroupId() const override { return 0; }
  std::int32_t GetCount() const override { return static_cast<std::int32_t>(patches_.size()); }
  std::shared_ptr<IAOI_Patch> GetPatch(std::int32_t position) const override {
    return patches_[static_cast<std::size_t>(position)];
  }
  std::shared_ptr<IAOI_Patch> AddPatch(std::int32_t tileId) override { return MakePatch(tileId); }
  const IdMap& GetIdMap() const override { return idMap_; }
  // AddPatch, with the patch's own type for writing its cells.
  std::shared_ptr<CAOI_Patch> MakePatch(std::int32_t tileId);

 private:
  CAOI_CellFile file_;
  std::vector<std::shared_ptr<IAOI_Patch>> patches_;
  IdMap idMap_;
};

}  // namespace plx
