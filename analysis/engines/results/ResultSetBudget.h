#pragma once
// The memory a sampled run may fill with the result sets it keeps. A run asked
// for millions of random windows keeps one set per window until the run ends,
// and every set holds all its values; without a limit the sets would take the
// whole memory before the drawing ends. The budget is half the room the
// run's memory budget has left when the samples of a dataset start
// (RunMemoryBudget.h: the available memory within the control group's, the
// address-space and the data-segment limits, less its allowance, the sets of
// earlier datasets counted out of it; without a run's budget the available
// memory itself); the other half stays for the samples in flight, the saving
// of the results and the results browser. Each set counts at the memory it
// really takes, the allocator's share included (IResultsetSTD::MemoryBytes).
//
// The sets are measured as they are kept, in draw order, so where a run stops
// does not depend on the number of threads, for the same memory figures
// (under an address-space limit the figures count the worker threads' room).

#include <cstddef>
#include <cstdint>

namespace plx {

class ResultSetBudget {
 public:
  // For a dataset of `planned` samples. Reads the memory figures
  // (GetMemoryStatus; throws plx_exception as it does when they cannot be
  // read).
  explicit ResultSetBudget(std::int64_t planned);

  // True when a set of `bytes` fits beside the sets taken so far, which it
  // then joins. When fewer sets of the first set's size fit than are planned,
  // the first set logs so at level 3 with the number that fit; the first set
  // that does not fit logs at level 2 that the drawing stops after `kept`
  // samples, and every later call is refused.
  bool Take(std::size_t bytes, std::int32_t kept);
  bool IsFull() const { return full_; }

 private:
  std::int64_t planned_ = 0;
  std::uint64_t available_ = 0;
  std::uint64_t budget_ = 0;
  std::uint64_t used_ = 0;
  bool first_ = true;
  bool full_ = false;
};

}  // namespace plx
