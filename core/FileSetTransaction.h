#pragma once
// Replacing a group of files of one folder as one: a result set and its
// patch-ID folder, a grid and its header and projection files, a single file.
// Either every new entry ends under its name, or none does; the entries it
// displaces are kept under other names or dropped once the new ones are in
// place. A save killed at any point (kill -9, the OOM killer) is finished or
// undone, from its record, by the next SaveTurn in the folder: a set is never
// left split between two saves, and a set whose placing had begun is never
// deleted.
//
// The names of one transaction are `base` followed by a rest (".patch",
// ".hdr", ".bil.aux.xml", or nothing). Everything it makes for itself carries
// ".~plx" and the transaction's number (see FileSetPlan):
//   <base>.~plx<n><rest>     a fresh entry that takes <base><rest>
//   <base>.~plx<n>~<rest>    an entry set aside while the names change
//   .~plx<n>~journal         its record (RecordFile)
// The number is the folder's own for the transaction, shared by every user
// of the folder: the record is made exclusively under it, at the folder's
// turn, only while no entry is named under it for the base, before any fresh
// entry, and it holds the base, the number and the folder's identity. Each
// fresh entry's identity (EntryIdentity: device, inode, size and times) is
// added to the record as the entry is made, and again once the save has
// written it (NoteFresh; the files of a fresh folder by name before they are
// made, NoteComingInside, and once written, NoteInside): after a kill the
// names the record gives are the save's own, and whatever is under them goes;
// nothing else that comes to carry a fresh name is touched (FileSetRecord
// says what a killed save leaves). At the commit the plan is added to the record, each step with
// the identity of the entry it moves, and put on disk before the first
// rename; the record is removed last.
//
// The folder is opened once, when the transaction is made (FolderHandle),
// and every step names its entries relative to it: a folder swapped for a
// link meanwhile changes nothing the save touches. The paths it gives out
// (FreshPath, TargetPath) lead through the open folder too.
//
// The entry readers look for first (SetMain: a grid's data file, the
// landscape file of a result set) leaves the names first, and the new one
// comes last. So until the commit is over, the names show the earlier set
// whole, the new set whole, or no main entry, never one set's main entry with
// another's companions; a set kept aside under "_bk<n>" names gets its main
// entry last too.
//
// The steps:
//   FileSetTransaction set(folder, "res");   // the folder opened
//   SaveTurn clearing(set.Handle());
//   set.Begin();                             // the record, on disk
//   fd = set.CreateFresh(".patch");          // ... written by the caller,
//   set.NoteFresh(".patch");                 // recorded as written, synced
//   SaveTurn turn(set.Handle());             // saves of the folder take turns
//   set.KeepAside(".patch", 2); set.Place(".patch");
//   set.Commit(turn);                        // all in place, or none

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/EntryIdentity.h"
#include "core/FolderHandle.h"
#include "core/RecordFile.h"

namespace plx {

struct PlanStep;
class SaveTurn;

class FileSetTransaction {
 public:
  FileSetTransaction(std::filesystem::path folder, std::string base);
  // In a folder held open already (its own descriptor of it).
  FileSetTransaction(const FolderHandle& folder, std::string base);
  // A transaction begun and not committed is abandoned.
  ~FileSetTransaction();
  FileSetTransaction(const FileSetTransaction&) = delete;
  FileSetTransaction& operator=(const FileSetTransaction&) = delete;

  // Makes the record under the first number of the folder that no record has
  // and under which no name of the base exists, on disk with its name. The
  // caller holds the folder's SaveTurn (a sweep never sees a record being
  // made, and no other save takes a number meanwhile). False when none can be
  // made (a folder that cannot be written, a path too long); nothing is left
  // then.
  bool Begin();
  bool Begun() const { return record_ != nullptr; }

  // The folder's path as given, for messages; its entries are reached
  // through Handle().
  const std::filesystem::path& Folder() const { return folder_; }
  const FolderHandle& Handle() const { return *handle_; }
  const std::string& Base() const { return base_; }
  // "<base>.~plx<n>": every fresh name of the transaction starts with it.
  std::string FreshBase() const;
  // The paths of a fresh entry and of a name of the set, through the open
  // folder (FolderHandle::Through).
  std::filesystem::path FreshPath(const std::string& rest) const;
  std::filesystem::path TargetPath(const std::string& rest) const;

  // Creates the fresh file of `rest` (never over an existing entry, never
  // through a link), records its identity, and returns it open for writing;
  // -1 when it cannot be made or recorded (nothing is left then).
  int CreateFresh(const std::string& rest);
  // Makes the fresh folder of `rest` and records it. False when it cannot be
  // made or recorded (nothing is left then).
  bool CreateFreshFolder(const std::string& rest);
  // Records the entry under the fresh name of `rest` now as this save's: a
  // file a library made beside a fresh file, or made anew in its place; and
  // a fresh file again once the save has written it (after its last write,
  // before it is synced). After a kill, the next save removes a fresh file
  // only while it is as last recorded: one recorded only as it was made and
  // written since is kept. False when there is none, or the record cannot
  // take it.
  bool NoteFresh(const std::string& rest);
  // Records the entries `names` of the fresh folder of `rest` as the files
  // this save wrote there, each as it is now (call it once they are
  // written): after a kill the next save empties the folder of those, and
  // removes it only when nothing else is in it. False when the folder is not
  // the save's, a name is no plain name of an entry in it, or the record
  // cannot take them.
  bool NoteInside(const std::string& rest, const std::vector<std::string>& names);
  // Records the names `names` of files this save is about to write into its
  // fresh folder of `rest`, before it makes them: after a kill the next save
  // removes whatever is under those names there, as under its fresh names.
  // False when a name is no plain name, or the record cannot take them.
  bool NoteComingInside(const std::string& rest, const std::vector<std::string>& names);
  // Records the entry of identity `id` as the fresh entry of `rest` before
  // it takes that fresh name: a file a library wrote inside a fresh folder of
  // the save, moved out next. False when the record cannot take it.
  bool NoteFreshAs(const std::string& rest, const EntryIdentity& id);

