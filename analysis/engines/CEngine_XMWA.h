#pragma once
// The moving-window engine (analysis type 2): every cell whose window lies
// inside the landscape is measured through the square or circular window
// centred on it, and every selected class metric (per enabled class) and
// landscape metric becomes a float grid in a new folder beside the input.
// The engine returns no result sets; its products are the grids and the log.
//
// Two sweeps give the same grids, cell for cell and bit for bit:
//   - the window-by-window sweep copies every window into a sample layer,
//     scans it and runs every phase and the metric analyst on it, one window
//     after another: the definition of the values, kept as the reference;
//   - the parallel sweep, the one a run uses, spreads the rows of windows over
//     the run's threads, each worker with its own reused window scanner,
//     analyst and cursor (CWindowAnalyser.h), writing only its windows'
//     centre cells.
// Both sweep all windows once per pass of the memory plan and look for a stop
// request at least every 64 windows, and again before each grid is written.
// A stop keeps the grids written before it in the folder, marked unfinished
// (an empty folder is removed), and counts them for the run's end line.

#include <cstdint>
#include <memory>

#include "analysis/engines/CEngine_BASE.h"
#include "core/PlxConstants.h"
#include "model/PlxIds.h"

namespace plx {

class CResultsetMWA;
class CStencil;

class CEngine_XMWA : public CEngine_BASE {
 public:
  static constexpr std::int32_t kType = ANALYSIS_XMWA;  // the analysis type this engine runs
  enum class Sweep { kParallel, kWindowByWindow };

  CEngine_XMWA(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter);

  // 1 once every pass is swept and its grids saved (a grid that could not be
  // written is logged and counted into the run's outcome); throws (and then leaves the
  // grids written so far) for a bad window, nothing to map, too little
  // memory, a folder that cannot be made or a stop request.
  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;

  // The parallel sweep unless told otherwise (the tests and benchmarks hold
  // it against the window-by-window one).
  void SetSweep(Sweep sweep) { sweep_ = sweep; }

 private:
  // The windows' stencil tops run over [firstTop, endTop), their lefts over
  // [firstLeft, endLeft).
  struct Sweeps {
    std::int32_t firstTop, endTop, firstLeft, endLeft;
    std::int64_t Windows() const;
  };
  void ReportPass(const Sweeps& sweeps, const CResultsetMWA& sink);
  void SweepWindowByWindow(const std::shared_ptr<ILayer_INT32>& layer, CStencil& stencil, const Sweeps& sweeps,
                           const std::shared_ptr<CResultsetMWA>& sink, double border, bool classLevel,
                           bool landscapeLevel);
  void SweepParallel(const std::shared_ptr<ILayer_INT32>& layer, const CStencil& stencil, const Sweeps& sweeps,
                     CResultsetMWA& sink, double border, bool classLevel, bool landscapeLevel);

  Sweep sweep_ = Sweep::kParallel;
};

}  // namespace plx
