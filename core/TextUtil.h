#pragma once
// Small text helpers shared by the drivers, the table files and the model store.

#include <string>

// True when the text ends with the suffix (exact, case-sensitive); an empty
// suffix always matches.
bool EndsWith(const std::wstring& text, const std::wstring& suffix);

// The text without white space (the locale's space class) at either end.
std::wstring TrimSpace(const std::wstring& text);

// Narrow text from GDAL, SQLite or the file system (UTF-8) to wide text. Bytes
// that are not valid UTF-8 are taken as Latin-1 characters, so nothing is lost.
std::wstring WidenString(const std::string& text);

// Wide text to UTF-8, the form in which paths reach GDAL, SQLite and the file
// system. Every character keeps a form: none becomes NUL or is dropped; a value
// that is no character at all (a lone surrogate) becomes U+FFFD.
std::string NarrowString(const std::wstring& text);
