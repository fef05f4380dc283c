/*
 * Stands in where no progress is shown, so callers can report without testing for a null reporter.
 * It keeps no state and takes no lock.
 */
#pragma once

#include "core/IProgressReporter.h"

namespace plx {

// A reporter nobody reads: every setter does nothing, it always looks finished.
class CProgressReporterPassThrough : public IProgressReporter {
 public:
  bool SetState(std::int32_t) override { return false; }
  bool Finish() override { return false; }
  bool SetRange(std::int32_t, std::int32_t) override { return false; }
  bool SetPos(std::int32_t) override { return false; }
  bool SetText(const wchar_t*) override { return false; }
  bool SetSubText(const wchar_t*) override { return false; }
  // Equal to GetPos, so position against range reads as complete.
  std::int32_t GetRange() override { return 100; }
  std::int32_t GetPos() override { return 100; }
  std::wstring GetText() override { return std::wstring(); }
  std::wstring GetSubText() override { return std::wstring(); }
  // Never the stop request state, so ThrowIfStopRequested does not throw for this reporter.
  std::int32_t GetState() override { return PROGRESS_FINISHED; }
  bool IsChanged() override { return false; }
};

}  // namespace plx
