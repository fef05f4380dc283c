#include "analysis/engines/results/CResult.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <boost/numeric/conversion/converter_policies.hpp>

#include "analysis/engines/results/StringDecoder.h"

namespace plx {

CResult::CResult(int runId, int type, double numeric, int code)
    : run_id_(runId), type_(type), numeric_(numeric), code_(code) {}

double CResult::GetNumeric() const {
  return (type_ == RESULT_REAL || type_ == RESULT_COUNT) ? numeric_ : -999.0;
}

namespace {

// Truncates a count toward zero; a value without an int form throws instead of
// wrapping around.
int CountToInt(double value) {
  if (value != value) throw boost::numeric::bad_numeric_cast();
  if (value <= -2147483649.0) throw boost::numeric::negative_overflow();
  if (value >= 2147483648.0) throw boost::numeric::positive_overflow();
  return static_cast<int>(value);
}

// A field as printf fills it: right-aligned in `width` characters, left-aligned
// for a negative width, never cut.
std::wstring Field(std::wstring text, int width) {
  const std::size_t w = static_cast<std::size_t>(width < 0 ? -static_cast<long>(width) : width);
  if (text.size() >= w) return text;
  if (width < 0) return text.append(w - text.size(), L' ');
  return std::wstring(w - text.size(), L' ') + text;
}

// printf "%.4f". Below 10^11 in magnitude the digits are those of the value
// times 10^4 rounded to a whole number: that product is a whole number of at
// most 15 digits plus a fraction, and its rounding error (at most 2^-53 of
// it) only matters when the fraction lies that near one half, where printf
// rounds the exact binary value half to even. Those values, and all larger
// ones, go through to_chars, which the standard requires to give printf's
// digits in the C locale. The result text writer formats millions of values,
// and to_chars with a precision costs several times this.
char* FixedFour(char* buffer, char* end, double value) {
  const double a = std::fabs(value);
  if (a < 1e11) {
    const double y = a * 10000.0;
    const double whole = std::floor(y);
    const double fraction = y - whole;  // exact: y and its floor are within a factor of 2
    if (std::fabs(fraction - 0.5) > y * 0x1p-52) {
      const std::uint64_t n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
      char* p = buffer;
      if (std::signbit(value)) *p++ = '-';
      p = std::to_chars(p, end, n / 10000).ptr;
      std::uint64_t decimals = n % 10000;
      *p++ = '.';
      for (int k = 3; k >= 0; --k) {
        p[k] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
      }
      return p + 4;
    }
  }
  return std::to_chars(buffer, end, value, std::chars_format::fixed, 4).ptr;
}

char* Integer(char* buffer, char* end, int value) { return std::to_chars(buffer, end, value).ptr; }

// Adds the characters [first, last) right-aligned in `width` characters (a
// negative width left-aligns), never cut.
void AppendField(std::wstring& out, const char* first, const char* last, int width) {
  const std::size_t length = static_cast<std::size_t>(last - first);
  const std::size_t w = static_cast<std::size_t>(width < 0 ? -static_cast<long>(width) : width);
  const std::size_t pad = length >= w ? 0 : w - length;
  if (width > 0) out.append(pad, L' ');
  out.append(first, last);
  if (width < 0) out.append(pad, L' ');
}

// The characters of a real or count value, into `buffer`; throws for a count
// without an int form.
char* NumberText(char* buffer, char* end, int type, double numeric) {
  return type == RESULT_REAL ? FixedFour(buffer, end, numeric) : Integer(buffer, end, CountToInt(numeric));
}

}  // namespace

void CResult::AppendNumber(std::wstring& out, int type, double numeric) {
  char buffer[512];
  switch (type) {
    case RESULT_REAL:
    case RESULT_COUNT:
      AppendField(out, buffer, NumberText(buffer, buffer + sizeof buffer, type, numeric), 12);
      break;
    case RESULT_NO_VALUE:
      out.append(L"N/A");
      break;
    default:
      out.append(L"Type error");
      break;
  }
}

std::wstring CResult::FormatFields(int type, double numeric, int code, const StringDecoder& decoder,
                                  int width) {
  // Width -1 stands for %12.4f, %12d and a plain %s.
  const int numberWidth = width == -1 ? 12 : width;
  const int textWidth = width == -1 ? 0 : width;
  std::wstring out;
  char buffer[512];
  switch (type) {
    case RESULT_REAL:
    case RESULT_COUNT:
      AppendField(out, buffer, NumberText(buffer, buffer + sizeof buffer, type, numeric), numberWidth);
      return out;
    case RESULT_CODE:
      return Field(decoder.Decode(code), textWidth);
    case RESULT_NO_VALUE:
      return Field(L"N/A", textWidth);
    default:
      return L"Type error";
  }
}

std::wstring CResult::Format(const StringDecoder& decoder, int width) const {
  // A cached text serves the standard width and any width it already fills.
  if (formatted_ && (width == -1 || static_cast<std::size_t>(width) == formatted_text_.size())) {
    return formatted_text_;
  }
  std::wstring text = FormatFields(type_, numeric_, code_, decoder, width);
  formatted_text_ = text;
  formatted_ = true;
  return text;
}

std::shared_ptr<IResult> MakeResult(int runId, int type, double numeric, int code) {
  return std::make_shared<CResult>(runId, type, numeric, code);
}

}  // namespace plx
