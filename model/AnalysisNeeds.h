#pragma once
// What the selected metrics of a model require of the landscape phases, and at
// which levels the model's analysis type reports.

#include <memory>

namespace plx {

class IModel_CAT;

struct AnalysisNeeds {
  bool needsCoreArea = false;
  bool needsEdgeContrast = false;
  bool needsGyration = false;
  bool needsProximity = false;
  bool needsSimilarity = false;
  bool needsNearestNeighbour = false;
  bool cellLevel = false;
  bool patchLevel = false;
  bool classLevel = false;
  bool landscapeLevel = false;
};

// Reads the level options of the model's analysis type and the model's metric
// needs. Changes nothing.
AnalysisNeeds GetAnalysisNeeds(IModel_CAT& model);
AnalysisNeeds GetAnalysisNeeds(const std::shared_ptr<IModel_CAT>& model);

}  // namespace plx
