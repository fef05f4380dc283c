#pragma once
// Analysis type 6: random windows that may overlap.

#include "analysis/engines/CEngine_RAND.h"
#include "core/PlxConstants.h"
#include "model/PlxIds.h"

namespace plx {

class CEngine_RWOV : public CEngine_RAND {
 public:
  CEngine_RWOV(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter)
      : CEngine_RAND(
            std::move(model), runCounter, ANALYSIS_RWOV,
            Parameters{numeric::KERNEL_SHAPE_RWOV, numeric::KERNEL_SQUARE_SIDE_RWOV, numeric::KERNEL_CIRCLE_RADIUS_RWOV,
                       numeric::KERNEL_HEXAGON_RADIUS_RWOV, numeric::SAMPLE_COUNT_RWOV, numeric::BORDER_PERCENT_RWOV,
                       true, L"%d points analysed."}) {}

};

}  // namespace plx
