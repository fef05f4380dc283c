#pragma once
// An exclusive lock on a folder, held while a save moves and places the files
// of one base name there. Saves of one base in two threads or two processes
// take turns at their renames, so that each one sees the names as the other
// left them whole: a set of files under a name is always one save's.
//
// The lock is the system's advisory lock on the folder itself (flock): it
// leaves no file behind, every process of any user that may read the folder
// can take it, and the system drops it when its holder dies, so a save killed
// outright never blocks the next one. Only the renames are done under it; the
// writing of the files is not.

#include <filesystem>

namespace plx {
class FolderHandle;
}

namespace plx_io {

class FolderLock {
 public:
  // Waits until this lock is the only one held on `folder` (an empty path:
  // the current folder). Where the folder cannot be opened or the file system
  // keeps no such locks (some network shares), nothing is held and the save
  // goes on as it would without: Held() then says so.
  explicit FolderLock(const std::filesystem::path& folder);
  // The same, on a folder a save holds open: the lock is taken on that very
  // folder, wherever its path leads now.
  explicit FolderLock(const plx::FolderHandle& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  void Take();
  int fd_ = -1;
};

}  // namespace plx_io
