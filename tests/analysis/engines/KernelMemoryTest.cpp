// How many kernel workers the memory holds: the plan from installed memory
// figures, a large-bandwidth run whose grids are the same to the byte on one
// thread, on the workers the memory allows and on every thread, and a run
// refused when not even one worker fits.

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KernelTestSupport.h"
#include "analysis/engines/KernelMemory.h"
#include "core/MemoryStatus.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "model/PlxIds.h"
#include "support/FileBytes.h"
#include "support/RecordingLog.h"
#include "support/ThreadsVariable.h"

namespace fs = std::filesystem;

namespace {

using plxtest::ErrorOf;
using plxtest::TestLog;

// Installs memory figures (16 GiB in all, `available` free) while it lives.
class MemoryFigures {
 public:
  explicit MemoryFigures(std::uint64_t available)
      : old_(plx::SetMemoryStatusSource([available] { return plx::MemoryStatus{1ull << 34, available}; })) {}
  ~MemoryFigures() { plx::SetMemoryStatusSource(old_); }
  MemoryFigures(const MemoryFigures&) = delete;
  MemoryFigures& operator=(const MemoryFigures&) = delete;

 private:
  plx::MemoryStatusSource old_;
};

// One worker's space is kept in reserve; the rest holds as many workers as
// fit, up to the threads.
TEST(KernelWorkerPlan, WorkersFitBesideOneInReserve) {
  const struct {
    std::uint64_t available, perWorker;
    std::int32_t threads, workers;
  } cases[] = {
      {1 << 20, 1024, 4, 4},          // plenty
      {5 * 1024, 1024, 8, 4},         // 5 spaces: 4 workers and the reserve
      {3 * 1024 + 1023, 1024, 8, 2},  // a part of a space holds no worker
      {2 * 1024, 1024, 8, 1},
      {2 * 1024, 1024, 0, 1},  // at least one thread
  };
  for (const auto& c : cases) {
    TestLog().Clear();
    const MemoryFigures memory(c.available);
    EXPECT_EQ(plx::PlanKernelWorkers(c.perWorker, c.threads), c.workers) << c.available;
    EXPECT_TRUE(TestLog().Contains(L"Kernel work space: 1k for each thread"));
    EXPECT_TRUE(TestLog().Contains(L"Number of threads spreading kernels: " + std::to_wstring(c.workers)));
  }
  const MemoryFigures tight(2 * 1024 - 1);
  EXPECT_EQ(ErrorOf([] { plx::PlanKernelWorkers(1024, 4); }),
            L"Not enough memory for the kernel analysis: one thread needs 1k and keeps as much in reserve, 1k are "
            L"available. Choose a smaller bandwidth.");
}

class KernelMemory : public plxtest::KernelFixture {
 protected:
  fs::path Out() const { return dir_.path() / "_out"; }
  // The files of one output folder, name and bytes.
  std::vector<std::pair<std::string, std::string>> Files(const fs::path& folder) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : plxtest::FileNames(folder)) out.emplace_back(name, plxtest::ReadBytes(folder / name));
    return out;
  }
};

// A bandwidth far beyond a 30 x 40 map: every kernel covers the map. With
// memory for two workers beside the reserve, four threads spread on two; the
// grids are the same to the byte as on one thread and on four workers.
TEST_F(KernelMemory, LargeKernelsRunOnTheWorkersThatFitWithTheSameGrids) {
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> pick(1, 3);
  std::vector<int> values(1200);
  for (int& v : values) v = pick(rng);
  const fs::path map = WriteGrid("big.asc", values, 40);
  auto model = KernelRunModel(9, TextGridLine(map.wstring(), 30, 40), {plx::metric::xKDIVI, plx::metric::xCONDUCTANCE});
  model->SetNumeric(plx::numeric::UNIPOINTS_BANDWIDTH, 100000);  // 10 000 cells

  ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});  // the machine's own figures
  const auto lines = TestLog().Texts(4);
  std::uint64_t kilobytes = 0;
  for (const auto& line : lines)
    if (line.rfind(L"Kernel work space: ", 0) == 0) kilobytes = std::stoull(line.substr(19));
  ASSERT_GT(kilobytes, 0u);

  struct Run {
    const char* threads;
    std::uint64_t available;
    int workers;
  } runs[] = {{"1", 3 * kilobytes * 1024, 1}, {"4", 3 * kilobytes * 1024, 2}, {"4", 100 * kilobytes * 1024, 4}};
  int folder = 1;
  const auto first = Files(Out() / "mwk_1");
  ASSERT_EQ(first.size(), 4u);  // kdi and the three conductance grids
  for (const Run& r : runs) {
    SCOPED_TRACE(r.threads);
    const plxtest::ThreadsVariable threads(r.threads);
    const MemoryFigures memory(r.available);
    TestLog().Clear();
    ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});
    EXPECT_TRUE(TestLog().Contains(L"Number of threads spreading kernels: " + std::to_wstring(r.workers)));
    EXPECT_EQ(Files(Out() / ("mwk_" + std::to_string(++folder))), first);
  }

  // Not even one worker beside the reserve: refused before any kernel, and
  // no grid is written.
  const MemoryFigures tight(2 * kilobytes * 1024 - 2048);
  const auto errors = RunEngine();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(L"[Not enough memory for the kernel analysis: one thread needs "), 0u);
  EXPECT_NE(errors[0].find(L"Choose a smaller bandwidth.]. Model execution halted."), std::wstring::npos);
  const fs::path last = Out() / ("mwk_" + std::to_string(++folder));
  if (fs::exists(last)) {
    EXPECT_TRUE(plxtest::FileNames(last).empty());
  }
}

}  // namespace
