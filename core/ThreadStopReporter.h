#pragma once
// The stop requests of a run for the steps that are handed no reporter: a
// raster driver reading a large file works through the I/O services, whose
// calls carry no reporter, and would otherwise read the whole file before
// the run could look for a stop again.
//
// A run makes its reporter its thread's while it runs (the object below);
// such a step calls ThrowIfStopRequested between pieces of its work (a block
// of rows). On a thread without a reporter, and for a reporter that nobody
// stops, the call does nothing, so the same step run elsewhere (the input
// dialog reading a raster's attributes) is never interrupted.

#include "core/IProgressReporter.h"

namespace plx {

class ThreadStopReporter {
 public:
  // Makes `progress` (may be null) the calling thread's reporter until the
  // object goes; the one before comes back then. It must outlive the object.
  explicit ThreadStopReporter(IProgressReporter* progress);
  ~ThreadStopReporter();
  ThreadStopReporter(const ThreadStopReporter&) = delete;
  ThreadStopReporter& operator=(const ThreadStopReporter&) = delete;

  // Throws user_interruption when the calling thread's reporter has a stop
  // pending (plx::ThrowIfStopRequested); takes no lock.
  static void ThrowIfStopRequested();

 private:
  IProgressReporter* previous_;
};

}  // namespace plx
