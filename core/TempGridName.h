#pragma once
// The names of the temporary patch-ID grids a run writes in the system's
// temporary folder ("~pid_tmp<n>v" and the format's extension), which many
// runs share: each run claims a free name and holds its number while the
// grid is in use (TempFileHold), and the grids of runs killed outright are
// swept by the next run.

#include <filesystem>
#include <memory>
#include <string>

#include "core/ILayer_INFO.h"
#include "core/TempFileHold.h"

namespace plx {

class IIO_Services;

// The name of a temporary grid of `info`'s format in `folder`, claimed as
// ClaimNumberedGridName claims one: made (empty), its number held by `hold`
// for this run alone while the grid is in use.
std::wstring ClaimTempGridName(IIO_Services& io, const std::wstring& folder, const ILayer_INFO<int>& info,
                               std::unique_ptr<TempFileHold>& hold);

// Removes the temporary grids of `folder` whose number no run holds.
void RemoveUnheldTempGrids(const std::filesystem::path& folder);

}  // namespace plx
