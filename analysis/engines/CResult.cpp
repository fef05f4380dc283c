#include "analysis/engines/CResult.h"

#include <charconv>

#include <boost/numeric/conversion/converter_policies.hpp>

#include "analysis/engines/StringDecoder.h"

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

std::wstring Widen(const char* first, const char* last) { return std::wstring(first, last); }

// printf "%.4f": the standard requires to_chars to give exactly printf's digits in the
// C locale, without printf's per-call format parsing.
std::wstring FixedFour(double value) {
  char buffer[512];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  return Widen(buffer, r.ptr);
}

std::wstring Integer(int value) {
  char buffer[16];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Widen(buffer, r.ptr);
}

}  // namespace

std::wstring CResult::FormatFields(int type, double numeric, int code, const StringDecoder& decoder,
                                  int width) {
  // Width -1 stands for %12.4f, %12d and a plain %s.
  const int numberWidth = width == -1 ? 12 : width;
  const int textWidth = width == -1 ? 0 : width;
  switch (type) {
    case RESULT_REAL:
      return Field(FixedFour(numeric), numberWidth);
    case RESULT_CODE:
      return Field(decoder.Decode(code), textWidth);
    case RESULT_COUNT:
      return Field(Integer(CountToInt(numeric)), numberWidth);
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
