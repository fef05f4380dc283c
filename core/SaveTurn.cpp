#include "core/SaveTurn.h"

#include "core/FilePath.h"
#include "core/FileSetRecord.h"
#include "core/FolderHandle.h"
#include "core/Format.h"
#include "core/FreshOutputFolder.h"
#include "core/ILog.h"
#include "core/TempFileHold.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

SaveTurn::SaveTurn(const fs::path& folder) : SaveTurn(folder, nullptr) {}

SaveTurn::SaveTurn(const FolderHandle& folder) : SaveTurn(folder.Path(), &folder) {}

SaveTurn::SaveTurn(const fs::path& folder, const FolderHandle* open) {
  if (FreshOutputFolder::IsOpen(folder)) return;
  lock_ = open ? std::make_unique<plx_io::FolderLock>(*open) : std::make_unique<plx_io::FolderLock>(folder);
  // Cleared by its path: not where the path leads elsewhere now.
  if (open && !open->IsAtItsPath()) return;
  const fs::path in = folder.empty() ? fs::path(".") : folder;
  std::error_code ec;
  for (const fs::path& entry : plx_io::FilesStartingWith(in, "", ec)) {
    const std::string name = entry.filename().string();
    if (!NumberOfRecordName(name).empty()) {
      ClearAbandonedRecord(in, name, unfinished_);
    } else if (IsClaimName(name)) {
      ClearAbandonedClaim(in, name);
    } else if (IsEarlierRecordName(name)) {
      Log(LOG_WARNING, FormatText(L"Left alone: %s is a record of an earlier version of the program, which told "
                                  L"the files it made from others by their names alone.",
                                  WidenString((in / name).u8string())));
    }
  }
}

SaveTurn::~SaveTurn() = default;

fs::path SaveTurn::UnfinishedHolding(const std::string& name) const {
  const auto found = unfinished_.find(name);
  return found == unfinished_.end() ? fs::path() : found->second;
}

}  // namespace plx
