#pragma once
// A numbered folder a run makes for the grids it writes (the moving window's
// "<input>_mw<n>", the kernel runs' "_out/uniform_<n>" and "_out/mwk_<n>").
//
// A grid saved the replace-safe way (a fresh name, a sync of the file, a
// rename, a sync of the folder, a look through the folder for companion
// files) keeps an earlier file of its name whole whatever happens. In a
// folder the run has just made there is no earlier file, and that care costs
// a run with thousands of small grids most of its time. So while the folder
// is open, FileReplacement writes a new grid in it straight under its name,
// and Finish puts all of them on disk at once when the run is done.
//
// Until then the folder holds the file "~plx_unfinished" and this process a
// lock on the folder (flock on the folder itself, dropped by the system when
// the process dies). The mark records what the run made: the device and
// inode of the folder and of the mark itself, then, line by line as they
// come, the fresh name stem of each grid before it is made, and the name
// and full identity (EntryIdentity: device, inode, size, modification and
// change times) of each file the run gives its final name there, just
// before the rename: a grid's data file and the header, projection and
// auxiliary files a raster library wrote beside it after its fresh stem (the
// folder learns from the system which files are made in it meanwhile:
// inotify).
//
// A run that ends in its process (done, stopped, failed) closes its folder:
// a finished or failed run puts what was written on disk and removes the
// mark; a stopped run, or one whose grids could not be put on disk, keeps the
// folder with what it wrote and an empty mark (Abandon): the folder does not
// look complete, and it is the user's now, told of in the run's last line. A
// run killed outright cannot close its folder: its mark keeps the record.
// The next run that makes a folder of the same kind beside it removes from
// such a folder, which no process holds and whose record names the very
// folder and mark it lies in, every entry under a fresh name the record
// names (all but a folder) whatever it holds, the files the record names
// under their final names that are still as the run recorded them (same
// name, device, inode, size and modification time: the rename changed only
// the change time), and the folder when nothing else is left. Anything else is kept,
// and so is the folder, named in the log: a file the user put there; a grid
// the user wrote over in place (a shell redirection, an editor); a file the
// user put under a grid's name, even in the inode the removed grid freed (its
// times are new). A name of
// the kind, or a mark without that record (one copied with the folder, one
// made by hand), is no proof, and such a folder stays whatever it holds. Of
// earlier versions' marks: one that names the folder but none of its files
// has nothing in its folder but the mark removed; one that names files by
// device and inode alone removes none of them (that is no proof a file is
// unchanged), and says so in the log.
//
// A new grid is written under a name the program makes for itself (its
// stem, ".~plxw", its extension; the files a raster library writes beside
// it are named after that stem too), recorded in the mark before it is made,
// and gets its final name, a name people use, by a rename once it is whole
// (the main file last, no flush). A killed run thus leaves nothing
// half-written under a final name, and its fresh names, which are the
// program's, go with the next run's clearing whatever they hold. Each file
// is recorded just before its rename by its identity then ("placed"): the
// rename changes only its change time, so the next run removes it under its
// final name while its size and modification time are as recorded.
//
// A folder of one run's temporary files (MakeTemporary, RunTempFolder) is
// private to its user and holds nothing but the program's: it is never put
// on disk, and a killed run's such folder goes whole with whatever it holds
// (RemoveUnfinishedTemporary).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace plx {

class FreshOutputFolder {
 public:
  // The file that marks a folder whose run has not finished.
  static constexpr const char* kMark = "~plx_unfinished";

  // Makes the folder `path` (never one that exists), marks it unfinished and
  // opens it for new grids. Null on failure, with `error` set: file_exists
  // when an entry has the name already (the caller tries another), the
  // system's error otherwise (nothing is then left at `path`). The folder
  // is made with `mode` (less the process's umask): a folder of one user's
  // temporary files is private (0700).
  static std::unique_ptr<FreshOutputFolder> Make(const std::filesystem::path& path, std::error_code& error,
                                                 mode_t mode = 0777);

  // Makes a folder of one run's temporary files in `parent`: `prefix` and a
  // random suffix nobody can guess, as mkdtemp makes it (never an entry that
  // exists, private to this user: mode 700), locked and marked as Make does.
  // Nothing in it is ever put on disk: it holds nothing anyone needs after
  // a crash, so no flush can fail it (Finish and Abandon flush nothing
  // either). Null on failure, with `error` set to the system's error;
  // nothing is then left in `parent`.
  static std::unique_ptr<FreshOutputFolder> MakeTemporary(const std::filesystem::path& parent,
                                                          const std::string& prefix, std::error_code& error);

