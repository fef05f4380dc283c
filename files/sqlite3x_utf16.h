#pragma once
// Wide text (4-byte wchar_t) to and from the UTF-16 text of SQLite's "16"
// interface. No character becomes NUL or is dropped: a value that is no
// character (a lone surrogate, or past U+10FFFF) becomes U+FFFD.

#include <cstddef>
#include <string>

namespace sqlite3x {

std::u16string ToUtf16(const std::wstring& text);
// `units` is a count of UTF-16 code units (bytes / 2); a null pointer is empty.
std::wstring FromUtf16(const char16_t* text, std::size_t units);

}  // namespace sqlite3x
