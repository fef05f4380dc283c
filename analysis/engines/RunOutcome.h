#pragma once
// What became of the rasters of one run: how many were analysed and, for the
// rest, whether they failed, were cancelled, ran out of memory or were never
// reached because the run halted. The engine keeps the count as its batch
// loop goes; the document and the headless runner turn it into the run's last
// log line, so a run that analysed nothing never says it completed.

#include <cstdint>
#include <string>

namespace plx {

struct RunOutcome {
  std::int32_t total = 0;        // the rasters of the batch list
  std::int32_t analysed = 0;     // analysed to the end
  std::int32_t failed = 0;       // refused, not loaded, or halted by an error
  std::int32_t cancelled = 0;    // stopped by the user, or not reached after a stop
  std::int32_t outOfMemory = 0;  // halted because memory ran out
  std::int32_t notReached = 0;   // not reached after an error or lack of memory halted the run

  // Every raster of the batch list was analysed (and there was one at least).
  bool AllAnalysed() const { return total > 0 && analysed == total; }
  // The rasters not yet counted under any outcome.
  std::int32_t Unaccounted() const;
};

// The duration of a run for its last line: " %dh :" with the hours when
// there are any, " %dm :" with the minutes when there are hours or minutes,
// and " %.2fs" with the rest of the seconds.
std::wstring FormatRunDuration(double seconds);

// The run's last log line: "Run completed in <duration>, please review the
// results." when every raster was analysed; otherwise a line that names how
// many were analysed and what became of the others.
std::wstring RunEndMessage(const RunOutcome& outcome, const std::wstring& duration);
// The level of that line: information when everything was analysed, a warning
// when some rasters were, an error when none was.
std::uint32_t RunEndLevel(const RunOutcome& outcome);

}  // namespace plx
