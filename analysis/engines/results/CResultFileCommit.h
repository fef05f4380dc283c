#pragma once
// How the result text files of one save reach the disk. Every file is written
// under a fresh name beside its target ("run.~plx<T>.patch" for "run.patch")
// and takes the target's name only once every file of the save is whole, in
// one FileSetTransaction with the moves that take the earlier results aside
// under "_bk" names: the landscape file (the main file, see
// COutputFileSet::MainRests) leaves first and comes last. So the earlier
// results stay under their names while the save writes, a save killed while
// it places its files is finished (or, when it cannot be, undone) by the next
// save of the folder, and until then the base shows the earlier set, the new
// set, or no main file, never one set's main file with another's. When a
// file cannot be made or written completely (a full disk, a size limit, a
// lost share), every file of the save goes again, the earlier results stay
// where they are, and the log names the file that failed. So a save never
// leaves a result file cut short under a result name, nor the earlier results
// out of place.
//
// The steps of a save:
//   COutputFileSet names(base);
//   names.CanMoveAside();                   // a backup number is free
//   CResultFileCommit commit(&names);
//   commit.OpenLevels(names, cell, ...);    // fresh files
//   ... write into commit.Streams() ...
//   commit.Commit();                        // earlier aside and all in place, or none
// The writers only see streams: whatever formats the results (and however)
// writes into Streams() between opening and committing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/engines/results/CResultStreamSet.h"
#include "core/EntryIdentity.h"

class COutputFileSet;

namespace plx {

class FileSetTransaction;
class SaveTurn;

class CResultFileCommit {
 public:
  // `earlier`, when given, names the files this save replaces: those under
  // its names now are the earlier results, which move aside at the commit
  // without a word. Any other file found under a name at the commit was put
  // there by another save meanwhile; it is moved aside too, and the log says
  // so.
  explicit CResultFileCommit(const COutputFileSet* earlier = nullptr);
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

  // Opens a fresh file for the table of the samples (the set's sample name)
  // after OpenLevels, into Streams().samples. False as for OpenLevels.
  bool OpenSampleTable(const COutputFileSet& names);

  // Opens fresh files for the text files of a run saved by hand: the base
  // path with the extensions patch, class and land, and adj when adjacency
  // is asked for (otherwise its stream is never opened and no file is made).
  // False as for OpenLevels.
  bool OpenTextFiles(const std::wstring& base, bool adjacency);

  // Makes a fresh folder beside `target` ("run.~plx1.pid" for "run.pid", a
  // name of the base), held by this save, for the caller to fill; the commit
  // gives it the target's name with the files. Its path, through the output
  // folder the save holds open (ShownPath gives it for the log); empty when
  // it cannot be made (nothing is logged).
  std::wstring OpenFolder(const std::wstring& target);
  // Records the names of the files `files` (paths in the folder OpenFolder
  // gave for `target`) as this save's before it makes them: after a kill the
  // next save removes whatever is under those names there.
  void NoteComingInFolder(const std::wstring& target, const std::vector<std::wstring>& files);
  // Records the files `files` (paths in the folder OpenFolder gave for
  // `target`) as this save's, as they are now: call it once they are
  // written. After a kill, the next save empties the fresh folder of what
  // it made and removes it only when nothing else is in it.
  void NoteInFolder(const std::wstring& target, const std::vector<std::wstring>& files);

  // Removes the fresh folder OpenFolder made for `target` (with what it
  // holds): the commit places no folder of that name. False when it cannot
  // be removed.
  bool DropFolder(const std::wstring& target);

  // The streams to write into; every stream is non-null once a file is open.
  CResultStreamSet& Streams() { return streams_; }

  // Closes the files and, when every one is whole, gives each (and each
  // folder) its target's name, never over an existing file. Saves of the
  // same base take turns here (SaveTurn on the base's folder): the files
  // under the base's names then are moved aside, all of them under one "_bk"
  // number (a level 3 line for each that was not there when the save began,
  // see the constructor), and back again should this save fail, so that the
  // files under one name are always one save's. The moves aside and the
  // placing are one transaction. True when all are in place. Otherwise every
  // file of this save is removed, the earlier results stay under their names,
  // each file that failed is named in the log (level 2; one that could not be
  // put on disk as "<file> could not be put on disk: <the system's error>"),
  // and false is returned.
  bool Commit();
  // After a Commit that moved earlier files aside: where they went, as one
  // pattern of their names ("/out/walk9.*_bk2": they share one number), for
  // the save's end line; empty otherwise.
  const std::wstring& MovedAside() const { return moved_aside_; }

  // Gives the save up: every file of it is removed. Nothing is logged.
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
  // Under the folder's turn: plans the moves of the files under the names
  // aside and the placing, and carries them out; false after logging what
  // failed.
  bool PlaceAll(COutputFileSet& present, const SaveTurn& turn);
  // Removes this save's files.
  void RollBack();
  std::wstring Folder() const;

  // The entries under the names when the save began (name -> identity).
  std::map<std::string, EntryIdentity> earlier_;
  std::wstring base_;  // the base of the names, for the set cleared at the commit
  CResultStreamSet streams_;
  std::unique_ptr<FileSetTransaction> set_;
  std::vector<File> files_;
  std::vector<File> folders_;  // no stream
  bool open_ = false;  // files of this save may be on disk
  std::wstring moved_aside_;
};

}  // namespace plx
