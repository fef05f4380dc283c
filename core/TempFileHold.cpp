#include "core/TempFileHold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "core/FilePath.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

fs::path LockFileOf(const fs::path& folder) {
  return (folder.empty() ? fs::path(".") : folder) / ("~plx_holds_" + std::to_string(::geteuid()));
}

// The lock file open for reading and writing; -1 when it cannot be made or is
// not a plain file of this user (another user could otherwise hold every
// number, or take this user's holds away by removing the file).
int OpenLockFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sets a lock of `type` on byte n (n 0 and `whole`: on the whole file);
// `wait` waits for a conflicting one to go.
bool LockByte(int fd, long long n, short type, bool wait, bool whole = false) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(n);
  lock.l_len = whole ? 0 : 1;
  int result = -1;
  do {
    result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  } while (result != 0 && wait && errno == EINTR);
  return result == 0;
}

// The lock file goes once nobody holds any number in it: taken whole (which
// no hold and no sweep lets happen) and still the file of its name. Every
// user of the file checks its name after locking, so none keeps a lock on a
// file removed here. Closes `fd`.
void CloseAndRemoveIfUnused(int fd, const fs::path& path) {
  if (LockByte(fd, 0, F_WRLCK, false, true) && plx_io::IsEntryUnder(fd, path)) ::unlink(path.c_str());
  ::close(fd);
}

// Opens the lock file and locks byte n with `type` (waiting when `wait`);
// -1 when that fails. The lock is on the file under the name when this
// returns.
int OpenAndLock(const fs::path& path, long long n, short type, bool wait) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = OpenLockFile(path);
    if (fd < 0) return -1;
    if (!LockByte(fd, n, type, wait)) {
      ::close(fd);
      return -1;
    }
    if (plx_io::IsEntryUnder(fd, path)) return fd;
    ::close(fd);  // removed as this process opened it: open the new one
  }
  return -1;
}

// This process's holds: one descriptor per lock file, and how many files of
// the process hold each number (the locks of one descriptor do not count).
class Holds {
 public:
  bool Add(const fs::path& lockFile, long long n) {
    std::lock_guard<std::mutex> lock(mutex_);
    Open& open = files_[lockFile.string()];
    if (open.fd < 0) {
      // The first hold opens the file; while any is held, the file stays.
      open.fd = OpenAndLock(lockFile, n, F_RDLCK, true);
      if (open.fd < 0) {
        files_.erase(lockFile.string());
        return false;
      }
    } else if (open.counts[n] == 0 && !LockByte(open.fd, n, F_RDLCK, true)) {
      open.counts.erase(n);
      return false;
    }
    ++open.counts[n];
    return true;
  }

  enum class Claimed { kYes, kHeld, kUnusable };
  Claimed Claim(const fs::path& lockFile, long long n) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto file = files_.find(lockFile.string());
    if (file == files_.end()) {
      // Whether the lock file can be used at all, apart from whether n is free.
      const int probe = OpenLockFile(lockFile);
      if (probe < 0) return Claimed::kUnusable;
      ::close(probe);
      const int fd = OpenAndLock(lockFile, n, F_WRLCK, false);
      if (fd < 0) return Claimed::kHeld;
      Open& open = files_[lockFile.string()];
      open.fd = fd;
      open.counts[n] = 1;
      return Claimed::kYes;
    }
    // The locks of one descriptor never conflict: a hold of this process is
    // told by its count.
    Open& open = file->second;
    if (open.counts.count(n) > 0 || !LockByte(open.fd, n, F_WRLCK, false)) return Claimed::kHeld;
    open.counts[n] = 1;
    return Claimed::kYes;
  }

  void Remove(const fs::path& lockFile, long long n) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto file = files_.find(lockFile.string());
    if (file == files_.end()) return;
    Open& open = file->second;
    if (--open.counts[n] > 0) return;
    open.counts.erase(n);
    LockByte(open.fd, n, F_UNLCK, false);
    if (!open.counts.empty()) return;
    CloseAndRemoveIfUnused(open.fd, lockFile);
    files_.erase(file);
  }

 private:
  struct Open {
    int fd = -1;
    std::map<long long, int> counts;
  };
  std::mutex mutex_;
  std::map<std::string, Open> files_;
};

Holds& ProcessHolds() {
  static Holds holds;
  return holds;
}

}  // namespace

std::unique_ptr<TempFileHold> TempFileHold::Hold(const fs::path& folder, long long n) {
  const fs::path lockFile = LockFileOf(folder);
  if (n < 0 || !ProcessHolds().Add(lockFile, n)) return nullptr;
  return std::unique_ptr<TempFileHold>(new TempFileHold(lockFile, n));
}

std::unique_ptr<TempFileHold> TempFileHold::Claim(const fs::path& folder, long long n, bool& unusable) {
  const fs::path lockFile = LockFileOf(folder);
  unusable = false;
  if (n < 0) return nullptr;
  const Holds::Claimed claimed = ProcessHolds().Claim(lockFile, n);
  unusable = claimed == Holds::Claimed::kUnusable;
  if (claimed != Holds::Claimed::kYes) return nullptr;
  return std::unique_ptr<TempFileHold>(new TempFileHold(lockFile, n));
}

TempFileHold::~TempFileHold() { ProcessHolds().Remove(lock_file_, n_); }

long long TempFileNumber(const std::string& name, const std::string& prefix, const std::string& suffix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  std::size_t end = prefix.size();
  while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
  const std::size_t digits = end - prefix.size();
  if (digits == 0 || digits > 18 || name.compare(end, suffix.size(), suffix) != 0) return -1;
  const std::size_t rest = end + suffix.size();
  if (rest < name.size() && name[rest] != '.') return -1;
  return std::stoll(name.substr(prefix.size(), digits));
}

void ForEachUnheldNumber(const fs::path& folder, const std::function<long long(const std::string&)>& numberOf,
                         const std::function<void(long long, const std::vector<fs::path>&)>& clear,
                         const std::function<bool(const std::vector<fs::path>&)>& waitFor) {
  std::error_code ec;
  std::map<long long, std::vector<fs::path>> byNumber;
  for (const fs::path& file : plx_io::FilesStartingWith(folder, "", ec)) {
    const long long n = numberOf(file.filename().string());
    if (n >= 0) byNumber[n].push_back(file);
  }
  const fs::path lockFile = LockFileOf(folder);
  for (const auto& number : byNumber) {
    // A descriptor of the sweep's own, for each number: its lock conflicts
    // with the holds of this process as with those of any other.
    const bool wait = waitFor && waitFor(number.second);
    const int fd = OpenAndLock(lockFile, number.first, F_WRLCK, wait);
    if (fd < 0) continue;
    clear(number.first, number.second);
    LockByte(fd, number.first, F_UNLCK, false);
    CloseAndRemoveIfUnused(fd, lockFile);
  }
}

void RemoveUnheldTempFiles(const fs::path& folder, const std::string& prefix, const std::string& suffix) {
  const auto numberOf = [&](const std::string& name) { return TempFileNumber(name, prefix, suffix); };
  ForEachUnheldNumber(folder, numberOf, [](long long, const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
      struct stat st {};
      if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(file.c_str());
    }
  });
}

}  // namespace plx
