#pragma once
// Numbered names of grids a run makes in a folder that other runs may use at
// the same moment ("tiles00001" beside the inputs). A name free when looked at says nothing for
// the moment after: the grid's save replaces the file made for the name,
// which leaves it free while the save moves the file aside. So a run claims
// the name (TempFileHold::Claim) until its grid is under it, and the claim
// records what the run made there.

#include <memory>
#include <string>

#include "core/ILayer_INFO.h"
#include "core/TempFileHold.h"

namespace plx {

class IIO_Services;

// The first name of `pattern` (one "%d" directive, the format's extension
// added) in `folder` that no other run has claimed and whose number no file
// of any form carries, made (empty, `made` set), claimed by `hold`. The
// first time this process asks for a folder, pattern and format, the name
// the services judge free is taken first, also when a grid of another format
// carries its number (tiles00001.asc beside a new tiles00001.tif); later
// names are judged from one look at the folder, the process's own grids
// costing nothing. Where
// no claim can be made, the first free name made is the claim. A name that
// cannot be made is returned as it is (with no hold, `made` false): a save
// under it fails and says why.
std::wstring ClaimNumberedGridName(IIO_Services& io, const std::wstring& folder, const std::wstring& pattern,
                                   const ILayer_INFO<int>& info, std::unique_ptr<TempFileHold>& hold, bool& made);

}  // namespace plx
