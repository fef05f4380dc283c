#include "core/CBatchEntry.h"

#include <cmath>
#include <limits>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "core/TextUtil.h"

namespace plx {

namespace {

bool IsX(const std::wstring& f) { return f == L"x" || f == L"X"; }

template <typename T>
bool Convert(const std::wstring& field, T& out) {
  try {
    out = boost::lexical_cast<T>(field);
    return true;
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
}

// The absolute value; the most negative integer has none in 32 bits and fails.
bool Magnitude(std::int32_t& v) {
  if (v == std::numeric_limits<std::int32_t>::min()) return false;
  if (v < 0) v = -v;
  return true;
}

// The nodata value made non-negative. -2147483648, a common nodata value, has
// no 32-bit magnitude; it is kept as it is, the form in which the census and
// the layers hold it (they compare magnitudes in 64 bits). Refusing it would
// drop such a raster from a batch file that the program wrote itself.
std::int32_t NoDataMagnitude(std::int32_t v) {
  return v < 0 && v != std::numeric_limits<std::int32_t>::min() ? -v : v;
}

// A cell size must be a number: "nan" and "inf" convert but measure nothing.
bool ConvertCellSize(const std::wstring& field, double& out) {
  return Convert(field, out) && std::isfinite(out);
}

}  // namespace

CBatchEntry::CBatchEntry(const wchar_t* line) {
  const std::wstring text = line ? line : L"";
  std::vector<std::wstring> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(L',', start);
    std::wstring f = TrimSpace(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (f.empty()) return;  // an empty field makes the line invalid
    fields.push_back(std::move(f));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  const std::size_t n = fields.size();
  if (n < 6 || n > 8) return;

  path = fields.front();
  formatId = fields.back();
  valid = true;

  bool ok = true;
  if (IsX(fields[1])) cellSize = 0.0;
  else ok = ConvertCellSize(fields[1], cellSize);
  if (ok) {
    if (IsX(fields[3])) rows = 0;
    else ok = Convert(fields[3], rows);
  }
  if (ok) {
    if (IsX(fields[4])) columns = 0;
    else ok = Convert(fields[4], columns);
  }
  if (ok) {
    ok = Convert(fields[2], background);
    backgroundWasNegative = ok && background < 0;
    ok = ok && Magnitude(background);
  }
  if (ok && n == 8) {
    if (IsX(fields[6])) {
      noData = 0;
      noDataIsX = true;
    } else {
      ok = Convert(fields[6], noData);
      const std::int32_t magnitude = NoDataMagnitude(noData);
      noDataWasNegative = ok && magnitude != noData;
      noData = magnitude;
    }
  }
  if (ok && n >= 7) ok = Convert(fields[5], band);
  if (!ok) valid = false;
  fieldCount = static_cast<std::int32_t>(n);
}

}  // namespace plx
