/*
 * Works out which files belong to a raster from their names. SplitGridPath cuts the main file's
 * path into parts, and IsNamedAfter uses them to decide membership for both listings: one starts
 * from what GDAL reports, the other from what the folder holds. PlanGridCopy turns such a list
 * into source and target pairs; it only computes names and copies nothing.
 */
#include "analysis/engines/results/GridFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/FilePath.h"
#include "core/TextUtil.h"
#include "core/io/GdalUtil.h"
#include "files/COutputFileSet.h"

namespace fs = std::filesystem;

namespace plx {

namespace {

// A main file's path split for matching other names against it.
struct GridName {
  std::wstring folder;  // the path up to and with its last separator; empty for a bare name
  std::wstring name;
  std::wstring stem;  // the name without its extension
};

// Folder and name joined give the path back unchanged: "/out/forest.tif" splits into "/out/",
// "forest.tif" and the stem "forest".
GridName SplitGridPath(const std::wstring& path) {
  GridName grid;
  grid.name = FileNameText(path);
  grid.folder = path.substr(0, path.size() - grid.name.size());
  grid.stem = grid.name.substr(0, grid.name.size() - ExtensionText(grid.name).size());
  return grid;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The full stop after the stem keeps forest2.tif out of the grid forest.tif, while
// forest.tif.aux.xml belongs to it. With an empty stem only the exact name matches, as any name
// starting with a full stop would otherwise qualify.
bool IsNamedAfter(const GridName& grid, const std::wstring& name) {
  if (name == grid.name) return true;
  return !grid.stem.empty() && StartsWith(name, grid.stem + L".");
}

// Purely a comparison of path text, so "a/./b/" equals "a/b/", but links are not resolved.
bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return plx_io::FsPath(NormalizeSeparators(a)).lexically_normal() ==
         plx_io::FsPath(NormalizeSeparators(b)).lexically_normal();
}

}  // namespace

std::vector<std::wstring> ListGridFiles(const std::wstring& path) {
  std::vector<std::wstring> files{path};
  const GridName grid = SplitGridPath(path);
  if (grid.name.empty()) return files;
  for (const std::wstring& listed : plx_io::DatasetFiles(path)) {
    const std::wstring name = FileNameText(listed);
    if (!IsNamedAfter(grid, name)) continue;
    if (!SameFolder(listed.substr(0, listed.size() - name.size()), grid.folder)) continue;
    // Rebuilt with the caller's spelling of the folder, so the search below recognises the main
    // file when GDAL spells its path differently, and PlanGridCopy can find it by plain equality.
    const std::wstring file = grid.folder + name;
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}

std::vector<std::wstring> ListFilesNamedAfterGrid(const std::wstring& path) {
  std::vector<std::wstring> files;
  const GridName grid = SplitGridPath(path);
  if (grid.name.empty()) return files;
  // Both the main file's name and its stem followed by a full stop start with
  // the stem (the whole name when it has none).
  std::error_code ec;
  // The prefix only narrows the listing: forest2.tif passes it for forest.tif and is dropped by
  // IsNamedAfter.
  const std::wstring prefix = grid.stem.empty() ? grid.name : grid.stem;
  for (const fs::path& entry : plx_io::FilesStartingWith(plx_io::FsPath(grid.folder), NarrowString(prefix), ec)) {
    const std::wstring name = WidenString(entry.filename().u8string());
    // An entry whose type cannot be read counts as no directory and stays in the list.
    std::error_code typeError;
    if (IsNamedAfter(grid, name) && !fs::is_directory(entry, typeError)) files.push_back(grid.folder + name);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::pair<std::wstring, std::wstring>> PlanGridCopy(const std::wstring& source,
                                                                 const std::wstring& target,
                                                                 const std::vector<std::wstring>& files) {
  const GridName from = SplitGridPath(source);
  const GridName to = SplitGridPath(target);
  std::vector<std::pair<std::wstring, std::wstring>> plan;
  for (const std::wstring& file : files) {
    // The full name is tested before the stem. Copying a.bil to b.tif sends a.bil.aux.xml to
    // b.tif.aux.xml; the stem rule alone would give b.bil.aux.xml, which no longer follows the new
    // main file. The stem rule serves the rest, such as a.hdr to b.hdr, and relies on each name
    // starting with the source's stem.
    const std::wstring name = FileNameText(file);
    if (file == source)
      plan.emplace_back(file, target);
    else if (StartsWith(name, from.name + L"."))
      plan.emplace_back(file, to.folder + to.name + name.substr(from.name.size()));
    else
      plan.emplace_back(file, to.folder + to.stem + name.substr(from.stem.size()));
  }
  return plan;
}

}  // namespace plx
