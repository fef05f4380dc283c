#pragma once
// The turn of one save at the names of a folder: the folder's lock
// (FolderLock), and, once it is held, the transactions that processes killed
// on their way left there finished or undone and their leftovers removed
// (FileSetTransaction::ClearAbandoned). A save decides what to move where only
// while it holds its turn, so it sees the names as the last save left them,
// whole.
//
// A folder this process made for its grids and holds open (FreshOutputFolder)
// holds that same lock already, and no killed save's leftovers: the turn
// there is the process's own without waiting.

#include <filesystem>
#include <memory>

#include "core/FileSetTransaction.h"
#include "core/FolderLock.h"
#include "core/FreshOutputFolder.h"

namespace plx {

class SaveTurn {
 public:
  // Waits for the turn; the caller must not hold the folder's lock already.
  explicit SaveTurn(const std::filesystem::path& folder) {
    if (FreshOutputFolder::IsOpen(folder)) return;
    lock_ = std::make_unique<plx_io::FolderLock>(folder);
    FileSetTransaction::ClearAbandoned(folder);
  }

 private:
  std::unique_ptr<plx_io::FolderLock> lock_;
};

}  // namespace plx
