#pragma once
// Where a run reports its progress and where the run dialog asks it to stop.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

// Reporter states.
enum ProgressState : std::int32_t {
  PROGRESS_IDLE = 0,
  PROGRESS_RUNNING = 1,
  PROGRESS_CANCEL_REQUESTED = 3,
  PROGRESS_FINISHED = 4,
};

class IProgressReporter {
 public:
  // Never throws; from state 3 only 4 is accepted. True when the state is 3 afterwards.
  virtual bool SetState(std::int32_t state) = 0;
  // The run's last look at the reporter, in one step: the state becomes 4,
  // and the result says whether a stop was pending (state 3) until then. A
  // run that checked for a stop and then set state 4 apart would let a stop
  // requested in between vanish. Never throws.
  virtual bool Finish() = 0;
  // The setters below store their values, then throw user_interruption in state 3.
  virtual bool SetRange(std::int32_t minimum, std::int32_t maximum) = 0;
  virtual bool SetPos(std::int32_t position) = 0;
  virtual bool SetText(const wchar_t* text) = 0;
  virtual bool SetSubText(const wchar_t* text) = 0;
  virtual std::int32_t GetRange() = 0;
  virtual std::int32_t GetPos() = 0;
  virtual std::wstring GetText() = 0;
  virtual std::wstring GetSubText() = 0;
  virtual std::int32_t GetState() = 0;
  virtual bool IsChanged() = 0;
  virtual ~IProgressReporter() = default;
};

// A new reporter in its initial state. With `passThrough` true the reporter is
// one that nobody reads or cancels (the scanner of a single sample), so a
// do-nothing reporter is returned.
std::shared_ptr<IProgressReporter> CreateProgressReporter(bool passThrough);

// Throws user_interruption when a stop is pending on `progress` (state 3):
// for a step that sets no progress of its own, such as writing a grid, to
// look for a stop before it begins, and for the loops of a run, which look
// for one per bounded piece of work (a window, a sample, a grid) so that a
// stop acts within a second. It reads the state alone and takes no lock (see
// CProgressReporter). Nothing without a reporter.
void ThrowIfStopRequested(IProgressReporter* progress);

}  // namespace plx
