#pragma once
// The turn of one save at the names of a folder: the folder's lock
// (FolderLock), and, once it is held, the transactions that processes killed
// on their way left there finished or undone and their leftovers removed
// (FileSetTransaction::ClearAbandoned). A save decides what to move where only
// while it holds its turn, so it sees the names as the last save left them,
// whole.

#include <filesystem>

#include "core/FileSetTransaction.h"
#include "core/FolderLock.h"

namespace plx {

class SaveTurn {
 public:
  // Waits for the turn; the caller must not hold the folder's lock already.
  explicit SaveTurn(const std::filesystem::path& folder) : lock_(folder) {
    FileSetTransaction::ClearAbandoned(folder);
  }

 private:
  plx_io::FolderLock lock_;
};

}  // namespace plx
