#include "model/CTables.h"

#include <string>

#include "core/PlxConstants.h"
#include "model/ITable_Factory.h"
#include "model/PlxIds.h"

namespace plx {

CTables::CTables(std::shared_ptr<IOptions> options, std::shared_ptr<INumerics> numerics,
                 std::shared_ptr<IStrings> strings)
    : options_(std::move(options)), strings_(std::move(strings)), numerics_(std::move(numerics)) {}

ITable_SquarePLX* CTables::GetEdgeDepthTable(std::int32_t) {
  if (options_->GetValue(option::pclEDGE_DEPTH_FIXED_USE)) {
    if (!fixed_edge_depth_) return nullptr;
    // The fixed table always carries the value in force when it is handed out.
    const double value = numerics_->GetDoubleValue(numeric::pclEDGE_DEPTH_FIXED_VAL);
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
  const std::wstring edgeDepthPath = strings_->GetValue(text::pclTABLE_PATH_EDGE_DEPTH);
  std::shared_ptr<ITable_SquarePLX> fixed = factory->CreateEdgeDepthTable(edgeDepthPath, true);
  std::shared_ptr<ITable_SquarePLX> variable = factory->CreateEdgeDepthTable(edgeDepthPath, false);
  std::shared_ptr<ITable_SquarePLX> contrast =
      factory->CreateEdgeContrastTable(strings_->GetValue(text::pclTABLE_PATH_EDGE_CONTRAST));
  std::shared_ptr<ITable_SquarePLX> similarity =
      factory->CreateSimilarityTable(strings_->GetValue(text::pclTABLE_PATH_SIMILARITY));
  std::shared_ptr<ITable_ClassDescriptors> descriptors =
      factory->GetClassDescriptors(strings_->GetValue(text::pclTABLE_PATH_CLASS_DESCRIPTORS));
  std::shared_ptr<ITable_SquarePLX> resistance =
      factory->CreateResistanceTable(strings_->GetValue(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE));
  std::shared_ptr<ITable_SquarePLX> probability =
      factory->CreateSourceProbabilityTable(strings_->GetValue(text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE));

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
