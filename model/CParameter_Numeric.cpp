#include "model/CParameter_Numeric.h"

#include <cmath>
#include <utility>

#include "core/IChangeTracker.h"

namespace plx {

CParameter_Numeric::CParameter_Numeric(std::wstring name, double value, double minimum,
                                       double maximum)
    : name_(std::move(name)), value_(value), minimum_(minimum), maximum_(maximum) {}

void CParameter_Numeric::SetValue(double value) {
  // NaN never compares equal, so a NaN on either side always counts as a change.
  if (value != value_ || std::isnan(value) || std::isnan(value_)) {
    GetChangeTracker()->NotifyChanged(true);
  }
  value_ = value;
}

}  // namespace plx
