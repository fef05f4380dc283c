/*
 * Divides the available memory by one worker's space, after setting one such space aside, and caps
 * the result at the thread count.
 */
#include "analysis/engines/kernels/KernelMemory.h"

#include <algorithm>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/MemoryStatus.h"
#include "core/RunMemoryBudget.h"

namespace plx {

namespace {
// Rounds up, so 1025 bytes count as 2k; adding 1023 before dividing could overflow instead.
std::uint64_t Kilobytes(std::uint64_t bytes) { return bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0); }
}  // namespace

std::int32_t PlanKernelWorkers(std::uint64_t bytesPerWorker, std::int32_t threads) {
  const MemoryStatus memory = GetMemoryStatus();
  // At least 1, because the next line divides by it.
  const std::uint64_t size = std::max<std::uint64_t>(bytesPerWorker, 1);
  // With 1000 MB available and 300 MB per worker, (1000 - 300) / 300 gives 2 workers. The
  // comparison comes first because the unsigned subtraction would otherwise wrap to a huge count.
  const std::uint64_t fitting = memory.available < size ? 0 : (memory.available - size) / size;
  const std::uint64_t threadCount = static_cast<std::uint64_t>(std::max(threads, 1));
  if (fitting >= threadCount) return static_cast<std::int32_t>(threadCount);
  Log(LOG_INFO, FormatText(L"Physical memory: %dk, available: %dk", memory.total / 1024, memory.available / 1024));
  Log(LOG_INFO, FormatText(L"Kernel work space: %dk for each thread", Kilobytes(bytesPerWorker)));
  if (fitting < 1) {
    // The dataset is left out for memory as any other that finds no room.
    Log(LOG_INFO, FormatText(L"Not enough memory for the kernel analysis: one thread needs %dk and keeps as much in "
                             L"reserve, %dk are available. Choose a smaller bandwidth.",
                             Kilobytes(size), memory.available / 1024));
    // The need reported is the worker plus its reserve, held at UINT64_MAX where doubling would
    // overflow.
    throw run_memory_exhausted(size > UINT64_MAX / 2 ? UINT64_MAX : 2 * size, memory.available);
  }
  // Here fitting is at least 1 and below the thread count, so it fits 32 bits.
  const std::int32_t workers = static_cast<std::int32_t>(fitting);
  Log(LOG_INFO, FormatText(L"Number of threads spreading kernels: %d", workers));
  return workers;
}

}  // namespace plx
