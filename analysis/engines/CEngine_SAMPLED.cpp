#include "analysis/engines/CEngine_SAMPLED.h"

#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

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

namespace plx {

namespace {

// A sample on its way through the pipeline.
struct Item {
  std::shared_ptr<ILayer_INT32> layer;
  std::wstring text;
  std::shared_ptr<IResultsetSTD> result;
  std::uint64_t cells = 0;  // the window's, for the reserve beside the sets kept
  bool analysed = false;
};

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
  // room the samples in flight leave them, the drawing stops.
  ResultSetBudget budget(planned);
  std::atomic<bool> full{false};

  ItemsInFlight inFlightItems;
  // Drawn in order on one thread at a time.
  auto drawStage = [&](tbb::flow_control& fc) -> Item* {
    ThrowIfStopRequested(progress.get());
    if (full.load()) {
      fc.stop();
      return nullptr;
    }
    Draw d;
    if (!draw(d)) {
      fc.stop();
      return nullptr;
    }
    Item* item = inFlightItems.Add();
    item->layer = std::move(d.layer);
    item->text = std::move(d.text);
    if (item->layer) {
      const std::shared_ptr<ILayer_INFO<int>> info = item->layer->GetInfo();
      if (info)
        item->cells = static_cast<std::uint64_t>(std::max(0, info->GetRowCount())) *
                      static_cast<std::uint64_t>(std::max(0, info->GetColCount()));
    }
    return item;
  };
  // Analysed side by side; the progress text is where a stop takes effect.
  auto analyseStage = [&](Item* item) {
    if (item->layer) {
      if (progress) progress->SetText(item->text.c_str());
      // A scanner of its own: a thread waiting inside one sample's analysis
      // may take up another sample meanwhile.
      item->result = AnalyseSample(runId, model, settings, levels, item->layer, *MakeScanner(model, settings, quiet));
      item->analysed = true;
      item->layer.reset();  // its cells are no longer needed
    }
    return item;
  };
  // Kept in draw order, so the sets that fit are the same whatever the
  // number of threads; those analysed after the budget ran out are dropped.
  auto keepStage = [&](Item* item) {
    if (item->analysed && !budget.IsFull()) {
      if (!item->result) {
        ++counts.analysed;
        ++counts.empty;
      } else if (budget.Take(item->result->MemoryBytes(), item->cells, counts.analysed)) {
        ++counts.analysed;
        results.push_back(item->result);
      } else {
        full.store(true);
      }
    }
    inFlightItems.Remove(item);
  };
  using tbb::filter_mode;
  tbb::parallel_pipeline(
      inFlight,
      tbb::make_filter<void, Item*>(filter_mode::serial_in_order, drawStage) &
          tbb::make_filter<Item*, Item*>(filter_mode::parallel, analyseStage) &
          tbb::make_filter<Item*, void>(filter_mode::serial_in_order, keepStage));
  // A stop requested while the last samples were analysed ends the raster as
  // one requested earlier does: its ID grid is not written.
  ThrowIfStopRequested(progress.get());
  // Fewer samples than asked: the run's end line says so, and it does not
  // say the run completed.
  if (budget.IsFull() && PlacedStatus(counts) == STATUS_OK) CountSamplesCut();
  return counts;
}

bool CEngine_SAMPLED::DrawNext(ILayerPartitioner_INT32& partitioner, const wchar_t* text, std::int32_t count, Draw& d) {
  std::shared_ptr<ILayerPartition_INT32> partition = partitioner.Next();
  if (!partition) return false;
  d.layer = partition->GetLayer();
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
