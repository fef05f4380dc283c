/*
 * Flushes a folder's list of names to disk through a short-lived read-only descriptor, closed
 * before returning.
 */
#include "core/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace plx {

bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace plx
