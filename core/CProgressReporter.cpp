/*
 * Carries progress from a worker to a reader: the setters store range, percentage and texts, and
 * the getters read them back. A stop request travels the other way, through the state: once it is
 * set, the next range, position or text call stores its value and then throws user_interruption,
 * and loops can test for it with ThrowIfStopRequested. Finish, or SetState with the finished
 * value, ends the request.
 */
#include "core/CProgressReporter.h"

#include <limits>
#include <mutex>

#include "core/CProgressReporterPassThrough.h"
#include "core/plx_exception.h"

namespace plx {

namespace {
// One lock for all reporters: the worker writes while the dialog reads.
std::mutex& ReporterMutex() {
  // Built on the first call, which the language makes thread-safe. The mutex is not recursive, so
  // a method holding it must not call another locking method.
  static std::mutex m;
  return m;
}

// Saturates instead of wrapping: a range from -1 to 2147483647 has a span of 2147483648 and is
// reported as 2147483647.
std::int32_t Clamp32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
}  // namespace

bool CProgressReporter::SetState(std::int32_t state) {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  // A pending stop request is sticky: only the finished state replaces it, so a worker that
  // reports a new phase cannot wipe it out. Test and write share the lock, so no other writer gets
  // in between.
  if (state_ != PROGRESS_CANCEL_REQUESTED || state == PROGRESS_FINISHED) state_ = state;
  return state_ == PROGRESS_CANCEL_REQUESTED;
}

bool CProgressReporter::Finish() {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  // Read before the overwrite, since this is the last chance to tell a stopped run from a
  // completed one.
  const bool stopPending = state_ == PROGRESS_CANCEL_REQUESTED;
  state_ = PROGRESS_FINISHED;
  return stopPending;
}

bool CProgressReporter::SetRange(std::int32_t minimum, std::int32_t maximum) {
  bool cancel;
  {
    std::lock_guard<std::mutex> lock(ReporterMutex());
    min_ = minimum;
    max_ = maximum;
    cancel = state_ == PROGRESS_CANCEL_REQUESTED;
  }
  // Thrown after the inner block has released the lock; the new range is already stored by then.
  if (cancel) throw user_interruption();
  return false;
}

bool CProgressReporter::SetPos(std::int32_t position) {
  bool cancel;
  {
    std::lock_guard<std::mutex> lock(ReporterMutex());
    // 64-bit product so that positions of large maps do not overflow; an empty
    // range (nothing to do yet) reads as 0 percent instead of dividing by zero.
    const std::int64_t span = static_cast<std::int64_t>(max_) - min_;
    // With a range of 0 to 50000000, position 30000000 gives a product of 3000000000 and reads as
    // 60.
    percent_ = span == 0 ? 0 : Clamp32(static_cast<std::int64_t>(position) * 100 / span);
    cancel = state_ == PROGRESS_CANCEL_REQUESTED;
  }
  if (cancel) throw user_interruption();
  return false;
}

bool CProgressReporter::SetText(const wchar_t* text) {
  bool cancel;
  {
    std::lock_guard<std::mutex> lock(ReporterMutex());
    text_ = text ? text : L"";
    changed_ = true;
    cancel = state_ == PROGRESS_CANCEL_REQUESTED;
  }
  if (cancel) throw user_interruption();
  return false;
}

bool CProgressReporter::SetSubText(const wchar_t* text) {
  bool cancel;
  {
    std::lock_guard<std::mutex> lock(ReporterMutex());
    sub_text_ = text ? text : L"";
    changed_ = true;
    cancel = state_ == PROGRESS_CANCEL_REQUESTED;
  }
  if (cancel) throw user_interruption();
  return false;
}

std::int32_t CProgressReporter::GetRange() {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  return Clamp32(static_cast<std::int64_t>(max_) - min_);
}

std::int32_t CProgressReporter::GetPos() {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  return Clamp32(static_cast<std::int64_t>(percent_) - min_);
}

std::wstring CProgressReporter::GetText() {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  // One flag covers both texts, so a reader that sees IsChanged answer true should fetch both
  // before it asks again.
  changed_ = false;
  return text_;
}

std::wstring CProgressReporter::GetSubText() {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  changed_ = false;
  return sub_text_;
}

std::int32_t CProgressReporter::GetState() { return state_.load(std::memory_order_acquire); }

bool CProgressReporter::IsChanged() {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  return changed_;
}

void ThrowIfStopRequested(IProgressReporter* progress) {
  // A null reporter is accepted and means that nobody can ask for a stop.
  if (progress && progress->GetState() == PROGRESS_CANCEL_REQUESTED) throw user_interruption();
}

std::shared_ptr<IProgressReporter> CreateProgressReporter(bool passThrough) {
  if (passThrough) return std::make_shared<CProgressReporterPassThrough>();
  return std::make_shared<CProgressReporter>();
}

}  // namespace plx
