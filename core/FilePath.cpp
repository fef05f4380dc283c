#include "core/FilePath.h"

#include <fcntl.h>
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

}  // namespace plx_io
