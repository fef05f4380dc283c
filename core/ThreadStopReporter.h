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

  // A grid being saved is finished first, whatever stop comes meanwhile: the
  // user keeps every grid the run wrote. A grid nobody keeps once the run
  // stops (the temporary patch-ID grid of a raster the stop drops) is saved
  // under an object of this class instead: while it lives, the savers of the
  // calling thread look for the stop too (between blocks of rows), give
  // their grid up and throw user_interruption.
  class StoppableSaves {
   public:
    StoppableSaves();
    ~StoppableSaves();
    StoppableSaves(const StoppableSaves&) = delete;
    StoppableSaves& operator=(const StoppableSaves&) = delete;

   private:
    bool previous_;
  };
  // Whether the calling thread's saves are stoppable now.
  static bool SavesMayStop();
  // Whether a saver of the calling thread is to give its grid up: a stop is
  // pending and the thread's saves are stoppable. Takes no lock.
  static bool SaveStopRequested();
  // Throws user_interruption when SaveStopRequested.
  static void ThrowIfSaveStopRequested();

 private:
  IProgressReporter* previous_;
};

}  // namespace plx
