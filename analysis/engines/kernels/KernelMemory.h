#pragma once
// How many workers of a kernel metric may spread at once. Each worker holds
// the work space of its spreader (CKernelSpreader::WorkBytes), which for a
// bandwidth near the map's size approaches the size of a float grid of the
// map several times over; the kernels run on as many workers as the
// available memory holds (GetMemoryStatus: the machine's, held to the
// process's limits), keeping one worker's space in reserve, as the moving
// window plans its passes.

#include <cstdint>

namespace plx {

// The number of workers, from 1 to `threads` (at least 1). When the memory
// holds fewer workers than threads, logs at level 4 the physical and available
// memory, the space of one worker and the result; a plan that limits nothing
// is not logged, so that small kernels add no lines to every metric.
// When the available memory does not hold one worker beyond the reserve,
// logs "Not enough memory for the kernel analysis: ..." at level 4 with the
// figures and throws run_memory_exhausted (a std::bad_alloc: the dataset is
// left out for memory); throws plx_exception from GetMemoryStatus when the
// figures cannot be read.
std::int32_t PlanKernelWorkers(std::uint64_t bytesPerWorker, std::int32_t threads);

}  // namespace plx
