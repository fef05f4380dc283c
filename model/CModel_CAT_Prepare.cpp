// Dataset preparation: binds a loaded raster, rebuilds the property tables for
// its classes, tests whether the selected metrics can be computed and turns
// the classes marked as background into background. Also the requirement
// queries that tell the landscape phases which patch attributes to compute.

#include <initializer_list>
#include <vector>

#include "core/CReclassBackground.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/MessageText.h"
#include "model/AnalysisNeeds.h"
#include "model/CModel_CAT.h"
#include "model/ITable_Factory.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

constexpr double kMinimumCellSize = 0.001;

// A patch attribute and its four deviation forms (_CSD, _CPS, _LSD, _LPS),
// which follow it in the catalogue. A deviation form is computed from its
// attribute, so selecting it alone needs the attribute as much as the
// attribute itself does.
std::vector<std::int32_t> WithDeviations(std::initializer_list<std::int32_t> bases) {
  std::vector<std::int32_t> ids;
  for (std::int32_t base : bases)
    for (std::int32_t k = 0; k <= 4; ++k) ids.push_back(base + k);
  return ids;
}

std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

std::vector<std::int32_t> Join(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct NeedLists {
  std::vector<std::int32_t> patch, cls, landscape;
};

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

// A distance or count the user has not given: the defaults are -1, and any
// negative value means "not set". A NaN (which a damaged model file or a
// careless caller can store) is no distance either: it would pass a plain
// "< 0" test and then make every comparison with it false, so the metrics that
// need it would come out as plausible-looking zeros. It counts as not set.
bool NotSet(double value) { return !(value >= 0.0); }

bool AnySelected(IModel_CAT& model, const std::vector<std::int32_t>& ids) {
  for (std::int32_t id : ids)
    if (model.IsMetricSelected(id, 0)) return true;
  return false;
}

bool AnySelected(IModel_CAT& model, const NeedLists& lists, bool patch, bool cls, bool landscape) {
  return (patch && AnySelected(model, lists.patch)) || (cls && AnySelected(model, lists.cls)) ||
         (landscape && AnySelected(model, lists.landscape));
}

}  // namespace

bool CModel_CAT::NeedsNearestNeighbour() { return AnySelected(*this, NearestNeighbourLists(), true, true, true); }
bool CModel_CAT::NeedsProximity() { return AnySelected(*this, ProximityLists(), true, true, true); }
bool CModel_CAT::NeedsGyration() { return AnySelected(*this, GyrationLists(), true, true, true); }
bool CModel_CAT::NeedsSimilarity(bool patch, bool cls, bool landscape) {
  return AnySelected(*this, SimilarityLists(), patch, cls, landscape);
}
bool CModel_CAT::NeedsEdgeContrast(bool patch, bool cls, bool landscape) {
  return AnySelected(*this, EdgeContrastLists(), patch, cls, landscape);
}
bool CModel_CAT::NeedsCoreArea(bool patch, bool cls, bool landscape) {
  return AnySelected(*this, CoreAreaLists(), patch, cls, landscape);
}

int CModel_CAT::SetDataset(std::shared_ptr<ILayer_INT32> layer, bool reload) {
  dataset_ = layer;
  // Without a layer there are no classes to size the tables by; the tables
  // stay as they were and the level test reports the missing dataset.
  if (reload && layer) {
    const std::wstring descriptorPath = GetStringValue(text::pclTABLE_PATH_CLASS_DESCRIPTORS, 0);
    std::shared_ptr<ITable_Factory> factory = CreateTableFactory(layer, descriptorPath, false);
    for (const std::shared_ptr<IScenario>& scenario : scenarios_) scenario->GetTables()->LoadTables(factory);
  }
  return 1;
}

bool CModel_CAT::PrepareDataset(std::shared_ptr<ILayer_INT32> layer) {
  bool result = true;
  auto fail = [&result](const std::wstring& text) {
    LogError(text);
    result = false;
  };

  SetDataset(layer, true);

  if (layer) {
    std::shared_ptr<ILayer_INFO<int>> info = layer->GetInfo();
    // Written so that a cell size that is not a number fails as well.
    if (info && !(info->GetCellSize() >= kMinimumCellSize)) {
      fail(FormatText(L"Cells size too small for layer %s ( < %.3f)", std::wstring(info->GetNameExternal()),
                      kMinimumCellSize));
    }
  }

  const AnalysisNeeds needs = GetAnalysisNeeds(*this);

  if (needs.needsCoreArea && GetEdgeDepthTable(0) == nullptr)
    fail(L"The metric selection require the Edge Depth table but the table is not loaded.");
  if (needs.needsEdgeContrast && GetEdgeContrastTable() == nullptr)
    fail(L"The metric selection require the Edge Constrast table but the table is not loaded.");
  if ((needs.needsSimilarity || IsMetricSelected(metric::xKSIMI, 0)) && GetSimilarityTable() == nullptr)
    fail(L"The metric selection require the Similarity table but the table is not loaded.");

  const double maxClasses = GetNumericValue(numeric::lMAX_CLASS_NUMBER, 0);
  const double fixedDepth = GetNumericValue(numeric::pclEDGE_DEPTH_FIXED_VAL, 0);
  const double threshold = GetNumericValue(numeric::clTHRESHOLD_DISTANCE, 0);
  const double searchRadius = GetNumericValue(numeric::pclSEARCH_RADIUS, 0);

  if (needs.needsCoreArea && IsOptionSet(option::pclEDGE_DEPTH_FIXED_USE, 0) && NotSet(fixedDepth))
    fail(L"A fixed edge depth value is required but not set.");
  if (IsMetricSelected(metric::lRPR, 0) && NotSet(maxClasses))
    fail(L"A maximum number of classes is required but not set.");
  if ((IsMetricSelected(metric::cCONNECT, 0) || IsMetricSelected(metric::lCONNECT, 0)) && NotSet(threshold))
    fail(L"A threshold value is required but not set.");
  // Proximity and similarity, at any level, search their neighbourhood within
  // the radius.
  if ((NeedsProximity() || NeedsSimilarity(true, true, true)) && NotSet(searchRadius))
    fail(L"A search_radius is required but not set.");

  std::shared_ptr<ITable_ClassDescriptors> descriptors = GetClassDescriptors();
  if (!descriptors || descriptors->CountEnabledClasses() == 0) {
    fail(L"There are no classes enabled in the descriptor table. Please review the table and restart the analysis.");
  } else if (result && layer) {
    std::shared_ptr<CReclassBackground> reclass = CreateReclassBackground(descriptors->GetBackgroundIndexes(), 2);
    layer->Transform(*reclass);
  }

  const bool levels = CheckLevels(GetAnalysisType(), needs.cellLevel, needs.patchLevel, needs.classLevel,
                                  needs.landscapeLevel);
  return result && levels;
}

bool CModel_CAT::CheckLevels(std::int32_t type, bool cell, bool patch, bool cls, bool landscape) {
  if (type < 1 || type > 9) return false;
  bool ok = true;
  if (!dataset_) {
    LogError(GetMessageText(24));
    ok = false;
  }
  // The levels come from the type's own options, so a type without a cell or
  // patch level never asks for one here.
  const bool levels = CheckLevelMetrics(cell, patch, cls, landscape);
  return ok && levels;
}

}  // namespace plx
