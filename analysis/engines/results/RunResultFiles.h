#pragma once
// The automatic save of a run: the result text files of one run written
// under one base name, earlier files of that name moved aside. The
// document's Run command and the headless runner save the same way, through
// the same save as the save-run dialog, so both write the same files.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plx {

class IModel_CAT;
class IResultStore;
class IResultsetSTD;

// Saves every set of the run that the store holds under base, as the
// save-run dialog's save does (IResultStore::ExportPatchIdFiles): earlier
// files of base moved aside (name + "_bk<n>"); a level's file only when a set
// holds values of that level (ResultFilesOf); the adjacency file when a set
// has a table; with `patchIdGrids`, the patch-ID grids of the sets that have
// one in the folder <base>.pid. Returns true and logs "Results saved using
// base file name: <base>." (level 4, SavedLine: with where earlier files of
// the names went) when everything is in place; the store
// then counts the run as saved, and once its files are in place it returns
// true whatever memory it finds afterwards. On failure returns false with the
// reasons in the log (level 2): the file set's errors when the folder is missing or no
// backup number is free (nothing is written, every earlier file stays where
// it was); the file that could not be created, written completely or put in
// place otherwise, after which no text file of this save is left and the
// earlier results are under their own names. A result file that another save
// of the same base put in place
// meanwhile is moved aside under a "_bk" name, never replaced (level 3 line).
// A patch-ID grid that another program replaced since the run wrote it is
// not copied and is counted in `gridsRefused`, when given; the save of the
// rest goes on.
// The start of a save's end line, without its full stop: "Results saved
// using base file name: <base>", and when the save moved earlier files of its
// names aside, " (the earlier results were moved to <base>.*_bk<n>)"
// (`movedAside` as IResultStore::ExportPatchIdFiles gives it). The automatic
// save and the save-run dialog end their lines with it.
std::wstring SavedLine(const std::wstring& base, const std::wstring& movedAside);

bool SaveRunResultFiles(IResultStore& store, int runId, const std::wstring& base, bool patchIdGrids = true,
                        std::int32_t* gridsRefused = nullptr);

// The save after a run, as the document and the headless runner make it: when
// the model's AUTO_SAVE_RESULTS is set and `results` holds a set,
// SaveRunResultFiles of the first set's run under the model's
// OUTPUT_FOLDER_PATH resolved by ResolveOutputBase (the store holds the sets
// already), with the patch-ID grids only when GENERATE_PATCH_ID_FILE asks for
// them (the run then writes none beside its inputs). kNotAsked when the
// option is off or there is no set; otherwise what the save came to: kSaved
// once its files are placed, whatever memory it finds afterwards; kFailed,
// with "Patchlens cannot allocate memory to save the results." (level 2),
// when it found no memory before (no file of it is left). The grids the save
// refused are counted in `gridsRefused`, when given.
enum class AutoSave { kNotAsked, kSaved, kFailed };
AutoSave SaveRunAutomatically(IModel_CAT& model, IResultStore& store,
                              const std::vector<std::shared_ptr<IResultsetSTD>>& results,
                              std::int32_t* gridsRefused = nullptr);

}  // namespace plx
