// The run's memory budget: its room is the memory figures' available memory
// less the allowance; a charge that does not fit is refused and takes
// nothing; what the process takes without charging it lowers the room when
// the figures are read again, and gives it back once freed; figures that
// stand still give nothing back;
// charges from many threads add up; and without an installed budget a
// charge costs nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/AddressSpace.h"
#include "core/MemoryStatus.h"
#include "core/RunMemoryBudget.h"
#include "support/MemoryLimits.h"
#include "support/ThreadsVariable.h"

namespace {

constexpr std::uint64_t MB = 1ull << 20;

// Figures whose available memory the test changes as it goes, as other
// processes and the run's own uncharged allocations change the machine's.
class MovingFigures {
 public:
  explicit MovingFigures(std::uint64_t available)
      : available_(available),
        old_(plx::SetMemoryStatusSource([this] {
          ++reads_;
          return plx::MemoryStatus{16384 * MB, available_.load()};
        })),
        cgroupRoot_(plx::SetCgroupFilesRoot(std::string())),
        space_(plx::SetAddressSpaceSource([] { return plx::AddressSpace{}; })) {}
  ~MovingFigures() {
    plx::SetMemoryStatusSource(old_);
    plx::SetCgroupFilesRoot(cgroupRoot_);
    plx::SetAddressSpaceSource(space_);
  }
  void Set(std::uint64_t available) { available_ = available; }
  int Reads() const { return reads_; }

