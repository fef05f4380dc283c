#include "model/AnalysisNeeds.h"

#include <cstdint>

#include "model/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

namespace {
// Level options (cell, patch, class, landscape) per analysis type 1..9; 0 for
// a level the type never reports.
constexpr std::int32_t kLevelOptions[9][4] = {
    // 1 NSTD
    {option::DO_NSTD_CELL_LEVEL_STATS, option::DO_NSTD_PATCH_LEVEL_STATS,
     option::DO_NSTD_CLASS_LEVEL_STATS, option::DO_NSTD_LANDS_LEVEL_STATS},
    // 2 XMWA
    {0, 0, option::DO_XMWA_CLASS_LEVEL_STATS, option::DO_XMWA_LANDS_LEVEL_STATS},
    // 3 XUPT
    {option::DO_XUPT_CELL_LEVEL_STATS, option::DO_XUPT_PATCH_LEVEL_STATS,
     option::DO_XUPT_CLASS_LEVEL_STATS, option::DO_XUPT_LANDS_LEVEL_STATS},
    // 4 XUNI
    {option::DO_XUNI_CELL_LEVEL_STATS, option::DO_XUNI_PATCH_LEVEL_STATS,
     option::DO_XUNI_CLASS_LEVEL_STATS, option::DO_XUNI_LANDS_LEVEL_STATS},
    // 5 PUPP
    {option::DO_PUPP_CELL_LEVEL_STATS, option::DO_PUPP_PATCH_LEVEL_STATS,
     option::DO_PUPP_CLASS_LEVEL_STATS, option::DO_PUPP_LANDS_LEVEL_STATS},
    // 6 RWOV
    {option::DO_RWOV_CELL_LEVEL_STATS, option::DO_RWOV_PATCH_LEVEL_STATS,
     option::DO_RWOV_CLASS_LEVEL_STATS, option::DO_RWOV_LANDS_LEVEL_STATS},
    // 7 RNOV
    {option::DO_RNOV_CELL_LEVEL_STATS, option::DO_RNOV_PATCH_LEVEL_STATS,
     option::DO_RNOV_CLASS_LEVEL_STATS, option::DO_RNOV_LANDS_LEVEL_STATS},
    // 8 UNIK
    {option::DO_UNIK_CELL_LEVEL_STATS, 0, 0, 0},
    // 9 XMWK
    {option::DO_XMWK_CELL_LEVEL_STATS, 0, 0, 0},
};
}  // namespace

AnalysisNeeds GetAnalysisNeeds(IModel_CAT& model) {
  AnalysisNeeds needs;
  const std::int32_t type = model.GetAnalysisType();
  if (type >= 1 && type <= 9) {
    const std::int32_t* ids = kLevelOptions[type - 1];
    needs.cellLevel = ids[0] != 0 && model.IsOptionSet(ids[0], 0);
    needs.patchLevel = ids[1] != 0 && model.IsOptionSet(ids[1], 0);
    needs.classLevel = ids[2] != 0 && model.IsOptionSet(ids[2], 0);
    needs.landscapeLevel = ids[3] != 0 && model.IsOptionSet(ids[3], 0);
  }
  const bool p = needs.patchLevel, c = needs.classLevel, l = needs.landscapeLevel;
  needs.needsCoreArea = model.NeedsCoreArea(p, c, l);
  needs.needsEdgeContrast = model.NeedsEdgeContrast(p, c, l);
  needs.needsGyration = model.NeedsGyration();
  needs.needsProximity = model.NeedsProximity();
  needs.needsSimilarity = model.NeedsSimilarity(p, c, l);
  needs.needsNearestNeighbour = model.NeedsNearestNeighbour();
  return needs;
}

AnalysisNeeds GetAnalysisNeeds(const std::shared_ptr<IModel_CAT>& model) {
  if (!model) return AnalysisNeeds();
  return GetAnalysisNeeds(*model);
}

}  // namespace plx
