// The run's last line tells what became of its rasters: the completion line
// only when every raster was analysed.

#include <gtest/gtest.h>

#include <string>

#include "analysis/engines/RunOutcome.h"
#include "core/PlxConstants.h"

namespace {

struct EndCase {
  plx::RunOutcome outcome;
  std::uint32_t level;
  std::wstring line;
};

TEST(RunOutcome, EndLineNamesWhatBecameOfEveryRaster) {
  const EndCase cases[] = {
      {{2, 2, 0, 0, 0, 0}, plx::LOG_INFO, L"Run completed in  1.50s, please review the results."},
      {{2, 0, 2, 0, 0, 0},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (2 of 2: 2 failed)."},
      {{3, 1, 0, 2, 0, 0},
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 3 rasters analysed; 2 cancelled."},
      {{4, 1, 1, 0, 1, 1},
       plx::LOG_WARNING,
       L"Run ended in  1.50s: 1 of 4 rasters analysed; 1 failed, 1 ran out of memory, 1 not reached after the run "
       L"halted."},
      {{1, 0, 0, 0, 1, 0},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (1 of 1: 1 ran out of memory)."},
      // A run that ended before its loop counted anything (an error on the
      // way in) still says how many rasters went unanalysed.
      {{2, 0, 0, 0, 0, 0},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: no raster was analysed to the end (2 of 2: 2 not analysed)."},
      {{0, 0, 0, 0, 0, 0},
       plx::LOG_ERROR,
       L"Run ended in  1.50s: the batch list held no raster, nothing was analysed."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plx::RunEndMessage(c.outcome, plx::FormatRunDuration(1.5)), c.line);
    EXPECT_EQ(plx::RunEndLevel(c.outcome), c.level) << c.line;
  }
}

}  // namespace
