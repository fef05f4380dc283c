#pragma once
// Analysis type 7: random windows that may not overlap.

#include "analysis/engines/CEngine_RAND.h"
#include "core/PlxConstants.h"
#include "model/PlxIds.h"

namespace plx {

class CEngine_RNOV : public CEngine_RAND {
 public:
  static constexpr std::int32_t kType = ANALYSIS_RNOV;  // the analysis type this engine runs
  CEngine_RNOV(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter)
      : CEngine_RAND(std::move(model), runCounter, kType, Parameters{false, L"%d points analyzed."}) {}

};

}  // namespace plx
