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

  // The streams to write into; every stream is non-null once a file is open.
  CResultStreamSet& Streams() { return streams_; }

  // Closes the files and, when every one is whole, gives each its target's
  // name, never over an existing file: a file another save put under the
  // name meanwhile is moved aside under a "_bk" name first (level 3 line),
  // and back again should this save fail. True when all are in place. Otherwise every file of this save is
  // removed (those already renamed too), the earlier results come back, each
  // file that failed is named in the log (level 2), and false is returned.
  bool Commit();

  // Gives the save up: every file of it is removed and the earlier results
  // come back. Nothing is logged unless putting them back fails.
  void Abandon();

 private:
  struct File;
  struct Displaced {
    std::wstring target;
    std::wstring backup;
  };
  // How often a name taken by other saves is cleared before the save gives up.
  static constexpr int kPlaceAttempts = 100;
  bool PutInPlace(File& file);
  bool Open(std::shared_ptr<std::wofstream> CResultStreamSet::*stream, const std::wstring& target);
  void RollBack();

  COutputFileSet* moved_aside_;
  CResultStreamSet streams_;
  std::vector<std::unique_ptr<File>> files_;
  std::vector<Displaced> displaced_;  // other saves' files moved aside at the commit
  bool open_ = false;  // files of this save may be on disk
};

}  // namespace plx
