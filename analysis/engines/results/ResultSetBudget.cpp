/*
 * Decides, set by set, whether a sampled run may keep another result set in memory. The
 * constructor fixes the available memory once; each Take updates the largest set and window seen,
 * recomputes the reserve from them and compares what is left with the running total. That total
 * only grows, starting from the earlier datasets' share of the save, and the first refusal is
 * final.
 */
#include "analysis/engines/results/ResultSetBudget.h"

#include <algorithm>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/MemoryStatus.h"
#include "core/RunMemoryBudget.h"
#include "core/WorkerThreads.h"

namespace plx {

ResultSetBudget::ResultSetBudget(std::int64_t planned, unsigned threads, std::uint64_t earlierSaveBytes)
    : planned_(planned), workers_(std::max(1u, threads)), used_(earlierSaveBytes) {
  const RunMemoryBudget* run = InstalledRunMemoryBudget();
  available_ = run ? run->Room() : GetMemoryStatus().available;
}

unsigned ResultSetBudget::MachineThreads() { return static_cast<unsigned>(std::max(1, AvailableProcessors())); }

unsigned ResultSetBudget::ReserveThreads() {
  return std::max(MachineThreads(), static_cast<unsigned>(std::max(1, WorkerThreadCount())));
}

std::uint64_t ResultSetBudget::SaveShare(std::size_t nameLength) {
  return kSaveBytesPerSet + 2 * (static_cast<std::uint64_t>(nameLength) + 1) * sizeof(wchar_t);
}

std::uint64_t ResultSetBudget::Reserve(std::int32_t kept) const {
  // No more samples can be in flight than are still to come after this one
  // (the planned count bounds the draws).
  const std::uint64_t later =
      planned_ > static_cast<std::int64_t>(kept) + 1 ? static_cast<std::uint64_t>(planned_ - kept - 1) : 0;
  // With 100 planned, 97 kept and 8 workers, 2 samples are still to come, so 2 sets and 2 scans
  // are reserved instead of 16 and 8.
  const std::uint64_t sets = std::min(kSetsPerWorker * workers_, later);
  const std::uint64_t scans = std::min(workers_, later);
  return kSaveBytes + sets * largestSet_ + scans * kBytesPerWindowCell * largestCells_;
}

bool ResultSetBudget::Take(std::size_t bytes, std::uint64_t cells, std::int32_t kept) {
  if (full_) return false;
  // At least 1, because the estimate for the first set divides by this size.
  const std::uint64_t size = std::max<std::uint64_t>(bytes, 1);
  largestSet_ = std::max(largestSet_, size);
  largestCells_ = std::max(largestCells_, cells);
  const std::uint64_t reserve = Reserve(std::max(kept, 0));
  const std::uint64_t budget = available_ > reserve ? available_ - reserve : 0;
  if (first_) {
    first_ = false;
    const std::uint64_t fitting = budget > used_ ? (budget - used_) / size : 0;
    if (planned_ > 0 && fitting < static_cast<std::uint64_t>(planned_)) {
      Log(LOG_WARNING, FormatText(L"Memory for result sets: %dk available, about %dk for each set: about %d "
                                  L"of the %d samples fit.",
                                  available_ / 1024, (size + 1023) / 1024, fitting, planned_));
    }
  }
  // A larger set or window raises the reserve and can push the budget below what is already used;
  // testing that first keeps the unsigned subtraction from wrapping.
  if (used_ > budget || size > budget - used_) {
    // Stays set, so a smaller set arriving later is refused too, even if it would fit.
    full_ = true;
    LogError(FormatText(L"Not enough memory to keep more result sets: the drawing of samples stopped after %d "
                        L"samples. Ask for fewer samples, or select fewer metrics or levels.",
                        kept));
    return false;
  }
  used_ += size;
  return true;
}

}  // namespace plx
