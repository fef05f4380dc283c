#include "analysis/engines/results/CPathMaker.h"

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "files/COutputFileSet.h"

namespace plx {

namespace {

const wchar_t* const kOutputExtensions[] = {L"patch", L"class", L"land", L"pid", L"adj"};

}  // namespace

std::wstring JoinPathText(const std::wstring& folder, const std::wstring& name) {
  const std::wstring f = NormalizeSeparators(folder);
  const std::wstring n = NormalizeSeparators(name);
  if (!n.empty() && n[0] == L'/') return n;
  if (f.empty() || f.back() == L'/') return f + n;
  return f + L"/" + n;
}

CPathMaker::CPathMaker(const std::wstring& folder, const std::wstring& baseName) {
  SetPath(folder, baseName);
}

void CPathMaker::SetPath(const std::wstring& folder, const std::wstring& baseName) {
  joined_path_ = JoinPathText(folder, baseName);
  free_base_path_ = FindFreeBaseName();
}

std::wstring CPathMaker::GetPidPath() const { return ReplaceExtensionText(free_base_path_, L"pid"); }

void CPathMaker::AddItem(IResultsetSTD* set) {
  if (!set) return;
  items_.push_back({set->GetName(), set});
}

std::wstring CPathMaker::NumberedBase(const std::wstring& candidate, int i) {
  if (i <= 0) return candidate;
  // The number goes before an extension: after it, the extension replacement
  // of the output names would cut it off again and every candidate would name
  // the same files.
  const std::wstring ext = ExtensionText(candidate);
  const std::wstring stem = candidate.substr(0, candidate.size() - ext.size());
  return stem + FormatText(L"_%d", i) + ext;
}

bool CPathMaker::AnyOutputExists(const std::wstring& candidate, int i) {
  const std::wstring name = NumberedBase(candidate, i);
  for (const wchar_t* ext : kOutputExtensions) {
    if (PathExists(ReplaceExtensionText(name, ext))) return true;
  }
  return false;
}

std::wstring CPathMaker::FindFreeBaseName() const {
  for (int i = 0; i <= kMaxFreeNameTries; ++i) {
    if (!AnyOutputExists(joined_path_, i)) return NumberedBase(joined_path_, i);
  }
  Log(LOG_ERROR, FormatText(L"No free base name for '%s' after %d tries.", joined_path_, kMaxFreeNameTries));
  return std::wstring();
}

}  // namespace plx
