#pragma once

#include <atomic>

#include "core/IProgressReporter.h"

namespace plx {

// The reporter shared by a worker thread and the run dialog. Every operation of
// every reporter runs under one process-wide mutex, except GetState: the
// state is one atomic value, read without the lock, so that the loops of a
// run may look for a stop request per window, sample or row of cells without
// queueing at the lock (ThrowIfStopRequested).
class CProgressReporter : public IProgressReporter {
 public:
  bool SetState(std::int32_t state) override;
  bool Finish() override;
  bool SetRange(std::int32_t minimum, std::int32_t maximum) override;
  bool SetPos(std::int32_t position) override;
  bool SetText(const wchar_t* text) override;
  bool SetSubText(const wchar_t* text) override;
  std::int32_t GetRange() override;
  std::int32_t GetPos() override;
  std::wstring GetText() override;
  std::wstring GetSubText() override;
  std::int32_t GetState() override;
  bool IsChanged() override;

 private:
  // Written under the mutex, read without it.
  std::atomic<std::int32_t> state_{PROGRESS_IDLE};
  std::int32_t min_ = 0;
  std::int32_t max_ = 0;
  std::int32_t percent_ = 0;
  std::wstring text_;
  std::wstring sub_text_;
  bool changed_ = false;
};

}  // namespace plx
