#include "analysis/engines/CEngine_XMWA.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "analysis/engines/results/CResultCursorMWA.h"
#include "analysis/engines/results/CResultsetMWA.h"
#include "analysis/engines/CWindowAnalyser.h"
#include "analysis/engines/metrics/IPLX_Analyst.h"
#include "model/WindowRadius.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CScanner.h"
#include "analysis/scan/SampleCut.h"
#include "core/CLayer_INT32MEM.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

// How many windows side by side a worker of the parallel sweep takes at once:
// their values reach the grids together, and the reporter's position moves
// on after them. A stop is looked for before every window, in both sweeps:
// a large window takes long enough.
constexpr std::int32_t kWindowsPerRun = 64;

// The parallel sweep's workers. Each running task takes a free one for its
// rows and gives it back after: as many exist as tasks can run at once.
class WorkerPool {
 public:
  void Add(std::unique_ptr<CWindowAnalyser> worker) {
    free_.push_back(worker.get());
    all_.push_back(std::move(worker));
  }
  CWindowAnalyser& Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) throw std::logic_error("more moving-window tasks at once than workers");
    CWindowAnalyser* w = free_.back();
    free_.pop_back();
    return *w;
  }
  void Give(CWindowAnalyser& worker) {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(&worker);
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<CWindowAnalyser>> all_;
  std::vector<CWindowAnalyser*> free_;
};

}  // namespace

CEngine_XMWA::CEngine_XMWA(std::shared_ptr<IModel_CAT> m, std::int32_t* counter)
    : CEngine_BASE(std::move(m), counter, kType) {
  progress = CreateProgressReporter(false);
}

std::int64_t CEngine_XMWA::Sweeps::Windows() const {
  return static_cast<std::int64_t>(std::max(0, endTop - firstTop)) * std::max(0, endLeft - firstLeft);
}

void CEngine_XMWA::ReportPass(const Sweeps& sweeps, const CResultsetMWA& sink) {
  progress->SetRange(0, std::max(1, sweeps.endTop - sweeps.firstTop));
  progress->SetText(FormatText(L"Processing %d windows (pass %d of %d).", sweeps.Windows(), sink.GetPassNumber(),
                               sink.GetPassCount())
                        .c_str());
}

std::int32_t CEngine_XMWA::AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) {
  const WindowSettings& window = settings.window;
  const std::int32_t shape = window.shape;
  const std::int32_t radius =
      WindowRadius(shape, window.squareSide, window.circleRadius, window.hexagonRadius, settings.cellSize);
  // A window that fits nowhere in the landscape has no centre: the grids
  // would hold nothing but their fill value; one of the centre cell alone
  // would give every cell its own class's values.
  if (RefuseWindowSize(*layer, settings) || RefuseWindowBeyondLandscape(*layer, shape, radius)) return STATUS_FAILED;
  // Refuses hexagons, unknown shapes and sizes out of range.
  std::shared_ptr<CStencil> stencil = MakeStencil(0, shape, radius, 1);
  const std::int32_t side = stencil->rows;  // the window of 2r + 1 cells and its ring

  const bool classLevel = IsClassLevel();
  const bool landscapeLevel = IsLandscapeLevel();
  auto sink = std::make_shared<CResultsetMWA>(model);
  const MovingWindowSizes sizes{layer->GetTotalRows(), layer->GetTotalCols(), side, side};

  // Every cell whose window lies inside the landscape is a centre, on all four
  // sides alike: a window's inside rows run from its top + 1 to its top + 2r
  // + 1, so the tops run from the row above the first landscape row.
  const std::int32_t inner = side - 2;
  const Sweeps sweeps{layer->GetFirstRow() - 1, layer->GetEndRow() - inner, layer->GetFirstCol() - 1,
                      layer->GetEndCol() - inner};
  const double border = settings.borderPercent;
  const auto planned = [&sink] { return static_cast<std::int32_t>(sink->GetOutputs().size()); };
  const auto saved = [&sink] {
    std::int32_t count = 0;
    for (const std::shared_ptr<IOutputMWA>& output : sink->GetOutputs()) count += output->IsSaved() ? 1 : 0;
    return count;
  };
  sink->SetProgress(progress);
  try {
    // The planning makes the first pass's grids, which a stop may cut short.
    sink->Plan(layer, sizes, classLevel, landscapeLevel);
    Log(LOG_INFO, FormatText(L"Target folder for MWA output file: %s", sink->GetFolder()));
    if (sweep_ == Sweep::kWindowByWindow)
      SweepWindowByWindow(layer, *stencil, sweeps, sink, border, classLevel, landscapeLevel);
    else
      SweepParallel(layer, *stencil, sweeps, *sink, border, classLevel, landscapeLevel);
  } catch (const user_interruption&) {
    // The grids saved before the stop stay, in a folder marked unfinished
    // (one left empty goes), and the run's end line names them.
    CountStoppedGrids(saved(), planned(), sink->AbandonFolder());
    throw;
  }
  // The grids are the run's only output: those that could not be written
  // (each logged as it failed) reach the run's end line, and so do all of
  // them when they could not be put on disk at the end. A failure before
  // here closes the folder with the sink: the grids of the passes done stay,
  // on disk.
  std::int32_t unsaved = planned() - saved();
  if (!sink->FinishFolder()) unsaved = planned();
  CountNotWritten(RunOutcome::kMovingWindowGrid, unsaved);
  return STATUS_OK;
}

