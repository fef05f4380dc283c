#pragma once
// How many output grids of a moving-window analysis may exist at once. Each
// output is a float grid of the whole landscape; the analysis sweeps all
// windows once per pass and fills as many grids per pass as the available
// memory holds (GetMemoryStatus: the machine's, held to the process's
// limits), keeping twice one grid's size in reserve.

#include <cstdint>

namespace plx {

// The sizes the plan is made from, in cells of the total grids (landscape
// plus border): the dataset layer's and the window layer's.
struct MovingWindowSizes {
  std::int32_t landscapeRows = 0;
  std::int32_t landscapeCols = 0;
  std::int32_t windowRows = 0;
  std::int32_t windowCols = 0;
};

// The text of the failure when there is nothing to map: no selected class or
// landscape metric, or no enabled class for the selected class metrics.
extern const wchar_t* const kNoMovingWindowOutputs;

// The number of outputs per pass, from 1 to `requested`. Logs at level 4 the
// physical and available memory, the landscape's and the window's sizes and
// the result. All sizes are computed in bytes and 64 bits. Throws
// plx_exception with kNoMovingWindowOutputs when `requested` is below 1 (and
// from GetMemoryStatus when the figures cannot be read). When the available
// memory does not hold one grid beyond the reserve, logs "Not enough memory
// for the Moving Windows analysis." at level 4 and throws
// run_memory_exhausted (a std::bad_alloc: the dataset is left out for
// memory).
std::int32_t PlanMovingWindowMemory(const MovingWindowSizes& sizes, std::int32_t requested);

}  // namespace plx
