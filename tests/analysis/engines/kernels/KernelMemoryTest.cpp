// How many kernel workers the memory holds: the plan from installed memory
// figures, a large-bandwidth run whose grids are the same to the byte on one
// thread, on the workers the memory allows and on every thread, and a raster
// left out for memory when not even one worker fits.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/kernels/KernelTestSupport.h"
#include "analysis/engines/kernels/KernelMemory.h"
#include "core/MemoryStatus.h"
#include "core/PlxConstants.h"
#include "core/RunMemoryBudget.h"
#include "core/plx_exception.h"
#include "model/PlxIds.h"
#include "support/FileBytes.h"
#include "support/RecordingLog.h"
#include "support/ThreadsVariable.h"

namespace fs = std::filesystem;

namespace {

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
// fit, up to the threads. A plan that limits the threads is logged.
TEST(KernelWorkerPlan, WorkersFitBesideOneInReserve) {
  const struct {
    std::uint64_t available, perWorker;
    std::int32_t threads, workers;
    bool logged;
  } cases[] = {
      {1 << 20, 1024, 4, 4, false},         // plenty
      {5 * 1024, 1024, 4, 4, false},        // 5 spaces: 4 workers and the reserve
      {5 * 1024, 1024, 8, 4, true},         // 4 of 8 threads
      {3 * 1024 + 1023, 1024, 8, 2, true},  // a part of a space holds no worker
      {2 * 1024, 1024, 8, 1, true},
      {2 * 1024, 1024, 0, 1, false},  // at least one thread
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.available);
    TestLog().Clear();
    const MemoryFigures memory(c.available);
    EXPECT_EQ(plx::PlanKernelWorkers(c.perWorker, c.threads), c.workers);
    if (c.logged) {
      EXPECT_EQ(TestLog().Texts(4), (std::vector<std::wstring>{
                                        L"Physical memory: 16777216k, available: " +
                                            std::to_wstring(c.available / 1024) + L"k",
                                        L"Kernel work space: 1k for each thread",
                                        L"Number of threads spreading kernels: " + std::to_wstring(c.workers)}));
    } else {
      EXPECT_TRUE(TestLog().Records().empty());
    }
  }
  // Not one worker beside the reserve: the figures and the advice in the
  // log, and the shortage thrown as memory the analysis lacks.
  TestLog().Clear();
  const MemoryFigures tight(2 * 1024 - 1);
  try {
    plx::PlanKernelWorkers(1024, 4);
    ADD_FAILURE() << "a plan without room for one worker was made";
  } catch (const plx::run_memory_exhausted& e) {
    EXPECT_EQ(e.Asked(), 2 * 1024u);
    EXPECT_EQ(e.Room(), 2 * 1024u - 1);
  }
  EXPECT_EQ(TestLog().Texts(4),
            (std::vector<std::wstring>{L"Physical memory: 16777216k, available: 1k",
                                       L"Kernel work space: 1k for each thread",
                                       L"Not enough memory for the kernel analysis: one thread needs 1k and keeps as "
                                       L"much in reserve, 1k are available. Choose a smaller bandwidth."}));
}

class KernelMemory : public plxtest::KernelFixture {
 protected:
  fs::path Out() const { return dir_.path() / "_out"; }
  // The output folders made so far (none before the first).
  std::vector<std::string> Folders() const {
    return fs::exists(Out()) ? plxtest::FileNames(Out()) : std::vector<std::string>{};
  }
  // The files of one output folder, name and bytes.
  std::vector<std::pair<std::string, std::string>> Files(const fs::path& folder) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : plxtest::FileNames(folder))
      out.emplace_back(name, plxtest::ReadBytes(folder / name));
    return out;
  }
};

// A bandwidth far beyond a 30 x 40 map: every kernel covers the map. With
// memory for no worker beside the reserve the raster is left out for memory,
// as any raster that finds no room is, before any kernel, and no grid is
// written. With memory for two workers, four threads spread on two; the grids
// are the same to the byte on one thread, on those two workers and on four.
TEST_F(KernelMemory, LargeKernelsRunOnTheWorkersThatFitWithTheSameGrids) {
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> pick(1, 3);
  std::vector<int> values(1200);
  for (int& v : values) v = pick(rng);
  const fs::path map = WriteGrid("big.asc", values, 40);
  auto model = KernelRunModel(9, TextGridLine(map.wstring(), 30, 40), {plx::metric::xKDIVI, plx::metric::xCONDUCTANCE});
  model->SetNumeric(plx::numeric::UNIPOINTS_BANDWIDTH, 100000);  // 10 000 cells

  std::uint64_t kilobytes = 0;
  {
    // Room for the map (42 x 32 cells of 4 bytes) and the loader's copy as
    // it reads, none for a worker.
    const MemoryFigures none(12 * 1024);
    TestLog().Clear();
    EXPECT_EQ(RunEngine(), (std::vector<std::wstring>{L"Patchlens cannot allocate memory for analysis. The dataset "
                                                       L"is left out; the run goes on."}));
    const std::vector<std::wstring> notes = TestLog().Texts(4);
    const std::wstring head = L"Not enough memory for the kernel analysis: one thread needs ";
    const auto note = std::find_if(notes.begin(), notes.end(),
                                   [&](const std::wstring& t) { return t.rfind(head, 0) == 0; });
    ASSERT_NE(note, notes.end());
    EXPECT_NE(note->find(L"Choose a smaller bandwidth."), std::wstring::npos);
    kilobytes = std::stoull(note->substr(head.size()));
    ASSERT_GT(kilobytes, 0u);
    for (const std::string& folder : Folders()) EXPECT_TRUE(plxtest::FileNames(Out() / folder).empty());
  }

  struct Run {
    const char* threads;
    std::uint64_t available;
    int workers;  // 0: the plan limits nothing and is not logged
  } runs[] = {{"1", 3 * kilobytes * 1024, 0}, {"4", 3 * kilobytes * 1024, 2}, {"4", 100 * kilobytes * 1024, 0}};
  std::vector<std::pair<std::string, std::string>> first;
  for (const Run& r : runs) {
    SCOPED_TRACE(std::string(r.threads) + " threads, " + std::to_string(r.available) + " bytes");
    const plxtest::ThreadsVariable threads(r.threads);
    const MemoryFigures memory(r.available);
    const std::vector<std::string> before = Folders();
    TestLog().Clear();
    ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});
    EXPECT_EQ(TestLog().Contains(L"Number of threads spreading kernels: 2"), r.workers == 2);
    std::vector<std::string> added;
    for (const std::string& folder : Folders())
      if (std::find(before.begin(), before.end(), folder) == before.end()) added.push_back(folder);
    ASSERT_EQ(added.size(), 1u);
    const auto files = Files(Out() / added[0]);
    ASSERT_EQ(files.size(), 4u);  // kdi and the three conductance grids
    if (first.empty()) first = files;
    else EXPECT_EQ(files, first);
  }
}

}  // namespace
