/*
 * Lists a folder's entries whose names begin with a prefix; a failure ends the listing, with the
 * reason in `error` and the entries found so far returned.
 */
#include "core/io/FilePath.h"

namespace plx_io {

std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix,
                                                     std::error_code& error) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  error.clear();
  // An empty folder is read as ".", yet its results stay bare names.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path name = it->path().filename();
    if (name.string().compare(0, prefix.size(), prefix) == 0) files.push_back(folder / name);
  }
  return files;
}

}  // namespace plx_io
