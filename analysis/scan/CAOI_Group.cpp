/*
 * Makes each patch over the shared cell file and lists it by position and id.
 */
#include "analysis/scan/CAOI_Group.h"

namespace plx {

std::shared_ptr<CAOI_Patch> CAOI_Group::MakePatch(std::int32_t tileId) {
  auto patch = std::make_shared<CAOI_Patch>(&file_, tileId);
  patches_.push_back(patch);
  idMap_[tileId].push_back(patch);
  return patch;
}

}  // namespace plx
