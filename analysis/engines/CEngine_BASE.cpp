#include "analysis/engines/CEngine_BASE.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/LogOncePerRun.h"
#include "core/IProgressReporter.h"
#include "core/ISession.h"
#include "core/MemoryStatus.h"
#include "core/MessageText.h"
#include "core/PlxConstants.h"
#include "core/RunMemoryBudget.h"
#include "core/TextUtil.h"
#include "core/ThreadStopReporter.h"
#include "core/WorkerThreads.h"
#include "core/plx_exception.h"
#include "model/IGrd_Batch.h"
#include "model/AnalysedLengths.h"
#include "model/AnalysisNeeds.h"
#include "model/AnalysisTypeTable.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

// What a raster left out for lack of memory logs at level 2, whether it was
// refused before loading, its analysis found the run's memory used up or its
// plan found no room; the figures go before it at level 4.
const wchar_t* const kLeftOutForMemory =
    L"Patchlens cannot allocate memory for analysis. The dataset is left out; the run goes on.";

}  // namespace

CEngine_BASE::CEngine_BASE(std::shared_ptr<IModel_CAT> m, std::int32_t* counter, std::int32_t analysisType)
    : runCounter(counter ? counter : &ownCounter_), model(std::move(m)), analysisType_(analysisType) {}

CEngine_BASE::~CEngine_BASE() {
  if (model) model->ReleaseDataset();
  results.clear();
  progress.reset();
  model.reset();
}

std::int32_t CEngine_BASE::LevelOption(std::int32_t level) const {
  const AnalysisTypeEntry* entry = FindAnalysisType(analysisType_);
  return entry ? plx::LevelOption(*entry, level) : option::UNAVAILABLE_LEVEL_STATS;
}

std::int32_t CEngine_BASE::GetCellOption() const { return LevelOption(LEVEL_CELL); }
std::int32_t CEngine_BASE::GetPatchOption() const { return LevelOption(LEVEL_PATCH); }
std::int32_t CEngine_BASE::GetClassOption() const { return LevelOption(LEVEL_CLASS); }
std::int32_t CEngine_BASE::GetLandscapeOption() const { return LevelOption(LEVEL_LANDSCAPE); }

bool CEngine_BASE::IsLevel(std::int32_t level) {
  if (!model) return false;
  // The option first: the metrics are counted only for a level that is on.
  if (!model->IsOptionSet(LevelOption(level), 0)) return false;
  return model->CountSelectedMetrics(level, true) != 0;
}

bool CEngine_BASE::IsCellLevel() { return IsLevel(LEVEL_CELL); }
bool CEngine_BASE::IsPatchLevel() { return IsLevel(LEVEL_PATCH); }
bool CEngine_BASE::IsClassLevel() { return IsLevel(LEVEL_CLASS); }
bool CEngine_BASE::IsLandscapeLevel() { return IsLevel(LEVEL_LANDSCAPE); }

std::int32_t CEngine_BASE::GetRunId() const { return *runCounter; }

const RunSettings& CEngine_BASE::DatasetSettings(double cellSize) {
  if (!inDataset_) settings = ReadRunSettings(*model, analysisType_, cellSize);
  return settings;
}

std::vector<std::shared_ptr<IResultsetSTD>> CEngine_BASE::Run() {
  if (progress) progress->SetState(PROGRESS_RUNNING);
  ++*runCounter;
  outcome_ = RunOutcome();
  // A table's notes on its own content come once, not once per raster.
  const RunMessageScope messages;
  const auto outOfMemory = [this] {
    Log(LOG_ERROR, L"Patchlens cannot allocate memory for analysis. Model execution halted.");
    EndEarly(&RunOutcome::outOfMemory, &RunOutcome::notReached);
  };
  try {
    // Every parallel loop of the run stays within the run's thread count, and
    // every large allocation of a run that keeps result sets within the
    // memory the run may take. The types that write grids plan their memory
    // by their grids (the moving window's passes, the kernels' workers).
    RunOnWorkerThreads([this] {
      // The raster drivers, which are handed no reporter, look at the run's.
      const ThreadStopReporter stops(progress.get());
      const AnalysisTypeEntry* entry = FindAnalysisType(analysisType_);
      std::optional<RunMemoryBudget> budget;
      std::optional<RunMemoryBudget::Installed> installed;
      if (entry && entry->output == AnalysisOutput::kResultSets) installed.emplace(budget.emplace());
      struct KeepPeak {
        const std::optional<RunMemoryBudget>& budget;
        std::uint64_t& peak;
        ~KeepPeak() { peak = budget ? budget->Peak() : 0; }
      } keepPeak{budget, memoryPeak_};
      RunBatch();
    });
  } catch (const user_interruption&) {
    Log(LOG_INFO, L"Model execution cancelled by user.");
    outcome_.stopped = true;
    EndEarly(&RunOutcome::cancelled, &RunOutcome::cancelled);
  } catch (const plx_exception& e) {
    Log(LOG_ERROR, FormatText(L"[%s]. Model execution halted.", e.wtext()));
    EndEarly(&RunOutcome::failed, &RunOutcome::notReached);
  } catch (const std::bad_alloc&) {
    outOfMemory();
  } catch (const std::exception& e) {
    // A worker thread whose stack found no room is memory the run lacks: the
    // sets made so far are kept as after any failed allocation.
    if (IsThreadStartFailure(e)) {
      outOfMemory();
    } else {
      Log(LOG_ERROR,
          FormatText(L"Unexpected error encountered: [%s]. Model execution halted.", WidenString(e.what())));
      EndEarly(&RunOutcome::failed, &RunOutcome::notReached);
    }
  } catch (...) {
    Log(LOG_ERROR, L"Unknown error encountered. Model execution halted.");
    EndEarly(&RunOutcome::failed, &RunOutcome::notReached);
  }
  RunEnded();
  if (progress) progress->SetState(PROGRESS_FINISHED);
  // The sets go to the caller alone: an engine kept after its run (the
  // document keeps the last one) must not hold them, nor the temporary
  // folder their patch-ID grids keep, once the caller drops them.
  std::vector<std::shared_ptr<IResultsetSTD>> handed;
  handed.swap(results);
  return handed;
}

