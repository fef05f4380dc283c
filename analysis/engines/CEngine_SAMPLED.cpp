#include "analysis/engines/CEngine_SAMPLED.h"

#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "analysis/engines/AnalyseSample.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/ResultSetBudget.h"
#include "model/WindowRadius.h"
#include "analysis/scan/CScanner.h"
#include "analysis/scan/ILayerPartitioner_INT32.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/IModel_CAT.h"
#include "core/RunMemoryBudget.h"
#include "core/WorkerThreads.h"

namespace plx {

namespace {

std::function<void(std::int32_t)> g_setKeptHook;

// A sample on its way through the pipeline.
struct Item {
  std::shared_ptr<ILayer_INT32> layer;
  std::wstring text;
  std::shared_ptr<const SamplePlace> place;
  std::shared_ptr<IResultsetSTD> result;
  std::uint64_t cells = 0;  // the window's, for the reserve beside the sets kept
  bool analysed = false;
  std::exception_ptr failure;  // its analysis found no memory
};

// Why `error` means that the memory ran out (the run's budget used up, an
// allocation failed, a worker thread found no room for its stack); empty
// for any other error.
std::wstring MemoryFailureReason(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const run_memory_exhausted& e) {
    return FormatText(L"the run's memory budget is used up (%dk asked, %dk left)", (e.Asked() + 1023) / 1024,
                      e.Room() / 1024);
  } catch (const std::bad_alloc&) {
    return L"an allocation failed";
  } catch (const std::exception& e) {
    if (IsThreadStartFailure(e)) return L"a worker thread could not start";
  } catch (...) {
  }
  return std::wstring();
}

bool IsMemoryFailure(const std::exception_ptr& error) { return !MemoryFailureReason(error).empty(); }

// Owns the samples between their draw and their keep. The pipeline passes
// plain pointers: when a run is stopped or a stage throws, the pipeline drops
// the objects it holds between stages without destroying them, so a sample
// owned by what it passes (its cells, its finished set) would be lost.
class ItemsInFlight {
 public:
  Item* Add() {
    auto item = std::make_unique<Item>();
    Item* raw = item.get();
    std::lock_guard<std::mutex> lock(mutex_);
    items_.emplace(raw, std::move(item));
    return raw;
  }
  void Remove(Item* item) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.erase(item);
  }

 private:
  std::mutex mutex_;  // the draw and the keep stages run side by side
  std::unordered_map<Item*, std::unique_ptr<Item>> items_;
};

}  // namespace

std::function<void(std::int32_t)> CEngine_SAMPLED::SetSetKeptHook(std::function<void(std::int32_t)> hook) {
  std::swap(g_setKeptHook, hook);
  return hook;
}

