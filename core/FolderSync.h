#pragma once
// Puts a folder's entries on disk: the names made, moved and removed in it
// since, so that after a crash the folder lists what the program last did.
// A file's own bytes want their own fsync first. An empty path is the
// working folder. False when the folder cannot be opened or synced.

#include <filesystem>

namespace plx {

bool SyncFolder(const std::filesystem::path& folder);

}  // namespace plx
