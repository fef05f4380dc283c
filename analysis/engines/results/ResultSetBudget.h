#pragma once
// The memory a sampled run may fill with the result sets it keeps. A run asked
// for millions of random windows keeps one set per window until the run ends,
// and every set holds all its values; without a limit the sets would take the
// whole memory before the drawing ends. The sets may take the room the run's
// memory budget has left when the samples of a dataset start
// (RunMemoryBudget.h: the available memory within the control group's, the
// address-space and the data-segment limits, less its allowance, the sets of
// earlier datasets counted out of it; without a run's budget the available
// memory itself), less a reserve for what the run holds beside them: the
// samples in flight, each a drawn window, a scan in progress or a finished set
// waiting for its turn. Each set counts at the memory it really takes, the
// allocator's share included (IResultsetSTD::MemoryBytes).
//
// The reserve is sized for the machine's worker threads, not the run's: a run
// keeps up to four samples per thread in flight, which measured at most two
// finished sets and the cells of a few windows per thread beside the kept
// sets (bench/MemoryBudgetFit.cpp), and never more samples than are still to
// come; the save of the results streams them and takes no room of its own
// worth counting. The largest set and window seen so far size it, so it
// follows the samples as they are kept.
//
// The sets are measured as they are kept, in draw order, and the reserve
// does not depend on the run's thread count, so where a run stops does not
// depend on the number of threads, for the same memory figures (under an
// address-space limit the figures count the worker threads' room).

#include <cstddef>
#include <cstdint>

namespace plx {

class ResultSetBudget {
 public:
  // Per worker thread of the machine the reserve holds this many of the
  // largest set kept so far, and this many bytes per cell of the largest
  // window: the window drawn and waiting, its copy and patch-ID grid in the
  // scan, the scan's seed lists and records. Of the samples still to come
  // after a set (the planned count less the sets before it and itself), it
  // holds no more sets than there are samples, nor scans.
  static constexpr std::uint64_t kSetsPerWorker = 2;
  static constexpr std::uint64_t kBytesPerWindowCell = 32;

  // For a dataset of `planned` samples, on a machine of `machineThreads`
  // worker threads (the hardware's, by default; at least 1). Reads the memory
  // figures (GetMemoryStatus; throws plx_exception as it does when they cannot
  // be read).
  explicit ResultSetBudget(std::int64_t planned, unsigned machineThreads = MachineThreads());

  // True when a set of `bytes`, from a window of `cells` cells, after `kept`
  // samples, fits beside the sets taken so far and the reserve, and then
  // joins them. When fewer sets of the first set's size fit than are planned,
  // the first set logs so at level 3 with the number that fit; the first set
  // that does not fit logs at level 2 that the drawing stops after `kept`
  // samples, and every later call is refused.
  bool Take(std::size_t bytes, std::uint64_t cells, std::int32_t kept);
  bool IsFull() const { return full_; }

  // The hardware's threads (at least 1), whatever PLX_THREADS says.
  static unsigned MachineThreads();

 private:
  // What the samples after the set of `kept` earlier ones may hold in flight.
  std::uint64_t Reserve(std::int32_t kept) const;

  std::int64_t planned_ = 0;
  std::uint64_t workers_ = 1;
  std::uint64_t available_ = 0;
  std::uint64_t used_ = 0;
  std::uint64_t largestSet_ = 0;
  std::uint64_t largestCells_ = 0;
  bool first_ = true;
  bool full_ = false;
};

}  // namespace plx
