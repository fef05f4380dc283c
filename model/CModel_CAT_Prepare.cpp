// Dataset preparation: binds a loaded raster, rebuilds the property tables for
// its classes, tests whether the selected metrics can be computed and turns
// the classes marked as background into background. Also the requirement
// queries that tell the landscape phases which patch attributes to compute
// (their metric lists live with the analysis needs).

#include <string>
#include <utility>

#include "core/CReclassBackground.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/MessageText.h"
#include "model/AnalysisNeeds.h"
#include "model/AnalysisTypeTable.h"
#include "model/CModel_CAT.h"
#include "model/CTable_FactoryNEEDED.h"
#include "model/ITable_Factory.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

constexpr double kMinimumCellSize = 0.001;

}  // namespace

bool CModel_CAT::NeedsNearestNeighbour() {
  return SelectsMetricsOf(*this, MetricGroup::kNearestNeighbour, true, true, true);
}
bool CModel_CAT::NeedsProximity() { return SelectsMetricsOf(*this, MetricGroup::kProximity, true, true, true); }
bool CModel_CAT::NeedsGyration() { return SelectsMetricsOf(*this, MetricGroup::kGyration, true, true, true); }
bool CModel_CAT::NeedsSimilarity(bool patch, bool cls, bool landscape) {
  return SelectsMetricsOf(*this, MetricGroup::kSimilarity, patch, cls, landscape);
}
bool CModel_CAT::NeedsEdgeContrast(bool patch, bool cls, bool landscape) {
  return SelectsMetricsOf(*this, MetricGroup::kEdgeContrast, patch, cls, landscape);
}
bool CModel_CAT::NeedsCoreArea(bool patch, bool cls, bool landscape) {
  return SelectsMetricsOf(*this, MetricGroup::kCoreArea, patch, cls, landscape);
}

int CModel_CAT::SetDataset(std::shared_ptr<ILayer_INT32> layer, bool reload) {
  BindDataset(std::move(layer), reload, false);
  return 1;
}

void CModel_CAT::BindDataset(std::shared_ptr<ILayer_INT32> layer, bool reload, bool onlyNeeded) {
  dataset_ = layer;
  // Without a layer there are no classes to size the tables by; the tables
  // stay as they were and the level test reports the missing dataset.
  if (!reload || !layer) return;
  const std::wstring descriptorPath = GetStringValue(text::pclTABLE_PATH_CLASS_DESCRIPTORS, 0);
  std::shared_ptr<ITable_Factory> factory = makers_.tableFactory(layer, descriptorPath, false);
  if (onlyNeeded) factory = std::make_shared<CTable_FactoryNEEDED>(factory, GetAnalysisNeeds(*this));
  for (const std::shared_ptr<IScenario>& scenario : scenarios_) scenario->GetTables()->LoadTables(factory);
}

bool CModel_CAT::PrepareDataset(std::shared_ptr<ILayer_INT32> layer) {
  bool result = true;
  auto fail = [&result](const std::wstring& text) {
    LogError(text);
    result = false;
  };

  BindDataset(layer, true, true);

  if (layer) {
    std::shared_ptr<ILayer_INFO<int>> info = layer->GetInfo();
    // Written so that a cell size that is not a number fails as well.
    if (info && !(info->GetCellSize() >= kMinimumCellSize)) {
      fail(FormatText(L"Cells size too small for layer %s ( < %.3f)", std::wstring(info->GetNameExternal()),
                      kMinimumCellSize));
    }
  }

  const AnalysisNeeds needs = GetAnalysisNeeds(*this);

  if (needs.needsEdgeDepthTable && GetEdgeDepthTable(0) == nullptr) fail(kMissingEdgeDepthTable);
  if (needs.needsEdgeContrastTable && GetEdgeContrastTable() == nullptr) fail(kMissingEdgeContrastTable);
  if (needs.needsSimilarityTable && GetSimilarityTable() == nullptr) fail(kMissingSimilarityTable);

  if (needs.needsCoreArea && IsOptionSet(option::pclEDGE_DEPTH_FIXED_USE, 0) &&
      ParameterNotSet(GetNumericValue(numeric::pclEDGE_DEPTH_FIXED_VAL, 0)))
    fail(L"A fixed edge depth value is required but not set.");
  for (const std::wstring& text : MissingParameters(*this, needs)) fail(text);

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
  if (!FindAnalysisType(type)) return false;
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
