/*
 * Decides how many float grids one sweep of a moving-window analysis may fill, and logs the
 * figures behind the answer. The memory figures are read once; twice a grid's size is set aside,
 * and the remainder is divided by the grid's size and capped at the number requested. A request
 * below 1 and too little memory for one grid end in different exceptions, so a caller can tell
 * them apart.
 */
#include "analysis/engines/results/MovingWindowMemory.h"

#include <algorithm>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/MemoryStatus.h"
#include "core/RunMemoryBudget.h"
#include "core/plx_exception.h"

namespace plx {

const wchar_t* const kNoMovingWindowOutputs =
    L"Nothing to map in the Moving Windows analysis: no class or landscape metric is selected, or no class is "
    L"enabled for the selected class metrics.";

namespace {

// Bytes of one float grid of rows x cols cells.
std::int64_t GridBytes(std::int32_t rows, std::int32_t cols) {
  return static_cast<std::int64_t>(rows) * static_cast<std::int64_t>(cols) * 4;
}

}  // namespace

std::int32_t PlanMovingWindowMemory(const MovingWindowSizes& s, std::int32_t requested) {
  if (requested < 1) throw plx_exception(kNoMovingWindowOutputs, L"");
  const MemoryStatus memory = GetMemoryStatus();
  Log(LOG_INFO, FormatText(L"Physical memory: %dk, available: %dk", memory.total / 1024, memory.available / 1024));
  const std::int64_t grid = GridBytes(s.landscapeRows, s.landscapeCols);
  Log(LOG_INFO,
      FormatText(L"Landscape size: %d rows, %d columns (%dk)", s.landscapeRows, s.landscapeCols, grid / 1024));
  Log(LOG_INFO, FormatText(L"Window size: %d rows, %d columns (%dk)", s.windowRows, s.windowCols,
                           GridBytes(s.windowRows, s.windowCols) / 1024));
  // Memory beyond what a signed 64-bit count holds is plenty for any grid.
  const std::int64_t available =
      static_cast<std::int64_t>(std::min<std::uint64_t>(memory.available, static_cast<std::uint64_t>(INT64_MAX)));
  // A grid of zero bytes leaves the request as it stands, and the division below never meets a
  // zero.
  std::int64_t fitting = requested;
  if (grid > 0) {
    const std::int64_t reserve = grid <= INT64_MAX / 2 ? 2 * grid : INT64_MAX;
    // A grid of 1000 x 1000 cells takes 4,000,000 bytes: with 20,000,000 available, 12,000,000
    // remain after the reserve and 3 grids fit.
    fitting = available < reserve ? -1 : (available - reserve) / grid;
  }
  const std::int64_t perPass = std::min<std::int64_t>(requested, fitting);
  if (perPass < 1) {
    // The dataset is left out for memory as any other that finds no room.
    Log(LOG_INFO, L"Not enough memory for the Moving Windows analysis.");
    // The product may wrap for a huge grid, which unsigned arithmetic permits; the next line then
    // reports UINT64_MAX instead.
    const std::uint64_t need = static_cast<std::uint64_t>(grid) * 3;
    throw run_memory_exhausted(grid > INT64_MAX / 3 ? UINT64_MAX : need, memory.available);
  }
  Log(LOG_INFO, FormatText(L"Number of outputs per batch: %d", perPass));
  return static_cast<std::int32_t>(perPass);
}

}  // namespace plx
