#pragma once
// The turn of one save at the names of a folder: the folder's lock
// (FolderLock), and, once it is held, what saves and runs killed on their way
// left there cleared. A save decides what to move where only while it holds
// its turn, so it sees the names as the last save left them, whole.
//
// Clearing acts only on what this user's saves and runs made in the folder
// and can prove they made: each record of a save (FileSetTransaction) that no
// living process holds is finished or undone, moving only the entries whose
// identity it holds, and the fresh entries carrying its token go; each claim
// of a numbered name (TempFileHold) that nobody holds takes with it the
// entries whose identity it holds. Files of any other name, form or owner are
// never touched; a record or claim this user's program did not make here
// (another user's, a link, a copy, garbage) is left alone and named in the
// log, and so is each thing removed. Another user's save cut short stays as
// it is: the names it holds are that save's until its user's next save in
// the folder finishes it, and a save of this user that would move them fails
// instead (UnfinishedHolding).
//
// Records are carried out before claims are cleared: a save a run killed
// while it placed a grid under its claimed name finishes first, and the
// claim, which holds the identities of what the save brings under its name,
// then takes that with it. A claim this process holds is known by its
// identity and passed over unopened, so a turn costs the same however many
// claims a long batch holds.
//
// A folder this process made for its grids and holds open (FreshOutputFolder)
// holds that same lock already, and no killed save's leftovers: the turn
// there is the process's own without waiting.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/FolderLock.h"

namespace plx {

class FolderHandle;

class SaveTurn {
 public:
  // Waits for the turn, then clears; the caller must not hold the folder's
  // lock already.
  explicit SaveTurn(const std::filesystem::path& folder);
  // The same in a folder a save holds open: the lock is that folder's; what
  // is cleared is cleared only while the folder's path leads to it still.
  explicit SaveTurn(const FolderHandle& folder);
  ~SaveTurn();
  SaveTurn(const SaveTurn&) = delete;
  SaveTurn& operator=(const SaveTurn&) = delete;

  // The record of a save cut short and not finished that holds `name` (a name
  // of the folder): another user's, or one of this user's whose undo could
  // not be done. Empty when no such save holds it.
  std::filesystem::path UnfinishedHolding(const std::string& name) const;

 private:
  SaveTurn(const std::filesystem::path& folder, const FolderHandle* open);
  // Whether a save cut short and not finished holds a name under the claim.
  bool HoldsUnfinished(const std::string& claimName) const;
  std::unique_ptr<plx_io::FolderLock> lock_;
  std::map<std::string, std::filesystem::path> unfinished_;
};

}  // namespace plx
