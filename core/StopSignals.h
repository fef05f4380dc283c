#pragma once
// SIGINT, SIGTERM and SIGHUP as a stop, the way the program's own Cancel is
// one. A shell's Ctrl-C, a batch system's cancel, `timeout`, `systemctl stop`
// and a desktop session that ends all send one of them; ended by the signal
// itself, a run would be cut as by a kill: a save cut mid-way, the run's
// temporary folder left behind.
//
// The handler only records the first signal (an atomic) and writes one byte
// into a pipe of its own; a watcher thread reads the pipe and acts on it
// outside the signal's context: it requests the stop on the reporter of the
// run under way (PROGRESS_CANCEL_REQUESTED, which every run already honours
// within a second) and calls the program's notice (the headless driver logs a
// line; plx_gui closes its main frame on its window thread). The run then
// ends as a stopped run does: a save under way is finished whole or taken
// back by its own code, never cut, and the temporary folder goes with the
// run. A second signal ends the program at once: the handler restores the
// default action and raises the signal again, which leaves what a kill
// leaves (the next run clears it).
//
// A self-pipe, not signals blocked in every thread and waited for in one:
// programs started by this one (the viewer, helpers) inherit a blocked mask
// but not a handler, so they keep the signals' usual actions. A signal that
// was ignored when the program started (`nohup` ignores SIGHUP, a shell's
// background job SIGINT) stays ignored.
//
// One set of handlers per process: the first StopSignals object installs
// them; another made while it lives installs nothing (Installed() false).
// The static functions work whether or not handlers are installed.

#include <functional>
#include <memory>
#include <string>

namespace plx {

class IProgressReporter;

class StopSignals {
 public:
  // Installs the handlers and starts the watcher thread; make it before the
  // threads that should not see a half-made state start. When the pipe or
  // the thread cannot be made nothing is installed (the signals keep their
  // actions) and Installed() is false.
  StopSignals();
  // Stops the watcher and gives each signal back the action it had before;
  // leaves no thread and no descriptor.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool Installed() const { return installed_; }

  // The first of the signals that came, 0 while none did.
  static int Received();
  // The reporter of the run under way, null when no run goes: a signal
  // requests the stop on it, and one that came already requests it at once
  // (so a signal before the run starts stops it at its first look). Safe
  // from any thread.
  static void WatchRun(std::shared_ptr<IProgressReporter> progress);
  // Waits until the watcher has acted on the signal that came (the stop
  // requested on the run watched, the notice given); returns at once when
  // none came. Not from the notice, nor from a thread that holds what the
  // notice takes.
  static void Settle();
  // The signal that requested the stop on the last run watched, 0 when no
  // signal came while it was watched.
  static int RunStoppedBy();
  // What the program does besides stopping the run, called on the watcher
  // thread with the signal (and at once when one came already); an empty
  // function removes it. Once this returns, the previous notice is not
  // running and will not be called. The notice must not call StopSignals.
  static void SetNotice(std::function<void(int)> notice);

 private:
  bool installed_ = false;
};

// "SIGINT", "SIGTERM", "SIGHUP", or "signal N" for another.
std::wstring SignalName(int signal);

}  // namespace plx
