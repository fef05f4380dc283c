#pragma once
// A raster on disk may be more than one file: a header, a projection or an
// auxiliary file beside the data, each named after the main file (forest.bil
// with forest.hdr and forest.prj, map.sdat with map.sgrd). Removing or copying
// a grid takes all of its files, or a removal leaves files behind and a copy
// cannot be read (WrittenGrid removes and copies a grid the program wrote).

#include <string>
#include <utility>
#include <vector>

namespace plx {

// The files of the grid whose main file is `path`: the main file first, then
// the other files GDAL lists for the dataset, as far as they lie in the main
// file's folder and are named after it (see ListFilesNamedAfterGrid). A file
// GDAL does not read (the program's own text and raw grids) is a grid of one
// file. Nothing here checks that the main file exists.
std::vector<std::wstring> ListGridFiles(const std::wstring& path);

// The files that exist now in the folder of `path` and are named after it:
// the main file itself, and every file whose name is the main file's stem (its
// name up to the extension) followed by a full stop and more.
std::vector<std::wstring> ListFilesNamedAfterGrid(const std::wstring& path);

// The copies that make the grid at `source`, of the files `files` (the main
// file and files named after it in its folder, as ListGridFiles gives them),
// a grid whose main file is `target`: {from, to} for each file, the main file
// to `target` and each other file to the target's folder under the target's
// name or stem followed by the rest of its own name (~pid_tmp1v.hdr goes to
// forest_pid8.hdr, ~pid_tmp1v.bil.aux.xml to forest_pid8.bil.aux.xml).
std::vector<std::pair<std::wstring, std::wstring>> PlanGridCopy(const std::wstring& source,
                                                                 const std::wstring& target,
                                                                 const std::vector<std::wstring>& files);

}  // namespace plx
