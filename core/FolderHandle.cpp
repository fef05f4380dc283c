/*
 * Holds a folder open by descriptor and looks up, renames and removes its entries relative to it;
 * the stored path serves only to open it, to test where it leads and to build paths for others.
 * The removal methods take an identity obtained earlier, compare it with what is under the name
 * now and return false on a mismatch. A failed open leaves the descriptor at -1.
 */
#include "core/FolderHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/FilePath.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

// Removes everything in the open folder `fd` (closed here), never through a
// link.
void EmptyFolder(int fd) {
  std::vector<std::string> names;
  // The names are gathered before anything is removed, since removing entries while a folder is
  // being read can make the listing skip some.
  plx_io::ForEachNameAt(fd, [&names](const char* name, ino_t) { names.emplace_back(name); });
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // O_NOFOLLOW makes the open fail if a link has taken the name since the fstatat; the
      // AT_REMOVEDIR below then fails as well and the link stays.
      const int inner = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner >= 0) EmptyFolder(inner);
      ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    } else {
      ::unlinkat(fd, name.c_str(), 0);
    }
  }
  ::close(fd);
}

}  // namespace

FolderHandle::FolderHandle(const fs::path& folder) : path_(folder.empty() ? fs::path(".") : folder) {
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Both descriptors share one open description, flock locks included, but either can be closed
// alone; if the duplication fails, the copy is simply not open.
FolderHandle::FolderHandle(const FolderHandle& other)
    : path_(other.path_), fd_(other.fd_ < 0 ? -1 : ::fcntl(other.fd_, F_DUPFD_CLOEXEC, 0)) {}

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<EntryIdentity> FolderHandle::Identity() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  return IdentityOfStat(st);
}

bool FolderHandle::IsAtItsPath() const {
  struct stat st {};
  const std::optional<EntryIdentity> own = Identity();
  return own && ::stat(path_.c_str(), &st) == 0 && *own == IdentityOfStat(st);
}

fs::path FolderHandle::Through(const std::string& name) const {
  // Without /proc (a chroot, a container without it) the path as given is
  // all there is.
  static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
  if (fd_ < 0 || !proc) return path_ / name;
  // With descriptor 7, "res.hdr" becomes /proc/self/fd/7/res.hdr, which holds only in this process
  // and while this handle lives, as the number may be reused once closed.
  return fs::path("/proc/self/fd/" + std::to_string(fd_)) / name;
}

std::optional<EntryIdentity> FolderHandle::IdentityOf(const std::string& name) const {
  struct stat st {};
  if (fd_ < 0 || ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return IdentityOfStat(st);
}

bool FolderHandle::IsEntry(const std::string& name, const EntryIdentity& id) const {
  const std::optional<EntryIdentity> found = IdentityOf(name);
  return found && *found == id;
}

std::vector<std::string> FolderHandle::NamesStartingWith(const std::string& prefix, std::error_code& error) const {
  std::vector<std::string> names;
  error = plx_io::ForEachNameAt(fd_, [&](const char* name, ino_t) {
    if (std::strncmp(name, prefix.c_str(), prefix.size()) == 0) names.emplace_back(name);
  });
  return names;
}

bool FolderHandle::RenameNoReplace(const std::string& from, const std::string& to, std::error_code& error) const {
  error.clear();
  if (::renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int code = errno;
  if (code == EINVAL || code == ENOSYS) {
    // A file system without the flag: a hard link claims the name as surely
    // (it fails on an existing name), then the old name goes. Folders cannot
    // be linked; they are refused on such a file system.
    struct stat st {};
    if (::fstatat(fd_, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
      if (::linkat(fd_, from.c_str(), fd_, to.c_str(), 0) == 0) {
        ::unlinkat(fd_, from.c_str(), 0);
        return true;
      }
      // A taken name gives EEXIST here, which replaces the EINVAL or ENOSYS above so the caller
      // sees file_exists; a folder keeps the earlier code.
      code = errno;
    }
  }
  error = std::error_code(code, std::generic_category());
  return false;
}

bool FolderHandle::Replace(const std::string& from, const std::string& to) const {
  return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0;
}

bool FolderHandle::RemoveEntry(const std::string& name, const EntryIdentity& id) const {
  struct stat st {};
  if (fd_ < 0 || ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      IdentityOfStat(st) != id)
    return false;
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(fd_, name.c_str(), 0) == 0;
  const int inner = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat opened {};
  if (inner < 0) return false;
  // The folder opened may not be the one checked above if the name changed hands in between, so
  // its identity is tested again before anything in it goes.
  if (::fstat(inner, &opened) != 0 || IdentityOfStat(opened) != id) {
    ::close(inner);
    return false;
  }
  EmptyFolder(inner);
  return ::unlinkat(fd_, name.c_str(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::RemoveIfUnchanged(const std::string& name, const EntryIdentity& id, bool renamed) const {
  struct stat st {};
  if (fd_ < 0 || ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) return false;
  const EntryIdentity found = IdentityOfStat(st);
  if (!(renamed ? id.IsUnwritten(found) : id.IsUnchanged(found))) return false;
  return ::unlinkat(fd_, name.c_str(), 0) == 0;
}

bool FolderHandle::RemoveEmptyFolder(const std::string& name, const EntryIdentity& id) const {
  struct stat st {};
  if (fd_ < 0 || ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
      IdentityOfStat(st) != id)
    return false;
  // The system refuses to remove a folder that holds anything, so an entry added after the check
  // above is not lost.
  return ::unlinkat(fd_, name.c_str(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::Sync() const { return fd_ >= 0 && ::fsync(fd_) == 0; }

fs::path ShownPath(const fs::path& path) {
  const std::string text = path.string();
  const std::string proc = "/proc/self/fd/";
  if (text.compare(0, proc.size(), proc) != 0) return path;
  // For /proc/self/fd/7/res.hdr the search starts at 14 and finds the slash at 15: the link
  // /proc/self/fd/7 gives the folder, and res.hdr is joined to it.
  const std::size_t slash = text.find('/', proc.size());
  std::error_code ec;
  const fs::path folder = fs::read_symlink(text.substr(0, slash), ec);
  if (ec) return path;
  return slash == std::string::npos ? folder : folder / text.substr(slash + 1);
}

}  // namespace plx
