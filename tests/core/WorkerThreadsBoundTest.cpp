// A program holding a WorkerThreadsBound keeps to the worker threads of its
// runs' count however many task arenas come and go on its threads, and under
// an address-space limit to an allocator arena for each of those threads and
// the main one; a worker thread that cannot start is known as such. Each case
// runs in a process of its own (worker_threads_probe): the scheduler's and
// the allocator's settings hold for a whole process.

#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include "core/CgroupCpu.h"
#include "support/Sanitizers.h"

namespace {

struct Probe {
  int status = -1;
  std::string output;
};

// Runs the shell command `command` (the probe, started as it says) and
// takes what it prints; status -1 when it could not start or did not exit.
Probe RunCommand(const std::string& command) {
  Probe probe;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return probe;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) probe.output.append(buffer, n);
  const int status = ::pclose(pipe);
  probe.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return probe;
}

// Runs the probe with PLX_THREADS=threads and the arguments `args`.
Probe RunProbe(int threads, const std::string& args) {
  return RunCommand("PLX_THREADS=" + std::to_string(threads) + " " + WORKER_THREADS_PROBE + " " + args + " 2>&1");
}

// The figure after `name` in the probe's output; -1 when missing.
long long Figure(const Probe& probe, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(probe.output, m, std::regex(name + " ([0-9]+)"))) return -1;
  return std::stoll(m[1]);
}

// Far above what the probe maps: an address-space limit that holds nothing
// back but is there.
const std::string kGenerousRoom = "17179869184";

