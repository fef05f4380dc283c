#include "core/ThreadStopReporter.h"

namespace plx {

namespace {
thread_local IProgressReporter* t_reporter = nullptr;
}  // namespace

ThreadStopReporter::ThreadStopReporter(IProgressReporter* progress) : previous_(t_reporter) { t_reporter = progress; }

ThreadStopReporter::~ThreadStopReporter() { t_reporter = previous_; }

void ThreadStopReporter::ThrowIfStopRequested() { plx::ThrowIfStopRequested(t_reporter); }

}  // namespace plx
