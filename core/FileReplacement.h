#pragma once
// Replacing a file without ever leaving the user's previous file half written:
// the new content goes to a fresh file beside the target and takes the
// target's place by a rename only once it is whole. The steps, for writers
// that fill the fresh file their own way (a stream, a raster library).
//
// A new file in a folder a run made for its grids and holds open
// (FreshOutputFolder) replaces nothing: it is written under a name the
// program makes for itself ("a.~plxw.tif" for "a.tif", recorded in the
// folder's mark before it is made) and takes its name by a plain rename once
// whole, with no flush; its folder puts it on disk with the run's other grids
// once the run is done. The steps are the same for the writer; Direct()
// tells which way the file goes.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/FileSetTransaction.h"

namespace plx {

class FileReplacement {
 public:
  FileReplacement() = default;
  // A fresh file neither committed nor discarded is removed.
  ~FileReplacement() { Discard(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Takes the file at `path` (narrowed with NarrowString) as the one to
  // replace; it need not exist yet. A symbolic link is followed: the file it
  // names is replaced and the link stays. False when the target cannot be
  // replaced: an empty path, a chain of links that does not end, an existing
  // target that is no regular file (a folder, a device) or that this process
  // may not write (the rename would pass over a read-only mark).
  bool Prepare(const std::wstring& path);

  // Whether the file is written straight under the target's name: a target
  // that does not exist yet in a folder open for new grids.
  bool Direct() const { return direct_; }

  // Creates a new file of this save's own beside the target (never one that
  // exists already) and returns it open for writing; -1 when none can be
  // made. It is the fresh file of a FileSetTransaction of the target's folder
  // (its record made first): its name is the target's plus ".~plx" and the
  // transaction's number; with `beforeExtension` the mark goes before the
  // target's extension ("a.~plx1.tif" for "a.tif"), and no file whose name
  // starts like the fresh file's up to that extension exists beforehand, so
  // that companion files a library names after the fresh file are this
  // save's own too. What saves killed on their way left in the folder is
  // finished, undone or removed first (SaveTurn).
  //
  // Direct: the file made is the target's stem, ".~plxw" and its extension
  // (never one that exists), that stem recorded first in its folder's mark
  // as a name of the program's own, and nothing else is looked at; should a
  // file have that name, or the stem not be recorded, the save goes the
  // replace-safe way after all.
  int OpenFresh(bool beforeExtension = false);

  // The transaction of the fresh file, for a save that puts several files in
  // place at once (a raster and its companions). Only after OpenFresh, when
  // not direct.
  FileSetTransaction& Set() { return *set_; }

  const std::filesystem::path& Target() const { return target_; }
  const std::filesystem::path& Fresh() const { return fresh_; }

  // Gives the fresh file (written and closed) the replaced file's permissions
  // and, where this process may, its owner, and puts it on disk. False when
  // that fails (a failed flush said in the log, see FlushError); the fresh
  // file then stays for Discard. Direct: nothing to do
  // (its folder puts it on disk).
  bool Settle();

  // Does the same for another file this save wrote for the target (a header
  // or projection file a raster library writes beside the fresh file): the
  // replaced file's permissions and owner, and on disk. False when that fails.
  bool SettleCompanion(const std::filesystem::path& file) const;

  // The system's error of the flush that failed the save (of a file it wrote,
  // or of the folder after the rename), said in the log already as "<file>
  // could not be put on disk: <error>"; none when no flush failed.
  std::error_code FlushError() const { return flush_error_; }

  // Settles the fresh file and renames it over the target, at the folder's
  // SaveTurn, and puts the rename on disk. False on failure; the fresh file
  // is then removed and the target is as it was, but when the folder could
  // not be put on disk after the rename: the new file is then under the
  // target's name, and the log says it is not known to be on disk. Direct:
  // the files made beside the fresh file named after its stem (a raster
  // library's header and projection files) take their final names, then the
  // fresh file its own, each by a rename that never replaces, and each is
  // recorded as the run's in its folder's mark. A final name another file
  // took meanwhile fails the save, said in the log: that file stays, the
  // files already renamed go back under their fresh names, and Discard
  // removes them.
  bool Commit();

  // Removes the fresh file, if any, and every file its transaction recorded
  // beside it (errors are ignored); direct, the file this save made under its
  // fresh name and the files made beside it after its fresh stem.
  void Discard();

  // After a fresh file was renamed by other means: nothing is left to remove.
  void Release() {
    fresh_.clear();
    set_.reset();
    madeBeside_.clear();
  }

 private:
  // Direct: the fresh stem ("<folder>/a.~plxw" for "a.tif").
  std::filesystem::path FreshStem() const;
  bool SettleFile(const std::filesystem::path& file) const;
  std::unique_ptr<FileSetTransaction> set_;

  std::filesystem::path target_;
  std::filesystem::path fresh_;
  std::string rest_;  // the target's name after the transaction's base
  struct stat old_ {};
  bool replacing_ = false;
  bool direct_ = false;
  // Direct: the files made beside the fresh one after its stem, as seen so far.
  std::vector<std::string> madeBeside_;
  mutable std::error_code flush_error_;
};

}  // namespace plx
