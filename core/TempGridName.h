#pragma once
// The temporary patch-ID grids an earlier version of the program wrote in the
// system's temporary folder itself ("~pid_tmp<n>v" and the format's
// extension), each run claiming a free name there while the grid was in use
// (TempFileHold). A run now keeps them in a folder of its own
// (RunTempFolder); what a run of that version killed outright made under its
// claims is still removed by the next run.

#include <filesystem>

namespace plx {

// Removes from `folder` what runs killed outright made under their claims
// (and what their saves left there), as the folder's SaveTurn does, when
// this user has any claim or record there and nobody holds the folder's lock
// now: in a folder every user shares, another user may take that lock and
// keep it, and a run never waits for it. Otherwise nothing is done, and a
// later run clears what is left.
void RemoveUnheldTempGrids(const std::filesystem::path& folder);

}  // namespace plx
