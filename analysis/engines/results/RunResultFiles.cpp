#include "analysis/engines/results/RunResultFiles.h"

#include <new>

#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/IModel_CAT.h"
#include "core/OutputFolder.h"
#include "model/PlxIds.h"

namespace plx {

std::wstring SavedLine(const std::wstring& base, const std::wstring& movedAside) {
  if (movedAside.empty()) return FormatText(L"Results saved using base file name: %s", base);
  return FormatText(L"Results saved using base file name: %s (the earlier results were moved to %s)", base,
                    movedAside);
}

bool SaveRunResultFiles(IResultStore& store, int runId, const std::wstring& base, bool patchIdGrids,
                        std::int32_t* gridsRefused) {
  // The same save as the save-run dialog's, of every set of the run, with the
  // adjacency file wherever the run has one.
  CPathMaker maker(std::wstring(), base);
  maker.SetSavePatchIds(patchIdGrids);
  for (const std::shared_ptr<IResultsetSTD>& set : store.GetByRun(runId)) maker.AddItem(set.get());
  std::int32_t refused = 0;
  std::wstring movedAside;
  const bool saved = store.ExportPatchIdFiles(maker, refused, movedAside);
  if (gridsRefused) *gridsRefused += refused;
  if (!saved) return false;
  try {
    Log(LOG_INFO, SavedLine(base, movedAside) + L".");
  } catch (const std::bad_alloc&) {
    // The files are in place: a line that finds no memory does not undo them.
  }
  return true;
}

AutoSave SaveRunAutomatically(IModel_CAT& model, IResultStore& store,
                              const std::vector<std::shared_ptr<IResultsetSTD>>& results, std::int32_t* gridsRefused) {
  if (!model.IsOptionSet(option::AUTO_SAVE_RESULTS, 0)) return AutoSave::kNotAsked;
  for (const std::shared_ptr<IResultsetSTD>& set : results) {
    if (!set) continue;
    try {
      const std::wstring base = ResolveOutputBase(model.GetStringValue(text::OUTPUT_FOLDER_PATH, 0));
      const bool patchIdGrids = model.IsOptionSet(option::GENERATE_PATCH_ID_FILE, 0);
      return SaveRunResultFiles(store, set->GetRunId(), base, patchIdGrids, gridsRefused) ? AutoSave::kSaved
                                                                                           : AutoSave::kFailed;
    } catch (const std::bad_alloc&) {
      // Before a file was placed (once they are, the save says they are):
      // the earlier results are under their names.
      LogError(L"Patchlens cannot allocate memory to save the results.");
      return AutoSave::kFailed;
    }
  }
  return AutoSave::kNotAsked;
}

}  // namespace plx
