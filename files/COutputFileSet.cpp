/*
 * Builds the result file names of one base path and plans how files already under them move to
 * backup names. The constructor cleans the path and fills the names only when the folder exists;
 * otherwise it records an error. CanMoveAside and PlanMoveAside both run PlanFrom, the first
 * without a transaction as a trial, the second adding the moves to the caller's. Errors gather in
 * errors_ and are never cleared, so after one both calls return false.
 */
#include "files/COutputFileSet.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/FilePath.h"
#include "core/FileSetTransaction.h"
#include "core/Format.h"
#include "core/OutputFolder.h"
#include "core/PathText.h"
#include "core/TextUtil.h"

namespace fs = std::filesystem;

namespace {

// Indexed by COutputFileSet::Entry, so the order must stay that of the enum.
const wchar_t* const kExtensions[COutputFileSet::ENTRY_COUNT] = {L"cell", L"patch", L"class", L"land",
                                                                  L"pid",  L"adj",   L"sample"};
constexpr int kMaxBackups = 1000;

// The number goes after the extension: "res.patch" with 3 becomes "res.patch_bk3".
std::wstring BackupName(const std::wstring& name, int n) { return name + plx::FormatText(L"_bk%d", n); }

std::wstring BackupError(const std::wstring& name, const std::wstring& backup) {
  return plx::FormatText(L"Cannot create backup for file '%s' -> %s. Please check folder permissions.", name, backup);
}

// Whether something is under the name; true when that cannot be told.
bool ExistsOrUnknown(const std::wstring& path) {
  try {
    return PathExists(path);
  } catch (const fs::filesystem_error&) {
    return true;
  }
}

// Position of the "." that starts the extension of the last element, or npos.
std::size_t ExtensionDot(const std::wstring& path) {
  const std::size_t start = FileNameStart(path);
  const std::wstring name = path.substr(start);
  if (name == L"." || name == L"..") return std::wstring::npos;
  const std::size_t dot = name.rfind(L'.');
  // A leading dot starts a name, not an extension: ".cell" has none, while "a.cell" has its dot at
  // 1.
  if (dot == std::wstring::npos || dot == 0) return std::wstring::npos;
  return start + dot;
}

}  // namespace

std::wstring NormalizeSeparators(const std::wstring& path) {
  std::wstring out = path;
  for (auto& c : out) {
    if (c == L'\\') c = L'/';
  }
  return out;
}

std::wstring ExtensionText(const std::wstring& path) {
  const std::size_t dot = ExtensionDot(path);
  return dot == std::wstring::npos ? std::wstring() : path.substr(dot);
}

std::wstring ReplaceExtensionText(const std::wstring& path, const std::wstring& extension) {
  const std::size_t dot = ExtensionDot(path);
  const std::wstring stem = dot == std::wstring::npos ? path : path.substr(0, dot);
  // The extension is passed without its dot. Only the last one is replaced: "out/run.1" with
  // "cell" gives "out/run.cell".
  return stem + L"." + extension;
}

bool PathExists(const std::wstring& path) {
  if (path.empty()) return false;
  // Throws on any error other than absence (a denied search permission, say).
  return fs::symlink_status(plx_io::FsPath(path)).type() != fs::file_type::not_found;
}

std::wstring StripResultExtension(const std::wstring& path) {
  std::wstring out = path;
  // One pass in this order: "a.land.cell" loses both endings, but "a.cell.land" keeps ".cell",
  // whose turn is over when ".land" goes.
  for (const wchar_t* ext : {L".cell", L".patch", L".class", L".land", L".adj", L".sample"}) {
    const std::wstring suffix(ext);
    if (EndsWith(out, suffix)) out.erase(out.size() - suffix.size());
  }
  return out;
}

