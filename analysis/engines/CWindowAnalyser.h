#pragma once
// One worker of the parallel moving-window sweep: a window scanner, a metric
// analyst and a cursor into the output grids, all its own and all reused from
// window to window. Analysing a window copies it, scans it and, when the
// window is accepted and holds a landscape, writes its class and landscape
// metrics at its centre cell, exactly as the window-by-window sweep does. The
// windows come in runs along a row (see CResultCursorMWA.h).

#include <cstdint>
#include <memory>

#include "analysis/engines/results/CResultCursorMWA.h"
#include "analysis/scan/CWindowScanner.h"

namespace plx {

class CPLX_Analyst;
class CStencil;
class ILayer_INT32;
class IModel_CAT;

class CWindowAnalyser {
 public:
  // Reads the model's tables and selection (made one after another, never
  // beside a running sweep); throws as CWindowScanner does.
  CWindowAnalyser(std::shared_ptr<IModel_CAT> model, const RunSettings& settings, std::shared_ptr<ILayer_INT32> dataset,
                  const CStencil& stencil, double borderPercent, const MovingWindowTargets& targets, bool classLevel,
                  bool landscapeLevel);
  ~CWindowAnalyser();
  CWindowAnalyser(const CWindowAnalyser&) = delete;
  CWindowAnalyser& operator=(const CWindowAnalyser&) = delete;

  // A run of `count` windows side by side, the first of which has its
  // stencil cell (0, 0) at (top, left) of the dataset's total grid: their
  // values reach the grids when the run ends.
  void BeginRun(std::int32_t top, std::int32_t left, std::int32_t count);
  void EndRun();
  // A window of the run; its centre is (top + half, left + half) with half
  // the stencil's side divided by 2.
  void Analyse(std::int32_t top, std::int32_t left);

 private:
  std::shared_ptr<IModel_CAT> model_;
  CWindowScanner scanner_;
  CResultCursorMWA cursor_;
  std::unique_ptr<CPLX_Analyst> analyst_;
  std::int32_t half_;
  bool classLevel_;
  bool landscapeLevel_;
};

}  // namespace plx
