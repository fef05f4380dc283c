#pragma once
// A grid this program wrote and goes on using by its path: the temporary
// patch-ID grid of a whole-landscape set, which the grid visualiser reads, a
// save copies into its ".pid" folder and the set removes when it goes. That
// grid lies in its run's own folder of the temporary folder (RunTempFolder),
// private to the user, and another program of the user may still put a file
// of its own under its name meanwhile. A name proves nothing, so the write is
// recorded as what it made: the identity of the folder and, for each file of
// the grid, its name with its identity (EntryIdentity) as the write left it.
// Every later read, copy or removal first looks whether each file under
// those names is still the one recorded, in the folder recorded, and acts on
// none of them when one is not.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "core/EntryIdentity.h"

namespace plx {

class WrittenGrid {
 public:
  enum class State {
    kIntact,    // every file is the one written, unchanged
    kReplaced,  // a file under the names is another one, or was changed since (size, modification time)
    kRemoved,   // none of the files is there any more
  };

  // No grid: Check finds it removed, and nothing is ever acted on.
  WrittenGrid() = default;
  // Records the grid whose main file is `path` as its files are now: of
  // `files` (paths in the main file's folder, the main file among them) each
  // regular file that is there. Nothing is recorded when the folder cannot
  // be opened.
  WrittenGrid(const std::wstring& path, const std::vector<std::wstring>& files);

  const std::wstring& Path() const { return path_; }
  // The paths of the files recorded, in the order given.
  std::vector<std::wstring> Files() const;

  // What became of the grid. A folder that is not the one recorded (the path
  // now leads elsewhere) holds none of its files: what is under the names
  // there is another's.
  State Check() const;

  // Removes every file of the grid when each is the one written; otherwise
  // removes nothing. The state found; a file that cannot be removed stays,
  // without a word. Never throws.
  State Remove() const noexcept;

  // Copies the grid: each {from, to} of `plan` (`from` a recorded file, `to`
  // a path that must not exist) from the file opened under `from` once it is
  // found to be the one written, so that what is copied is what was checked,
  // whatever comes under the name meanwhile. kIntact when every file was
  // copied and none changed during the copy; otherwise the state found, and
  // no copy is left. A copy that cannot be made (a full disk, a target that
  // exists) throws std::filesystem::error after the copies this call made
  // are removed again.
  State CopyTo(const std::vector<std::pair<std::wstring, std::wstring>>& plan) const;

 private:
  struct File {
    std::string name;  // in the folder
    plx::EntryIdentity id;
    // Whether `st` is of this file, a plain file not written since.
    bool Is(const struct stat& st) const;
  };
  // What is under `file`'s name in the open folder: 0 the file written,
  // 1 another or changed, 2 nothing.
  static int Examine(int folder, const File& file);
  // Opens the folder recorded; -1 when it cannot be opened or is another now.
  int OpenFolder() const;
  State StateIn(int folder) const;
  const File* Find(const std::wstring& path) const;

  std::wstring path_;
  std::wstring folder_path_;
  std::vector<std::wstring> paths_;  // each recorded file's path as given
  std::vector<File> files_;
  dev_t folder_device_ = 0;
  ino_t folder_inode_ = 0;
};

}  // namespace plx
