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
// waiting for its turn, and the save of the results after the run. Each set
// counts at the memory it really takes, the allocator's share included
// (IResultsetSTD::MemoryBytes), with its share of the save (SaveShare).
//
// The reserve is sized for the worker threads the run may use: the
// processors the process may use (its CPU affinity and its control group's
// CPU quota, not the machine's: a run given 2 of 8 processors sized for 8
// kept fewer samples than it could), or the run's when PLX_THREADS asks for
// more. A run keeps up to four samples
// per thread in flight, which measured at most two finished sets and the
// cells of a few windows per thread beside the kept sets
// (bench/MemoryBudgetFit.cpp), and never more samples than are still to
// come. The save writes the sets one after the other: beside them it holds
// the buffers of its files and the text of one set (kSaveBytes), and for each
// set an entry in its lists and the set's name (SaveShare), which grow with
// the sets kept. The largest set and window seen so far size the reserve, so
// it follows the samples as they are kept.
//
// The sets are measured as they are kept, in draw order, and the reserve
// depends on the run's thread count only where that exceeds the processors
// the process may use, so where a run stops does not depend on the number of
// threads up to theirs, for the same memory figures (under an address-space limit the
// figures count the worker threads' room).

#include <cstddef>
#include <cstdint>

namespace plx {

class ResultSetBudget {
 public:
  // Per worker thread the reserve holds this many of the largest set kept so
  // far, and this many bytes per cell of the largest window: the window drawn
  // and waiting, its copy and patch-ID grid in the scan, the scan's seed lists
  // and records. Of the samples still to come after a set (the planned count
  // less the sets before it and itself), it holds no more sets than there are
  // samples, nor scans.
  static constexpr std::uint64_t kSetsPerWorker = 2;
  static constexpr std::uint64_t kBytesPerWindowCell = 32;
  // The save's own memory beside the sets, whatever their number: the wide
  // buffers of its five files, the text of the set it formats, its file
  // set's names. Always in the reserve.
  static constexpr std::uint64_t kSaveBytes = std::uint64_t{512} << 10;
  // The save's memory for each set besides its name: its entries in the
  // lists of the run, the store and the save (pointers, a name's string, a
  // node of the saved runs' check), each list grown by doubling.
  static constexpr std::uint64_t kSaveBytesPerSet = 256;

  // For a dataset of `planned` samples, run on `threads` worker threads
  // (ReserveThreads(), by default; at least 1), after earlier datasets of the
  // run kept sets whose share of the save is `earlierSaveBytes`. Reads the
  // memory figures (GetMemoryStatus; throws plx_exception as it does when
  // they cannot be read).
  explicit ResultSetBudget(std::int64_t planned, unsigned threads = ReserveThreads(),
                           std::uint64_t earlierSaveBytes = 0);

  // True when a set of `bytes` (its memory and its SaveShare), from a window
  // of `cells` cells, after `kept` samples, fits beside the sets taken so far
  // and the reserve, and then joins them. When fewer sets of the first set's
  // size fit than are planned, the first set logs so at level 3 with the
  // number that fit; the first set that does not fit logs at level 2 that the
  // drawing stops after `kept` samples, and every later call is refused.
  bool Take(std::size_t bytes, std::uint64_t cells, std::int32_t kept);
  bool IsFull() const { return full_; }

  // The save's memory for a set whose name has `nameLength` characters:
  // kSaveBytesPerSet and the name, held twice (the save's list of names and
  // the copy it works from).
  static std::uint64_t SaveShare(std::size_t nameLength);

  // The processors the process may use (AvailableProcessors: its CPU
  // affinity and its control group's quota, not the machine's), whatever
  // PLX_THREADS says.
  static unsigned MachineThreads();
  // The threads the reserve is sized for: MachineThreads(), or the run's
  // (WorkerThreadCount: PLX_THREADS) when that is more.
  static unsigned ReserveThreads();

 private:
  // What the samples after the set of `kept` earlier ones may hold in flight,
  // and the save's own memory.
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
