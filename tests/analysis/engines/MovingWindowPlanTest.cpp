// The moving-window result set as planner and sink: the outputs it lists, the
// folder it makes beside the input, the memory plan of its passes and the
// grids travelling from pass to pass, and where a put value lands.

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/results/CResultsetMWA.h"
#include "analysis/engines/kernels/CellOutputFolder.h"
#include "analysis/engines/results/MovingWindowMemory.h"
#include "core/ILayer_FLT32.h"
#include "core/FilePath.h"
#include "core/RunMemoryBudget.h"
#include "core/plx_exception.h"
#include "model/IClassDescriptor.h"
#include "model/ITable_ClassDescriptors.h"
#include "model/ParameterIds.h"
#include "model/PlxIds.h"
#include "core/TextUtil.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "analysis/engines/MovingWindowSupport.h"

namespace fs = std::filesystem;

namespace {

using namespace plx::metric;
using plxtest::MovingWindowFixture;

// Classes 1, 2 and 3 (census indexes 3, 4, 5) and the background.
const std::vector<int> kThreeClasses = {1, 1, 2, 2, 999, 1, 3, 3, 2, 2, 3, 3};

std::vector<std::wstring> OutputNames(const plx::CResultsetMWA& set) {
  std::vector<std::wstring> names;
  for (const auto& o : set.GetOutputs())
    names.push_back(o->GetName() + (o->GetClass() ? L"_" + std::to_wstring(o->GetClass()->GetId()) : L""));
  return names;
}

class MovingWindowPlan : public MovingWindowFixture {};

TEST_F(MovingWindowPlan, OneOutputPerSelectedClassMetricAndEnabledClassAndPerLandscapeMetric) {
  AddMap("map.asc", 2, 6, kThreeClasses);
  Select({L"cCA", L"cLID", L"lSHDI", L"cPLAND", L"lLID"});
  auto dataset = PreparedDataset();
  model_->GetClassDescriptors()->At(5)->SetEnabled(false);  // class 3
  const plx::MovingWindowSizes sizes{4, 8, 3, 3};
  for (bool classLevel : {true, false}) {
    plx::CResultsetMWA set(model_);
    set.Plan(dataset, sizes, classLevel, true);
    // By metric id, then class index; identifiers are no measures.
    if (classLevel)
      EXPECT_EQ(OutputNames(set), (std::vector<std::wstring>{L"CA_1", L"CA_2", L"PLAND_1", L"PLAND_2", L"SHDI"}));
    else
      EXPECT_EQ(OutputNames(set), (std::vector<std::wstring>{L"SHDI"}));
    EXPECT_EQ(set.HasClassOutputs(), classLevel);
    EXPECT_TRUE(set.HasLandscapeOutputs());
    EXPECT_EQ(set.GetPassCount(), 1);
    EXPECT_EQ(set.GetPassNumber(), 0);
    EXPECT_EQ(set.GetFolder(), dir_.File(classLevel ? L"map.asc_mw1" : L"map.asc_mw2"));
  }
}

TEST_F(MovingWindowPlan, NothingToMapFailsWithThatCauseAndMakesNoFolder) {
  AddMap("map.asc", 2, 6, kThreeClasses);
  Select({L"cLID", L"cCA"});
  auto dataset = PreparedDataset();
  for (std::int32_t i = 3; i < 6; ++i) model_->GetClassDescriptors()->At(i)->SetEnabled(false);
  plx::CResultsetMWA set(model_);
  try {
    set.Plan(dataset, plx::MovingWindowSizes{4, 8, 3, 3}, true, true);
    ADD_FAILURE() << "planned without outputs";
  } catch (const plx_exception& e) {
    EXPECT_EQ(e.wtext(), plx::kNoMovingWindowOutputs);
  }
  EXPECT_EQ(plxtest::FolderNames(dir_.path()), (std::vector<std::string>{"map.asc", "tmp"}));
}

TEST_F(MovingWindowPlan, FivePassesOfTwoReuseTheFirstPassesGrids) {
  AddMap("map.asc", 2, 6, kThreeClasses);
  Select({L"lTA", L"lNP", L"lPD", L"lLPI", L"lTE"});
  auto dataset = PreparedDataset();
  LimitMemoryToGrids(2);
  plx::CResultsetMWA set(model_);
  set.Plan(dataset, plx::MovingWindowSizes{4, 8, 3, 3}, false, true);
  EXPECT_EQ(set.GetOutputsPerPass(), 2);
  EXPECT_EQ(set.GetPassCount(), 3);
  EXPECT_EQ(io_->floatGridsMade, 2);
  const auto& outputs = set.GetOutputs();
  plx::ILayer_FLT32* first = outputs[0]->GetAttachedLayer();
  plx::ILayer_FLT32* second = outputs[1]->GetAttachedLayer();
  ASSERT_TRUE(first && second);

  std::vector<std::vector<std::wstring>> saved;
  std::vector<std::int32_t> numbers;
  while (set.NextPass()) {
    numbers.push_back(set.GetPassNumber());
    // A value for every metric at cell (1, 1): only the pass's own outputs keep it.
    set.SetCell(1, 1);
    for (std::int32_t id : {lTA, lNP, lPD, lLPI, lTE}) set.PutReal(-1, -1, id, id - plx::METRIC_ID_BASE);
    io_->saves.clear();
    set.EndPass();
    saved.push_back(io_->saves);
  }
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(saved, (std::vector<std::vector<std::wstring>>{
                       {L"ta.asc", L"np.asc"}, {L"pd.asc", L"lpi.asc"}, {L"te.asc"}}));
  // The grids went on to the next outputs; none was made after planning.
  EXPECT_EQ(io_->floatGridsMade, 2);
  EXPECT_EQ(outputs[4]->GetAttachedLayer(), first);
  EXPECT_EQ(outputs[3]->GetAttachedLayer(), nullptr);
  // Each file holds its own metric's value and the fill elsewhere.
  const std::vector<float> expected = {234, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999};
  for (const auto& [name, value] :
       std::vector<std::pair<std::wstring, float>>{{L"ta.asc", 234}, {L"pd.asc", 236}, {L"te.asc", 238}}) {
    std::vector<float> grid = expected;
    grid[0] = value;
    EXPECT_EQ(io_->grids[name], grid) << NarrowString(name);
  }
}

// The grids of a large map take seconds to make: the planning shows them as
// a step of its own and a stop requested while they are made ends it before
// the rest are made. The folder, still empty, goes when the run abandons it.
TEST_F(MovingWindowPlan, AStopWhileTheGridsAreMadeEndsThePlanning) {
  // Requests the stop once the step shows its first grid made.
  class StopAfterFirstGrid : public plx::CProgressReporter {
   public:
    bool SetText(const wchar_t* text) override {
      texts.emplace_back(text);
      return CProgressReporter::SetText(text);
    }
    bool SetPos(std::int32_t position) override {
      const bool result = CProgressReporter::SetPos(position);
      if (position >= 1) SetState(plx::PROGRESS_CANCEL_REQUESTED);
      return result;
    }
    std::vector<std::wstring> texts;
  };
  AddMap("map.asc", 2, 6, kThreeClasses);
  Select({L"lTA", L"lNP", L"lPD", L"lLPI", L"lTE"});
  auto dataset = PreparedDataset();
  auto reporter = std::make_shared<StopAfterFirstGrid>();
  plx::CResultsetMWA set(model_);
  set.SetProgress(reporter);
  EXPECT_THROW(set.Plan(dataset, plx::MovingWindowSizes{4, 8, 3, 3}, false, true), user_interruption);
  EXPECT_EQ(reporter->texts, (std::vector<std::wstring>{L"Preparing 5 output grids of the moving window."}));
  // The grid in hand when the stop came is the last one made.
  EXPECT_LE(io_->floatGridsMade, 2);
  EXPECT_EQ(set.AbandonFolder(), L"");
  EXPECT_FALSE(fs::exists(dir_.File(L"map.asc_mw1")));
}

TEST_F(MovingWindowPlan, PutValuesLandByMetricAndClassAndABadIdIsRefused) {
  AddMap("map.asc", 2, 6, kThreeClasses);
  Select({L"cCA", L"lSHDI"});
  auto dataset = PreparedDataset();
  plx::CResultsetMWA set(model_);
  set.Plan(dataset, plx::MovingWindowSizes{4, 8, 3, 3}, true, true);
  ASSERT_TRUE(set.NextPass());
  set.SetCell(2, 3);
  set.PutReal(4, -1, cCA, 1.5);     // CA of class 2 (index 4)
  set.PutReal(-1, -1, lSHDI, 0.25);
  set.PutReal(7, -1, cCA, 9);       // no class of that index: dropped
  set.PutReal(4, -1, cPLAND, 9);    // PLAND has no output: dropped
  set.PutNoValue(3, -1, cCA);       // only real values reach the grids
  set.PutCount(3, -1, cCA, 9);
  set.PutReal(3, -1, cCA - plx::METRIC_ID_BASE, 0.5);  // a bare catalogue index is a metric too
  EXPECT_THROW(set.PutReal(3, -1, 99999, 1), const char*);
  set.EndPass();
  auto at = [&](const wchar_t* name) { return io_->grids[name][1 * 6 + 2]; };
  EXPECT_EQ(at(L"ca_2.asc"), 1.5f);
  EXPECT_EQ(at(L"shdi.asc"), 0.25f);
  EXPECT_EQ(at(L"ca_1.asc"), 0.5f);
  EXPECT_EQ(at(L"ca_3.asc"), -999.0f);
}

TEST(MovingWindowMemory, PassSizesFollowTheAvailableMemoryInBytes) {
  const struct {
    plx::MovingWindowSizes sizes;
    std::int32_t requested;
    std::uint64_t available;
    std::int32_t perPass;  // 0: not enough memory
  } cases[] = {
      // 102 x 102 x 4 = 41616 bytes a grid; two are held back.
      {{102, 102, 43, 43}, 50, 41616 * 12, 10},
      {{102, 102, 43, 43}, 5, 41616 * 12, 5},
      {{102, 102, 43, 43}, 50, 41616 * 3, 1},
      {{102, 102, 43, 43}, 50, 41616 * 3 - 1, 0},
      {{102, 102, 43, 43}, 50, 1000, 0},
      // A grid of less than a kilobyte (3 x 3 x 4 = 36 bytes) plans like any other.
      {{3, 3, 3, 3}, 40, 36 * 12, 10},
      {{3, 3, 3, 3}, 40, 1u << 30, 40},
      // 50002 x 50002 cells: the product does not fit 32 bits.
      {{50002, 50002, 1003, 1003}, 7, 10000800016ull * 5, 3},
  };
  for (const auto& c : cases) {
    const std::uint64_t available = c.available;
    plx::SetMemoryStatusSource([available] { return plx::MemoryStatus{available * 2, available}; });
    if (c.perPass == 0) {
      plxtest::TestLog().Clear();
      try {
        plx::PlanMovingWindowMemory(c.sizes, c.requested);
        ADD_FAILURE() << "planned with " << available << " bytes";
      } catch (const plx::run_memory_exhausted& e) {
        EXPECT_EQ(e.Room(), available);
      }
      EXPECT_TRUE(plxtest::TestLog().Contains(L"Not enough memory for the Moving Windows analysis."));
    } else {
      EXPECT_EQ(plx::PlanMovingWindowMemory(c.sizes, c.requested), c.perPass) << available;
    }
  }
  plx::SetMemoryStatusSource(nullptr);
}

TEST(MovingWindowMemory, ThePlanIsLoggedInKilobytesAndNoOutputIsItsOwnFailure) {
  plx::SetMemoryStatusSource([] { return plx::MemoryStatus{64ull << 30, 48ull << 30}; });
  plxtest::TestLog().Clear();
  EXPECT_EQ(plx::PlanMovingWindowMemory(plx::MovingWindowSizes{50002, 50002, 43, 43}, 7), 3);
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_INFO),
            (std::vector<std::wstring>{L"Physical memory: 67108864k, available: 50331648k",
                                       L"Landscape size: 50002 rows, 50002 columns (9766406k)",
                                       L"Window size: 43 rows, 43 columns (7k)", L"Number of outputs per batch: 3"}));
  try {
    plx::PlanMovingWindowMemory(plx::MovingWindowSizes{10, 10, 3, 3}, 0);
    ADD_FAILURE() << "planned nothing";
  } catch (const plx_exception& e) {
    EXPECT_EQ(e.wtext(), plx::kNoMovingWindowOutputs);
  }
  plx::SetMemoryStatusSource(nullptr);
}

