/*
 * Keeps the stop state in two thread-local values; each object saves the one it replaces and its
 * destructor restores it, so nested objects must end in reverse order, on the thread that made
 * them.
 */
#include "core/ThreadStopReporter.h"

#include "core/plx_exception.h"

namespace plx {

namespace {
thread_local IProgressReporter* t_reporter = nullptr;
thread_local bool t_stoppable_saves = false;
}  // namespace

ThreadStopReporter::ThreadStopReporter(IProgressReporter* progress) : previous_(t_reporter) { t_reporter = progress; }

ThreadStopReporter::~ThreadStopReporter() { t_reporter = previous_; }

void ThreadStopReporter::ThrowIfStopRequested() { plx::ThrowIfStopRequested(t_reporter); }

ThreadStopReporter::StoppableSaves::StoppableSaves() : previous_(t_stoppable_saves) { t_stoppable_saves = true; }

ThreadStopReporter::StoppableSaves::~StoppableSaves() { t_stoppable_saves = previous_; }

bool ThreadStopReporter::SavesMayStop() { return t_stoppable_saves; }

bool ThreadStopReporter::SaveStopRequested() {
  // The null test must precede GetState: a thread can have stoppable saves but no reporter.
  return t_stoppable_saves && t_reporter && t_reporter->GetState() == PROGRESS_CANCEL_REQUESTED;
}

void ThreadStopReporter::ThrowIfSaveStopRequested() {
  if (SaveStopRequested()) throw user_interruption();
}

}  // namespace plx
