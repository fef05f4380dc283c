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

#include <filesystem>
#include <string>
#include <vector>

#include "core/PathText.h"  // FileNameText, ParentPathText, used with these

namespace plx {
class FileSetTransaction;
}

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
  // are always one save's. The moves are one FileSetTransaction: a save
  // killed while it moves leaves the set whole, under the base or under the
  // backup number, once the next save of the folder has had its turn. Saves
  // of the base in other threads and processes take turns with this one
  // (SaveTurn on the base's folder). False when the set already holds errors
  // or a move failed; the moves made are then undone. The reasons are in
  // GetErrors.
  bool BackupExisting();
  // The same while the caller holds the SaveTurn of GetFolder.
  bool MoveExistingAside();
  // Adds the moves of BackupExisting to `set` (begun), for a transaction
  // that places new files under the names in the same step; the caller holds
  // the SaveTurn of GetFolder. The backup names are those the files will
  // have once the set is committed. False after an error was recorded.
  bool PlanMoveAside(plx::FileSetTransaction& set);
  const std::vector<std::wstring>& GetErrors() const { return errors_; }

  // The folder of the result files (empty for a base without one).
  std::wstring GetFolder() const;

  // The backup name of an entry (0 cell .. 5 adj); empty when none was made.
  std::wstring GetBackupName(int entry) const { return entries_[entry].backup; }

  enum Entry { CELL = 0, PATCH, CLASS, LAND, PID, ADJ, ENTRY_COUNT };

  // Puts the files moved aside back under their own names, all of them or,
  // when a name is taken meanwhile (by another save) or a move fails, none:
  // the earlier set then stays whole under its backup names and the name is
  // reported ("Unexpected error while reverting file backup ..."). The
  // caller holds the SaveTurn of GetFolder when other saves may run.
  void RevertBackups();

 private:
  struct Item {
    std::wstring name;
    std::wstring backup;
  };
  // The first number from `from` on that no entry's backup name has: 0 when
  // none is left (`blocking` the entry whose last backup name is taken), -1
  // after an error was recorded.
  int FirstFreeNumber(int from, int& blocking);
  // Plans the moves of the existing entries to the first number from `from`
  // on; the number, 0 when nothing exists, -1 after an error was recorded.
  int PlanFrom(plx::FileSetTransaction& set, int from);
  // The folder and its moves' transaction. Its moves name their files, so it
  // needs no base name: its record's name stays short also beside a base as
  // long as a file name may be.
  std::filesystem::path FolderPath() const;
  std::wstring RevertError(const Item& item) const;
  // Earlier versions wrote a move of the set down beside the base
  // ("<base>.~plx_move", from-suffix and to-suffix) before it started: a
  // save of such a version killed halfway left it, and it is finished here,
  // so a set is never left split between two names.
  void FinishEarlierVersionMove();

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
