#include "core/TableLines.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "core/FilePath.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

wchar_t LowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

void SkipSpaces(const std::wstring& s, std::size_t* pos) {
  while (*pos < s.size() && (s[*pos] == L' ' || s[*pos] == L'\t' || s[*pos] == L'\v' || s[*pos] == L'\f'))
    ++*pos;
}

// A word (nan, inf, infinity) at pos that ends at a delimiter.
bool MatchWord(const std::wstring& s, std::size_t pos, const wchar_t* word, std::size_t* end) {
  std::size_t k = 0;
  for (; word[k] != 0; ++k) {
    if (pos + k >= s.size() || LowerAscii(s[pos + k]) != word[k]) return false;
  }
  const std::size_t after = pos + k;
  if (after < s.size() && !IsTableSpace(s[after]) && s[after] != L',') return false;
  *end = after;
  return true;
}

// Reads one number at pos; on success stores it and moves pos past it.
bool ReadNumber(const std::wstring& s, std::size_t* pos, double* value) {
  std::size_t p = *pos;
  bool negative = false;
  if (p < s.size() && (s[p] == L'+' || s[p] == L'-')) {
    negative = s[p] == L'-';
    ++p;
  }
  std::size_t wordEnd = 0;
  if (MatchWord(s, p, L"nan", &wordEnd)) {
    *value = std::numeric_limits<double>::quiet_NaN();
    *pos = wordEnd;
    return true;
  }
  if (MatchWord(s, p, L"infinity", &wordEnd) || MatchWord(s, p, L"inf", &wordEnd)) {
    *value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    *pos = wordEnd;
    return true;
  }
  std::string digits;
  if (negative) digits.push_back('-');
  std::size_t intDigits = 0, fracDigits = 0;
  while (p < s.size() && IsDigit(s[p])) {
    digits.push_back(static_cast<char>(s[p++]));
    ++intDigits;
  }
  if (p < s.size() && s[p] == L'.') {
    std::size_t q = p + 1;
    std::string frac;
    while (q < s.size() && IsDigit(s[q])) {
      frac.push_back(static_cast<char>(s[q++]));
      ++fracDigits;
    }
    if (intDigits > 0 || fracDigits > 0) {
      // "5." reads as 5: the point is consumed, the converter sees no empty fraction.
      if (fracDigits > 0) {
        if (intDigits == 0) digits.push_back('0');
        digits.push_back('.');
        digits += frac;
      }
      p = q;
    }
  }
  if (intDigits == 0 && fracDigits == 0) return false;
  if (p < s.size() && (s[p] == L'e' || s[p] == L'E')) {
    std::size_t q = p + 1;
    std::string exponent = "e";
    if (q < s.size() && (s[q] == L'+' || s[q] == L'-')) exponent.push_back(static_cast<char>(s[q++]));
    std::size_t expDigits = 0;
    while (q < s.size() && IsDigit(s[q])) {
      exponent.push_back(static_cast<char>(s[q++]));
      ++expDigits;
    }
    if (expDigits > 0) {
      digits += exponent;
      p = q;
    }
  }
  double v = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::general);
  // A magnitude that a double cannot hold is no number of a table.
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return false;
  *value = v;
  *pos = p;
  return true;
}

}  // namespace

bool IsTableSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

std::wstring TrimTableText(const std::wstring& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsTableSpace(text[b])) ++b;
  while (e > b && IsTableSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool ReadTableTextLines(const std::wstring& path, std::vector<std::wstring>* lines,
                        const std::function<bool(const std::wstring&)>& acceptFirst) {
  if (plx_io::HoldsNul(path)) return false;
  const std::string narrow = NarrowString(path);
  // Only a file (or a link to one) is read. A folder opens as a stream on
  // Linux but holds no text; a pipe would block the reader for good and a
  // device such as /dev/zero never ends. Such paths can come from a model
  // file or a layer description and must not hang or exhaust the run.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(narrow, ec)) return false;
  std::ifstream in(narrow, std::ios::binary);
  if (!in.is_open()) return false;
  lines->clear();
  // Line by line, so that a file picked by mistake (a raster of some
  // gigabytes) is given up at its first line instead of being read whole.
  std::string raw;
  bool firstLine = true;
  bool firstSignificantSeen = false;
  while (std::getline(in, raw)) {
    // A byte order mark, as some editors put before UTF-8 text, is not content.
    if (firstLine && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    firstLine = false;
    lines->push_back(TrimTableText(WidenString(raw)));
    if (acceptFirst && !firstSignificantSeen && !IsSkippedTableLine(lines->back())) {
      firstSignificantSeen = true;
      if (!acceptFirst(lines->back())) break;
    }
  }
  return !in.bad();
}

bool IsSkippedTableLine(const std::wstring& trimmedLine) {
  return trimmedLine.empty() || trimmedLine[0] == L'#';
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (LowerAscii(text[k]) != LowerAscii(prefix[k])) return false;
  }
  return true;
}

std::vector<std::wstring> SplitTableFields(const std::wstring& line) {
  std::vector<std::wstring> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(L',', start);
    std::wstring field =
        TrimTableText(line.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (!field.empty()) fields.push_back(std::move(field));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return fields;
}

bool IsClassDescriptorHeader(const std::wstring& line) {
  static const wchar_t* const kHeader[] = {L"ID", L"Name", L"Enabled", L"IsBackground"};
  const std::vector<std::wstring> fields = SplitTableFields(line);
  if (fields.size() != 4) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::wstring expected = kHeader[k];
    if (fields[k].size() != expected.size() || !StartsWithNoCase(fields[k], expected)) return false;
  }
  return true;
}

std::vector<double> ParseTableDataRow(const std::wstring& line) {
  std::vector<double> row;
  std::size_t pos = 0;
  SkipSpaces(line, &pos);
  double v = 0.0;
  if (!ReadNumber(line, &pos, &v)) return row;
  row.push_back(v);
  for (;;) {
    std::size_t p = pos;
    SkipSpaces(line, &p);
    if (p >= line.size() || line[p] != L',') break;
    ++p;
    SkipSpaces(line, &p);
    if (!ReadNumber(line, &p, &v)) break;
    row.push_back(v);
    pos = p;
  }
  return row;
}

std::size_t ParseLeadingInt32(const std::wstring& text, std::int32_t* value) {
  return ParseLeadingInt32(text, 0, value);
}

std::size_t ParseLeadingInt32(const std::wstring& text, std::size_t from, std::int32_t* value) {
  std::size_t p = from;
  bool negative = false;
  if (p < text.size() && (text[p] == L'+' || text[p] == L'-')) {
    negative = text[p] == L'-';
    ++p;
  }
  const std::size_t firstDigit = p;
  std::int64_t magnitude = 0;
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  while (p < text.size() && IsDigit(text[p])) {
    magnitude = magnitude * 10 + (text[p] - L'0');
    if (magnitude > limit) return 0;
    ++p;
  }
  if (p == firstDigit) return 0;
  *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return p - from;
}

}  // namespace plx