void CEngine_XMWA::SweepWindowByWindow(const std::shared_ptr<ILayer_INT32>& layer, CStencil& stencil,
                                       const Sweeps& sweeps, const std::shared_ptr<CResultsetMWA>& sink,
                                       double border, bool classLevel, bool landscapeLevel) {
  std::shared_ptr<ILayer_INT32> window;
  if (sweeps.Windows() > 0) {
    std::shared_ptr<ILayer_INFO<int>> info(layer->GetInfo()->CloneINT32());
    info->SetRowCount(stencil.rows - 2);
    info->SetColCount(stencil.cols - 2);
    window = CreateLayerINT32MEM(info);
    if (!window) throw std::bad_alloc();
  }
  // The scanner's texts of single windows never reach the run dialog.
  std::shared_ptr<CScanner> scanner = MakeScanner(model, settings, CreateProgressReporter(false));
  std::shared_ptr<IPLX_Analyst> analyst = MakeAnalyst(L"", nullptr, sink, model, nullptr);
  const std::int32_t half = stencil.rows / 2;
  while (sink->NextPass()) {
    ReportPass(sweeps, *sink);
    for (std::int32_t t = sweeps.firstTop; t < sweeps.endTop; ++t) {
      progress->SetPos(t - sweeps.firstTop);
      for (std::int32_t l = sweeps.firstLeft; l < sweeps.endLeft; ++l) {
        ThrowIfStopRequested(progress.get());
        stencil.topRow = t;
        stencil.leftCol = l;
        stencil.centreRow = t + half;
        stencil.centreCol = l + half;
        const double fraction = window->CopyWindowFrom(*layer, stencil, border > 0);
        if (!(fraction * 100 <= border && fraction * 100 < 100)) continue;
        sink->SetCell(stencil.centreRow, stencil.centreCol);
        std::shared_ptr<CLandscape> landscape;
        scanner->Scan(landscape, window, nullptr);
        if (!landscape) continue;
        landscape->ProcessPatchLevel(window);
        landscape->ProcessClassAndLandscapeLevels(window);
        analyst->Rebind(L"", window, sink, model, landscape);
        analyst->Analyse(false, classLevel, landscapeLevel);
      }
    }
    progress->SetPos(sweeps.endTop - sweeps.firstTop);
    sink->EndPass();
  }
}

void CEngine_XMWA::SweepParallel(const std::shared_ptr<ILayer_INT32>& layer, const CStencil& stencil,
                                 const Sweeps& sweeps, CResultsetMWA& sink, double border, bool classLevel,
                                 bool landscapeLevel) {
  const std::int32_t rows = std::max(0, sweeps.endTop - sweeps.firstTop);
  const std::int32_t cols = std::max(0, sweeps.endLeft - sweeps.firstLeft);
  MovingWindowTargets targets;
  // No more tasks run at once than the arena has threads or the sweep rows.
  // The workers read the model while they are made, one after another.
  WorkerPool pool;
  if (rows > 0 && cols > 0) {
    const int workers = std::min(tbb::this_task_arena::max_concurrency(), rows);
    for (int i = 0; i < workers; ++i)
      pool.Add(std::make_unique<CWindowAnalyser>(model, settings, layer, stencil, border, targets, classLevel,
                                                 landscapeLevel));
  }
  while (sink.NextPass()) {
    ReportPass(sweeps, sink);
    sink.CollectTargets(targets);
    std::atomic<std::int32_t> rowsDone{0};
    if (rows > 0 && cols > 0) {
      tbb::parallel_for(tbb::blocked_range<std::int32_t>(0, rows, 1), [&](const tbb::blocked_range<std::int32_t>& r) {
        CWindowAnalyser& worker = pool.Take();
        struct GiveBack {
          WorkerPool& pool;
          CWindowAnalyser& worker;
          ~GiveBack() { pool.Give(worker); }
        } giveBack{pool, worker};
        for (std::int32_t i = r.begin(); i < r.end(); ++i) {
          const std::int32_t top = sweeps.firstTop + i;
          for (std::int32_t first = 0; first < cols; first += kWindowsPerRun) {
            const std::int32_t count = std::min(kWindowsPerRun, cols - first);
            worker.BeginRun(top, sweeps.firstLeft + first, count);
            for (std::int32_t j = first; j < first + count; ++j) {
              // A stop request surfaces here as user_interruption, which
              // ends the parallel loop; the run's values never reach the
              // grids, which a stopped pass does not save.
              ThrowIfStopRequested(progress.get());
              worker.Analyse(top, sweeps.firstLeft + j);
            }
            worker.EndRun();
            progress->SetPos(rowsDone.load());
          }
          progress->SetPos(++rowsDone);
        }
      });
    }
    sink.EndPass();
  }
}

}  // namespace plx
