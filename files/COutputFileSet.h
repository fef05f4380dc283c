#pragma once
// The result file names of one base path (cell, patch, class, land, pid, adj,
// sample),
// the check that their folder exists (the current folder for a bare name),
// and the moving aside of earlier result files under "_bk<n>" names, in the
// plan that puts the new ones in place (CResultFileCommit). The files under
// the base name are one save's, and they move aside together, under one
// number: a set of files under one name is always one run's.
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
  // The table of the samples of a sampled run (SampleTable).
  std::wstring GetSampleFile() const { return entries_[SAMPLE].name; }

  // Whether PlanMoveAside could plan the moves now: the folder exists, every
  // name can be looked at, and a backup number is free (the reasons in
  // GetErrors otherwise). Nothing is moved.
  bool CanMoveAside();
  // Adds to `set` (of the folder and Stem()) the moves of every existing
  // result file (or folder) of the base aside, all under one number: the
  // first n from 1 to 1000 under which none of the names has a backup
  // ("_bk<n>"), so that the files under one backup name are always one
  // save's. The transaction places the new files under the names in the same
  // plan, the main file first out of the names and last into the backup
  // names (MainRests); the caller holds the SaveTurn of GetFolder. The backup
  // names are those the files will have once the set is committed. False
  // after an error was recorded (the reasons in GetErrors).
  bool PlanMoveAside(plx::FileSetTransaction& set);
  const std::vector<std::wstring>& GetErrors() const { return errors_; }

  // The folder of the result files (empty for a base without one).
  std::wstring GetFolder() const;
  // The names' common part within the folder ("res" for "out/res.patch"):
  // the base of the transactions that replace them.
  std::string Stem() const;

  enum Entry { CELL = 0, PATCH, CLASS, LAND, PID, ADJ, SAMPLE, ENTRY_COUNT };

  // The name of an entry (0 cell .. 6 sample); empty when the folder is missing.
  std::wstring GetName(int entry) const { return entries_[entry].name; }
  // The backup name of an entry; empty when none was made.
  std::wstring GetBackupName(int entry) const { return entries_[entry].backup; }

  // The rests of the names (".land", ...) in the order readers are told to
  // look for a set by: the first a set has is its main file, which leaves
  // the names first and comes in last.
  static const std::vector<std::string>& MainRests();

 private:
  struct Item {
    std::wstring name;
    std::wstring backup;
    int number = 0;  // of the backup
  };
  // The first number that no entry's backup name has: 0 when none is left
  // (`blocking` the entry whose last backup name is taken), -1 after an
  // error was recorded.
  int FirstFreeNumber(int& blocking);
  // Plans (into `set`, when given) the moves of the existing entries to the
  // first free number; the number, 0 when nothing exists, -1 after an error
  // was recorded.
  int PlanFrom(plx::FileSetTransaction* set);
  std::filesystem::path FolderPath() const;
  // The entry's name after the stem (".patch").
  std::string RestOf(const Item& item) const;

  std::wstring base_path_;
  Item entries_[ENTRY_COUNT];
  std::vector<std::wstring> errors_;
};

// The path without one trailing ".cell", ".patch", ".class", ".land", ".adj"
// and ".sample", tried in that order (exact case).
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
