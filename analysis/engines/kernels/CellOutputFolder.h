#pragma once
// The folder that receives the grids of one cell-level kernel analysis: a new
// numbered folder ("uniform_1", "uniform_2", ... or "mwk_1", ...) inside the
// folder "_out" beside the input, so that no run writes over an earlier one.

#include <memory>
#include <string>

#include "core/FreshOutputFolder.h"

namespace plx {

// Creates "_out" in the input's folder (an existing one is used) and in it
// the first folder named by `pattern` (one "%d") formatted with n = 1 to
// 10000, and lowered, under which nothing exists yet; returns it open for
// new grids (FreshOutputFolder: marked unfinished until finished or closed).
// Folders of that pattern whose runs were killed are cleared first (their
// runs' files removed, and each folder when nothing else is in it). Both
// "/" and "\" end the input's folder. Only the added names are lowered: the
// input's folder is used as it is written. The creation claims the name: a
// number another run took meanwhile is passed over. Throws plx_exception
// "IO error: " for an empty input path and "Filesystem error: " when no
// folder could be made (a missing or read-only folder, no free number).
std::unique_ptr<FreshOutputFolder> MakeCellOutputFolder(const std::wstring& inputPath, const std::wstring& pattern);

}  // namespace plx
