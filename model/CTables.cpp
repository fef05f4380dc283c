#include "model/CTables.h"

#include <string>

#include "core/PlxConstants.h"
#include "model/ITable_Factory.h"

namespace plx {

namespace {
constexpr std::int32_t kEdgeDepthFixedUse = 50009;      // pclEDGE_DEPTH_FIXED_USE
constexpr std::int32_t kEdgeDepthFixedValue = 30005;    // pclEDGE_DEPTH_FIXED_VAL
constexpr std::int32_t kPathEdgeDepth = 60001;          // pclTABLE_PATH_EDGE_DEPTH
constexpr std::int32_t kPathEdgeContrast = 60002;       // pclTABLE_PATH_EDGE_CONTRAST
constexpr std::int32_t kPathSimilarity = 60003;         // pclTABLE_PATH_SIMILARITY
constexpr std::int32_t kPathClassDescriptors = 60005;   // pclTABLE_PATH_CLASS_DESCRIPTORS
constexpr std::int32_t kPathSourceProbability = 60010;  // XCELL_CONNECTEDNESS_PROBABILITY_TABLE
constexpr std::int32_t kPathResistance = 60012;         // XCELL_CONNECTEDNESS_RESISTANCE_TABLE
}  // namespace

CTables::CTables(std::shared_ptr<IOptions> options, std::shared_ptr<INumerics> numerics,
                 std::shared_ptr<IStrings> strings)
    : options_(std::move(options)), strings_(std::move(strings)), numerics_(std::move(numerics)) {}

ITable_SquarePLX* CTables::GetEdgeDepthTable(std::int32_t) {
  if (options_->GetValue(kEdgeDepthFixedUse)) {
    if (!fixed_edge_depth_) return nullptr;
    // The fixed table always carries the value in force when it is handed out.
    const double value = numerics_->GetDoubleValue(kEdgeDepthFixedValue);
    const std::int32_t first = fixed_edge_depth_->FirstIndex();
    // Written only when it changed: the analysis of samples asks from
    // several threads at once, which must then only read.
    if (!(fixed_edge_depth_->Get(first, first) == value)) fixed_edge_depth_->Set(first, first, value);
    return fixed_edge_depth_.get();
  }
  return variable_edge_depth_.get();
}

int CTables::SelectEdgeDepthTable(std::int32_t kind) {
  // Only the kind is checked: the option alone decides which edge depth table
  // GetEdgeDepthTable hands out, so the choice itself is not kept.
  return kind == 1 || kind == 2 ? STATUS_OK : STATUS_FAILED;
}

void CTables::LoadTables(std::shared_ptr<ITable_Factory> factory) {
  // Every new table is made before any old one is replaced, so a factory that
  // throws halfway never leaves tables of two different datasets side by side
  // (their class ranges would not agree).
  const std::wstring edgeDepthPath = strings_->GetValue(kPathEdgeDepth);
  std::shared_ptr<ITable_SquarePLX> fixed = factory->CreateEdgeDepthTable(edgeDepthPath, true);
  std::shared_ptr<ITable_SquarePLX> variable = factory->CreateEdgeDepthTable(edgeDepthPath, false);
  std::shared_ptr<ITable_SquarePLX> contrast = factory->CreateEdgeContrastTable(strings_->GetValue(kPathEdgeContrast));
  std::shared_ptr<ITable_SquarePLX> similarity = factory->CreateSimilarityTable(strings_->GetValue(kPathSimilarity));
  std::shared_ptr<ITable_ClassDescriptors> descriptors =
      factory->GetClassDescriptors(strings_->GetValue(kPathClassDescriptors));
  std::shared_ptr<ITable_SquarePLX> resistance = factory->CreateResistanceTable(strings_->GetValue(kPathResistance));
  std::shared_ptr<ITable_SquarePLX> probability =
      factory->CreateSourceProbabilityTable(strings_->GetValue(kPathSourceProbability));

  fixed_edge_depth_ = std::move(fixed);
  variable_edge_depth_ = std::move(variable);
  edge_contrast_ = std::move(contrast);
  similarity_ = std::move(similarity);
  class_descriptors_ = std::move(descriptors);
  resistance_ = std::move(resistance);
  source_probability_ = std::move(probability);
}

std::shared_ptr<ITables> CreateTables(std::shared_ptr<IOptions> options, std::shared_ptr<INumerics> numerics,
                                      std::shared_ptr<IStrings> strings) {
  return std::make_shared<CTables>(std::move(options), std::move(numerics), std::move(strings));
}

}  // namespace plx
