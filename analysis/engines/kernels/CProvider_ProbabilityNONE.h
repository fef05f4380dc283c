#pragma once
// Every sample cell is a source for certain: probability 1.

#include "analysis/engines/kernels/IProvider_Probability.h"

namespace plx {

class CProvider_ProbabilityNONE : public IProvider_Probability {
 public:
  double GetValue(std::int32_t, std::int32_t) const override { return 1.0; }
};

}  // namespace plx
