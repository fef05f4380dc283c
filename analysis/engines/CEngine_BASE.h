#pragma once
// What the analysis engines share: the level queries, the run with its error
// handling, the loop over the batch list and the handling of one batch entry.
// A derived engine gives its analysis type, whose entry in the table of
// analysis types names the options of its levels, and the analysis of one
// loaded and prepared dataset.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/engines/IPLX_Engine.h"
#include "core/ILayer_INFO.h"
#include "model/RunSettings.h"

namespace plx {

class IModel_CAT;
class ILayer_INT32;

class CEngine_BASE : public IPLX_Engine {
 public:
  // The run counter belongs to the session and is shared by its engines.
  // `analysisType` is the type the engine analyses (ANALYSIS_NSTD ...).
  CEngine_BASE(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter, std::int32_t analysisType);
  // Releases the model's dataset, then the result sets, reporter and model.
  ~CEngine_BASE() override;
  CEngine_BASE(const CEngine_BASE&) = delete;
  CEngine_BASE& operator=(const CEngine_BASE&) = delete;

  bool IsCellLevel() override;
  bool IsPatchLevel() override;
  bool IsClassLevel() override;
  bool IsLandscapeLevel() override;
  std::shared_ptr<IProgressReporter> GetProgressReporter() override { return progress; }
  // The run reports to `reporter` in place of the engine's own: for a front
  // end that asks for stops at chosen steps (the headless driver's tests).
  // Before Run only.
  void SetProgressReporter(std::shared_ptr<IProgressReporter> reporter) { progress = std::move(reporter); }
  std::vector<std::shared_ptr<IResultsetSTD>> Run() override;
  RunOutcome GetOutcome() override { return outcome_; }

  // The option ids that switch the four levels of this engine's type on, as
  // the table of analysis types gives them; option::UNAVAILABLE_LEVEL_STATS
  // for a level the type never reports.
  std::int32_t GetCellOption() const;
  std::int32_t GetPatchOption() const;
  std::int32_t GetClassOption() const;
  std::int32_t GetLandscapeOption() const;
  // Analyses one dataset that the model has prepared, under `settings` read
  // for it: 1 analysed (its result sets appended to `results`), 10 not
  // analysed, kNoSamplePlaced gone through without a sample to analyse (a
  // sampled type). May throw.
  virtual std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) = 0;
  static constexpr std::int32_t kNoSamplePlaced = 11;
  // The status of a dataset left out for lack of memory (refused before
  // loading, the run's budget used up, an allocation or a thread start
  // failed, a memory plan without room): the run goes on with the next one.
  static constexpr std::int32_t kOutOfMemory = 12;
  virtual void RunBatch();
  virtual void AnalyseBatchEntry(std::shared_ptr<ILayer_INFO<int>> info);

  // The run counter's current value: this run's id once Run has started.
  std::int32_t GetRunId() const;
  // The most memory the last run's budget held charged at once (0 for the
  // types that plan their memory by their grids): the estimate beside which
  // the memory measures put the process's peak.
  std::uint64_t GetMemoryChargedAtMost() const { return memoryPeak_; }

 protected:
  std::int32_t* runCounter;
  std::shared_ptr<IModel_CAT> model;
  std::shared_ptr<IProgressReporter> progress;
  std::vector<std::shared_ptr<IResultsetSTD>> results;
  // The run's settings for the dataset in hand, read and checked once the
  // model has prepared it and before it is analysed.
  RunSettings settings;
  // Grids of a dataset that could not be written, counted into the run's
  // outcome, so that its end line names them.
  void CountNotWritten(RunOutcome::Grid kind, std::int32_t count = 1);
  // A dataset analysed whose drawing of samples stopped for lack of memory
  // with `kept` sets of the `asked` samples, `refused` samples drawn that the
  // border rule refused and `empty` drawn without a landscape, counted into
  // the run's outcome, so that its end line says so.
  void CountSamplesCut(std::int64_t kept, std::int64_t asked, std::int64_t refused = 0, std::int64_t empty = 0);
  // A sampled dataset stopped by the user amid its samples: the sets of its
  // samples stay, were let go, or there were none (`what`, one of the
  // RunOutcome's stoppedSamples flags), for the run's end line.
  void CountStoppedSamples(bool RunOutcome::*what);
  // A stop ends the grids of a dataset that writes them into a folder of its
  // own: `written` of the `planned` grids are on disk, in `keptFolder` (empty
  // when no folder is left), for the run's end line.
  void CountStoppedGrids(std::int32_t written, std::int32_t planned, const std::wstring& keptFolder);
  // `settings` while a dataset of the run is analysed; outside a run (an
  // engine driven step by step) the settings the model holds now, read into
  // `settings`, for a dataset of `cellSize`. Throws as ReadRunSettings does.
  const RunSettings& DatasetSettings(double cellSize);
  // The least memory, in bytes, that the analysis of a dataset of this
  // description holds at once: a dataset that needs more than the available
  // memory (GetMemoryStatus) is not loaded. Here the class map grid, which
  // every analysis holds, and as much again that the loader holds while it
  // reads (the text and its values, or the raster driver's blocks); 0 when
  // the description gives no size.
  virtual std::uint64_t LeastDatasetBytes(const ILayer_INFO<int>& info) const;
  // Called once a run has ended, however it ended: what the engine kept for
  // the run alone is let go here.
  virtual void RunEnded() {}
  // The bytes of one 4-byte grid of the description's rows and columns with a
  // border of one cell; 0 when either count is below 1.
  static std::uint64_t GridBytes(const ILayer_INFO<int>& info);

 private:
  // Whether LeastDatasetBytes fits in the available memory; when not, logs the
  // memory figures and the need at level 4 and the message of a dataset left
  // out for memory at level 2. Throws as GetMemoryStatus does.
  bool FitsInMemory(const ILayer_INFO<int>& info) const;
  // AnalyseDataset within the run's memory budget, its class map charged:
  // kOutOfMemory, with the memory message logged, when the dataset's
  // analysis or one of its memory plans ran out of memory (any
  // std::bad_alloc, run_memory_exhausted among them); anything else it throws
  // passes on.
  std::int32_t AnalyseWithinMemory(const std::shared_ptr<ILayer_INT32>& layer);
  bool IsLevel(std::int32_t level);
  std::int32_t LevelOption(std::int32_t level) const;
  const std::int32_t analysisType_;
  // Counts the raster in hand under `first` and the rasters after it under
  // `rest`, when a run ends before its batch loop did.
  void EndEarly(std::int32_t RunOutcome::*first, std::int32_t RunOutcome::*rest);
  // Names, once for the run, the selected metrics that no analysis type
  // computes, and counts them in the outcome.
  void CountNeverComputed();
  RunOutcome outcome_;
  bool inDataset_ = false;  // `settings` are those of the dataset in hand
  std::uint64_t memoryPeak_ = 0;
  // Used when no counter was given, so that a run still has an id.
  std::int32_t ownCounter_ = 0;
};

}  // namespace plx
