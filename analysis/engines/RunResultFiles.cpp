/*
 * Saves one run's results in a fixed order: back up the old files, open the streams, let the store
 * write into them, then close and check each one. A step that fails ends the save with false, and
 * the steps after it do not run.
 */
#include "analysis/engines/RunResultFiles.h"

#include "analysis/engines/CResultStreamSet.h"
#include "analysis/engines/IPLX_Engine.h"
#include "analysis/engines/IResultStore.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "files/COutputFileSet.h"

namespace plx {

namespace {
const wchar_t* const kCreateError = L"Error(s) encountered while trying to create output files.";
}  // namespace

bool SaveRunResultFiles(IResultStore& store, IPLX_Engine& engine, int runId, const std::wstring& base) {
  COutputFileSet files(base);
  if (!files.BackupExisting()) {
    if (auto log = GetLog()) log->AddList(LOG_ERROR, files.GetErrors());
    return false;
  }
  const bool adjacency = store.HasAdjacency(runId);
  const bool land = engine.IsLandscapeLevel();
  const bool cls = engine.IsClassLevel();
  const bool patch = engine.IsPatchLevel();
  const bool cell = engine.IsCellLevel();
  CResultStreamSet streams = OpenResultStreams(files, cell, patch, cls, land, adjacency);
  if (streams.AnyFailed()) {
    LogError(kCreateError);
    return false;
  }
  if (!store.WriteAll(streams, runId)) return false;
  // A full disk may show only when the last buffer goes out: the close
  // counts as part of the write.
  for (auto* stream : {&streams.adjacency, &streams.cell, &streams.patch, &streams.classes, &streams.landscape}) {
    // On a standard file stream, close() without an open file sets the fail bit, so a file left
    // out of this run would count as an error without this test.
    if ((*stream)->is_open()) (*stream)->close();
    if ((*stream)->fail()) {
      LogError(kCreateError);
      return false;
    }
  }
  if (auto log = GetLog()) log->Add(LOG_INFO, FormatText(L"Results saved using base file name: %s.", base));
  return true;
}

}  // namespace plx
