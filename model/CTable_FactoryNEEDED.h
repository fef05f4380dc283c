#pragma once
// A table factory that makes only the property tables the run's metrics use:
// a table the analysis needs do not ask for is handed out empty, without its
// file being read. So a table named for a metric the analysis type never
// computes (a similarity or resistance table left over from a kernel run
// when a moving window runs), or one the chosen source of values passes by
// (a probability table while "No source probabilities" is chosen), is
// neither loaded nor able to fail the run.

#include <memory>
#include <string>

#include "model/AnalysisNeeds.h"
#include "model/ITable_Factory.h"

namespace plx {

class CTable_FactoryNEEDED : public ITable_Factory {
 public:
  CTable_FactoryNEEDED(std::shared_ptr<ITable_Factory> inner, const AnalysisNeeds& needs);

  // The fixed edge depth table is always made (it is one value); the
  // per-class-pair one only when core areas are computed.
  std::shared_ptr<ITable_SquarePLX> CreateEdgeDepthTable(std::wstring path, bool fixed) override;
  std::shared_ptr<ITable_SquarePLX> CreateEdgeContrastTable(std::wstring path) override;
  // Resistance and source probability serve the kernel metrics only, and only
  // when their values are to come from a table.
  std::shared_ptr<ITable_SquarePLX> CreateResistanceTable(std::wstring path) override;
  std::shared_ptr<ITable_SquarePLX> CreateSimilarityTable(std::wstring path) override;
  std::shared_ptr<ITable_ClassDescriptors> GetClassDescriptors(std::wstring path) override;
  std::shared_ptr<ITable_SquarePLX> CreateSourceProbabilityTable(std::wstring path) override;

 private:
  std::shared_ptr<ITable_Factory> inner_;
  AnalysisNeeds needs_;
};

}  // namespace plx
