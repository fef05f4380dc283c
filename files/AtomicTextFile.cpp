/*
 * Writes the bytes to a fresh file and lets it replace the target only when both writing and
 * closing succeeded.
 */
#include "files/AtomicTextFile.h"

#include <unistd.h>

#include <cerrno>

#include "core/FileReplacement.h"

namespace plx {

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      // A signal arrived before any byte was written: try again.
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteAtomicTextFile(const std::wstring& path, const std::string& bytes) {
  FileReplacement save;
  if (!save.Prepare(path)) return false;
  const int fd = save.OpenFresh();
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  // close stands first in the && so that the descriptor is released even after a failed write.
  ok = ::close(fd) == 0 && ok;
  return ok && save.Commit();  // a fresh file not committed goes with `save`
}

}  // namespace plx
