#include "core/TempGridName.h"

#include "core/NumberedGridName.h"
#include "core/SaveTurn.h"

namespace plx {

namespace {

const wchar_t kTempPattern[] = L"~pid_tmp%dv";

}  // namespace

std::wstring ClaimTempGridName(IIO_Services& io, const std::wstring& folder, const ILayer_INFO<int>& info,
                               std::unique_ptr<TempFileHold>& hold) {
  bool made = false;
  return ClaimNumberedGridName(io, folder, kTempPattern, info, hold, made);
}

void RemoveUnheldTempGrids(const std::filesystem::path& folder) { const SaveTurn clearing(folder); }

}  // namespace plx