CEngine_SAMPLED::SampleCounts CEngine_SAMPLED::AnalyseSamples(std::int64_t planned,
                                                              const std::function<bool(Draw&)>& draw) {
  SampleCounts counts;
  // The levels do not change during a run; asked once, they are not asked of
  // the model from several threads.
  const SampleLevels levels{IsPatchLevel(), IsClassLevel(), IsLandscapeLevel()};
  const std::int32_t runId = GetRunId();
  // The scanners' reporter is one nobody reads or stops: the engine's own
  // reporter carries the stop.
  const std::shared_ptr<IProgressReporter> quiet = CreateProgressReporter(true);
  // A few samples per thread in flight bounds the memory of drawn samples
  // and finished sets that wait for their turn.
  const std::size_t inFlight = 4 * static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));

  // The sets kept stay in memory until the run ends: once they fill the
  // room the samples in flight and the save leave them, the drawing stops.
  if (results.empty()) saveShareKept_ = 0;  // a new run
  ResultSetBudget budget(planned, ResultSetBudget::ReserveThreads(), saveShareKept_);
  std::atomic<bool> full{false};
  const std::size_t setsBefore = results.size();
  // What found no memory first, in draw order: a sample's analysis or the
  // keeping of its set, else the draw after the last sample passed on, else
  // the pipeline itself (a worker thread that could not start).
  std::exception_ptr keepFailure, drawFailure, pipelineFailure;

  ItemsInFlight inFlightItems;
  // Drawn in order on one thread at a time.
  auto drawStage = [&](tbb::flow_control& fc) -> Item* {
    ThrowIfStopRequested(progress.get());
    if (full.load()) {
      fc.stop();
      return nullptr;
    }
    try {
      Draw d;
      if (!draw(d)) {
        fc.stop();
        return nullptr;
      }
      Item* item = inFlightItems.Add();
      item->layer = std::move(d.layer);
      item->text = std::move(d.text);
      item->place = std::move(d.place);
      if (item->layer) {
        const std::shared_ptr<ILayer_INFO<int>> info = item->layer->GetInfo();
        if (info)
          item->cells = static_cast<std::uint64_t>(std::max(0, info->GetRowCount())) *
                        static_cast<std::uint64_t>(std::max(0, info->GetColCount()));
      }
      return item;
    } catch (...) {
      // A draw without memory ends the drawing; the samples drawn before it
      // go on to be kept.
      if (!IsMemoryFailure(std::current_exception())) throw;
      drawFailure = std::current_exception();
      fc.stop();
      return nullptr;
    }
  };
  // Analysed side by side; the progress text is where a stop takes effect.
  auto analyseStage = [&](Item* item) {
    if (item->layer) {
      if (progress) progress->SetText(item->text.c_str());
      try {
        // A scanner of its own: a thread waiting inside one sample's analysis
        // may take up another sample meanwhile.
        item->result =
            AnalyseSample(runId, model, settings, levels, item->layer, *MakeScanner(model, settings, quiet));
        if (item->result) item->result->SetSamplePlace(item->place);
        item->analysed = true;
      } catch (...) {
        // The samples drawn before it may still be kept: the keep stage ends
        // the drawing when it meets this one, in draw order.
        if (!IsMemoryFailure(std::current_exception())) throw;
        item->failure = std::current_exception();
        item->result.reset();
        full.store(true);
      }
      item->layer.reset();  // its cells are no longer needed
    }
    return item;
  };
  // Whether the sample's set (if any) is kept; false ends the drawing there.
  auto keep = [&](Item& item) {
    if (item.failure) {
      keepFailure = item.failure;
      return false;
    }
    if (item.analysed && item.result) {
      const std::uint64_t share = ResultSetBudget::SaveShare(item.result->GetName().size());
      if (!budget.Take(item.result->MemoryBytes() + share, item.cells, counts.analysed)) return false;
      try {
        results.push_back(item.result);
      } catch (const std::bad_alloc&) {
        keepFailure = std::current_exception();
        return false;
      }
      saveShareKept_ += share;
    }
    if (item.analysed) ++counts.analysed;
    if (item.analysed && !item.result) ++counts.empty;
    ++counts.kept;
    return true;
  };
  // Kept in draw order, so the sets that fit are the same whatever the
  // number of threads; those analysed after the drawing ended are dropped.
  bool ended = false;
  std::int32_t setsKept = 0;
  auto keepStage = [&](Item* item) {
    const std::size_t setsBeforeKeep = results.size();
    if (!ended && !keep(*item)) {
      ended = true;
      full.store(true);
    }
    inFlightItems.Remove(item);
    // A stop requested by now ends the drawing after this set: the sets kept
    // are those kept before it was seen.
    if (results.size() > setsBeforeKeep) {
      if (g_setKeptHook) g_setKeptHook(++setsKept);
      ThrowIfStopRequested(progress.get());
    }
  };
  using tbb::filter_mode;
  try {
    tbb::parallel_pipeline(
        inFlight,
        tbb::make_filter<void, Item*>(filter_mode::serial_in_order, drawStage) &
            tbb::make_filter<Item*, Item*>(filter_mode::parallel, analyseStage) &
            tbb::make_filter<Item*, void>(filter_mode::serial_in_order, keepStage));
  } catch (...) {
    if (!IsMemoryFailure(std::current_exception())) throw;
    pipelineFailure = std::current_exception();
  }
  // A stop requested while the last samples were analysed ends the raster as
  // one requested earlier does: its ID grid is not written.
  ThrowIfStopRequested(progress.get());
  const std::exception_ptr failure = keepFailure ? keepFailure : drawFailure ? drawFailure : pipelineFailure;
  if (failure) EndDrawingForMemory(failure, results.size() > setsBefore, counts);
  // Fewer samples than asked: the run's end line says so, and it does not
  // say the run completed.
  // The count is of the sets kept, a row each in the result files; the
  // samples drawn and passed over (refused by the border rule, without a
  // landscape) are counted apart.
  if ((budget.IsFull() || failure) && PlacedStatus(counts) == STATUS_OK)
    CountSamplesCut(counts.analysed - counts.empty, planned, counts.kept - counts.analysed, counts.empty);
  return counts;
}

