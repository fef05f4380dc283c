/*
 * Turns a model's metric selection, the levels its analysis type has switched on and a few options
 * into a flat set of needs: the landscape phases, tables and numeric parameters to have at hand.
 * GetAnalysisNeeds fills the level flags first, then the phase needs, then kernelMetrics, and last
 * hands the part-filled struct to AddParameterNeeds, which reads those earlier fields, so the
 * order counts. MissingParameters takes the finished needs and returns a message for each numeric
 * parameter that is not set. The name-listing functions walk the metric catalogue instead.
 */
#include "model/AnalysisNeeds.h"

#include <cstdint>
#include <initializer_list>

#include "model/AnalysisTypeTable.h"
#include "core/IModel_CAT.h"
#include "core/PlxConstants.h"
#include "model/IMetrics.h"
#include "model/IScenario.h"
#include "model/MetricCatalogue.h"
#include "model/ParameterIds.h"
#include "model/PlxIds.h"

namespace plx {

namespace {
// A patch attribute and its four deviation forms (_CSD, _CPS, _LSD, _LPS),
// which follow it in the catalogue. A deviation form is computed from its
// attribute, so selecting it alone needs the attribute as much as the
// attribute itself does.
std::vector<std::int32_t> WithDeviations(std::initializer_list<std::int32_t> bases) {
  // The ids run base, base + 1 .. base + 4 for each base in turn, so the three bases of the core
  // area list give 15 ids.
  std::vector<std::int32_t> ids;
  for (std::int32_t base : bases)
    for (std::int32_t k = 0; k <= 4; ++k) ids.push_back(base + k);
  return ids;
}

// Both ends are included, and a last below first gives an empty list. The callers name only the
// two ends, so any id placed between them joins the group.
std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// The first list is taken by value, so it can be extended and returned without touching the
// caller's.
std::vector<std::int32_t> Join(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One group's ids kept apart by level, so that a level the analysis type does not report can be
// left out of the question.
struct NeedLists {
  std::vector<std::int32_t> patch, cls, landscape;
};

// The lists are built on the first call and kept, here and in the functions below. C++ lets one
// thread initialise a local static while others wait, so the returned reference is complete and
// stays valid.
const NeedLists& NearestNeighbourLists() {
  static const NeedLists lists{WithDeviations({metric::pENN}), Range(metric::cENN_MN, metric::cENN_CV),
                               Range(metric::lENN_MN, metric::lENN_CV)};
  return lists;
}
const NeedLists& ProximityLists() {
  static const NeedLists lists{WithDeviations({metric::pPROX}), Range(metric::cPROX_MN, metric::cPROX_CV),
                               Range(metric::lPROX_MN, metric::lPROX_CV)};
  return lists;
}
const NeedLists& GyrationLists() {
  static const NeedLists lists{WithDeviations({metric::pGYRATE}), Range(metric::cGYRATE_MN, metric::cGYRATE_CV),
                               Range(metric::lGYRATE_MN, metric::lGYRATE_CV)};
  return lists;
}
const NeedLists& SimilarityLists() {
  static const NeedLists lists{WithDeviations({metric::pSIMI}), Range(metric::cSIMI_MN, metric::cSIMI_CV),
                               Range(metric::lSIMI_MN, metric::lSIMI_CV)};
  return lists;
}
const NeedLists& EdgeContrastLists() {
  // CWED and TECI, then the contrast statistics, at either level.
  static const NeedLists lists{WithDeviations({metric::pECON}), Range(metric::cCWED, metric::cECON_CV),
                               Range(metric::lCWED, metric::lECON_CV)};
  return lists;
}
const NeedLists& CoreAreaLists() {
  // The class list holds cCPLAND (cTCA .. cDCAD, then the core, disjunct core
  // and core index statistics); the landscape list has no lCPLAND.
  static const NeedLists lists{
      WithDeviations({metric::pCORE, metric::pNCORE, metric::pCAI}), Range(metric::cTCA, metric::cCAI_CV),
      Join(Range(metric::lCORE_MN, metric::lCAI_CV), {metric::lTCA, metric::lNDCA, metric::lDCAD})};
  return lists;
}


// Walks the catalogue instead of a fixed id list, so a cell measure added there counts without a
// change here. The model is asked last, after the level, the measure flag and NeverComputed have
// ruled rows out.
bool SelectsComputedCellMetric(IModel_CAT& model) {
  for (const MetricCatalogueRow& row : GetMetricCatalogue()) {
    const std::int32_t id = METRIC_ID_BASE + row.index;
    if (row.level == LEVEL_CELL && row.measure && !NeverComputed(id) && model.IsMetricSelected(id, 0)) return true;
  }
  return false;
}

// Stops at the first selected id; an empty list gives false.
bool AnySelected(IModel_CAT& model, const std::vector<std::int32_t>& ids) {
  for (std::int32_t id : ids)
    if (model.IsMetricSelected(id, 0)) return true;
  return false;
}

// A level passed as false skips its list altogether, so a selection left over at that level cannot
// raise a need.
bool AnySelected(IModel_CAT& model, const NeedLists& lists, bool patch, bool cls, bool landscape) {
  return (patch && AnySelected(model, lists.patch)) || (cls && AnySelected(model, lists.cls)) ||
         (landscape && AnySelected(model, lists.landscape));
}

// Core area leaves the switch and takes the final return, which gives the function a result on
// every path.
const NeedLists& ListsOf(MetricGroup group) {
  switch (group) {
    case MetricGroup::kNearestNeighbour: return NearestNeighbourLists();
    case MetricGroup::kProximity: return ProximityLists();
    case MetricGroup::kGyration: return GyrationLists();
    case MetricGroup::kSimilarity: return SimilarityLists();
    case MetricGroup::kEdgeContrast: return EdgeContrastLists();
    case MetricGroup::kCoreArea: break;
  }
  return CoreAreaLists();
}

// Expects the level flags, needsCoreArea, needsEdgeContrast, needsSimilarity and kernelMetrics to
// be filled already; the table and parameter flags are derived from them.
void AddParameterNeeds(IModel_CAT& model, AnalysisNeeds& needs) {
  const bool p = needs.patchLevel, c = needs.classLevel, l = needs.landscapeLevel;
  // These two cell metrics share tables with the patch-based groups, whose lists hold no cell
  // level, so they are asked for by id and count only while kernelMetrics holds.
  const bool kernelSimilarity = needs.kernelMetrics && model.IsMetricSelected(metric::xKSIMI, 0);
  const bool kernelContrast = needs.kernelMetrics && model.IsMetricSelected(metric::xKCWEDI, 0);
  // Follows core area alone: the option of one fixed edge depth is not consulted here.
  needs.needsEdgeDepthTable = needs.needsCoreArea;
  needs.needsEdgeContrastTable = needs.needsEdgeContrast || kernelContrast;
  needs.needsSimilarityTable = needs.needsSimilarity || kernelSimilarity;
  needs.needsSourceProbabilityTable = needs.kernelMetrics && model.IsMetricSelected(metric::xCONDUCTANCE, 0) &&
                                      model.IsOptionSet(option::xUSE_SOURCE_PROBABILITY_TABLE, 0);
  // Kernel type 0 asks for no resistances, whatever the table option says.
  needs.needsResistanceTable = needs.kernelMetrics &&
                               model.GetNumericIntValue(numeric::UNIPOINTS_KERNEL_TYPE, 0) != 0 &&
                               model.IsOptionSet(option::xUSE_RESISTANCE_TABLE, 0);
  // Proximity and similarity, at any level computed, search their
  // neighbourhood within the radius.
  needs.needsSearchRadius = SelectsMetricsOf(model, MetricGroup::kProximity, p, c, l) || needs.needsSimilarity;
  // One selection at either level is enough, and each counts only while its level is on.
  needs.needsThresholdDistance =
      (c && model.IsMetricSelected(metric::cCONNECT, 0)) || (l && model.IsMetricSelected(metric::lCONNECT, 0));
  needs.needsMaxClassNumber = l && model.IsMetricSelected(metric::lRPR, 0);
}

}  // namespace

// A const pointer at namespace scope is private to its source file by default; the extern
// declarations in the header included above are what let other files use these texts.
const wchar_t* const kMissingEdgeDepthTable =
    L"The metric selection require the Edge Depth table but the table is not loaded.";
const wchar_t* const kMissingEdgeContrastTable =
    L"The metric selection require the Edge Constrast table but the table is not loaded.";
const wchar_t* const kMissingSimilarityTable =
    L"The metric selection require the Similarity table but the table is not loaded.";
const wchar_t* const kMissingMaxClassNumber = L"A maximum number of classes is required but not set.";
const wchar_t* const kMissingThresholdDistance = L"A threshold value is required but not set.";
const wchar_t* const kMissingSearchRadius = L"A search_radius is required but not set.";

bool SelectsMetricsOf(IModel_CAT& model, MetricGroup group, bool patch, bool cls, bool landscape) {
  return AnySelected(model, ListsOf(group), patch, cls, landscape);
}

// Written as a negated >= because every ordered comparison with NaN is false: -1 and NaN both give
// true here. Zero gives false, so a distance of 0 counts as set.
bool ParameterNotSet(double value) { return !(value >= 0.0); }

// Each value is read only when its need is raised, so an unset radius goes unmentioned while no
// metric searches a neighbourhood. The needs should come from this same model in its present
// state.
std::vector<std::wstring> MissingParameters(IModel_CAT& model, const AnalysisNeeds& needs) {
  std::vector<std::wstring> missing;
  if (needs.needsMaxClassNumber && ParameterNotSet(model.GetNumericValue(numeric::lMAX_CLASS_NUMBER, 0)))
    missing.push_back(kMissingMaxClassNumber);
  if (needs.needsThresholdDistance && ParameterNotSet(model.GetNumericValue(numeric::clTHRESHOLD_DISTANCE, 0)))
    missing.push_back(kMissingThresholdDistance);
  if (needs.needsSearchRadius && ParameterNotSet(model.GetNumericValue(numeric::pclSEARCH_RADIUS, 0)))
    missing.push_back(kMissingSearchRadius);
  return missing;
}

// A type the table does not know leaves the four level flags and kernelMetrics false; the phase
// needs are still asked of the model.
AnalysisNeeds GetAnalysisNeeds(IModel_CAT& model) {
  AnalysisNeeds needs;
  const AnalysisTypeEntry* entry = FindAnalysisType(model.GetAnalysisType());
  if (entry) {
    // HasLevel comes first, so the placeholder of a level without an option is never looked up as
    // an option id.
    const auto on = [&model, entry](std::int32_t level) {
      return HasLevel(*entry, level) && model.IsOptionSet(LevelOption(*entry, level), 0);
    };
    needs.cellLevel = on(LEVEL_CELL);
    needs.patchLevel = on(LEVEL_PATCH);
    needs.classLevel = on(LEVEL_CLASS);
    needs.landscapeLevel = on(LEVEL_LANDSCAPE);
  }
  const bool p = needs.patchLevel, c = needs.classLevel, l = needs.landscapeLevel;
  needs.needsCoreArea = model.NeedsCoreArea(p, c, l);
  needs.needsEdgeContrast = model.NeedsEdgeContrast(p, c, l);
  // Gyration, proximity and nearest neighbour are asked without the level flags. That is why
  // AddParameterNeeds judges the search radius by SelectsMetricsOf with the levels, and not by
  // needsProximity.
  needs.needsGyration = model.NeedsGyration();
  needs.needsProximity = model.NeedsProximity();
  needs.needsSimilarity = model.NeedsSimilarity(p, c, l);
  needs.needsNearestNeighbour = model.NeedsNearestNeighbour();
  // A cell metric no type computes (xTRAVERSABILITY) asks for no kernel
  // input: a selection of it alone is none the kernel engine can write.
  needs.kernelMetrics =
      needs.cellLevel && entry && ComputesKernelMetrics(*entry) && SelectsComputedCellMetric(model);
  AddParameterNeeds(model, needs);
  return needs;
}

// Asks the current scenario's metrics for the user's own choice; without a scenario or metrics the
// list is empty. The pick function is called unchecked, so it must not be null.
std::vector<std::wstring> SelectedMetricNames(IModel_CAT& model, std::int32_t level,
                                              bool (*pick)(std::int32_t metricId)) {
  std::vector<std::wstring> names;
  std::shared_ptr<IScenario> scenario = model.GetCurrentScenario();
  std::shared_ptr<IMetrics> metrics = scenario ? scenario->GetMetrics() : nullptr;
  if (!metrics) return names;
  for (const MetricCatalogueRow& row : GetMetricCatalogue()) {
    const std::int32_t id = METRIC_ID_BASE + row.index;
    if (row.level != level || !row.measure || !pick(id) || !metrics->IsSelectedByUser(id)) continue;
    // The prefix and acronym are joined just as CMetrics joins them, so the name is one its
    // IdByName can find.
    names.push_back(MetricLevelPrefix(level) + row.acronym);
  }
  return names;
}

// Goes by ComputesLevel, not HasLevel: NSTD has a cell option but computes no cell metrics, so a
// selected xTRAVERSABILITY is not named for it, while for UNIK with its cell level on it is.
std::vector<std::wstring> SelectedNeverComputed(IModel_CAT& model) {
  std::vector<std::wstring> names;
  const AnalysisTypeEntry* entry = FindAnalysisType(model.GetAnalysisType());
  if (!entry) return names;
  for (std::int32_t level = LEVEL_CELL; level <= LEVEL_LANDSCAPE; ++level) {
    if (!ComputesLevel(*entry, level) || !model.IsOptionSet(LevelOption(*entry, level), 0)) continue;
    // The temporary list lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (std::wstring& name : SelectedMetricNames(model, level, NeverComputed)) names.push_back(std::move(name));
  }
  return names;
}

// A null model gives the default needs, all false, which look the same as those of a model that
// needs nothing.
AnalysisNeeds GetAnalysisNeeds(const std::shared_ptr<IModel_CAT>& model) {
  if (!model) return AnalysisNeeds();
  return GetAnalysisNeeds(*model);
}

}  // namespace plx
