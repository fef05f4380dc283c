#pragma once
// The result file names of one base path (cell, patch, class, land, pid, adj),
// the check that their folder exists (the current folder for a bare name),
// and the moving aside of earlier result files under "_bk<n>" names before
// new ones are written.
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

  // Moves every existing result file (or folder) aside. False when the set
  // already holds errors or a move failed; the moves made are then undone as
  // far as possible. The reasons are in GetErrors.
  bool BackupExisting();
  const std::vector<std::wstring>& GetErrors() const { return errors_; }

  // The backup name of an entry (0 cell .. 5 adj); empty when none was made.
  std::wstring GetBackupName(int entry) const { return entries_[entry].backup; }

  enum Entry { CELL = 0, PATCH, CLASS, LAND, PID, ADJ, ENTRY_COUNT };

  // Steps of the backup.
  bool BackupFile(int entry);
  void RevertBackups();

 private:
  struct Item {
    std::wstring name;
    std::wstring backup;
  };
  std::wstring base_path_;
  Item entries_[ENTRY_COUNT];
  std::vector<std::wstring> errors_;
};

// Moves the file or folder at `path` aside under the first free name of
// path + "_bk<n>" (n from 1 to 1000), the name claimed by the move itself so
// that two saves never share a backup name nor replace one. kMoved: `backup`
// names the backup; kNothing: no entry is at `path` (any more); kTooMany: all
// 1000 names are taken; kFailed: the move failed (`backup` names the name
// tried). Throws nothing.
enum class BackupResult { kMoved, kNothing, kTooMany, kFailed };
BackupResult MoveAsideToBackup(const std::wstring& path, std::wstring& backup);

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
