#include "analysis/engines/results/ResultSetBudget.h"

#include <algorithm>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/MemoryStatus.h"
#include "core/RunMemoryBudget.h"

namespace plx {

ResultSetBudget::ResultSetBudget(std::int64_t planned) : planned_(planned) {
  const RunMemoryBudget* run = InstalledRunMemoryBudget();
  available_ = run ? run->Room() : GetMemoryStatus().available;
  budget_ = available_ / 2;
}

bool ResultSetBudget::Take(std::size_t bytes, std::int32_t kept) {
  if (full_) return false;
  const std::uint64_t size = std::max<std::uint64_t>(bytes, 1);
  if (first_) {
    first_ = false;
    const std::uint64_t fitting = budget_ / size;
    if (planned_ > 0 && fitting < static_cast<std::uint64_t>(planned_)) {
      Log(LOG_WARNING, FormatText(L"Memory for result sets: %dk available, about %dk for each set: about %d "
                                  L"of the %d samples fit.",
                                  available_ / 1024, (size + 1023) / 1024, fitting, planned_));
    }
  }
  if (size > budget_ - used_) {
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