  // Finishes the folder unless Finish was called.
  ~FreshOutputFolder();
  FreshOutputFolder(const FreshOutputFolder&) = delete;
  FreshOutputFolder& operator=(const FreshOutputFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // The run is done: puts every file written into the folder on disk (one
  // flush of the file system that holds it), then removes the mark and makes
  // that and the folder's own name durable. Later grids are saved the
  // replace-safe way. False when the flush fails (the mark then stays,
  // emptied as by Abandon, as the grids may not have reached the disk; errno
  // then holds the system's error) or when called again.
  bool Finish();

  // The run was stopped: a folder that holds nothing but its mark is
  // removed; one that holds grids is let go with its mark emptied, so that
  // it does not look complete and no later run takes it for a killed run's.
  // True when the folder stays; false when it was removed or was closed
  // already.
  bool Abandon();

  // The run is done with the folder, whose files were each removed by what
  // kept it (a run's temporary grids, each removed by its result set while it
  // was still the grid written): the mark and the folder go. A folder that
  // still holds anything (a grid another program replaced or wrote to, which
  // its set left where it was) stays with it, its mark emptied as by Abandon
  // (it is the user's now, and no later run takes it for a killed run's),
  // and the log names what kept it. Nothing is put on disk. True when the
  // folder went; false when it stays or was closed already.
  bool Clear();

  // Records in the mark of the folder open for new grids that holds `file`
  // the plain file now under that name as one the run made, so that after a
  // kill the next run removes it while it is still that file. Call it as soon
  // as the save has made the file. Nothing happens when `file`'s folder
  // is no folder of this process open for new grids, when no plain file is
  // under the name, or when the name cannot be recorded (one with a line
  // break) or the record not written: such a file is kept after a kill,
  // never removed.
  static void RecordWritten(const std::filesystem::path& file);

  // Records in the mark of the folder open for new grids that holds `stem`
  // the name stem (a grid's stem and ".~plxw") as one the program makes for
  // itself: after a kill, the next run removes every entry named `stem`, or
  // `stem` and a dot and anything, whatever it holds (all but a folder).
  // Call it before the first such file is made. False, with nothing
  // recorded, when the folder is no folder of this process open for new
  // grids, when the name cannot be recorded or the record not written: the
  // save must then not make such a file. It begins the save's watch for the
  // files made beside it (MadeBeside).
  static bool RecordFresh(const std::filesystem::path& stem);

  // Records in the mark of the folder open for new grids that holds `fresh`
  // the file under that name, written and closed, as one about to take the
  // name `name` of the same folder by a rename: after a kill, the next run
  // removes the file under `name` while it is that file with the size and
  // modification time recorded (the rename changes only its change time).
  // Call it just before the rename. Nothing happens when the folder is no
  // folder of this process open for new grids, when `fresh` is no plain
  // file or the record cannot be written: the file is then kept after a
  // kill, never removed.
  static void RecordPlacing(const std::filesystem::path& fresh, const std::string& name);

  // The names of the files made in the folder of `stem`, not yet returned,
  // that start with `stem`'s name and a dot (those a raster library wrote
  // beside the file it was given). When the folder is no folder open for new
  // grids, or the system cannot watch it or dropped its reports, the folder
  // is listed instead; an empty list when that fails too.
  static std::vector<std::string> MadeBeside(const std::filesystem::path& stem);

  // Clears the folders in `parent` named `prefix` followed by a number that
  // killed runs left: each this user's, held by no process, with a mark that
  // records this folder and this mark. The files the mark records that are
  // still the run's go, each named in the log; then, when nothing else is
  // left, the mark and the folder. A folder holding anything else keeps it
  // and its mark, emptied (it is the user's now), with a log line naming what
  // kept it. The mark goes or is emptied last, so a clearing cut short is
  // taken up by the next. Errors are passed over.
  static void RemoveUnfinished(const std::filesystem::path& parent, const std::string& prefix);

  // Removes from `parent` the folders of runs' temporary files (RunTempFolder)
  // that killed runs left, whole: each entry whose name starts with
  // `prefix` (the random names MakeTemporary gives, and the numbered ones of
  // earlier versions) that is a folder of this user's no other user may
  // open (mode 700), held by no process, with a mark that records this folder
  // and this mark. Everything in such a folder is the program's, so all of
  // it goes, whatever it holds now (a grid the run was killed writing or had
  // not recorded yet), through the open folder: links are removed, never
  // followed, and no other file system mounted inside is entered. Each entry
  // removed is named in the log, then the mark and the folder. What cannot
  // be removed keeps the folder with its mark whole, named in the log with
  // the reason, until a later run removes it. A folder that holds nothing
  // but an empty mark, or nothing at all (a run killed before it marked it),
  // goes too. Any other entry (another user's, a link, a folder others may
  // open, one a process holds, one no mark proves a run's) stays untouched.
  // Errors are passed over.
  static void RemoveUnfinishedTemporary(const std::filesystem::path& parent, const std::string& prefix);

  // Whether `folder` is a folder of this process open for new grids.
  static bool IsOpen(const std::filesystem::path& folder);

 private:
  FreshOutputFolder(std::filesystem::path path, int fd, int mark);
  void Close();
  // Empties the mark: the folder is kept as it is, unfinished, and is no
  // longer a killed run's to remove.
  void DropRecord();
  // Appends the file `name` of the folder to the mark's record (see
  // RecordWritten); called with the registry of open folders locked.
  void Record(const std::string& name);
  // The names of the entries made in the folder since the last look, as the
  // system reported them.
  std::vector<std::string> Made();
  // Keeps from Made() the names of the program's own (".~plxw") until the
  // save they belong to asks for them (MadeBeside), so that saves into one
  // folder at once each find their own.
  void CollectFresh();

  std::filesystem::path path_;
  int fd_ = -1;
  int mark_ = -1;   // the mark, open for appending to its record
  int watch_ = -1;  // the system's reports of entries made in the folder
  bool missed_ = false;  // the system dropped reports: the folder is listed
  std::set<std::string> madeFresh_;  // see CollectFresh
  bool temporary_ = false;  // made by MakeTemporary: never flushed
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // The files recorded so far, by name and full identity (device, inode,
  // size, modification and change times).
  std::set<std::tuple<std::string, dev_t, ino_t, std::uint64_t, std::int64_t, std::int64_t>> recorded_;
};

}  // namespace plx
