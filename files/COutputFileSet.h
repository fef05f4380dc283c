#pragma once
// The result file names of one base path (cell, patch, class, land, pid, adj),
// the check that their folder exists (the current folder for a bare name),
// and the moving aside of earlier result files under "_bk<n>" names before
// new ones are written. The files under the base name are one save's, and
// they move aside together, under one number: a set of files under one name
// is always one run's.
//
// Path texts accept both "/" and "\" as separators (stored paths may come from
// other systems); a backslash is taken as "/".

#include <string>
#include <vector>

#include "core/PathText.h"  // FileNameText, ParentPathText, used with these

class COutputFileSet {
 public:
  explicit COutputFileSet(const std::wstring& basePath);
  ~COutputFileSet() = default;

  const std::wstring& GetBasePath() const { return base_path_; }
  std::wstring GetCellFile() const { return entries_[CELL].name; }
  std::wstring GetPatchFile() const { return entries_[PATCH].name; }
  std::wstring GetClassFile() const { return entries_[CLASS].name; }
  std::wstring GetLandFile() const { return entries_[LAND].name; }
  std::wstring GetAdjFile() const { return entries_[ADJ].name; }

  // Moves every existing result file (or folder) of the base aside, all
  // under one number: the first n from 1 to 1000 under which none of the six
  // names has a backup ("_bk<n>"), so that the files under one backup name
  // are always one save's. Saves of the base in other threads and processes
  // take turns with this one (FolderLock on the base's folder). False when
  // the set already holds errors or a move failed; the moves made are then
  // undone as far as possible. The reasons are in GetErrors.
  bool BackupExisting();
  // The same while the caller holds the FolderLock of GetFolder.
  bool MoveExistingAside();
  const std::vector<std::wstring>& GetErrors() const { return errors_; }

  // The folder of the result files (empty for a base without one).
  std::wstring GetFolder() const;

  // The backup name of an entry (0 cell .. 5 adj); empty when none was made.
  std::wstring GetBackupName(int entry) const { return entries_[entry].backup; }

  enum Entry { CELL = 0, PATCH, CLASS, LAND, PID, ADJ, ENTRY_COUNT };

  // Puts the files moved aside back under their own names, all of them or,
  // when a name is taken meanwhile (by another save), none: the earlier set
  // then stays whole under its backup names and the taken name is reported
  // ("Unexpected error while reverting file backup ..."). A rename that fails
  // stops the revert there. The caller holds the FolderLock of GetFolder
  // when other saves may run.
  void RevertBackups();

 private:
  struct Item {
    std::wstring name;
    std::wstring backup;
  };
  enum class Move { kMoved, kGone, kTaken, kFailed };
  // The first number from `from` on that no entry's backup name has: 0 when
  // none is left (`blocking` the entry whose last backup name is taken), -1
  // after an error was recorded.
  int FirstFreeNumber(int from, int& blocking);
  Move MoveEntry(Item& item, int n);
  std::wstring RevertError(const Item& item) const;
  bool MoveAllTo(int n, bool& taken);
  // A move of the set from one of its names to another ("" the base,
  // "_bk<n>") is written down beside the base ("<base>.~plx_move") before it
  // starts and crossed out when it is done: a save killed halfway (kill -9)
  // leaves it for the next save of the base, which finishes it first, so a
  // set is never left split between two names.
  std::wstring MoveRecord() const;
  void WriteMove(const std::wstring& from, const std::wstring& to) const;
  void CrossOutMove() const;
  void FinishInterruptedMove();

  std::wstring base_path_;
  Item entries_[ENTRY_COUNT];
  std::vector<std::wstring> errors_;
};

// The path without one trailing ".cell", ".patch", ".class", ".land" and
// ".adj", tried in that order (exact case).
std::wstring StripResultExtension(const std::wstring& path);

// Path text helpers with the result-file rules: "\" counts as "/"; the
// extension of the last element runs from its last ".", except a leading "."
// and the names "." and "..".
std::wstring NormalizeSeparators(const std::wstring& path);
// The extension with its ".", or empty.
std::wstring ExtensionText(const std::wstring& path);
std::wstring ReplaceExtensionText(const std::wstring& path, const std::wstring& extension);

// Whether anything (file, folder, link) exists under the path. An error other
// than absence throws std::filesystem::filesystem_error.
bool PathExists(const std::wstring& path);
