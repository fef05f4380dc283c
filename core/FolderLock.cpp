#include "core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/FolderHandle.h"

namespace plx_io {

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path open = folder.empty() ? std::filesystem::path(".") : folder;
  fd_ = ::open(open.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Take();
}

// A description of its own: locks of one process on two descriptions of a
// folder exclude each other as those of two processes do.
FolderLock::FolderLock(const plx::FolderHandle& folder) {
  fd_ = folder.Open() ? ::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  Take();
}

void FolderLock::Take() {
  if (fd_ < 0) return;
  int locked = -1;
  do {
    locked = ::flock(fd_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace plx_io
