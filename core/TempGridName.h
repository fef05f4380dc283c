#pragma once
// The names of the temporary patch-ID grids a run writes in the system's
// temporary folder ("~pid_tmp<n>v" and the format's extension), which many
// runs of many users share: each run claims a free name while the grid is in
// use (TempFileHold), and what a run killed outright made under its claim is
// removed by the next run.

#include <filesystem>
#include <memory>
#include <string>

#include "core/ILayer_INFO.h"
#include "core/TempFileHold.h"

namespace plx {

class IIO_Services;

// The name of a temporary grid of `info`'s format in `folder`, claimed as
// ClaimNumberedGridName claims one: made (empty), claimed by `hold` for this
// run alone while the grid is in use.
std::wstring ClaimTempGridName(IIO_Services& io, const std::wstring& folder, const ILayer_INFO<int>& info,
                               std::unique_ptr<TempFileHold>& hold);

// Removes from `folder` what runs killed outright made under their claims
// (and what their saves left there), as the folder's SaveTurn does.
void RemoveUnheldTempGrids(const std::filesystem::path& folder);

}  // namespace plx
