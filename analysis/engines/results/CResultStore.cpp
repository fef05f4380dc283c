#include "analysis/engines/results/CResultStore.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/CResultFileCommit.h"
#include "analysis/engines/results/CResultStreamSet.h"
#include "analysis/engines/results/GridFiles.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/PatchIdGrid.h"
#include "analysis/engines/results/SampleTable.h"
#include "analysis/engines/results/WrittenGrid.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IActiveModel.h"
#include "core/ILog.h"
#include "core/WorkerThreads.h"
#include "core/ISession.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "files/COutputFileSet.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace fs = std::filesystem;

namespace plx {

namespace {
const wchar_t* const kWriteError = L"Error writing output files on disk";
const wchar_t* const kSaveMemoryError = L"Patchlens cannot allocate memory to save the results.";

// The neighbourhood rule of the active model, or 0 when there is none.
int ModelNeighbourRule() {
  auto session = GetSession();
  if (!session) return 0;
  auto model = session->GetActiveModel().GetModel();
  if (!model) return 0;
  return model->GetNumericIntValue(numeric::NEIGHBORHOOD_RULE, 0);
}

}  // namespace

ResultFiles ResultFilesOf(const std::vector<IResultsetSTD*>& sets, bool adjacencyAsked) {
  ResultFiles files;
  for (const IResultsetSTD* set : sets) {
    if (!set) continue;
    files.patch = files.patch || set->HasLevel(LEVEL_PATCH);
    files.cls = files.cls || set->HasLevel(LEVEL_CLASS);
    files.land = files.land || set->HasLevel(LEVEL_LANDSCAPE);
    files.adjacency = files.adjacency || (adjacencyAsked && set->GetAdjacency() != nullptr);
  }
  files.samples = HasSamplePlaces(sets);
  return files;
}

std::shared_ptr<IResultStore> CreateResultStore() { return std::make_shared<CResultStore>(); }

void CResultStore::AddAll(const std::vector<std::shared_ptr<IResultsetSTD>>& sets) {
  for (const auto& set : sets) {
    if (set) Add(set);
  }
}

void CResultStore::Add(std::shared_ptr<IResultsetSTD> set) {
  // A run that gains a set has results no save has written.
  if (set) saved_runs_.erase(set->GetRunId());
  sets_.push_back(std::move(set));
}

std::vector<int> CResultStore::GetRunIds() const {
  std::set<int> ids;
  for (const auto& set : sets_) {
    if (set) ids.insert(set->GetRunId());
  }
  return std::vector<int>(ids.begin(), ids.end());
}

std::vector<std::shared_ptr<IResultsetSTD>> CResultStore::GetByRun(int runId) const {
  std::vector<std::shared_ptr<IResultsetSTD>> out;
  for (const auto& set : sets_) {
    if (set && set->GetRunId() == runId) out.push_back(set);
  }
  return out;
}

bool CResultStore::HasAdjacency(int runId) const {
  for (const auto& set : sets_) {
    if (set && set->GetRunId() == runId && set->GetAdjacency()) return true;
  }
  return false;
}

void CResultStore::RemoveRun(int runId) {
  sets_.erase(std::remove_if(sets_.begin(), sets_.end(),
                             [runId](const std::shared_ptr<IResultsetSTD>& s) {
                               return s && s->GetRunId() == runId;
                             }),
              sets_.end());
  saved_runs_.erase(runId);
}

bool WriteResultSets(const std::vector<IResultsetSTD*>& sets, CResultStreamSet& streams, bool adjacency) {
  std::wofstream unopened;
  std::wofstream& patch = streams.patch ? *streams.patch : unopened;
  std::wofstream& cls = streams.classes ? *streams.classes : unopened;
  std::wofstream& land = streams.landscape ? *streams.landscape : unopened;
  // A level's header comes from the first set that holds the level, so a
  // first set without class values does not leave the class file headless.
  bool headed[3] = {false, false, false};
  std::wostream* headerStreams[3] = {&patch, &cls, &land};
  bool sound = true;
  // Saving runs on the thread that asks for it (the program's window thread
  // after a run), within the run's thread count all the same: one task arena
  // for every set of the save.
  RunOnWorkerThreads([&] {
    for (IResultsetSTD* set : sets) {
      if (!set) continue;
      for (int i = 0; i < 3; ++i) {
        if (!headed[i]) headed[i] = set->WriteHeader(*headerStreams[i], i + 2);
      }
      std::wofstream& adj =
          (adjacency && set->GetAdjacency() && streams.adjacency) ? *streams.adjacency : unopened;
      sound = set->WriteRows(adj, patch, cls, land) && sound;
    }
  });
  if (streams.samples) sound = WriteSampleTable(sets, *streams.samples) && sound;
  return sound;
}

bool CResultStore::WriteAll(CResultStreamSet& streams, int runId) {
  std::vector<IResultsetSTD*> sets;
  for (const auto& set : GetByRun(runId)) sets.push_back(set.get());
  const bool sound = WriteResultSets(sets, streams, streams.adjacencyRequested);
  if (!sound) Log(LOG_ERROR, kWriteError);
  return sound;
}

bool CResultStore::ExportPatchIdFiles(const CPathMaker& maker, std::int32_t& gridsRefused, std::wstring& movedAside) {
  movedAside.clear();
  std::int32_t refused = 0;
  std::wstring moved;
  try {
    const std::vector<CPathMaker::Item>& items = maker.GetItems();
    const std::wstring base = maker.GetBasePath();
    if (base.empty()) {
      Log(LOG_ERROR, kWriteError);
      return false;
    }
    std::vector<IResultsetSTD*> sets;
    sets.reserve(items.size());
    for (const auto& item : items) sets.push_back(item.set);
    const ResultFiles written = ResultFilesOf(sets, maker.GetSaveAdjacency());

    // Earlier results under these names go aside in the plan that puts the
    // new files in place, and stay where they are should this save fail;
    // a save that could not move them aside writes nothing.
    COutputFileSet names(base);
    if (!names.CanMoveAside()) {
      if (auto log = GetLog()) log->AddList(LOG_ERROR, names.GetErrors());
      return false;
    }
    // Text files: all whole, or none.
    CResultFileCommit files(&names);
    if (!files.OpenLevels(names, false, written.patch, written.cls, written.land, written.adjacency)) {
      Log(LOG_ERROR, kWriteError);
      return false;
    }
    // The samples of a sampled run are placed by their table, which goes
    // with the rows it places.
    if (written.samples && !files.OpenSampleTable(names)) {
      Log(LOG_ERROR, kWriteError);
      return false;
    }
    WriteResultSets(sets, files.Streams(), written.adjacency);
    // The grids' folder takes its name with the text files: a set under one
    // base name is one save's, its grids with its tables. A grid that could
    // not be copied (a full disk) fails the save whole: nothing of it is
    // placed, and the earlier set stays under the names with its grids. A
    // grid another program replaced is no part of the set: it is left out
    // and counted, and a folder left with no grid is not placed.
    if (maker.GetSavePatchIds() && !WritePatchIdGrids(maker, files, refused)) {
      files.Abandon();
      return false;
    }
    if (!files.Commit()) {
      Log(LOG_ERROR, kWriteError);
      return false;
    }
    moved = files.MovedAside();
  } catch (const std::bad_alloc&) {
    // Before its files were placed: none of them is left, the earlier results
    // are under their names.
    Log(LOG_ERROR, kSaveMemoryError);
    return false;
  } catch (const std::exception&) {
    Log(LOG_ERROR, kWriteError);
    return false;
  }
  // The files are in place: no memory the save lacks from here on makes it a
  // failure.
  gridsRefused += refused;
  movedAside.swap(moved);
  MarkListedRunsSaved(maker);
  return true;
}

bool CResultStore::WritePatchIdGrids(const CPathMaker& maker, CResultFileCommit& files, std::int32_t& refused) {
  const std::vector<CPathMaker::Item>& items = maker.GetItems();
  // The sampled analyses keep no grid: no folder is made for none.
  if (std::none_of(items.begin(), items.end(), [](const auto& item) { return item.set && item.set->GetPatchIdInfo(); }))
    return true;
  const std::wstring target = maker.GetPidPath();
  const std::wstring folder = files.OpenFolder(target);
  if (folder.empty()) {
    Log(LOG_ERROR,
        L"PID output folder cannot be created. Verify that the parent folder exists and you have "
        L"permission to write in it: " +
            target);
    return false;
  }
  int copied = 0;
  for (const auto& item : items) {
    if (!item.set) continue;
    const auto info = item.set->GetPatchIdInfo();
    if (!info) {
      Log(LOG_WARNING, L"No patch ID grid to save for: " + item.name);
      continue;
    }
    // The rule of the run that found the patches names the grid; the model's
    // rule may have changed since.
    int rule = item.set->GetNeighbourRule();
    if (rule <= 0) rule = ModelNeighbourRule();
    if (rule <= 0) {
      Log(LOG_ERROR, L"No neighbour rule known for the patch ID grid of: " + item.name);
      ++refused;
      continue;
    }
    const std::wstring name = MakePidFileName(item.name, rule);
    // Every file of the grid as the run wrote it is copied under the new
    // name, so a format that keeps a header beside the data stays readable;
    // no file is overwritten.
    const WrittenGrid& grid = item.set->GetPatchIdFiles();
    const auto copies = PlanGridCopy(grid.Path(), JoinPathText(folder, name), grid.Files());
    const auto taken =
        std::find_if(copies.begin(), copies.end(), [](const auto& copy) { return PathExists(copy.second); });
    if (taken != copies.end()) {
      Log(LOG_ERROR, L"A file with this name already exists: " + JoinPathText(target, FileNameText(taken->second)));
      ++refused;
      continue;
    }
    WrittenGrid::State state = WrittenGrid::State::kRemoved;
    try {
      // Copied from the files proved to be the run's, never from another
      // program's file under the grid's name.
      // Named in the save's record before they are made: a save killed while
      // it copies leaves nothing the next one does not clear.
      std::vector<std::wstring> coming;
      for (const auto& copy : copies) coming.push_back(copy.second);
      files.NoteComingInFolder(target, coming);
      if (!copies.empty()) state = grid.CopyTo(copies);
      if (state == WrittenGrid::State::kIntact) {
        std::vector<std::wstring> written;
        for (const auto& copy : copies) written.push_back(copy.second);
        files.NoteInFolder(target, written);
      }
    } catch (const fs::filesystem_error&) {
      // A grid that cannot be copied (a full disk): the copies stop there.
      Log(LOG_ERROR, kWriteError);
      return false;
    }
    if (state != WrittenGrid::State::kIntact) {
      Log(LOG_ERROR, FormatText(L"%s, so it is not saved into %s: %s", PatchIdGridChangeText(item.name, state),
                                target, grid.Path()));
      ++refused;
    } else {
      ++copied;
    }
  }
  // Every grid left out: no empty folder takes the name.
  if (copied == 0 && !files.DropFolder(target)) {
    Log(LOG_ERROR, kWriteError);
    return false;
  }
  return true;
}

void CResultStore::MarkListedRunsSaved(const CPathMaker& maker) {
  try {
    std::set<const IResultsetSTD*> listed;
    std::set<int> runs;
    for (const auto& item : maker.GetItems()) {
      if (!item.set) continue;
      listed.insert(item.set);
      runs.insert(item.set->GetRunId());
    }
    for (int runId : runs) {
      const auto sets = GetByRun(runId);
      if (!sets.empty() &&
          std::all_of(sets.begin(), sets.end(), [&](const auto& s) { return listed.count(s.get()) > 0; }))
        MarkRunSaved(runId);
    }
  } catch (const std::bad_alloc&) {
    // The files are in place all the same; the runs not marked stay unsaved,
    // and a later close offers to save them again.
  }
}

void CResultStore::Clear() {
  sets_.clear();
  saved_runs_.clear();
}

void CResultStore::MarkRunSaved(int runId) {
  if (!GetByRun(runId).empty()) saved_runs_.insert(runId);
}

std::vector<int> CResultStore::GetUnsavedRunIds() const {
  std::vector<int> unsaved;
  for (int runId : GetRunIds())
    if (!IsRunSaved(runId)) unsaved.push_back(runId);
  return unsaved;
}

}  // namespace plx

std::wstring MakePidFileName(const std::wstring& name, int rule) {
  const std::wstring file = FileNameText(name);
  const std::wstring ext = ExtensionText(file);
  const std::wstring stem = file.substr(0, file.size() - ext.size());
  return stem + L"_pid" + std::to_wstring(rule) + ext;
}
