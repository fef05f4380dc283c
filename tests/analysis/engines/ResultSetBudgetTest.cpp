// The room the kept result sets of a sampled run may fill: the available
// memory less a reserve for the samples in flight, two of the largest set kept
// so far and 32 bytes a cell of the largest window, for each processor the
// process may use (or thread of the run, when it asks for more), and for the save's own
// memory (512 KiB). Each case is a memory figure beyond the save's share, a
// machine and the sets in draw order (their bytes and their windows' cells);
// the number kept is worked out by hand from that rule.

#include <sched.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/engines/results/ResultSetBudget.h"
#include "core/CgroupMemory.h"
#include "core/MemoryStatus.h"
#include "support/MemoryLimits.h"
#include "support/RecordingLog.h"
#include "support/ThreadsVariable.h"

namespace {

// Installs an available memory for the life of the object (no run's budget
// is installed here: the figure is the room).
class AvailableMemory {
 public:
  explicit AvailableMemory(std::uint64_t available)
      : old_(plx::SetMemoryStatusSource([available] { return plx::MemoryStatus{1ull << 34, available}; })) {}
  ~AvailableMemory() { plx::SetMemoryStatusSource(old_); }

 private:
  plx::MemoryStatusSource old_;
};

struct Set {
  std::size_t bytes;
  std::uint64_t cells;
};

struct Case {
  const char* label;
  std::int64_t planned;
  std::uint64_t available;
  unsigned machineThreads;
  std::vector<Set> sets;
  std::int32_t kept;  // the sets taken before the first refused, if any
};

// Counts the sets taken in draw order until one is refused; after a refusal
// every later one is refused too.
std::int32_t Kept(plx::ResultSetBudget& budget, const std::vector<Set>& sets) {
  std::int32_t kept = 0;
  for (const Set& s : sets) {
    if (!budget.Take(s.bytes, s.cells, kept)) break;
    ++kept;
  }
  if (budget.IsFull()) {
    for (const Set& s : sets) EXPECT_FALSE(budget.Take(s.bytes, s.cells, kept)) << "taken after a refusal";
  }
  return kept;
}

TEST(ResultSetBudget, TheSetsFillTheRoomLessTheReserveForTheSamplesInFlight) {
  const std::vector<Set> tenOfAMegabyte(10, Set{1000000, 0});
  const std::vector<Case> cases = {
      // 10 MB less 4 threads x 2 x 1 MB: two sets.
      {"two of the largest set per thread", 1000, 10000000, 4, tenOfAMegabyte, 2},
      // One thread: 10 MB less 2 MB, eight sets.
      {"fewer threads, a smaller reserve", 1000, 10000000, 1, tenOfAMegabyte, 8},
      // 1 MB less 200 kB of sets and 320 kB of window cells: 480 kB, four
      // sets of 100 kB.
      {"the window's cells", 1000, 1000000, 1, std::vector<Set>(10, Set{100000, 10000}), 4},
      // Five sets of 100 kB beside a reserve of 200 kB; the sixth, of 250 kB,
      // makes the reserve 500 kB, and 750 kB do not fit in the 500 kB left.
      {"a larger set later grows the reserve",
       1000,
       1000000,
       1,
       {{100000, 0}, {100000, 0}, {100000, 0}, {100000, 0}, {100000, 0}, {250000, 0}, {1, 0}},
       5},
      // A later, larger window grows the reserve as well: three sets of
      // 10 kB fit beside a reserve of 52 kB; a window of 30000 cells makes it
      // 980 kB, and the fourth set does not fit in the 20 kB left.
      {"a larger window later grows the reserve",
       1000,
       1000000,
       1,
       {{10000, 1000}, {10000, 1000}, {10000, 1000}, {10000, 30000}},
       3},
      // Three sets of 300 kB planned, in 1 MB: the first beside two more in
      // flight (600 kB), the second beside one (300 kB), the last alone.
      {"no more in flight than are still to come", 3, 1000000, 1, std::vector<Set>(3, Set{300000, 0}), 3},
      // On eight threads the first of four sets planned fits beside the
      // three still to come, not sixteen: 4 x 240 kB in 1 MB.
      {"the reserve of a machine with more threads than samples", 4, 1000000, 8,
       std::vector<Set>(4, Set{240000, 0}), 4},
      // 8 threads x 2 x 100 kB is more than the memory there is.
      {"a room below the reserve keeps nothing", 1000, 1000000, 8, {{100000, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const AvailableMemory memory(c.available + plx::ResultSetBudget::kSaveBytes);
    plx::ResultSetBudget budget(c.planned, c.machineThreads);
    plxtest::TestLog().Clear();
    EXPECT_EQ(Kept(budget, c.sets), c.kept);
    const bool cut = c.kept < static_cast<std::int32_t>(c.sets.size());
    EXPECT_EQ(budget.IsFull(), cut);
    if (!cut) {
      EXPECT_TRUE(plxtest::TestLog().Texts(2).empty());
      continue;
    }
    // Said once, with the number kept, however many sets were refused.
    EXPECT_EQ(plxtest::TestLog().Texts(2),
              (std::vector<std::wstring>{L"Not enough memory to keep more result sets: the drawing of samples stopped "
                                         L"after " +
                                         std::to_wstring(c.kept) +
                                         L" samples. Ask for fewer samples, or select fewer metrics or levels."}));
  }
}

// The estimate of the first set says how many of its size fit beside the
// reserve it sizes.
TEST(ResultSetBudget, TheFirstSetSaysHowManyFitBesideTheReserve) {
  const AvailableMemory memory(10240000 + plx::ResultSetBudget::kSaveBytes);  // 10512k
  plx::ResultSetBudget budget(1000, 2);
  plxtest::TestLog().Clear();
  // 10240000 less 2 x (2 x 102400 + 32 x 1000) is 9766400: 95 sets.
  EXPECT_TRUE(budget.Take(102400, 1000, 0));
  EXPECT_EQ(plxtest::TestLog().Texts(3),
            (std::vector<std::wstring>{
                L"Memory for result sets: 10512k available, about 100k for each set: about 95 of the 1000 samples fit."}));
}

// The save's memory is kept out of the room the sets fill: its own whatever
// the sets, each set's share of it (256 bytes and its name twice: a name of
// 99 characters takes 2 x 100 x 4 bytes), and the share of the sets that
// earlier rasters of the run kept.
TEST(ResultSetBudget, TheSaveKeepsItsMemoryAndEachSetsShare) {
  EXPECT_EQ(plx::ResultSetBudget::SaveShare(99), 256u + 800u);
  const std::uint64_t share = plx::ResultSetBudget::SaveShare(99);
  const AvailableMemory memory(plx::ResultSetBudget::kSaveBytes + 10 * (1000 + share));
  const struct {
    const char* label;
    std::uint64_t earlier;
    std::int32_t kept;
  } cases[] = {
      {"the first raster's sets fill what the save leaves", 0, 10},
      // 10 x 2056 bytes less 3 x 1056: 8 sets of 2056.
      {"earlier rasters' shares of the save", 3 * share, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // One sample planned: nothing in flight after it.
    plx::ResultSetBudget budget(1, 1, c.earlier);
    std::int32_t kept = 0;
    while (kept < 20 && budget.Take(1000 + share, 0, kept)) ++kept;
    EXPECT_EQ(kept, c.kept);
  }
}

// The reserve is sized for the machine's threads, or the run's when it asks
// for more: PLX_THREADS up to the machine's leaves the sets a budget keeps as
// they are, a count beyond it keeps fewer.
TEST(ResultSetBudget, TheRunsThreadCountLeavesTheCutWhereItIsUpToTheMachines) {
  const AvailableMemory memory(500000000);
  const std::vector<Set> sets(1000, Set{2000000, 2500});
  const unsigned machine = plx::ResultSetBudget::MachineThreads();
  std::vector<std::int32_t> kept;
  for (const std::string& threads : {std::string("1"), std::to_string(machine), std::to_string(machine + 16)}) {
    const plxtest::ThreadsVariable variable(threads.c_str());
    plx::ResultSetBudget budget(1000);
    kept.push_back(Kept(budget, sets));
  }
  // Per thread two sets of 2 MB and a scan of 2500 cells of 32 bytes in
  // flight, beside the save's 512 KiB.
  const auto fitting = [](std::uint64_t threads) {
    return static_cast<std::int32_t>((500000000 - 524288 - threads * (2 * 2000000 + 32 * 2500)) / 2000000);
  };
  EXPECT_EQ(kept[0], fitting(machine));
  EXPECT_EQ(kept[1], kept[0]);
  EXPECT_EQ(kept[2], fitting(machine + 16));
}

// A process given fewer processors than the machine has (here a control
// group's quota of one and a half processors, or of one) sizes the reserve
// for those, not for the machine's: it keeps as many sets as a run of that
// many threads, where one sized for the machine's kept fewer.
TEST(ResultSetBudget, TheReserveIsSizedForTheProcessorsTheProcessMayUse) {
  const AvailableMemory memory(500000000);
  const std::vector<Set> sets(1000, Set{2000000, 2500});
  const auto fitting = [](std::uint64_t threads) {
    return static_cast<std::int32_t>((500000000 - 524288 - threads * (2 * 2000000 + 32 * 2500)) / 2000000);
  };
  cpu_set_t affinity;
  CPU_ZERO(&affinity);
  ASSERT_EQ(sched_getaffinity(0, sizeof affinity, &affinity), 0);
  const unsigned allowed = static_cast<unsigned>(CPU_COUNT(&affinity));
  const plxtest::ThreadsVariable unset(nullptr);
  for (const auto& [cpuMax, quota] : {std::pair<std::string, unsigned>{"100000 100000\n", 1},
                                      std::pair<std::string, unsigned>{"150000 100000\n", 2}}) {
    SCOPED_TRACE(cpuMax);
    plxtest::CgroupTree tree("0::/job\n");
    tree.Group("sys/fs/cgroup/job", {{"cpu.max", cpuMax}});
    const std::string old = plx::SetCgroupFilesRoot(tree.Root());
    const unsigned processors = std::min(quota, allowed);
    EXPECT_EQ(plx::ResultSetBudget::MachineThreads(), processors);
    EXPECT_EQ(plx::ResultSetBudget::ReserveThreads(), processors);
    plx::ResultSetBudget budget(1000);
    EXPECT_EQ(Kept(budget, sets), fitting(processors));
    plx::SetCgroupFilesRoot(old);
  }
}

}  // namespace
