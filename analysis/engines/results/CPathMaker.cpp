/*
 * Joins a folder and a base name into one stored path, derives the patch-ID path from it on each
 * request, and lists the result sets to save.
 */
#include "analysis/engines/results/CPathMaker.h"

#include "analysis/engines/results/IResultsetSTD.h"
#include "files/COutputFileSet.h"

namespace plx {

std::wstring JoinPathText(const std::wstring& folder, const std::wstring& name) {
  const std::wstring f = NormalizeSeparators(folder);
  const std::wstring n = NormalizeSeparators(name);
  if (!n.empty() && n[0] == L'/') return n;
  // The empty test comes first because back() on an empty string is undefined; "out" and "run"
  // give "out/run".
  if (f.empty() || f.back() == L'/') return f + n;
  return f + L"/" + n;
}

CPathMaker::CPathMaker(const std::wstring& folder, const std::wstring& baseName) { SetPath(folder, baseName); }

void CPathMaker::SetPath(const std::wstring& folder, const std::wstring& baseName) {
  base_path_ = JoinPathText(folder, baseName);
}

std::wstring CPathMaker::GetPidPath() const { return ReplaceExtensionText(base_path_, L"pid"); }

// A null set is skipped, and a set added twice is listed twice. The name is copied here, so a
// later renaming does not reach the item.
void CPathMaker::AddItem(IResultsetSTD* set) {
  if (!set) return;
  items_.push_back({set->GetName(), set});
}

}  // namespace plx
