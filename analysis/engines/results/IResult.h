#pragma once
// One stored metric value: its run, its type, its number and its text form.

#include <string>

namespace plx {

class StringDecoder;

// The type of a stored value.
enum ResultType : int {
  RESULT_REAL = 1,      // a double, printed fixed-point with 4 decimals
  RESULT_CODE = 2,      // a string-table code, printed as its text
  RESULT_COUNT = 3,     // a whole number held as a double, printed as an integer
  RESULT_NO_VALUE = 4,  // no defined value, printed "N/A"
};

class IResult {
 public:
  virtual int GetRunId() const = 0;
  // A ResultType.
  virtual int GetType() const = 0;
  // The number of a real or count value; -999.0 for every other type.
  virtual double GetNumeric() const = 0;
  // The text form, right-aligned in `width` characters (never cut); width -1
  // means the standard widths: %12.4f for reals, %12d for counts, and no
  // padding for texts. A count outside the int range throws boost's
  // positive_overflow / negative_overflow (bad_numeric_cast for NaN).
  virtual std::wstring Format(const StringDecoder& decoder, int width) const = 0;
  virtual ~IResult() = default;
};

}  // namespace plx
