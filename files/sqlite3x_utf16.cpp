/*
 * Converts between wide strings, with one element per character, and UTF-16, where a character
 * past U+FFFF takes two units. Neither direction reports bad input; it shows up as kReplacement in
 * the result.
 */
#include "files/sqlite3x_utf16.h"

namespace sqlite3x {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
}  // namespace

std::u16string ToUtf16(const std::wstring& text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    char32_t c = static_cast<char32_t>(wc);
    if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // U+1F600 becomes 0xF600 here; its upper bits, 0x3D, give 0xD83D and its low ten bits,
      // 0x200, give 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

std::wstring FromUtf16(const char16_t* text, std::size_t units) {
  std::wstring out;
  if (!text) return out;
  out.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t c = text[i];
    // The bound on i + 1 keeps a high unit at the very end from reading past the text; it is
    // replaced below instead.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      const char32_t low = text[++i];
      out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00)));
    } else if (IsSurrogate(c)) {
      out.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

}  // namespace sqlite3x
