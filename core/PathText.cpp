/*
 * Cuts both the name and the parent at the position FileNameStart finds, so they agree on the last
 * separator.
 */
#include "core/PathText.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

}  // namespace

std::size_t FileNameStart(const std::wstring& path) {
  const std::size_t sep = path.find_last_of(L"/\\");
  return sep == std::wstring::npos ? 0 : sep + 1;
}

std::wstring FileNameText(const std::wstring& path) { return path.substr(FileNameStart(path)); }

std::wstring ParentPathText(const std::wstring& path) {
  std::size_t end = FileNameStart(path);
  // Zero means no separator: one at index 0 already gives 1.
  if (end == 0) return std::wstring();
  // For "/out//run", end goes from 6 to 5, then the loop stops at 4.
  --end;  // the separator before the name
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  // The root keeps its separator.
  return end == 0 ? path.substr(0, 1) : path.substr(0, end);
}
