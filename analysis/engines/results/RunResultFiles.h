#pragma once
// The automatic save of a run: the result text files of one run written
// under one base name, earlier files of that name moved aside first. The
// document's Run command and the headless runner save the same way, and the
// files reach the disk through CResultFileCommit (all whole, or none).

#include <memory>
#include <string>
#include <vector>

namespace plx {

class IModel_CAT;
class IPLX_Engine;
class IResultStore;
class IResultsetSTD;

// Moves the existing result files of base aside (name + "_bk<n>"), then
// writes every set of the run that the store holds into new files: a level's
// file only when the engine computed that level, the adjacency file only when
// a set of the run has a table. Returns true and logs "Results saved using
// base file name: <base>." (level 4) when every file is in place under its
// own name; the store then counts the run as saved. On failure returns
// false with the reasons in the log (level 2):
// the file set's errors when the folder is missing or a backup failed
// (nothing is written, every earlier file stays where it was); "Error(s)
// encountered while trying to create output files." after the file that
// could not be created; the file that could not be written completely
// otherwise. After a failure no file of this save is left and the earlier
// results are back under their own names. A result file that another save
// of the same base put in place meanwhile is moved aside under a "_bk" name,
// never replaced (level 3 line).
bool SaveRunResultFiles(IResultStore& store, IPLX_Engine& engine, int runId, const std::wstring& base);

// The save after a run, as the document and the headless runner make it: when
// the model's AUTO_SAVE_RESULTS is set and `results` holds a set,
// SaveRunResultFiles of the first set's run under the model's
// OUTPUT_FOLDER_PATH (the store holds the sets already). kNotAsked when the
// option is off or there is no set; otherwise what the save came to.
enum class AutoSave { kNotAsked, kSaved, kFailed };
AutoSave SaveRunAutomatically(IModel_CAT& model, IResultStore& store, IPLX_Engine& engine,
                              const std::vector<std::shared_ptr<IResultsetSTD>>& results);

}  // namespace plx
