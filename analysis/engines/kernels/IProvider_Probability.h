#pragma once
// How likely a sample cell of the conductance metric is to be a source: a
// constant (CProvider_ProbabilityNONE), the cell's value in a user grid
// (CProvider_ProbabilityGRID) or its class's value in the model's source
// probability table (CProvider_ProbabilityTABLE). The engine makes one per
// metric from the model's options.

#include <cstdint>

namespace plx {

class IProvider_Probability {
 public:
  // The source probability of a landscape cell (total-grid position): 0 or
  // more, and above 1 only where a grid says so. Safe to call from several
  // threads at once.
  virtual double GetValue(std::int32_t row, std::int32_t col) const = 0;
  virtual ~IProvider_Probability() = default;
};

}  // namespace plx