TEST(MovingWindowFolder, TheFirstFreeNumberBesideTheInputWithOnlyTheAddedNameLowered) {
  plxtest::TempDir dir;
  fs::create_directory(dir.path() / "Maps");
  const fs::path maps = dir.path() / "Maps";
  fs::create_directory(maps / "taken.asc_mw1");
  std::ofstream(maps / "file.asc_mw1") << "a file";
  fs::create_directory(maps / "gaps.asc_mw1");
  fs::create_directory(maps / "gaps.asc_mw3");
  fs::create_symlink(maps / "nowhere", maps / "link.asc_mw1");
  const struct {
    const char* input;
    const char* folder;
  } cases[] = {
      {"Forest.TIF", "forest.tif_mw1"}, {"taken.asc", "taken.asc_mw2"}, {"file.asc", "file.asc_mw2"},
      {"gaps.asc", "gaps.asc_mw2"},     {"link.asc", "link.asc_mw2"},   {"a%d%s 100%.asc", "a%d%s 100%.asc_mw1"},
  };
  for (const auto& c : cases) {
    plx::CResultsetMWA set(nullptr);
    ASSERT_TRUE(set.PrepareFolder((maps / c.input).wstring())) << c.input;
    EXPECT_EQ(set.GetFolder(), (maps / c.folder).wstring());
    EXPECT_TRUE(fs::is_directory(maps / c.folder)) << c.folder;
  }
  // The folder beside the input must exist: its absence is the file system's error.
  plx::CResultsetMWA set(nullptr);
  EXPECT_THROW(set.PrepareFolder((dir.path() / "missing" / "map.asc").wstring()), fs::filesystem_error);
}

// Runs started together race for the numbered output folders: each claim is
// the folder's creation, so every run gets a folder of its own and none
// halts because another took the number it saw free.
TEST(MovingWindowFolder, RunsStartedTogetherEachClaimAFolderOfTheirOwn) {
  plxtest::TempDir dir;
  const std::wstring input = (dir.path() / "map.asc").wstring();
  constexpr int kThreads = 4, kEach = 25;
  std::vector<std::wstring> mw[kThreads], cell[kThreads];
  std::atomic<int> ready{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int k = 0; k < kEach; ++k) {
        try {
          plx::CResultsetMWA set(nullptr);
          if (set.PrepareFolder(input)) mw[t].push_back(set.GetFolder());
          else ++failures;
          cell[t].push_back(plx::MakeCellOutputFolder(input, L"uniform_%d")->Path().wstring());
        } catch (...) {
          ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (auto* lists : {mw, cell}) {
    std::set<std::wstring> all;
    for (int t = 0; t < kThreads; ++t) all.insert(lists[t].begin(), lists[t].end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    for (const auto& folder : all) EXPECT_TRUE(fs::is_directory(plx_io::FsPath(folder)));
  }
}

}  // namespace
