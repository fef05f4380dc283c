#include "core/FreshOutputFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "core/FilePath.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

// The folders open for new grids in this process, by device and inode.
class OpenFolders {
 public:
  void Add(dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.emplace_back(device, inode);
  }
  void Remove(dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find(folders_.begin(), folders_.end(), std::make_pair(device, inode));
    if (it != folders_.end()) folders_.erase(it);
  }
  bool Empty() {
    std::lock_guard<std::mutex> lock(mutex_);
    return folders_.empty();
  }
  bool Holds(dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(folders_.begin(), folders_.end(), std::make_pair(device, inode)) != folders_.end();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<dev_t, ino_t>> folders_;
};

OpenFolders& Registry() {
  static OpenFolders folders;
  return folders;
}

// The mark is an empty file: its name says it all, and it needs no room on
// a disk that may be all but full.
bool MarkUnfinished(int folder) {
  const int fd = ::openat(folder, FreshOutputFolder::kMark, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = ::close(fd) == 0;
  // The mark is recorded before any grid: after a crash, a folder with grids
  // in it has its mark too.
  return ok && ::fsync(folder) == 0;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool MarkExists(int folder) { return ::faccessat(folder, FreshOutputFolder::kMark, F_OK, AT_SYMLINK_NOFOLLOW) == 0; }

// Removes the folder's content, the mark last, then the folder.
void RemoveMarkedFolder(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  if (ec) return;
  for (const fs::path& entry : entries) {
    if (entry.filename() == FreshOutputFolder::kMark) continue;
    std::error_code removing;
    fs::remove_all(entry, removing);
    if (removing) return;  // the mark stays on what is left
  }
  std::error_code removing;
  fs::remove(folder / FreshOutputFolder::kMark, removing);
  fs::remove(folder, removing);
}

// Removes the folder when it is marked, this user's, and nobody holds it. A
// run marks its folder only once it holds it, and removes the mark before it
// lets go: a mark found under a lock nobody held is a leftover.
void RemoveIfUnfinished(const fs::path& folder) {
  const int fd = plx_io::LockUnheldEntry(folder, true);
  if (fd < 0) return;
  if (MarkExists(fd)) RemoveMarkedFolder(folder);
  ::close(fd);
}

}  // namespace

FreshOutputFolder::FreshOutputFolder(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
    Registry().Add(device_, inode_);
  }
}

std::unique_ptr<FreshOutputFolder> FreshOutputFolder::Make(const fs::path& path, std::error_code& error) {
  error.clear();
  if (::mkdir(path.c_str(), 0777) != 0) {
    error = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // The lock comes before the mark (see RemoveIfUnfinished). Another run's
  // sweep may hold the new folder a moment while it looks for a mark: the
  // lock is waited for, since a mark made beside that look would have the
  // sweep remove the folder this run just claimed. A file system without
  // such locks leaves the folder unheld: no other run removes a folder it
  // cannot lock either.
  if (fd >= 0) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  if (fd < 0 || !MarkUnfinished(fd)) {
    error = std::error_code(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    fs::remove(path / kMark, ignored);
    fs::remove(path, ignored);
    return nullptr;
  }
  return std::unique_ptr<FreshOutputFolder>(new FreshOutputFolder(path, fd));
}

FreshOutputFolder::~FreshOutputFolder() { Finish(); }

void FreshOutputFolder::Close() {
  if (fd_ < 0) return;
  Registry().Remove(device_, inode_);
  ::close(fd_);
  fd_ = -1;
}

bool FreshOutputFolder::Finish() {
  if (fd_ < 0) return false;
  // No grid goes in straight from here on.
  Registry().Remove(device_, inode_);
  if (::syncfs(fd_) != 0) {
    Close();
    return false;
  }
  const bool unmarked = ::unlinkat(fd_, kMark, 0) == 0 || errno == ENOENT;
  const bool synced = unmarked && ::fsync(fd_) == 0;
  if (synced) SyncFolder(path_.parent_path());
  Close();
  return synced;
}

bool FreshOutputFolder::Abandon() {
  if (fd_ < 0) return false;
  Registry().Remove(device_, inode_);
  std::error_code ec;
  bool empty = true;
  for (fs::directory_iterator it(path_, ec), end; !ec && empty && it != end; it.increment(ec))
    empty = it->path().filename() == kMark;
  // A folder whose content cannot be read is kept, mark and all.
  if (ec || !empty) {
    Close();
    return true;
  }
  ::unlinkat(fd_, kMark, 0);
  Close();
  return !fs::remove(path_, ec);
}

void FreshOutputFolder::RemoveUnfinished(const fs::path& parent, const std::string& prefix) {
  for (const fs::path& entry : plx_io::NumberedEntries(parent, prefix)) RemoveIfUnfinished(entry);
}

bool FreshOutputFolder::IsOpen(const fs::path& folder) {
  if (Registry().Empty()) return false;
  struct stat st {};
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && Registry().Holds(st.st_dev, st.st_ino);
}

}  // namespace plx
