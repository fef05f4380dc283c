#pragma once
// Replacing a group of files of one folder as one: a result set and its
// patch-ID folder, a grid and its header and projection files. Either every
// new file ends under its name, or none does; the files it displaces are
// kept under other names or dropped once the new ones are in place. A save
// killed at any point (kill -9, the OOM killer) is finished or undone, from
// its record, by the next save in the folder: a set is never left split
// between two saves, and a set whose placing had begun is never deleted.
//
// The names of one transaction are `base` followed by a rest (".patch",
// ".hdr", ".bil.aux.xml", or nothing). Everything it makes for itself is
// named with ".~plx" and its number, one form for all:
//   <base>.~plx<n><rest>       a fresh file (or folder) that takes <base><rest>
//   <base>.~plx<n>~<rest>      the file it displaced, until it is dropped
//   .~plx<n>~journal           its record: the whole plan, then how far it got
// The number is the folder's own for the transaction (its record is made
// exclusively) and held by the process while the transaction lives
// (TempFileHold): what carries a number nobody holds was left by a process
// that died, and SaveTurn clears it.
//
// The steps:
//   FileSetTransaction set(folder, "res");
//   set.Begin();                             // claims a number
//   fd = set.CreateFresh(".patch");          // ... written and synced by the caller
//   SaveTurn turn(folder);                   // saves of the folder take turns
//   set.KeepAside(".patch", "res.patch_bk2"); set.Place(".patch");
//   set.Commit();                            // all in place, or none
// Commit writes the plan and syncs it (the file and the folder) before its
// first rename, renames, syncs the folder, drops what the plan drops, and
// removes the record last.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace plx {

class TempFileHold;

class FileSetTransaction {
 public:
  FileSetTransaction(std::filesystem::path folder, std::string base);
  // A transaction begun and not committed is abandoned.
  ~FileSetTransaction();
  FileSetTransaction(const FileSetTransaction&) = delete;
  FileSetTransaction& operator=(const FileSetTransaction&) = delete;

  // Claims the first number of the folder that no transaction has and under
  // which no name of the base exists, holds it, and makes the record's file
  // (empty) under it. False when none can be made (a folder that cannot be
  // written, a path too long); nothing is left then. Moves planned before
  // (Move, KeepAside) stay planned.
  bool Begin();
  bool Begun() const { return !record_.empty(); }

  const std::filesystem::path& Folder() const { return folder_; }
  const std::string& Base() const { return base_; }
  // "<base>.~plx<n>": every fresh name of the transaction starts with it.
  std::string FreshBase() const;
  std::filesystem::path FreshPath(const std::string& rest) const;
  std::filesystem::path TargetPath(const std::string& rest) const;

  // Creates the fresh file of `rest` (never over an existing entry) and
  // returns it open for writing; -1 when it cannot be made.
  int CreateFresh(const std::string& rest);
  // Makes the fresh folder of `rest`. False when it cannot be made.
  bool CreateFreshFolder(const std::string& rest);

  // The plan, in the order the steps run:
  // <base><rest> moves to `keptAs` (a file name of the folder) and stays there.
  void KeepAside(const std::string& rest, const std::string& keptAs);
  // An entry of the folder moves to another name of the folder and stays.
  void Move(const std::string& from, const std::string& to);
  // <base><rest> moves aside and is removed once the set is in place.
  void SetAside(const std::string& rest);
  // The fresh entry of `rest` takes the name <base><rest>, never over an
  // entry that has it.
  void Place(const std::string& rest);
  bool HasSteps() const { return !steps_.empty(); }

  // Carries the plan out; the caller holds the folder's SaveTurn when other
  // saves may run. True when every step is done: the record is gone and the
  // number is free again. False when a step failed: every step done is undone
  // (what moved aside is back, the fresh entries are under their fresh names
  // again, for the caller to abandon), and FailedName/FailedError say which
  // entry could not move and why. An undo cut short by a further failure
  // leaves the record for the next SaveTurn, which finishes the undo.
  bool Commit();
  // The entry of the failed step (a name of the folder) and the error of its
  // rename (file_exists when the name it was to take is taken).
  const std::string& FailedName() const { return failed_name_; }
  std::error_code FailedError() const { return failed_error_; }

  // Removes every fresh entry of the transaction and its record and frees its
  // number; the plan is forgotten. Nothing when not begun or committed.
  void Abandon();

  // The number of a name of the transactions' form (any base, the earlier
  // forms "<name>.~plx<n>" and "<stem>.~plx<n>~<rest>" included): the
  // digits after ".~plx", followed by nothing, ".", "~" or "-". -1 for any
  // other name.
  static long long NumberOf(const std::string& name);

  // Holds number n of `folder` as a transaction does, for a file of that
  // form a save makes by other means (a database copy "<name>.~plx<n>"), so
  // that no sweep takes it; null as TempFileHold::Hold.
  static std::unique_ptr<TempFileHold> HoldNumber(const std::filesystem::path& folder, long long n);

  // Finishes or undoes, from its record, each transaction of `folder` whose
  // number no process holds, then removes every entry that carries such a
  // number. The caller holds the folder's lock (SaveTurn does both).
  static void ClearAbandoned(const std::filesystem::path& folder);

  enum class Kind { kKeep, kDrop, kPlace };
  struct Step {
    Kind kind;
    std::string from;  // names of the folder
    std::string to;
  };

 private:
  void AddStep(Kind kind, const std::string& from, const std::string& to) { steps_.push_back({kind, from, to}); }
  bool WriteRecord();
  void Release();

  std::filesystem::path folder_;
  std::string base_;
  long long number_ = -1;
  std::unique_ptr<TempFileHold> hold_;
  std::filesystem::path record_;  // empty until begun
  std::vector<Step> steps_;
  std::string failed_name_;
  std::error_code failed_error_;
};

}  // namespace plx