void CEngine_BASE::CountNeverComputed() {
  const std::vector<std::wstring> names = model ? SelectedNeverComputed(*model) : std::vector<std::wstring>();
  if (names.empty()) return;
  std::wstring listed;
  for (const std::wstring& name : names) listed += (listed.empty() ? L"" : L", ") + name;
  Log(LOG_WARNING, FormatText(L"Selected metrics that no analysis type computes have no value in the results: %s.",
                              listed));
  outcome_.metricsNotComputed = static_cast<std::int32_t>(names.size());
}

void CEngine_BASE::CountNotWritten(RunOutcome::Grid kind, std::int32_t count) {
  if (count > 0) outcome_.gridsNotWritten[kind] += count;
}

void CEngine_BASE::CountSamplesCut(std::int64_t kept, std::int64_t asked, std::int64_t refused, std::int64_t empty) {
  ++outcome_.samplesCut;
  outcome_.samplesDrawn += kept;
  outcome_.samplesAsked += asked;
  outcome_.samplesRefused += refused;
  outcome_.samplesEmpty += empty;
}

void CEngine_BASE::CountStoppedSamples(bool RunOutcome::*what) { outcome_.*what = true; }

void CEngine_BASE::CountStoppedGrids(std::int32_t written, std::int32_t planned, const std::wstring& keptFolder) {
  outcome_.stoppedGrids = RunOutcome::StoppedGrids{written, planned, keptFolder};
}

void CEngine_BASE::EndEarly(std::int32_t RunOutcome::*first, std::int32_t RunOutcome::*rest) {
  const std::int32_t left = outcome_.Unaccounted();
  if (left == 0) return;
  outcome_.*first += 1;
  outcome_.*rest += left - 1;
}

void CEngine_BASE::RunBatch() {
  Log(LOG_INFO, FormatText(GetMessageText(29), GetRunId()));
  CountNeverComputed();
  std::shared_ptr<IGrd_Batch> batch = model ? model->GetBatch() : nullptr;
  if (batch) {
    outcome_.total = std::max(0, batch->Count() - batch->FirstIndex());
    for (std::int32_t i = batch->FirstIndex(); i < batch->Count(); ++i) {
      std::shared_ptr<ILayer_INFO<int>> info = batch->At(i);
      if (!info) {
        ++outcome_.failed;
        continue;
      }
      const std::wstring path = info->GetNameExternal();
      // A stop requested between two entries surfaces here.
      if (progress) progress->SetSubText(path.c_str());
      struct RestorePath {
        ILayer_INFO<int>& info;
        const std::wstring& path;
        ~RestorePath() { info.SetNameExternal(path.c_str()); }
      } restore{*info, path};
      // Notes about the map, said by any of its samples or windows, come
      // once when it is done, naming it.
      const MapMessageScope mapNotes(path);
      AnalyseBatchEntry(info);
    }
  }
  // A stop requested after the run's last progress call (while the last
  // samples of a raster were analysed, or its ID grid written) is still seen:
  // the run ends finished only when no stop was pending until then.
  if (progress && progress->Finish()) throw user_interruption();
  Log(LOG_INFO, FormatText(GetMessageText(30), GetRunId()));
}

