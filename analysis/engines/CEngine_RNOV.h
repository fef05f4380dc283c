#pragma once
// Analysis type 7: random windows that may not overlap.

#include "analysis/engines/CEngine_RAND.h"
#include "core/PlxConstants.h"
#include "model/PlxIds.h"

namespace plx {

class CEngine_RNOV : public CEngine_RAND {
 public:
  CEngine_RNOV(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter)
      : CEngine_RAND(
            std::move(model), runCounter, ANALYSIS_RNOV,
            Parameters{numeric::KERNEL_SHAPE_RNOV, numeric::KERNEL_SQUARE_SIDE_RNOV, numeric::KERNEL_CIRCLE_RADIUS_RNOV,
                       numeric::KERNEL_HEXAGON_RADIUS_RNOV, numeric::SAMPLE_COUNT_RNOV, numeric::BORDER_PERCENT_RNOV,
                       false, L"%d points analyzed."}) {}

};

}  // namespace plx
