#pragma once
// How the result text files of one save reach the disk. Every file is written
// under a fresh name beside its target ("run.patch.~plx1" for "run.patch")
// and takes the target's name only once every file of the save is whole. When
// a file cannot be made or written completely (a full disk, a size limit, a
// lost share), every file of the save goes again, the earlier results that
// the save moved aside under "_bk" names come back to their own names, and
// the log names the file that failed. So a save never leaves a result file
// cut short under a result name, nor the earlier results out of place.
//
// The steps of a save:
//   COutputFileSet names(base);
//   names.BackupExisting();                 // earlier results aside
//   CResultFileCommit commit(&names);
//   commit.OpenLevels(names, cell, ...);    // fresh files
//   ... write into commit.Streams() ...
//   commit.Commit();                        // all in place, or none
// The writers only see streams: whatever formats the results (and however)
// writes into Streams() between opening and committing.

#include <memory>
#include <string>
#include <vector>

#include "analysis/engines/results/CResultStreamSet.h"

class COutputFileSet;

namespace plx {

class FileReplacement;

class CResultFileCommit {
 public:
  // `movedAside`, when given, is the file set whose BackupExisting moved the
  // earlier results aside; a failed save puts them back. It must outlive the
  // commit.
  explicit CResultFileCommit(COutputFileSet* movedAside = nullptr);
  // A save neither committed nor abandoned is abandoned.
  ~CResultFileCommit();
  CResultFileCommit(const CResultFileCommit&) = delete;
  CResultFileCommit& operator=(const CResultFileCommit&) = delete;

  // Opens a fresh file for each requested level beside the name the set gives
  // it (cell, patch, class, land, adj), as UTF-8 wide streams; a level not
  // requested gets a stream that was never opened (it takes and drops what is
  // written). False when a fresh file cannot be made: the target is named in
  // the log ("Cannot create file: ", level 2) and the save is abandoned.
  bool OpenLevels(const COutputFileSet& names, bool cell, bool patch, bool cls, bool land, bool adjacency);

  // Opens fresh files for the text files of a run saved by hand: the base
  // path with the extensions patch, class and land, and adj when adjacency
  // is asked for (otherwise its stream is never opened and no file is made).
  // False as for OpenLevels.
  bool OpenTextFiles(const std::wstring& base, bool adjacency);

  // Makes a fresh folder beside `target` ("run.pid.~plx1" for "run.pid"),
  // held by this save, for the caller to fill; the commit gives it the
  // target's name with the files. Fresh folders of the target that no save
  // holds any more (those of saves killed on their way) are removed first.
  // Its path; empty when it cannot be made (nothing is logged).
  std::wstring OpenFolder(const std::wstring& target);

  // The streams to write into; every stream is non-null once a file is open.
  CResultStreamSet& Streams() { return streams_; }

  // Closes the files and, when every one is whole, gives each (and each
  // folder) its target's name, never over an existing file. Saves of the same base take turns
  // here (FolderLock on the base's folder): files that another save put
  // under the base's names meanwhile are moved aside first, all of them
  // under one "_bk" number (level 3 line for each), and back again should
  // this save fail, so that the files under one name are always one save's.
  // True when all are in place. Otherwise every file of this save is
  // removed (those already renamed too), the earlier results come back, each
  // file that failed is named in the log (level 2), and false is returned.
  bool Commit();

  // Gives the save up: every file of it is removed and the earlier results
  // come back. Nothing is logged unless putting them back fails.
  void Abandon();

 private:
  struct File;
  struct HeldFolder;
  bool Open(std::shared_ptr<std::wofstream> CResultStreamSet::*stream, const std::wstring& target);
  // Under the folder's lock: clears the base's names and renames every file
  // into place; false after logging the file that failed.
  bool PlaceAll(COutputFileSet& present);
  // Under the folder's lock: removes this save's files and puts back what it
  // moved aside (`present`: another save's files moved at the commit).
  void RollBack(COutputFileSet* present);
  std::wstring Folder() const;

  COutputFileSet* moved_aside_;
  std::wstring base_;  // the base of the names, for the set cleared at the commit
  CResultStreamSet streams_;
  std::vector<std::unique_ptr<File>> files_;
  std::vector<std::unique_ptr<HeldFolder>> folders_;
  bool open_ = false;  // files of this save may be on disk
};

}  // namespace plx
