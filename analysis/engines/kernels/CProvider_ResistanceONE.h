#pragma once
// Standard kernels: every step into a class cell costs 1 (times the step's
// length), so a kernel spreads evenly until background or nodata stops it.

#include "analysis/engines/kernels/IProvider_Resistance.h"

namespace plx {

class CProvider_ResistanceONE : public IProvider_Resistance {
 public:
  double GetValue(std::int32_t, std::int32_t, std::int32_t) const override { return 1.0; }
  void FillUnset(double) override {}
  ResistanceSurface GetSurface() const override { return ResistanceSurface(); }
};

}  // namespace plx
