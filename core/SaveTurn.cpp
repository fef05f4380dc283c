#include "core/SaveTurn.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/EntryIdentity.h"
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

namespace {

// The entries a sweep looks at, by kind: the records of saves, the claims
// of names (with the inode the folder lists them under) and the records of
// earlier versions.
struct Listed {
  std::vector<std::string> records;
  std::vector<std::pair<std::string, ino_t>> claims;
  std::vector<std::string> earlier;
};

// One pass over the folder's names, with nothing made for names of any
// other form: a folder of thousands of grids is read as cheaply as it can be.
Listed ListSweptNames(const fs::path& folder) {
  Listed listed;
  plx_io::ForEachName(folder, [&listed](const char* name, ino_t inode) {
    // Every record and claim of this version is hidden; an earlier version's
    // record ("<base>.~plx_move") is not.
    if (name[0] != '.') {
      if (IsEarlierRecordName(name)) listed.earlier.emplace_back(name);
    } else if (!NumberOfRecordName(name).empty()) {
      listed.records.emplace_back(name);
    } else if (IsClaimName(name)) {
      listed.claims.emplace_back(name, inode);
    } else if (IsEarlierRecordName(name)) {
      listed.earlier.emplace_back(name);
    }
  });
  return listed;
}

}  // namespace

SaveTurn::SaveTurn(const fs::path& folder) : SaveTurn(folder, nullptr) {}

SaveTurn::SaveTurn(const FolderHandle& folder) : SaveTurn(folder.Path(), &folder) {}

SaveTurn::SaveTurn(const fs::path& folder, const FolderHandle* open) {
  if (FreshOutputFolder::IsOpen(folder)) return;
  lock_ = open ? std::make_unique<plx_io::FolderLock>(*open) : std::make_unique<plx_io::FolderLock>(folder);
  // Cleared by its path: not where the path leads elsewhere now.
  if (open && !open->IsAtItsPath()) return;
  const fs::path in = folder.empty() ? fs::path(".") : folder;
  const Listed listed = ListSweptNames(in);
  // The saves first: a save of a killed run that placed a grid under its
  // claimed name puts it there now, and the claim, cleared next, takes it
  // with what else the run made under the name.
  for (const std::string& name : listed.records) ClearAbandonedRecord(in, name, unfinished_);
  std::optional<EntryIdentity> folderId;
  if (!listed.claims.empty()) folderId = IdentityOf(in);
  for (const auto& [name, inode] : listed.claims) {
    // This process's own claims are held: nothing to clear, and not opened.
    if (folderId && IsOwnClaim({folderId->device, inode})) continue;
    // Names a save that is not finished holds stay that save's, and so does
    // the claim of their name: no run takes the name meanwhile.
    if (HoldsUnfinished(name)) continue;
    ClearAbandonedClaim(in, name);
  }
  for (const std::string& name : listed.earlier)
    Log(LOG_WARNING, FormatText(L"Left alone: %s is a record of an earlier version of the program, which told the "
                                L"files it made from others by their names alone.",
                                WidenString((in / name).u8string())));
}

SaveTurn::~SaveTurn() = default;

bool SaveTurn::HoldsUnfinished(const std::string& claimName) const {
  for (const auto& held : unfinished_)
    if (IsUnderClaimOf(held.first, claimName)) return true;
  return false;
}

fs::path SaveTurn::UnfinishedHolding(const std::string& name) const {
  const auto found = unfinished_.find(name);
  return found == unfinished_.end() ? fs::path() : found->second;
}

}  // namespace plx
