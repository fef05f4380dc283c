#include "core/FolderTreeRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/FilePath.h"

namespace plx_io {

namespace {

// Deeper than any folder the program makes; a tree deeper still is kept
// rather than costing a descriptor and a stack frame a level.
constexpr int kDeepest = 64;

// The reason an entry stayed, for the log.
std::string ReasonOf(int error) {
  switch (error) {
    case EXDEV:
      return "another file system is mounted there";
    case ELOOP:
      return "its folders are nested too deep";
    case EAGAIN:
      return "another entry took its name meanwhile";
    default:
      return std::generic_category().message(error);
  }
}

// Removes what the open folder holds, on the device `device`; the error of
// the first entry that stayed, 0 when all went. `depth` counts the levels
// below the first folder.
int RemoveBelow(int fd, dev_t device, int depth, const std::string& spare, std::vector<std::string>* removed,
                std::vector<KeptEntry>* kept) {
  std::vector<std::string> names;
  const std::error_code listed = ForEachNameAt(fd, [&names](const char* name, ino_t) { names.emplace_back(name); });
  int first = listed ? listed.value() : 0;
  if (first != 0 && kept) kept->push_back({".", ReasonOf(first)});
  for (const std::string& name : names) {
    if (name == spare) continue;
    int error = 0;
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      error = errno;
    } else if (S_ISDIR(st.st_mode)) {
      if (st.st_dev != device) {
        error = EXDEV;
      } else if (depth >= kDeepest) {
        error = ELOOP;
      } else {
        const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened {};
        if (sub < 0) {
          error = errno;
        } else if (::fstat(sub, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
          error = EAGAIN;  // another entry took the name meanwhile
        } else {
          error = RemoveBelow(sub, device, depth + 1, std::string(), nullptr, nullptr);
        }
        if (sub >= 0) ::close(sub);
        if (error == 0 && ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) error = errno;
      }
    } else if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
      error = errno;
    }
    if (error == 0) {
      if (removed) removed->push_back(name);
      continue;
    }
    if (first == 0) first = error;
    if (kept) kept->push_back({name, ReasonOf(error)});
  }
  return first;
}

}  // namespace

bool RemoveEntriesAt(int fd, const std::string& spare, std::vector<std::string>& removed,
                     std::vector<KeptEntry>& kept) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    kept.push_back({".", ReasonOf(errno)});
    return false;
  }
  return RemoveBelow(fd, st.st_dev, 0, spare, &removed, &kept) == 0;
}

}  // namespace plx_io
