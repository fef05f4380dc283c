#pragma once
// Splitting path text into its folder and its last element. Either "/" or
// "\" separates: stored paths written on another system may hold "\", and a
// name is found the same way wherever the file was made. Text only; the file
// system is never asked.

#include <cstddef>
#include <string>

// The position where the last element starts: one past the last separator,
// 0 when there is none (and the length when the path ends with a separator).
std::size_t FileNameStart(const std::wstring& path);

// The last element: "c.tif" for "a\b/c.tif", the whole text when there is no
// separator, empty when the path ends with a separator.
std::wstring FileNameText(const std::wstring& path);

// The path without its last element and the separators before it: "/out" for
// "/out//run"; the root keeps its separator ("/" for "/run"); empty when there
// is no separator.
std::wstring ParentPathText(const std::wstring& path);
