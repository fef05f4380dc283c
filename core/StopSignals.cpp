#include "core/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/Format.h"
#include "core/IProgressReporter.h"

namespace plx {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Read by the handler: lock-free atomics only.
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free int");
std::atomic<int> g_first{0};        // the first signal
std::atomic<int> g_pipeWrite{-1};   // the pipe's end the handler writes
std::atomic<bool> g_installed{false};

// The watcher's side, under its own locks: the run's reporter and the notice.
struct Watch {
  std::mutex runMutex;
  std::shared_ptr<IProgressReporter> run;
  int runSignal = 0;
  std::mutex noticeMutex;
  std::function<void(int)> notice;
  bool noticeGiven = false;  // the notice is given once, for the first signal
  // Set once the watcher has acted on the first signal (Settle).
  std::mutex actedMutex;
  std::condition_variable actedChanged;
  bool acted = false;
  int pipeRead = -1;
  std::thread watcher;
  struct sigaction previous[kSignalCount] = {};
  bool handled[kSignalCount] = {};
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

extern "C" void OnStopSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  if (!g_first.compare_exchange_strong(none, signal)) {
    // The second signal: the default action, raised again. It is delivered
    // as the handler returns (the signal is blocked until then).
    struct sigaction usual = {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    sigaction(signal, &usual, nullptr);
    raise(signal);
  } else {
    const unsigned char byte = static_cast<unsigned char>(signal);
    const ssize_t written = write(g_pipeWrite.load(), &byte, 1);
    static_cast<void>(written);  // a full pipe already holds a wake-up
  }
  errno = savedErrno;
}

// The stop on the run under way, then the program's notice.
void Deliver(int signal) {
  Watch& w = TheWatch();
  {
    std::lock_guard<std::mutex> lock(w.runMutex);
    if (w.run) {
      w.run->SetState(PROGRESS_CANCEL_REQUESTED);
      w.runSignal = signal;
    }
  }
  {
    std::lock_guard<std::mutex> lock(w.noticeMutex);
    if (w.notice && !w.noticeGiven) {
      w.noticeGiven = true;
      w.notice(signal);
    }
  }
  std::lock_guard<std::mutex> lock(w.actedMutex);
  w.acted = true;
  w.actedChanged.notify_all();
}

// Reads the pipe until the byte 0 (the destructor's) or the pipe's end.
void WatchPipe(int fd) {
  for (;;) {
    unsigned char byte = 0;
    const ssize_t n = read(fd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || byte == 0) return;
    Deliver(byte);
  }
}

}  // namespace

StopSignals::StopSignals() {
  bool expected = false;
  if (!g_installed.compare_exchange_strong(expected, true)) return;
  Watch& w = TheWatch();
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) {
    g_installed = false;
    return;
  }
  // The handler never waits on a full pipe.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  try {
    w.watcher = std::thread(WatchPipe, fds[0]);
  } catch (const std::exception&) {
    close(fds[0]);
    close(fds[1]);
    g_installed = false;
    return;
  }
  w.pipeRead = fds[0];
  g_pipeWrite = fds[1];
  g_first = 0;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);  // one handler at a time
  for (int i = 0; i < kSignalCount; ++i) {
    w.handled[i] = false;
    if (sigaction(kSignals[i], nullptr, &w.previous[i]) != 0) continue;
    if (w.previous[i].sa_handler == SIG_IGN) continue;  // ignored by whoever started us: stays so
    w.handled[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
  installed_ = true;
}

StopSignals::~StopSignals() {
  if (!installed_) return;
  Watch& w = TheWatch();
  for (int i = 0; i < kSignalCount; ++i)
    if (w.handled[i]) sigaction(kSignals[i], &w.previous[i], nullptr);
  const int writeEnd = g_pipeWrite.exchange(-1);
  const unsigned char quit = 0;
  // Blocking for this write: the watcher drains the pipe.
  fcntl(writeEnd, F_SETFL, fcntl(writeEnd, F_GETFL) & ~O_NONBLOCK);
  while (write(writeEnd, &quit, 1) < 0 && errno == EINTR) {
  }
  w.watcher.join();
  close(writeEnd);
  close(w.pipeRead);
  w.pipeRead = -1;
  g_first = 0;
  {
    std::lock_guard<std::mutex> lock(w.noticeMutex);
    w.noticeGiven = false;
  }
  {
    std::lock_guard<std::mutex> lock(w.actedMutex);
    w.acted = false;
  }
  {
    std::lock_guard<std::mutex> lock(w.runMutex);
    w.run.reset();
    w.runSignal = 0;
  }
  g_installed = false;
}

int StopSignals::Received() { return g_first.load(); }

void StopSignals::WatchRun(std::shared_ptr<IProgressReporter> progress) {
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> lock(w.runMutex);
  if (!progress) {
    w.run.reset();
    return;
  }
  w.run = std::move(progress);
  w.runSignal = 0;
  if (const int signal = g_first.load()) {
    w.run->SetState(PROGRESS_CANCEL_REQUESTED);
    w.runSignal = signal;
  }
}

void StopSignals::Settle() {
  if (g_first.load() == 0) return;
  Watch& w = TheWatch();
  std::unique_lock<std::mutex> lock(w.actedMutex);
  w.actedChanged.wait(lock, [&w] { return w.acted; });
}

int StopSignals::RunStoppedBy() {
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> lock(w.runMutex);
  return w.runSignal;
}

void StopSignals::SetNotice(std::function<void(int)> notice) {
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> lock(w.noticeMutex);
  w.notice = std::move(notice);
  if (w.notice && !w.noticeGiven && g_first.load() != 0) {
    w.noticeGiven = true;
    w.notice(g_first.load());
  }
}

std::wstring SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return L"SIGINT";
    case SIGTERM:
      return L"SIGTERM";
    case SIGHUP:
      return L"SIGHUP";
    default:
      return FormatText(L"signal %d", signal);
  }
}

}  // namespace plx
