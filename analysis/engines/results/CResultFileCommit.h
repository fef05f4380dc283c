#pragma once
// How the result text files of one save reach the disk. Every file is written
// under a fresh name beside its target ("run.~plx1.patch" for "run.patch")
// and takes the target's name only once every file of the save is whole, all
// of them in one FileSetTransaction: a save killed while it places its files
// is finished (or, when it cannot be, undone) by the next save of the folder,
// so the base never holds part of one save's set. When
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

class FileSetTransaction;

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

  // Makes a fresh folder beside `target` ("run.~plx1.pid" for "run.pid", a
  // name of the base), held by this save, for the caller to fill; the commit
  // gives it the target's name with the files. Its path; empty when it
  // cannot be made (nothing is logged).
  std::wstring OpenFolder(const std::wstring& target);

  // The streams to write into; every stream is non-null once a file is open.
  CResultStreamSet& Streams() { return streams_; }

  // Closes the files and, when every one is whole, gives each (and each
  // folder) its target's name, never over an existing file. Saves of the
  // same base take turns here (SaveTurn on the base's folder): files that another save put
  // under the base's names meanwhile are moved aside first, all of them
  // under one "_bk" number (level 3 line for each), and back again should
  // this save fail, so that the files under one name are always one save's.
  // The moves aside and the placing are one transaction. True when all are
  // in place. Otherwise every file of this save is removed, the earlier
  // results come back, each file that failed is named in the log (level 2),
  // and false is returned.
  bool Commit();

  // Gives the save up: every file of it is removed and the earlier results
  // come back. Nothing is logged unless putting them back fails.
  void Abandon();

 private:
  struct File {
    std::shared_ptr<std::wofstream> CResultStreamSet::*stream;
    std::wstring target;
    std::string rest;  // the target's name after the base's
  };
  bool Open(std::shared_ptr<std::wofstream> CResultStreamSet::*stream, const std::wstring& target);
  // Begins the save's transaction (once) in the base's folder, after the
  // leftovers of saves killed there are cleared; false when it cannot.
  bool Begin();
  // The name of `target` after the base's ("." and its extension); false
  // when the target is no name of the base.
  bool RestOf(const std::wstring& target, std::string& rest) const;
  // Under the folder's turn: plans the moves of another save's files aside
  // and the placing, and carries them out; false after logging what failed.
  bool PlaceAll(COutputFileSet& present);
  // Under the folder's turn: removes this save's files and puts back what
  // the save moved aside before it wrote.
  void RollBack();
  std::wstring Folder() const;

  COutputFileSet* moved_aside_;
  std::wstring base_;  // the base of the names, for the set cleared at the commit
  CResultStreamSet streams_;
  std::unique_ptr<FileSetTransaction> set_;
  std::vector<File> files_;
  std::vector<File> folders_;  // no stream
  bool open_ = false;  // files of this save may be on disk
};

}  // namespace plx
