// The signal layer: the first of SIGINT, SIGTERM and SIGHUP is recorded and
// requests the stop on the run watched, also when the run is watched only
// after the signal came; the program's notice is given once; a signal that
// was ignored stays ignored; the actions are given back when the layer goes;
// a second signal ends the process by its own action. SIGINT is left out of
// the in-process cases: a test started in the background of a script has it
// ignored, and the layer keeps it so.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/IProgressReporter.h"
#include "core/StopSignals.h"

namespace {

void (*ActionOf(int signal))(int) {
  struct sigaction now = {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

TEST(StopSignals, TheFirstSignalStopsTheRunWatchedBeforeOrAfterIt) {
  for (const bool watchedFirst : {true, false}) {
    SCOPED_TRACE(watchedFirst);
    const plx::StopSignals signals;
    ASSERT_TRUE(signals.Installed());
    const auto run = plx::CreateProgressReporter(false);
    run->SetState(plx::PROGRESS_RUNNING);
    EXPECT_EQ(plx::StopSignals::Received(), 0);
    if (watchedFirst) plx::StopSignals::WatchRun(run);
    std::raise(SIGTERM);  // the handler has run when this returns
    EXPECT_EQ(plx::StopSignals::Received(), SIGTERM);
    plx::StopSignals::Settle();
    if (!watchedFirst) plx::StopSignals::WatchRun(run);
    EXPECT_EQ(run->GetState(), plx::PROGRESS_CANCEL_REQUESTED);
    EXPECT_EQ(plx::StopSignals::RunStoppedBy(), SIGTERM);
    plx::StopSignals::WatchRun(nullptr);
  }
  EXPECT_EQ(plx::StopSignals::Received(), 0);  // the layer's record goes with it
}

// The run watched after the end of another: a run that never met a signal
// says none stopped it, and a run no longer watched is not touched.
TEST(StopSignals, ARunNoLongerWatchedIsLeftAlone) {
  const plx::StopSignals signals;
  const auto ended = plx::CreateProgressReporter(false);
  plx::StopSignals::WatchRun(ended);
  EXPECT_EQ(plx::StopSignals::RunStoppedBy(), 0);
  ended->Finish();
  plx::StopSignals::WatchRun(nullptr);
  std::raise(SIGHUP);
  plx::StopSignals::Settle();
  EXPECT_EQ(ended->GetState(), plx::PROGRESS_FINISHED);
  EXPECT_EQ(plx::StopSignals::RunStoppedBy(), 0);
}

TEST(StopSignals, TheNoticeIsGivenOnceWhenSetBeforeOrAfterTheSignal) {
  for (const bool setFirst : {true, false}) {
    SCOPED_TRACE(setFirst);
    std::vector<int> notices;
    {
      const plx::StopSignals signals;
      auto notice = [&notices](int signal) { notices.push_back(signal); };
      if (setFirst) plx::StopSignals::SetNotice(notice);
      std::raise(SIGHUP);
      plx::StopSignals::Settle();
      if (!setFirst) plx::StopSignals::SetNotice(notice);
      plx::StopSignals::SetNotice(notice);  // set again: not given twice
      plx::StopSignals::SetNotice({});
    }
    EXPECT_EQ(notices, std::vector<int>{SIGHUP});
  }
}

TEST(StopSignals, AnIgnoredSignalStaysIgnoredAndTheActionsComeBack) {
  const auto before = std::signal(SIGHUP, SIG_IGN);
  {
    const plx::StopSignals signals;
    ASSERT_TRUE(signals.Installed());
    EXPECT_EQ(ActionOf(SIGHUP), SIG_IGN);
    EXPECT_NE(ActionOf(SIGTERM), SIG_DFL);
    const plx::StopSignals another;
    EXPECT_FALSE(another.Installed());  // one set of handlers a process
  }
  EXPECT_EQ(ActionOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(ActionOf(SIGTERM), SIG_DFL);
  std::signal(SIGHUP, before);
}

// In a child of its own: the first signal is recorded, the second ends it
// by its own action (the child would exit 0 otherwise).
TEST(StopSignals, ASecondSignalEndsTheProcessAtOnce) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    const plx::StopSignals signals;
    std::raise(SIGTERM);
    if (plx::StopSignals::Received() != SIGTERM) _exit(2);
    std::raise(SIGHUP);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

}  // namespace
