#include "analysis/engines/results/RunResultFiles.h"

#include "analysis/engines/results/CResultFileCommit.h"
#include "analysis/engines/IPLX_Engine.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/IModel_CAT.h"
#include "files/COutputFileSet.h"
#include "model/PlxIds.h"

namespace plx {

bool SaveRunResultFiles(IResultStore& store, IPLX_Engine& engine, int runId, const std::wstring& base) {
  COutputFileSet names(base);
  if (!names.BackupExisting()) {
    if (auto log = GetLog()) log->AddList(LOG_ERROR, names.GetErrors());
    return false;
  }
  const bool adjacency = store.HasAdjacency(runId);
  const bool land = engine.IsLandscapeLevel();
  const bool cls = engine.IsClassLevel();
  const bool patch = engine.IsPatchLevel();
  const bool cell = engine.IsCellLevel();
  CResultFileCommit commit(&names);
  if (!commit.OpenLevels(names, cell, patch, cls, land, adjacency)) {
    LogError(L"Error(s) encountered while trying to create output files.");
    return false;
  }
  // A write that fails leaves its stream failed; the commit finds it, names
  // the file and puts the earlier results back, so the store's own verdict
  // adds nothing here.
  store.WriteAll(commit.Streams(), runId);
  if (!commit.Commit()) return false;
  store.MarkRunSaved(runId);
  Log(LOG_INFO, FormatText(L"Results saved using base file name: %s.", base));
  return true;
}

AutoSave SaveRunAutomatically(IModel_CAT& model, IResultStore& store, IPLX_Engine& engine,
                              const std::vector<std::shared_ptr<IResultsetSTD>>& results) {
  if (!model.IsOptionSet(option::AUTO_SAVE_RESULTS, 0)) return AutoSave::kNotAsked;
  for (const std::shared_ptr<IResultsetSTD>& set : results) {
    if (!set) continue;
    const std::wstring base = model.GetStringValue(text::OUTPUT_FOLDER_PATH, 0);
    return SaveRunResultFiles(store, engine, set->GetRunId(), base) ? AutoSave::kSaved : AutoSave::kFailed;
  }
  return AutoSave::kNotAsked;
}

}  // namespace plx
