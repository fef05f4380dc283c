#pragma once

#include <string>

namespace plx {

// One numeric parameter: a fixed name, a double value and a fixed range. The
// range is data for the range queries only; SetValue does not consult it. A
// real change (or a NaN on either side) is announced to the process-wide
// change tracker before the value is stored.
class CParameter_Numeric {
 public:
  CParameter_Numeric(std::wstring name, double value, double minimum, double maximum);

  const std::wstring& GetName() const { return name_; }
  double GetValue() const { return value_; }
  double GetMinimum() const { return minimum_; }
  double GetMaximum() const { return maximum_; }
  void SetValue(double value);

 private:
  const std::wstring name_;
  double value_;
  const double minimum_;
  const double maximum_;
};

}  // namespace plx
