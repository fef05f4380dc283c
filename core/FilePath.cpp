#include "core/FilePath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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
      code = errno;
    }
  }
  error = std::error_code(code, std::generic_category());
  return false;
}

std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix,
                                                     std::error_code& error) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  error.clear();
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path name = it->path().filename();
    if (name.string().compare(0, prefix.size(), prefix) == 0) files.push_back(folder / name);
  }
  return files;
}

std::vector<std::filesystem::path> NumberedEntries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  std::vector<std::filesystem::path> entries;
  for (std::filesystem::path& entry : FilesStartingWith(folder, prefix, ec)) {
    const std::string rest = entry.filename().string().substr(prefix.size());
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