  // Removes the fresh entry of `rest` (a folder with what it holds) while it
  // is under its fresh name, and forgets it: no step may place it any more.
  // False when it is there and cannot go.
  bool DropFresh(const std::string& rest);

  // The plan. Whatever order the steps are given in, the commit moves the
  // earlier entries out of the names before any new one comes in, the main
  // one first and last.
  // The rests of the entry readers look for first, by preference.
  void SetMain(std::vector<std::string> rests) { main_ = std::move(rests); }
  // <base><rest> moves to <base><rest>_bk<n> and stays there.
  void KeepAside(const std::string& rest, int n);
  // <base><rest> moves aside and is removed once the set is in place (while
  // not written since; otherwise it stays, named by the next save).
  void SetAside(const std::string& rest);
  // The fresh entry of `rest` takes the name <base><rest>, never over an
  // entry that has it.
  void Place(const std::string& rest);
  // The fresh file of `rest` takes the name <base><rest>, over the file that
  // has it, in one rename: the plan's only step, whole or not done at all.
  void Replace(const std::string& rest);
  bool HasSteps() const { return !intents_.empty(); }

  // Carries the plan out while the caller holds `turn`. True when every step
  // is done: the record is gone. False when a step failed, or a name of the
  // plan belongs to a save cut short that is not finished (logged): every
  // step done is undone (what moved aside is back, the fresh entries are
  // under their fresh names again, for the caller to abandon), and
  // FailedName/FailedError say which entry could not move and why. An undo
  // cut short by a further failure leaves the record for the next SaveTurn,
  // which finishes the undo. Memory that runs out once every entry is in
  // place changes nothing of that: true. Memory that runs out before (a
  // std::bad_alloc) undoes the steps done as a failed step does and is
  // thrown on; an undo it cuts short stays for the next SaveTurn.
  // The renames count only once the folder is put on disk: when that fails
  // (an I/O error), the steps are undone as for a failed step, the log says
  // so, and FailedError is the error of the flush. A file that replaced
  // another in one rename (Replace) cannot go back: it stays under the name,
  // the log says that it is there but not known to be on disk, and the
  // commit is false all the same.
  bool Commit(const SaveTurn& turn);
  // The entry of the failed step (a name of the folder) and the error of its
  // rename (file_exists when the name it was to take is taken,
  // device_or_resource_busy when an unfinished save holds it).
  const std::string& FailedName() const { return failed_name_; }
  std::error_code FailedError() const { return failed_error_; }
  // Whether the commit failed because the folder could not be put on disk
  // (said in the log, with FailedError, as "could not be put on disk").
  bool FlushFailed() const { return flush_failed_; }

  // Removes every fresh entry the transaction recorded, while it is under its
  // fresh name, and its record; the plan is forgotten. Nothing when not
  // begun or committed. A commit cut short by an exception once its renames
  // began, neither done nor undone, keeps its record and fresh entries: the
  // next SaveTurn in the folder finishes its plan from the record.
  void Abandon();

 private:
  enum class Kind { kKeep, kAside, kPlace, kReplace };
  struct Intent {
    Kind kind;
    std::string rest;
    int n;
  };
  bool Plan(const SaveTurn& turn, std::vector<PlanStep>& steps);
  bool Fail(const std::string& name, std::error_code error);
  // Whether the entry `name` is the one of `id`, unchanged since the plan
  // took it.
  bool IsAsPlanned(const std::string& name, const EntryIdentity& id) const;
  bool Note(const std::string& rest, const EntryIdentity& id);
  bool Carry(const std::vector<PlanStep>& steps, RecordFile::Ready& undo);
  bool Finish(const std::vector<PlanStep>& steps, RecordFile::Ready& undo, RecordFile::Ready& done);
  // Says in the log that the folder could not be put on disk after the
  // renames, and whether they were taken back.
  void LogUnsynced(bool undone, std::error_code error) const;
  void Release();

  std::filesystem::path folder_;
  std::string base_;
  std::unique_ptr<FolderHandle> handle_;
  std::string number_;
  std::vector<std::pair<std::string, EntryIdentity>> made_;  // the fresh entries recorded
  std::unique_ptr<RecordFile> record_;  // null until begun
  bool settling_ = false;               // renames begun, the plan neither done nor undone
  std::vector<Intent> intents_;
  std::vector<std::string> main_;
  std::string failed_name_;
  std::error_code failed_error_;
  bool flush_failed_ = false;
};

}  // namespace plx