COutputFileSet::COutputFileSet(const std::wstring& basePath)
    : base_path_(StripResultExtension(NormalizeSeparators(basePath))) {
  // A bare name is a file of the current folder.
  const std::wstring folder = plx::OutputFolderOf(base_path_);
  bool folderExists = false;
  try {
    folderExists = PathExists(folder);
  } catch (const fs::filesystem_error&) {
    // A folder that cannot even be examined cannot hold the results either.
  }
  if (folderExists) {
    for (int i = 0; i < ENTRY_COUNT; ++i) entries_[i].name = ReplaceExtensionText(base_path_, kExtensions[i]);
  } else {
    errors_.push_back(plx::FormatText(L"'%s' must be an existing folder.", folder));
  }
}

std::wstring COutputFileSet::GetFolder() const { return ParentPathText(base_path_); }

std::string COutputFileSet::Stem() const {
  // Goes through the same replacement as the entry names, so the stem is their true common part:
  // "res.x" less its last two characters gives "res".
  const std::wstring named = FileNameText(ReplaceExtensionText(base_path_, L"x"));
  return NarrowString(named.substr(0, named.size() - 2));
}

const std::vector<std::string>& COutputFileSet::MainRests() {
  static const std::vector<std::string> rests = {".land", ".class", ".patch", ".cell", ".adj", ".sample", ".pid"};
  return rests;
}

std::filesystem::path COutputFileSet::FolderPath() const { return plx_io::FsPath(GetFolder()); }

std::string COutputFileSet::RestOf(const Item& item) const {
  // Both texts are narrowed before measuring, so the cut is right even where a character takes
  // several bytes.
  return NarrowString(FileNameText(item.name)).substr(Stem().size());
}

bool COutputFileSet::CanMoveAside() {
  if (!errors_.empty()) return false;
  const int n = PlanFrom(nullptr);
  // PlanFrom filled in backup names, but nothing will move, so they must not be reported.
  for (Item& item : entries_) item.backup.clear();
  return n >= 0;
}

bool COutputFileSet::PlanMoveAside(plx::FileSetTransaction& set) { return errors_.empty() && PlanFrom(&set) >= 0; }

int COutputFileSet::PlanFrom(plx::FileSetTransaction* set) {
  std::vector<Item*> present;
  for (Item& item : entries_) {
    try {
      if (PathExists(item.name)) present.push_back(&item);
    } catch (const fs::filesystem_error&) {
      // Unknown whether a file would be overwritten: do not write at all.
      errors_.push_back(BackupError(item.name, BackupName(item.name, 1)));
      return -1;
    }
  }
  // With nothing to move, the transaction gets neither moves nor a main file.
  if (present.empty()) return 0;
  int blocking = 0;
  const int n = FirstFreeNumber(blocking);
  if (n == 0) errors_.push_back(plx::FormatText(L"Too many backups for file '%s'", entries_[blocking].name));
  if (n <= 0) return -1;
  for (Item* item : present) {
    item->backup = BackupName(item->name, n);
    item->number = n;
    if (set) set->KeepAside(RestOf(*item), n);
  }
  if (set) set->SetMain(MainRests());
  return n;
}

int COutputFileSet::FirstFreeNumber(int& blocking) {
  for (int n = 1; n <= kMaxBackups; ++n) {
    bool free = true;
    // Checks every entry, including those with no file now, so a number never mixes two sets: with
    // "res.cell_bk1" and "res.land_bk2" on disk, the answer is 3.
    for (int i = 0; free && i < ENTRY_COUNT; ++i) {
      const Item& item = entries_[i];
      const std::wstring candidate = BackupName(item.name, n);
      try {
        free = !PathExists(candidate);
      } catch (const fs::filesystem_error&) {
        // A name that cannot even be examined (too long, say) holds nothing;
        // it cannot take a file that exists, though.
        if (!ExistsOrUnknown(item.name)) continue;
        errors_.push_back(BackupError(item.name, candidate));
        return -1;
      }
      // After the last number fails, this holds the entry that PlanFrom names in its error.
      if (!free) blocking = i;
    }
    if (free) return n;
  }
  return 0;
}

