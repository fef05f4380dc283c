/*
 * Compares and trims wide text and converts between UTF-8 bytes and wide characters. Both
 * conversions treat one wchar_t as one whole code point, and neither reports an error: WidenString
 * falls back to Latin-1 byte by byte, and NarrowString puts in a replacement character.
 */
#include "core/TextUtil.h"
#include <algorithm>
#include <cwctype>

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
  // Without this test the comparison would run past the front of a shorter text.
  if (suffix.size() > text.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin());
}

std::wstring TrimSpace(const std::wstring& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::iswspace(text[b])) ++b;
  while (e > b && std::iswspace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::wstring WidenString(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    std::size_t len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      len = 1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    }
    // A byte that can start no sequence leaves len at 0, and a sequence cut off by the end of the
    // text fails here before its missing bytes are read.
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Reject overlong forms, surrogates and values past the last character.
    if (ok) {
      static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      // The bytes C0 80 decode to 0, below the 0x80 that two bytes must reach, so they are refused
      // and become U+00C0 and U+0080.
      if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
    }
    if (ok) {
      out.push_back(static_cast<wchar_t>(cp));
      i += len;
    } else {
      out.push_back(static_cast<wchar_t>(c));  // Latin-1 fallback
      // Only the first byte is used up, so a valid sequence that begins at the next byte is still
      // decoded.
      ++i;
    }
  }
  return out;
}

std::string NarrowString(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    char32_t cp = static_cast<char32_t>(wc);
    // Surrogates have no UTF-8 form, so each one, even in a pair, becomes U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then 6 and 6.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}
