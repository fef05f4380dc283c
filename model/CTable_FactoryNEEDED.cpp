/*
 * Wraps another table factory and passes on requests according to the analysis needs. A table that
 * is not needed comes back as null without the inner factory being called, so its path is not
 * looked at.
 */
#include "model/CTable_FactoryNEEDED.h"

namespace plx {

// The needs are copied, so later changes to the caller's object have no effect here.
CTable_FactoryNEEDED::CTable_FactoryNEEDED(std::shared_ptr<ITable_Factory> inner, const AnalysisNeeds& needs)
    : inner_(std::move(inner)), needs_(needs) {}

std::shared_ptr<ITable_SquarePLX> CTable_FactoryNEEDED::CreateEdgeDepthTable(std::wstring path, bool fixed) {
  // With fixed true the needs are not consulted; with fixed false and no need, the result is null.
  if (!fixed && !needs_.needsEdgeDepthTable) return nullptr;
  return inner_->CreateEdgeDepthTable(std::move(path), fixed);
}

std::shared_ptr<ITable_SquarePLX> CTable_FactoryNEEDED::CreateEdgeContrastTable(std::wstring path) {
  return needs_.needsEdgeContrastTable ? inner_->CreateEdgeContrastTable(std::move(path)) : nullptr;
}

std::shared_ptr<ITable_SquarePLX> CTable_FactoryNEEDED::CreateResistanceTable(std::wstring path) {
  return needs_.needsResistanceTable ? inner_->CreateResistanceTable(std::move(path)) : nullptr;
}

std::shared_ptr<ITable_SquarePLX> CTable_FactoryNEEDED::CreateSimilarityTable(std::wstring path) {
  return needs_.needsSimilarityTable ? inner_->CreateSimilarityTable(std::move(path)) : nullptr;
}

// Forwarded unconditionally: no need flag governs the class descriptors.
std::shared_ptr<ITable_ClassDescriptors> CTable_FactoryNEEDED::GetClassDescriptors(std::wstring path) {
  return inner_->GetClassDescriptors(std::move(path));
}

std::shared_ptr<ITable_SquarePLX> CTable_FactoryNEEDED::CreateSourceProbabilityTable(std::wstring path) {
  return needs_.needsSourceProbabilityTable ? inner_->CreateSourceProbabilityTable(std::move(path)) : nullptr;
}

}  // namespace plx