std::uint64_t CEngine_BASE::GridBytes(const ILayer_INFO<int>& info) {
  const std::int32_t rows = info.GetRowCount(), cols = info.GetColCount();
  if (rows < 1 || cols < 1) return 0;
  return (static_cast<std::uint64_t>(rows) + 2) * (static_cast<std::uint64_t>(cols) + 2) * 4;
}

std::uint64_t CEngine_BASE::LeastDatasetBytes(const ILayer_INFO<int>& info) const { return 2 * GridBytes(info); }

bool CEngine_BASE::FitsInMemory(const ILayer_INFO<int>& info) const {
  const std::uint64_t needed = LeastDatasetBytes(info);
  if (needed == 0) return true;
  const MemoryStatus memory = GetMemoryStatus();
  if (needed <= memory.available) return true;
  Log(LOG_INFO, FormatText(L"Physical memory: %dk, available: %dk", memory.total / 1024, memory.available / 1024));
  Log(LOG_INFO, FormatText(L"Memory the analysis of the dataset needs: at least %dk", (needed + 1023) / 1024));
  LogError(kLeftOutForMemory);
  return false;
}

std::int32_t CEngine_BASE::AnalyseWithinMemory(const std::shared_ptr<ILayer_INT32>& layer) {
  try {
    // The class map, loaded already, is the first thing the analysis holds.
    const RunMemoryCharge grid(GridBytes(*layer->GetInfo()));
    return AnalyseDataset(layer);
  } catch (const run_memory_exhausted& e) {
    Log(LOG_INFO, FormatText(L"Memory the run may still take: %dk; the analysis of the dataset asked for %dk more.",
                             e.Room() / 1024, (e.Asked() + 1023) / 1024));
  } catch (const std::bad_alloc&) {
    // An allocation that failed outright (an address-space limit): what the
    // dataset's analysis held is given back as the exception leaves it.
  } catch (const std::exception& e) {
    if (!IsThreadStartFailure(e)) throw;
  }
  LogError(kLeftOutForMemory);
  return kOutOfMemory;
}

void CEngine_BASE::AnalyseBatchEntry(std::shared_ptr<ILayer_INFO<int>> info) {
  const std::wstring path = info->GetNameExternal();
  Log(LOG_INFO, FormatText(L"Analyzing file: %s", path));
  if (progress) {
    progress->SetText(L"Loading dataset.");
    progress->SetRange(0, 100);
    progress->SetPos(-1);  // an undetermined gauge while loading
  }
  // From the load on, the model's dataset is released however the entry ends.
  struct Release {
    IModel_CAT* model;
    ~Release() {
      if (model) model->ReleaseDataset();
    }
  } release{model.get()};

  std::shared_ptr<ISession> session = GetSession();
  if (!session) throw plx_exception(L"Model error: ", L"no session to load the dataset through");
  // The memory figures as they stand now, the sets of earlier rasters
  // counted: what the earlier rasters' analyses took and gave back is free.
  if (RunMemoryBudget* budget = InstalledRunMemoryBudget()) budget->Renew();
  // A raster that cannot fit is left out for memory as one whose analysis
  // finds no room is: one message, one count.
  const bool fits = FitsInMemory(*info);
  std::shared_ptr<ILayer_INT32> layer = fits ? session->GetIOServices().LoadLayer(info) : nullptr;
  if (progress) progress->SetText(L"Preparing dataset.");

  std::int32_t status = fits ? STATUS_FAILED : kOutOfMemory;
  if (layer && model && model->PrepareDataset(layer)) {
    settings = ReadRunSettings(*model, analysisType_, layer->GetCellSize());
    // A window, tile or lattice step is laid in whole cells of this map: where
    // that is not the length asked, the log says what is analysed.
    for (const std::wstring& note :
         AnalysedLengthNotes(*model, analysisType_, layer->GetCellSize(), layer->GetEndRow() - layer->GetFirstRow(),
                             layer->GetEndCol() - layer->GetFirstCol()))
      Log(LOG_INFO, note);
    if (progress) progress->SetText(L"Analysing dataset.");
    struct InDataset {
      bool& flag;
      ~InDataset() { flag = false; }
    } inDataset{inDataset_ = true};
    status = AnalyseWithinMemory(layer);
  }
  if (status == STATUS_OK) {
    ++outcome_.analysed;
  } else if (status == kOutOfMemory) {
    ++outcome_.outOfMemory;
    Log(LOG_INFO, FormatText(L"Analysis failed for file: %s", path));
  } else if (status == kNoSamplePlaced) {
    ++outcome_.noSample;
    Log(LOG_WARNING, FormatText(L"No sample was placed in file: %s", path));
  } else {
    ++outcome_.failed;
    Log(LOG_INFO, FormatText(L"Analysis failed for file: %s", path));
  }
}

}  // namespace plx
