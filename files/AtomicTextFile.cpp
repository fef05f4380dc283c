#include "files/AtomicTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/io/FilePath.h"
#include "files/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

// Follows a chain of symbolic links to the file a save replaces (which need
// not exist yet). False for a chain that does not end or cannot be read.
bool FollowLinks(fs::path* p) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(*p, ec))) return true;
    const fs::path link = fs::read_symlink(*p, ec);
    if (ec) return false;
    *p = link.is_absolute() ? link : p->parent_path() / link;
  }
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Creates a new file of this save's own beside the target (never one that
// exists already); -1 when none can be made.
int CreateFreshSibling(const fs::path& target, fs::path* fresh) {
  for (int n = 1; n <= 1000; ++n) {
    fs::path candidate = target;
    candidate += ".~plx" + std::to_string(n);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *fresh = candidate;
      return fd;
    }
    if (errno != EEXIST && errno != EINTR) return -1;
  }
  return -1;
}

void SyncFolder(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteAtomicTextFile(const std::wstring& path, const std::string& bytes) {
  if (plx_io::HoldsNul(path)) return false;
  fs::path target(NarrowString(path));
  if (target.empty() || !FollowLinks(&target)) return false;
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing) {
    // Only a file is replaced, and only one this process may write: the
    // rename would pass over a read-only mark, and a folder or a device must
    // not be swapped for a file.
    if (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  fs::path fresh;
  const int fd = CreateFreshSibling(target, &fresh);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  if (ok && replacing) {
    // The name keeps its owner where this process may give it, and its
    // permissions (a private table stays private).
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not allowed for an ordinary user: the new file is then the saver's.
    }
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  // On disk before the name moves, so that a crash leaves either the old or
  // the new file whole.
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(fresh.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(fresh.c_str());
    return false;
  }
  SyncFolder(target);
  return true;
}

}  // namespace plx
