#include "files/CTable_EdgeDepthFIXED.h"

namespace plx {

bool CTable_EdgeDepthFIXED::GetChangedPercent(double* percent, double* cellCount, bool) const {
  // A NaN counts as different from the default.
  const bool changed = !(value_ == default_value_);
  if (percent) *percent = changed ? 100.0 : 0.0;
  if (cellCount) *cellCount = 1.0;
  return changed;
}

}  // namespace plx
