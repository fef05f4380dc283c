/*
 * Turns the model's analysis type and options into flags that say what a run has to compute. The
 * type picks a row of the option table and that row's options give the four level flags. Three of
 * these are then handed to the model's questions about core area, edge contrast and similarity, so
 * the levels must be settled first.
 */
#include "analysis/scan/AnalysisNeeds.h"

#include <cstdint>

#include "model/IModel_CAT.h"

namespace plx {

namespace {
// Level options (cell, patch, class, landscape) per analysis type 1..9; 0 for
// a level the type never reports.
constexpr std::int32_t kLevelOptions[9][4] = {
    {50019, 50020, 50021, 50022},  // 1 NSTD
    {0, 0, 50032, 50034},          // 2 XMWA
    {50023, 50024, 50025, 50026},  // 3 XUPT
    {50027, 50028, 50029, 50030},  // 4 XUNI
    {50033, 50035, 50036, 50037},  // 5 PUPP
    {50042, 50043, 50044, 50045},  // 6 RWOV
    {50038, 50039, 50040, 50041},  // 7 RNOV
    {50053, 0, 0, 0},              // 8 UNIK
    {50054, 0, 0, 0},              // 9 XMWK
};
}  // namespace

AnalysisNeeds GetAnalysisNeeds(IModel_CAT& model) {
  AnalysisNeeds needs;
  const std::int32_t type = model.GetAnalysisType();
  // A type outside 1 to 9 has no row: the level flags keep their defaults and the questions below
  // are still asked.
  if (type >= 1 && type <= 9) {
    const std::int32_t* ids = kLevelOptions[type - 1];
    // A 0 is tested before the model is asked, so type 2, with {0, 0, 50032, 50034}, gets no cell
    // or patch level.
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
