#pragma once
// The automatic save of a run: the result text files of one run written
// under one base name, earlier files of that name moved aside first. The
// document's Run command and the headless runner save the same way.

#include <string>

namespace plx {

class IPLX_Engine;
class IResultStore;

// Moves the existing result files of base aside (name + "_bk<n>"), then
// writes every set of the run that the store holds into new files: a level's
// file only when the engine computed that level, the adjacency file only when
// a set of the run has a table. Returns true and logs "Results saved using
// base file name: <base>." (level 4) when every file was written and closed.
// On failure returns false with the reasons in the log (level 2): a missing
// folder or a failed backup leaves every earlier file where it was and
// writes nothing; a file that cannot be created, written or closed leaves
// the backups made and whatever was written.
bool SaveRunResultFiles(IResultStore& store, IPLX_Engine& engine, int runId, const std::wstring& base);

}  // namespace plx
