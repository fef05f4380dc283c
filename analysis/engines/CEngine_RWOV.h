#pragma once
// Analysis type 6: random windows that may overlap.

#include "analysis/engines/CEngine_RAND.h"
#include "core/PlxConstants.h"
#include "model/PlxIds.h"

namespace plx {

class CEngine_RWOV : public CEngine_RAND {
 public:
  static constexpr std::int32_t kType = ANALYSIS_RWOV;  // the analysis type this engine runs
  CEngine_RWOV(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter)
      : CEngine_RAND(std::move(model), runCounter, kType, Parameters{true, L"%d points analysed."}) {}

};

}  // namespace plx