void CEngine_SAMPLED::EndDrawingForMemory(const std::exception_ptr& failure, bool setsKept,
                                          const SampleCounts& counts) {
  // Without a set the raster is left out for memory, as any other analysis
  // that finds none.
  if (!setsKept) std::rethrow_exception(failure);
  LogError(FormatText(L"Not enough memory to analyse more samples: %s. The drawing of samples stopped after %d "
                      L"samples; their result sets are kept.",
                      MemoryFailureReason(failure), counts.kept));
}

void CEngine_SAMPLED::EndStoppedDataset(bool idGrid, std::size_t before) {
  const std::size_t sets = results.size() > before ? results.size() - before : 0;
  // A stop before any sample had a set keeps nothing, whatever the type.
  CountStoppedSamples(sets == 0 ? &RunOutcome::stoppedSamplesNone
                                : idGrid ? &RunOutcome::stoppedSamplesDropped : &RunOutcome::stoppedSamplesKept);
  if (!idGrid || sets == 0) return;
  // No ID grid shows where these samples lay: no save writes them.
  results.resize(before);
  Log(LOG_WARNING, FormatText(L"The %d samples analysed before the stop were not kept: their ID grid was not "
                              L"written.",
                              sets));
}

bool CEngine_SAMPLED::DrawNext(ILayerPartitioner_INT32& partitioner, const wchar_t* text, std::int32_t count, Draw& d) {
  std::shared_ptr<ILayerPartition_INT32> partition = partitioner.Next();
  if (!partition) return false;
  d.layer = partition->GetLayer();
  d.place = partition->GetPlace();
  d.text = FormatText(text, partition->GetId(), count);
  return true;
}

std::int32_t CEngine_SAMPLED::PlacedStatus(const SampleCounts& counts) {
  return counts.analysed > counts.empty ? STATUS_OK : kNoSamplePlaced;
}

void CEngine_SAMPLED::WriteIdGrid(ILayerPartitioner_INT32& partitioner, const SampleCounts& counts,
                                  RunOutcome::Grid kind, std::int32_t argument) {
  if (PlacedStatus(counts) != STATUS_OK) return;
  if (!partitioner.WriteIdGrid(argument)) CountNotWritten(kind);
}

std::int32_t CEngine_SAMPLED::WindowRadius() const {
  const WindowSettings& w = settings.window;
  return plx::WindowRadius(w.shape, w.squareSide, w.circleRadius, w.hexagonRadius, settings.cellSize);
}

void CEngine_SAMPLED::LogInfo(const std::wstring& text) { Log(LOG_INFO, text); }

std::int32_t CEngine_SAMPLED::TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  const double limit = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(std::clamp(value, -limit - 1, limit)));
}

}  // namespace plx
