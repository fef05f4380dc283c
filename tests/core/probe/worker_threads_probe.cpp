// worker_threads_probe: a process that puts work on worker threads as the
// programs do, and tells what threads and allocator arenas that made, for the
// tests of WorkerThreadsBound.
//
//   worker_threads_probe bound|free ROUNDS [ROOM]
//   worker_threads_probe space [ROOM]
//
// With "bound" it holds a WorkerThreadsBound from the start. Each round runs
// work on the worker threads twice on a thread of its own (as a run does) and
// twice on the main thread (as a save does), in a new task arena each time,
// then has four more threads allocate at once (as the toolkit's and the
// raster library's threads do). It prints "workers N", the most worker
// threads alive at once, and "arenas N", the allocator's arenas at the end.
// With ROOM (bytes) it first sets its own address-space limit ROOM bytes above
// what it maps; work whose worker thread, or one of the four threads, cannot
// start prints "thread start failure" when IsThreadStartFailure knows the
// exception ("other failure: TEXT" when not) and the probe exits with status 3.
//
// With "space" it holds a WorkerThreadsBound, prints "counted N", the address
// space WorkerThreadsAddressSpace sets aside for the workers, then has every
// worker of a run start and allocate at once and prints "mapped N", what the
// process's size grew by from the moment the run's task arena began, where a
// run makes its plans.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <tbb/parallel_for.h>

#include "core/WorkerThreads.h"
#include "core/WorkerThreadsBound.h"

namespace {

// A figure of /proc/self/status ("Threads", "VmSize" in kB).
long StatusFigure(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// Waits until the thread `tid`, joined already, has left the process's task
// list: the kernel wakes a joiner before it has finished taking the thread
// down, and a thread still listed would be counted as a worker.
void WaitGone(pid_t tid) {
  const std::string task = "/proc/self/task/" + std::to_string(tid);
  while (tid != 0 && std::filesystem::exists(task)) std::this_thread::yield();
}

int most = 0;  // the most worker threads seen alive at once

// Work on the worker threads that allocates on each of them; `others` threads
// of the process are not workers.
void Work(int others) {
  plx::RunOnWorkerThreads([] {
    tbb::parallel_for(0, 256, [](int i) {
      std::vector<double> values(1000 + i);
      for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>(k * i);
      volatile double sink = values.back();
      (void)sink;
    });
  });
  most = std::max(most, static_cast<int>(StatusFigure("Threads")) - others);
}

// Four threads that each allocate while all four are alive.
void AllocateTogether() {
  std::mutex mutex;
  std::condition_variable all;
  int arrived = 0;
  std::vector<std::thread> threads;
  std::vector<std::atomic<pid_t>> tids(4);
  const auto gone = [&] {
    for (std::atomic<pid_t>& tid : tids) WaitGone(tid.load());
  };
  const auto arrive = [&] {
    std::unique_lock<std::mutex> lock(mutex);
    ++arrived;
    all.notify_all();
    all.wait(lock, [&] { return arrived >= 4; });
  };
  try {
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&, t] {
        tids[static_cast<std::size_t>(t)] = gettid();
        std::unique_ptr<char[]> block(new char[4096]);
        std::memset(block.get(), 1, 4096);
        arrive();
      });
    }
  } catch (...) {
    // A thread that cannot start: those that did are let go and joined
    // before the failure is told.
    {
      std::lock_guard<std::mutex> lock(mutex);
      arrived = 4;
    }
    all.notify_all();
    for (std::thread& t : threads) t.join();
    gone();
    throw;
  }
  for (std::thread& t : threads) t.join();
  gone();
}

// The allocator's arenas, counted in its own report.
int Arenas() {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* report = open_memstream(&text, &size);
  if (!report) return -1;
  malloc_info(0, report);
  std::fclose(report);
  int count = 0;
  for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++count;
  std::free(text);
  return count;
}

void LimitAddressSpace(long room) {
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(StatusFigure("VmSize") * 1024 + room);
  setrlimit(RLIMIT_AS, &limit);
}

int Probe(int rounds) {
  try {
    for (int r = 0; r < rounds; ++r) {
      Work(1);
      Work(1);
      std::exception_ptr failure;
      std::atomic<pid_t> runTid{0};
      std::thread run([&failure, &runTid] {
        runTid = gettid();
        try {
          Work(2);
          Work(2);
        } catch (...) {
          failure = std::current_exception();
        }
      });
      run.join();
      WaitGone(runTid.load());
      if (failure) std::rethrow_exception(failure);
      AllocateTogether();
    }
  } catch (const std::exception& e) {
    if (plx::IsThreadStartFailure(e))
      std::puts("thread start failure");
    else
      std::printf("other failure: %s\n", e.what());
    return 3;
  }
  std::printf("workers %d\narenas %d\n", most, Arenas());
  return 0;
}

// Every thread of a run allocates, all of them at once: each task waits for
// the others, so no thread takes two. Returns the process's size (kB) in the
// run's task arena before its workers start, as a run's plans see it.
long AllWorkersAllocate() {
  const int threads = plx::WorkerThreadCount();
  std::atomic<int> arrived{0};
  long before = 0;
  plx::RunOnWorkerThreads([&] {
    before = StatusFigure("VmSize");
    tbb::parallel_for(
        0, threads, 1,
        [&](int) {
          std::vector<double> values(1000, 1.0);
          ++arrived;
          while (arrived.load() < threads) std::this_thread::yield();
          volatile double sink = values.back();
          (void)sink;
        },
        tbb::simple_partitioner());
  });
  return before;
}

int Space() {
  std::printf("counted %llu\n", static_cast<unsigned long long>(plx::WorkerThreadsAddressSpace()));
  const long before = AllWorkersAllocate();
  std::printf("mapped %llu\n", static_cast<unsigned long long>(StatusFigure("VmSize") - before) * 1024ull);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "space") == 0) {
    if (argc > 2) LimitAddressSpace(std::atol(argv[2]));
    const plx::WorkerThreadsBound bound;
    return Space();
  }
  if (argc < 3) return 2;
  std::unique_ptr<plx::WorkerThreadsBound> bound;
  if (argc > 3) LimitAddressSpace(std::atol(argv[3]));
  if (std::strcmp(argv[1], "bound") == 0) bound = std::make_unique<plx::WorkerThreadsBound>();
  return Probe(std::atoi(argv[2]));
}
