#pragma once
// The automatic save of a run's results under one base file name: what the
// document does after a run when results are to be saved, and the one way
// result files of a run are written.

#include <string>

namespace plx {

class IPLX_Engine;
class IResultStore;

// Moves the earlier result files of the base name aside ("_bk" names), then
// writes the run's files for the levels the engine computed (and the
// adjacency file when a set of the run has a table) through a
// CResultFileCommit, and logs "Results saved using base file name: %s." (level
// 4). Returns true when every file is in place. On failure returns false with
// the reasons logged at level 2: the file set's errors when the folder is
// missing or a backup failed (nothing is written); "Error(s) encountered while
// trying to create output files." when a file cannot be created; the file
// that could not be written completely otherwise. After a failure no file of
// this save is left and the earlier results are back under their own names.
bool SaveRunResultFiles(IResultStore& store, IPLX_Engine& engine, int runId, const std::wstring& base);

}  // namespace plx
