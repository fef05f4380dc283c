#include "core/TempGridName.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FilePath.h"
#include "core/FileSetRecord.h"
#include "core/SaveTurn.h"
#include "core/TempFileHold.h"

namespace plx {

namespace {

// Whether the folder holds a claim or a save's record of this user's: the
// only entries the folder's SaveTurn clears (another user's it leaves alone).
bool HoldsOwnClaimsOrRecords(const std::filesystem::path& folder) {
  bool found = false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  plx_io::ForEachNameAt(fd, [&](const char* name, ino_t) {
    if (found || name[0] != '.') return;
    if (!IsClaimName(name) && NumberOfRecordName(name).empty()) return;
    struct stat st {};
    found = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == ::geteuid();
  });
  ::close(fd);
  return found;
}

// Whether nobody holds the folder's lock now. Any user who may read a shared
// folder can take that lock and keep it.
bool LockIsFree(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace

void RemoveUnheldTempGrids(const std::filesystem::path& folder) {
  // The temporary folder is shared with every user: a run clears only its
  // user's leftovers there, and waits for nobody's lock to do it. Held, the
  // clearing is left to a later run.
  if (!HoldsOwnClaimsOrRecords(folder) || !LockIsFree(folder)) return;
  const SaveTurn clearing(folder);
}

}  // namespace plx
