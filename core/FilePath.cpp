/*
 * Folder listing, exclusive renaming and stale-entry locking on plain POSIX calls, with system
 * failures handed back as an error code, false or -1. Both listing functions open a stream and
 * pass it to ReadNames, which closes it; the prefix and number filters are built on ForEachName. A
 * failed open reaches ReadNames only through errno, so nothing may disturb errno between the two.
 */
#include "core/FilePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plx_io {

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
  error.clear();
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int code = errno;
  if (code == EINVAL || code == ENOSYS) {
    // A file system without the flag: a hard link claims the name as surely
    // (it fails on an existing name), then the old name goes. Folders cannot
    // be linked; they are refused on such a file system.
    struct stat st {};
    if (::lstat(from.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
      }
      // A taken name gives EEXIST here, the same code the flag would have given, so callers need
      // not know which way was used.
      code = errno;
    }
  }
  error = std::error_code(code, std::generic_category());
  return false;
}

namespace {

// Reads `dir` to its end, closing it; see ForEachName.
std::error_code ReadNames(DIR* dir, const std::function<void(const char*, ino_t)>& visit) {
  // A negative dirFd makes no system call, so errno is still the 0 set beforehand and EBADF stands
  // in for it.
  if (!dir) return std::error_code(errno ? errno : EBADF, std::generic_category());
  std::error_code error;
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // cleared on each pass because the visitor may have changed it.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      if (errno != 0) error = std::error_code(errno, std::generic_category());
      break;
    }
    const char* name = entry->d_name;
    // The name lies in the stream's buffer and may be gone at the next readdir: a visitor that
    // keeps it must copy it.
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) visit(name, entry->d_ino);
  }
  ::closedir(dir);
  return error;
}

}  // namespace

std::error_code ForEachName(const std::filesystem::path& folder,
                            const std::function<void(const char* name, ino_t inode)>& visit) {
  errno = 0;
  return ReadNames(::opendir(folder.empty() ? "." : folder.c_str()), visit);
}

std::error_code ForEachNameAt(int dirFd, const std::function<void(const char* name, ino_t inode)>& visit) {
  errno = 0;
  // A dup would share dirFd's read position; opening "." anew does not.
  const int fd = dirFd < 0 ? -1 : ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (!dir && fd >= 0) {
    // close may overwrite errno, which must still hold the failure of fdopendir.
    const int code = errno;
    ::close(fd);
    errno = code;
  }
  return ReadNames(dir, visit);
}

std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix,
                                                     std::error_code& error) {
  std::vector<std::filesystem::path> files;
  error = ForEachName(folder, [&](const char* name, ino_t) {
    if (std::strncmp(name, prefix.c_str(), prefix.size()) == 0) files.push_back(folder / name);
  });
  return files;
}

std::vector<std::filesystem::path> NumberedEntries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  std::vector<std::filesystem::path> entries;
  for (std::filesystem::path& entry : FilesStartingWith(folder, prefix, ec)) {
    const std::string rest = entry.filename().string().substr(prefix.size());
    // For the prefix "a.~plx", "a.~plx12" leaves "12" and is kept; "a.~plx1.tif" leaves "1.tif"
    // and "a.~plx" leaves nothing, so both are dropped.
    if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos) entries.push_back(std::move(entry));
  }
  return entries;
}

bool IsEntryUnder(int fd, const std::filesystem::path& path) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

int LockUnheldEntry(const std::filesystem::path& path, bool folder) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || named.st_uid != ::geteuid()) return -1;
  if (folder ? !S_ISDIR(named.st_mode) : !S_ISREG(named.st_mode)) return -1;
  // Should the name change hands after the lstat, O_NOFOLLOW refuses a link and O_NONBLOCK keeps a
  // pipe from blocking the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (folder ? O_DIRECTORY : O_NONBLOCK));
  if (fd < 0) return -1;
  // Still the entry looked at: another sweep may have taken it meanwhile.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !IsEntryUnder(fd, path)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace plx_io