 private:
  std::atomic<std::uint64_t> available_;
  std::atomic<int> reads_{0};
  plx::MemoryStatusSource old_;
  std::string cgroupRoot_;
  plx::AddressSpaceSource space_;
};

TEST(RunMemoryBudget, TheRoomIsTheAvailableMemoryLessTheAllowanceAndWhatDoesNotFitIsRefused) {
  const struct {
    std::uint64_t available, room;
  } cases[] = {
      {160 * MB, 150 * MB},         // a sixteenth kept back
      {4096 * MB, 4032 * MB},       // at most 64 MB kept back
      {40 * MB, 32 * MB},           // at least 8 MB kept back
      {8 * MB, 6 * MB},             // but no more than a quarter
      {0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.available);
    const plxtest::MemoryLimits limits(c.available);
    plx::RunMemoryBudget budget;
    EXPECT_EQ(budget.Room(), c.room);
    budget.Charge(c.room / 3);
    budget.Charge(c.room - c.room / 3);
    EXPECT_EQ(budget.Room(), 0u);
    try {
      budget.Charge(1);
      ADD_FAILURE() << "a charge beyond the room was taken";
    } catch (const plx::run_memory_exhausted& e) {
      EXPECT_EQ(e.Asked(), 1u);
      EXPECT_EQ(e.Room(), 0u);
    }
    EXPECT_EQ(budget.Taken(), c.room);  // the refused charge took nothing
    budget.Release(c.room / 3);
    EXPECT_EQ(budget.Room(), c.room / 3);
    budget.Release(c.room);  // never below nothing taken
    EXPECT_EQ(budget.Taken(), 0u);
  }
}

// What the process takes without a charge (or another process takes) shows
// in the figures read at the next reading and lowers the room; once it is
// given back, the next reading has it again (a charge's or a dataset's
// renewal), never more than the room the budget started with. The figures
// count a charge once its memory is touched.
TEST(RunMemoryBudget, TheFiguresReadAgainHoldTheRoomToWhatIsReallyLeft) {
  MovingFigures figures(160 * MB);
  plx::RunMemoryBudget budget;  // room 150 MB, figures read every 2.5 MB charged
  budget.Charge(10 * MB);
  // The charge is taken for real, and 60 MB more without a charge.
  figures.Set(160 * MB - 10 * MB - 60 * MB);
  budget.Charge(10 * MB);
  figures.Set(160 * MB - 20 * MB - 60 * MB);
  EXPECT_EQ(budget.Room(), 150 * MB - 20 * MB - 60 * MB);
  EXPECT_THROW(budget.Charge(71 * MB), plx::run_memory_exhausted);
  EXPECT_EQ(budget.Taken(), 20 * MB);
  // The 60 MB given back: the next charge's reading has them.
  figures.Set(160 * MB - 20 * MB);
  budget.Charge(71 * MB);
  figures.Set(160 * MB - 91 * MB);
  EXPECT_EQ(budget.Room(), 150 * MB - 91 * MB);
  budget.Release(71 * MB);
  figures.Set(160 * MB - 20 * MB);
  budget.Renew();
  EXPECT_EQ(budget.Room(), 130 * MB);
  // Figures above those at the start give no more than the start's room.
  figures.Set(1000 * MB);
  budget.Renew();
  EXPECT_EQ(budget.Room(), 130 * MB);
}

// Figures that stand still (a test's, the driver's --available-memory) do not
// give back what was charged when they are read again.
TEST(RunMemoryBudget, FiguresThatStandStillKeepEveryChargeCounted) {
  const plxtest::MemoryLimits limits(160 * MB);
  plx::RunMemoryBudget budget;
  for (int i = 0; i < 30; ++i) budget.Charge(4 * MB);
  budget.Renew();
  EXPECT_EQ(budget.Room(), 30 * MB);
  EXPECT_THROW(budget.Charge(31 * MB), plx::run_memory_exhausted);
}

// The figures are read per share of the allowance charged, not per charge:
// a block of records costs a lock and an addition.
TEST(RunMemoryBudget, SmallChargesDoNotReadTheFiguresEachTime) {
  MovingFigures figures(1600 * MB);  // an allowance of 64 MB, read every 16 MB
  plx::RunMemoryBudget budget;
  const int atStart = figures.Reads();
  for (int i = 0; i < 1000; ++i) budget.Charge(64 * 1024);  // 62.5 MB in all
  EXPECT_LE(figures.Reads() - atStart, 4);
  EXPECT_GE(figures.Reads() - atStart, 3);
}

// The figures the budget starts from are those of every plan: the group's
// memory.high, the data-segment limit.
TEST(RunMemoryBudget, TheGroupsAndTheDataSegmentsLimitsHoldTheRoom) {
  const plxtest::ThreadsVariable threads("1");  // no worker threads' room
  {
    plxtest::CgroupTree tree("0::/job\n");
    tree.Group("sys/fs/cgroup/job", {{"memory.max", "max\n"},
                                     {"memory.high", std::to_string(600 * MB) + "\n"},
                                     {"memory.current", std::to_string(120 * MB) + "\n"}});
    const plxtest::MemoryLimits limits(8192 * MB, 16384 * MB, tree.Root());
    plx::RunMemoryBudget budget;
    EXPECT_EQ(budget.Room(), 480 * MB - 30 * MB);
  }
  {
    const plxtest::MemoryLimits limits(8192 * MB, 16384 * MB, std::string(),
                                       plx::AddressSpace{UINT64_MAX, 0, 1000 * MB, 200 * MB});
    plx::RunMemoryBudget budget;
    EXPECT_EQ(budget.Room(), 800 * MB - 50 * MB);
  }
}

// Charges of many threads at once add up exactly; the installed budget takes
// them, and none is installed outside its scope.
TEST(RunMemoryBudget, TheInstalledBudgetTakesTheChargesOfEveryThread) {
  const plxtest::MemoryLimits limits(1600 * MB);
  EXPECT_EQ(plx::InstalledRunMemoryBudget(), nullptr);
  plx::ChargeRunMemory(1ull << 40);  // no budget: nothing to refuse
  plx::RunMemoryBudget budget;
  {
    const plx::RunMemoryBudget::Installed installed(budget);
    EXPECT_EQ(plx::InstalledRunMemoryBudget(), &budget);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([] {
        for (int i = 0; i < 1000; ++i) plx::ChargeRunMemory(1024);
      });
    for (auto& t : threads) t.join();
    EXPECT_EQ(budget.Taken(), 8u * 1000u * 1024u);
    {
      const plx::RunMemoryCharge held(5 * MB);
      EXPECT_EQ(budget.Taken(), 8u * 1000u * 1024u + 5 * MB);
    }
    EXPECT_EQ(budget.Taken(), 8u * 1000u * 1024u);
    plx::RunMemoryCharge refused;
    EXPECT_THROW(refused.Add(budget.Room() + 1), plx::run_memory_exhausted);
  }
  EXPECT_EQ(plx::InstalledRunMemoryBudget(), nullptr);
}

}  // namespace
