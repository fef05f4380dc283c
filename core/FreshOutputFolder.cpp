#include "core/FreshOutputFolder.h"

#include <dirent.h>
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
#include "core/FolderSync.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kRemovedText[] = L"Removed %s, left unfinished by a run that was killed.";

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

// What a mark records: the device and inode of its folder and of the mark
// itself. A mark copied with its folder, or one made by hand, names other
// inodes than its own; only the run that made both writes a record that
// matches them.
std::string Record(const struct stat& folder, const struct stat& mark) {
  return "made by a run of Patchlens: " + std::to_string(folder.st_dev) + " " + std::to_string(folder.st_ino) + " " +
         std::to_string(mark.st_ino) + "\n";
}

// Makes the mark and writes its record. A record that cannot be written
// whole (a disk that is all but full) proves nothing: the folder then still
// does not look complete, and is only not removed after a kill.
bool MarkUnfinished(int folder) {
  const int fd = ::openat(folder, FreshOutputFolder::kMark, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat folderStat {}, markStat {};
  if (::fstat(folder, &folderStat) == 0 && ::fstat(fd, &markStat) == 0) {
    const std::string record = Record(folderStat, markStat);
    const ssize_t written = ::write(fd, record.data(), record.size());
    static_cast<void>(written);
  }
  const bool ok = ::close(fd) == 0;
  // The mark is recorded before any grid: after a crash, a folder with grids
  // in it has its mark too.
  return ok && ::fsync(folder) == 0;
}


// Whether the locked folder holds a mark of this user that records this
// folder and this mark: the proof that a run made the folder and was killed
// before it could close it.
bool HoldsRunRecord(int folder) {
  // Only a plain file is opened: a device or a pipe under the name is no mark.
  struct stat named {};
  if (::fstatat(folder, FreshOutputFolder::kMark, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
    return false;
  const int fd = ::openat(folder, FreshOutputFolder::kMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat folderStat {}, markStat {};
  bool proved = false;
  if (::fstat(folder, &folderStat) == 0 && ::fstat(fd, &markStat) == 0 && S_ISREG(markStat.st_mode) &&
      markStat.st_uid == ::geteuid() && markStat.st_dev == folderStat.st_dev) {
    const std::string expected = Record(folderStat, markStat);
    std::string text(expected.size() + 1, '\0');
    const ssize_t got = ::read(fd, text.data(), text.size());
    proved = got == static_cast<ssize_t>(expected.size()) && text.compare(0, expected.size(), expected) == 0;
  }
  ::close(fd);
  return proved;
}

// The names in the locked folder, without "." and "..", and whether each is
// a plain file; false when they cannot be listed.
bool ListFolder(int folder, std::vector<std::pair<std::string, bool>>& entries) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  bool listed = true;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      listed = errno == 0;
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      listed = false;
      break;
    }
    entries.emplace_back(name, S_ISREG(st.st_mode));
  }
  ::closedir(dir);
  return listed;
}

// Removes the killed run's folder: its files, the mark last, then the
// folder, naming each in the log. A folder holding anything a run never
// makes there (a folder, a link) is the user's to sort out: it stays whole.
void RemoveKilledRunsFolder(int folder, const fs::path& path) {
  std::vector<std::pair<std::string, bool>> entries;
  if (!ListFolder(folder, entries)) return;
  for (const auto& [name, plain] : entries) {
    if (plain) continue;
    Log(LOG_INFO, FormatText(L"Kept %s, left unfinished by a run that was killed: it holds %s, which no run writes "
                             L"there.",
                             WidenString(path.string()), WidenString((path / name).string())));
    return;
  }
  for (const auto& [name, plain] : entries) {
    if (name == FreshOutputFolder::kMark) continue;
    if (::unlinkat(folder, name.c_str(), 0) != 0) return;  // the mark stays on what is left
    Log(LOG_INFO, FormatText(kRemovedText, WidenString((path / name).string())));
  }
  if (::unlinkat(folder, FreshOutputFolder::kMark, 0) != 0) return;
  Log(LOG_INFO, FormatText(kRemovedText, WidenString((path / FreshOutputFolder::kMark).string())));
  // The folder went empty under the lock; a folder of the name that is no
  // longer this one is not removed.
  if (plx_io::IsEntryUnder(folder, path) && ::rmdir(path.c_str()) == 0)
    Log(LOG_INFO, FormatText(kRemovedText, WidenString(path.string())));
}

// Removes the folder when it is a killed run's: this user's, held by nobody,
// its mark recording it. A run marks its folder only once it holds it, and
// empties or removes the mark before it lets go.
void RemoveIfKilledRuns(const fs::path& folder) {
  const int fd = plx_io::LockUnheldEntry(folder, true);
  if (fd < 0) return;
  if (HoldsRunRecord(fd)) RemoveKilledRunsFolder(fd, folder);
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
  // The lock comes before the mark (see RemoveIfKilledRuns). Another run's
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
    // The run ends in its process and says so; what it wrote stays.
    DropRecord();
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
    DropRecord();
    Close();
    return true;
  }
  ::unlinkat(fd_, kMark, 0);
  Close();
  return !fs::remove(path_, ec);
}

void FreshOutputFolder::DropRecord() {
  const int fd = ::openat(fd_, kMark, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // On disk before the run's last line says the folder is kept. A mark that
  // cannot be emptied goes: the grids the user was told of matter more than
  // the look of the folder.
  const bool emptied = fd >= 0 && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!emptied && ::unlinkat(fd_, kMark, 0) == 0) ::fsync(fd_);
}

void FreshOutputFolder::RemoveUnfinished(const fs::path& parent, const std::string& prefix) {
  for (const fs::path& entry : plx_io::NumberedEntries(parent, prefix)) RemoveIfKilledRuns(entry);
}

bool FreshOutputFolder::IsOpen(const fs::path& folder) {
  if (Registry().Empty()) return false;
  struct stat st {};
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && Registry().Holds(st.st_dev, st.st_ino);
}

}  // namespace plx