TEST(WorkerThreadsBound, HoldsTheWorkerThreadsAndArenasToThoseOfARun) {
  if (plxtest::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer's allocator stands in for the C library's";
  // A run never has more threads than the scheduler gives by default.
  const int machine = tbb::this_task_arena::max_concurrency();
  const struct {
    int threads;
    std::string room;  // none: no address-space limit
  } cases[] = {{1, ""}, {2, ""}, {3, ""}, {1, kGenerousRoom}, {2, kGenerousRoom}, {3, kGenerousRoom}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, room " + (c.room.empty() ? "unlimited" : c.room));
    const int run = std::min(c.threads, machine);
    // Fifty rounds of arenas made and dropped on two threads; unbound, more
    // workers start over them, up to the machine's cores less one.
    const Probe probe = RunProbe(c.threads, "bound 50 " + c.room);
    ASSERT_EQ(probe.status, 0) << probe.output;
    EXPECT_EQ(Figure(probe, "workers"), run - 1);
    // Four threads allocate at once besides the workers: without a limit each
    // has an arena of its own, under one every thread allocates from the
    // main arena.
    if (c.room.empty())
      EXPECT_GT(Figure(probe, "arenas"), run + 1);
    else
      EXPECT_EQ(Figure(probe, "arenas"), 1);
  }
}

// The room the memory plans set aside for a run's worker threads covers what
// they really map when every one of them starts and allocates: under an
// address-space limit their stacks (the allocator keeps to its main arena),
// counted near what they take; without one, a heap of the allocator's for
// each thread as well.
TEST(WorkerThreadsBound, TheRoomSetAsideForTheWorkersCoversWhatTheyMap) {
  if (plxtest::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer's allocator stands in for the C library's";
  const int machine = tbb::this_task_arena::max_concurrency();
  if (machine < 2) GTEST_SKIP() << "one core: a run has no worker threads here";
  const int threads = std::min(4, machine);
  for (const std::string& room : {std::string(), kGenerousRoom}) {
    SCOPED_TRACE(room.empty() ? "no limit" : "an address-space limit");
    const Probe probe = RunProbe(threads, "space " + room);
    ASSERT_EQ(probe.status, 0) << probe.output;
    const double counted = Figure(probe, "counted"), mapped = Figure(probe, "mapped");
    ASSERT_GT(mapped, 0) << probe.output;
    EXPECT_GE(counted, mapped) << probe.output;
    if (!room.empty()) {
      EXPECT_LE(counted, mapped + (threads - 1) * (1 << 20)) << probe.output;
    }
  }
}

// Room for one thread's stack and a half: the second thread cannot start,
// and its exception is known for what it is, whether oneTBB starts it as a
// worker (a run of two threads) or the program as a std::thread (a run of one
// thread, whose four allocating threads start one after the other).
TEST(WorkerThreadsBound, AThreadThatCannotStartIsKnownAsSuch) {
  if (plxtest::kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not run under an address-space limit";
  pthread_attr_t defaults;
  ASSERT_EQ(pthread_getattr_default_np(&defaults), 0);
  std::size_t threadStack = 0;
  pthread_attr_getstacksize(&defaults, &threadStack);
  pthread_attr_destroy(&defaults);
  const struct {
    const char* label;
    int threads;
    std::uint64_t stack;
  } cases[] = {{"worker", 2, tbb::global_control::active_value(tbb::global_control::thread_stack_size)},
               {"std::thread", 1, threadStack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Probe probe = RunProbe(c.threads, "bound 1 " + std::to_string(c.stack + c.stack / 2));
    EXPECT_EQ(probe.status, 3);
    EXPECT_EQ(probe.output, "thread start failure\n");
  }
}

// Two processors of this process's affinity as taskset takes them ("0,1");
// empty when it has fewer.
std::string TwoProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return {};
  std::string list;
  int found = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && found < 2; ++cpu)
    if (CPU_ISSET(cpu, &set)) list += (found++ ? "," : "") + std::to_string(cpu);
  return found == 2 ? list : std::string();
}

// A program given 2 processors of the machine's (taskset, a batch system's
// CPU set) runs on 2 threads, a worker beside the calling one, and oneTBB
// says nothing: its arenas asked for one worker per processor of the machine
// beyond the first, and oneTBB, holding the process to its affinity, warned
// that it ignored the request, on every run. PLX_THREADS above the processors
// is held to them as well.
TEST(WorkerThreadsBound, AProcessGivenTwoProcessorsRunsTwoThreadsWithoutAWarning) {
  if (!std::filesystem::exists("/usr/bin/taskset")) GTEST_SKIP() << "taskset (util-linux) is not installed";
  const std::string two = TwoProcessors();
  if (two.empty()) GTEST_SKIP() << "this process may use fewer than 2 processors";
  if (plx::ReadCgroupProcessors().value_or(2) < 2) GTEST_SKIP() << "the control group's CPU quota pays for 1 processor";
  for (const char* threads : {"", "PLX_THREADS=8 "}) {
    SCOPED_TRACE(threads);
    const std::string command = std::string("env -u PLX_THREADS ") + threads + "/usr/bin/taskset -c " + two + " " +
                                WORKER_THREADS_PROBE + " bound 3 2>&1";
    const Probe probe = RunCommand(command);
    ASSERT_EQ(probe.status, 0) << probe.output;
    EXPECT_EQ(Figure(probe, "workers"), 1) << probe.output;
    EXPECT_EQ(probe.output.find("TBB Warning"), std::string::npos) << probe.output;
  }
}

// A process in a control group whose CPU quota pays for one processor runs
// one thread, no worker, with PLX_THREADS=6 as with it unset. Needs root and
// the cpu controller, of a version 2 hierarchy at /sys/fs/cgroup or a version
// 1 one at /sys/fs/cgroup/cpu; the group is made for the test and removed
// after it.
TEST(WorkerThreadsBound, AOneProcessorQuotaHoldsPlxThreadsForReal) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a control group";
  namespace fs = std::filesystem;
  // Where groups of the cpu controller are made, and how a quota of one
  // processor (100 ms in every 100 ms) is written there.
  fs::path top = "/sys/fs/cgroup";
  std::string quotaFile = "cpu.max", quota = "100000 100000";
  std::ifstream controllers(top / "cgroup.controllers");
  std::string list;
  std::getline(controllers, list);
  if ((" " + list + " ").find(" cpu ") != std::string::npos) {
    std::ofstream(top / "cgroup.subtree_control") << "+cpu";
  } else if (fs::exists("/sys/fs/cgroup/cpu/cpu.cfs_quota_us")) {
    top = "/sys/fs/cgroup/cpu";
    quotaFile = "cpu.cfs_quota_us";
    quota = "100000";
  } else {
    GTEST_SKIP() << "no cpu controller at /sys/fs/cgroup (version 2) or /sys/fs/cgroup/cpu (version 1)";
  }
  const fs::path group = top / ("plx_quota_test_" + std::to_string(::getpid()));
  std::error_code error;
  if (!fs::create_directory(group, error)) GTEST_SKIP() << "cannot make a control group: " << error.message();
  struct Remove {
    fs::path path;
    ~Remove() { ::rmdir(path.c_str()); }
  } remove{group};
  if (quotaFile == "cpu.cfs_quota_us") std::ofstream(group / "cpu.cfs_period_us") << "100000";
  {
    std::ofstream file(group / quotaFile);
    file << quota;
    file.close();
    if (!file) GTEST_SKIP() << "the group takes no " << quotaFile << " (cpu controller not enabled for it)";
  }
  // A container may forbid moving a process into the group it made.
  if (RunCommand("sh -c 'echo $$ > " + (group / "cgroup.procs").string() + "' 2>&1").status != 0)
    GTEST_SKIP() << "a process cannot be moved into the group made for the test";
  for (const char* threads : {"PLX_THREADS=6 ", ""}) {
    SCOPED_TRACE(threads);
    // The shell moves itself into the group, then becomes the probe.
    const Probe probe = RunCommand("sh -c 'echo $$ > " + (group / "cgroup.procs").string() +
                                   " && exec env -u PLX_THREADS " + threads + WORKER_THREADS_PROBE +
                                   " bound 3' 2>&1");
    ASSERT_EQ(probe.status, 0) << probe.output;
    EXPECT_EQ(Figure(probe, "workers"), 0) << probe.output;
  }
}

}  // namespace
