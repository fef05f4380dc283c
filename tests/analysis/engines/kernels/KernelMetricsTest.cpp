// The cell-level kernel metrics on hand-computed cases: the kernel functions
// and the bandwidth, the five metric grids of a small map, the lattice of
// sample cells and its refusals, kernels without weight, an empty sample
// list, the output folder, and the failures that must leave nothing written
// (a failed save, a missing table, a stop request).

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/kernels/KernelTestSupport.h"
#include "analysis/engines/kernels/CEngine_UNIK.h"
#include "analysis/engines/kernels/CellOutputFolder.h"
#include "analysis/engines/kernels/KernelFunctions.h"
#include "model/PlxIds.h"
#include "core/CProgressReporter.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "files/CTable_Similarity.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingLog.h"
#include "support/SystemCallHooks.h"

namespace fs = std::filesystem;

namespace {

using plxtest::ErrorOf;
using plxtest::KBG;
using plxtest::KND;
namespace metric = plx::metric;
namespace numeric = plx::numeric;
namespace text = plx::text;

// The engine with its sampling rule and reporter open to the tests.
class OpenEngine : public plx::CEngine_UNIK {
 public:
  using CEngine_UNIK::CEngine_UNIK;
  using CEngine_UNIK::everyCell;
  using CEngine_UNIK::progress;
};

// Records every range the engine sets.
class RangeReporter : public plx::CProgressReporter {
 public:
  bool SetRange(std::int32_t a, std::int32_t b) override {
    ranges.push_back({a, b});
    return CProgressReporter::SetRange(a, b);
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
};

// Requests a stop at the first position past the start.
class StoppingReporter : public plx::CProgressReporter {
 public:
  bool SetPos(std::int32_t position) override {
    if (position > 0) SetState(plx::PROGRESS_CANCEL_REQUESTED);
    return CProgressReporter::SetPos(position);
  }
};

class KernelMetrics : public plxtest::KernelFixture {
 protected:
  fs::path Out() const { return dir_.path() / "_out"; }
};

// Positions of the sample list, as landscape rows and columns.
std::vector<std::pair<int, int>> Positions(const plx::ILayer_INT32& layer, const std::vector<plx::SampleCell>& s) {
  std::vector<std::pair<int, int>> out;
  for (const auto& c : s) out.push_back({c.row - layer.GetFirstRow(), c.col - layer.GetFirstCol()});
  return out;
}

}  // namespace

// ------------------------------------------------------------ kernel functions

// Weights at 0, inside and at the bandwidth K = 30:
//   Gaussian, sigma = K/3 = 10: at 10 exp(-1/2); at 30 exp(-9/2)
//   linear: at 15 1 - 15/30 = 0.5; at 30 0
//   negative exponential: at 15 exp(ln(0.01)/2) = 0.1; at 30 0.01
TEST(KernelFunctions, WeightsAtZeroInsideAndAtTheBandwidth) {
  const struct {
    int function;
    double distance, weight;
  } cases[] = {{0, 0, 1.0},  {0, 10, std::exp(-0.5)}, {0, 30, std::exp(-4.5)}, {1, 0, 1.0}, {1, 15, 0.5},
               {1, 30, 0.0}, {2, 0, 1.0},             {2, 15, 0.1},             {2, 30, 0.01}};
  for (const auto& c : cases)
    EXPECT_NEAR(plx::KernelWeight(c.function, c.distance, 30.0), c.weight, 1e-12) << c.function << " " << c.distance;
}

// The bandwidth in cells and the radius; refusals of an unknown function, of
// a bandwidth that is not a positive number (its default is 0) and of one
// shorter than a cell, which reaches the centre cell alone; one cell is a
// kernel of radius 1.
TEST(KernelFunctions, BandwidthInCellsAndItsRefusals) {
  std::int32_t radius = -1;
  double cells = -1;
  plx::GetBandwidthCells(2, 45.0, 10.0, radius, cells);
  EXPECT_EQ(cells, 4.5);
  EXPECT_EQ(radius, 4);
  plx::GetBandwidthCells(0, 10.0, 10.0, radius, cells);
  EXPECT_EQ(cells, 1.0);
  EXPECT_EQ(radius, 1);
  const struct {
    int function;
    double bandwidth;
    const wchar_t* error;
  } refused[] = {{3, 45, L"Input error: unknown kernel type [3]"},
                 {-1, 45, L"Input error: unknown kernel type [-1]"},
                 {0, 0, L"Bad parameter: kernel bandwidth 0 is not above 0."},
                 {1, -5, L"Bad parameter: kernel bandwidth -5 is not above 0."},
                 {1, std::nan(""), L"Bad parameter: kernel bandwidth nan is not above 0."},
                 {0, 9.99, L"Bad parameter: kernel bandwidth 9.99 is below the cell size 10."},
                 {2, 0.001, L"Bad parameter: kernel bandwidth 0.001 is below the cell size 10."}};
  for (const auto& r : refused)
    EXPECT_EQ(ErrorOf([&] { plx::GetBandwidthCells(r.function, r.bandwidth, 10.0, radius, cells); }), r.error);
}

// Unreached records weigh 0; a reached one's cost distance is what the
// kernel spent, (B - remaining) x cell size: B = 4.5, remaining 1.5, 10 m
// cells give 30 m; linear with K = 45: 1 - 30/45 = 1/3.
TEST(KernelFunctions, CostDistanceIsTheSpentBandwidth) {
  std::vector<plx::KernelCell> records(3);
  records[0].remaining = 4.5;
  records[1].remaining = 1.5;
  records[2].unreached = 1;
  plx::ApplyKernelFunction(records, 1, 4.5, 45.0, 10.0);
  EXPECT_EQ(records[0].costDistance, 0.0);
  EXPECT_EQ(records[0].weight, 1.0);
  EXPECT_NEAR(records[1].costDistance, 30.0, 1e-12);
  EXPECT_NEAR(records[1].weight, 1.0 / 3.0, 1e-12);
  EXPECT_EQ(records[2].costDistance, 0.0);
  EXPECT_EQ(records[2].weight, 0.0);
}

// ------------------------------------------------------------- a small map

// Every cell of this 3 x 3 map (10 m cells) is a sample cell (type 9):
//   1 1 1
//   1 2 1        K = 15 m: B = 1.5 cells, R = 1 (the four side neighbours);
//   1 1 1        linear kernel, resistance 1, rule 4.
// A side step keeps 0.5: cost distance 10 m, weight 1 - 10/15 = 1/3; the
// sample itself weighs 1. Similarity 1-2 is 0.25; contrast 1-2 0.5, either
// class against the background (the map's frame) 1.
//
// Centre (class 2): itself 1, four class-1 neighbours 1/3 each, W = 7/3.
//   kdi  = 1 - (3/7)^2 - (4/7)^2 = 24/49
//   ksim = (1 + 4/3 x 0.25) / (7/3) = 4/7
//   kedi: the centre differs on 4 sides (4); each neighbour differs to the
//         frame and to the centre (2 x 1/3): E = 4 + 8/3 = 20/3,
//         T = 4 x 7/3 = 28/3: 5/7
//   kwedi: 4 x 0.5 = 2; each neighbour (1 + 0.5)/3: E = 4, T = 28/3: 3/7
// Corner (0, 0) (class 1): itself and (0, 1), (1, 0): W = 5/3, one class.
//   kdi 0, ksim 1;  kedi: corner 2 frame sides, each neighbour 2 x 1/3:
//   10/3 over 20/3 = 0.5;  kwedi: (2 + 2 x 1.5/3) / (20/3) = 9/20
// Edge (0, 1): itself 1, (0, 0), (0, 2) and the centre 1/3 each: W = 2.
//   kdi = 1 - (5/6)^2 - (1/6)^2 = 10/36;  ksim = (5/3 + 1/12) / 2 = 7/8
// Conductance (probability 1): the centre is covered by its own kernel (1)
// and four side kernels (1/3 each): 7/3 over 5 hits = 7/15; the corner by
// its own and two side kernels: 5/3 over 3 = 5/9; the edge cell by its own
// and three: 2 over 4 = 1/2.
TEST_F(KernelMetrics, TheFiveGridsOfASmallMap) {
  const fs::path map = WriteGrid("small.asc", {1, 1, 1, 1, 2, 1, 1, 1, 1}, 3);
  auto model = KernelRunModel(9, TextGridLine(map.wstring(), 3, 3),
                              {metric::xCONDUCTANCE, metric::xKSIMI, metric::xKDIVI, metric::xKEDI, metric::xKCWEDI});
  model->SetNumeric(numeric::UNIPOINTS_BANDWIDTH, 15);
  model->SetNumeric(numeric::UNIPOINTS_KERNEL_FUNCTION, 1);
  model->SetNumeric(numeric::NEIGHBORHOOD_RULE, 4);
  model->SetString(text::pclTABLE_PATH_SIMILARITY,
                   plxtest::WriteSquareTable(dir_.path() / "s.ksq", {1, 2}, {{1, 0.25}, {0.25, 1}}).wstring());
  const auto contrast =
      plxtest::WriteSquareTable(dir_.path() / "c.ksq", {1, 2, KBG}, {{0, 0.5, 1}, {0.5, 0, 1}, {1, 1, 0}});
  model->SetString(text::pclTABLE_PATH_EDGE_CONTRAST, contrast.wstring());
  ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});

  const fs::path folder = Out() / "mwk_1";
  EXPECT_EQ(plxtest::FileNames(folder),
            (std::vector<std::string>{"conductance.asc", "hit_conductance.asc", "kdi.asc", "kedi.asc", "ksim.asc",
                                      "kwedi.asc", "raw_conductance.asc"}));
  const struct {
    const char* grid;
    int cell;  // row x 3 + column
    double value;
  } expected[] = {
      {"kdi", 4, 24.0 / 49},   {"kdi", 0, 0.0},       {"kdi", 1, 10.0 / 36},      {"ksim", 4, 4.0 / 7},
      {"ksim", 0, 1.0},        {"ksim", 1, 7.0 / 8},  {"kedi", 4, 5.0 / 7},       {"kedi", 0, 0.5},
      {"kwedi", 4, 3.0 / 7},   {"kwedi", 0, 9.0 / 20}, {"conductance", 4, 7.0 / 15}, {"conductance", 0, 5.0 / 9},
      {"conductance", 1, 0.5}, {"raw_conductance", 4, 7.0 / 3}, {"hit_conductance", 4, 5},
      {"hit_conductance", 0, 3},
  };
  for (const auto& e : expected) {
    const std::vector<double> grid = plxtest::ReadFloatGrid(folder / (std::string(e.grid) + ".asc"));
    ASSERT_EQ(grid.size(), 9u) << e.grid;
    EXPECT_NEAR(grid[static_cast<std::size_t>(e.cell)], e.value, 1e-5) << e.grid << " cell " << e.cell;
  }
}

// A kernel that holds only the sample's class: diversity 0, similarity the
// table's diagonal entry for that class (here 0.8, not the default 1).
TEST_F(KernelMetrics, AOneClassKernelHasNoDiversityAndTheDiagonalSimilarity) {
  const fs::path map = WriteGrid("one.asc", {5, 5, 5, 5}, 2);
  auto model = KernelRunModel(9, TextGridLine(map.wstring(), 2, 2), {metric::xKSIMI, metric::xKDIVI});
  model->SetNumeric(numeric::UNIPOINTS_BANDWIDTH, 25);
  model->SetString(text::pclTABLE_PATH_SIMILARITY,
                   plxtest::WriteSquareTable(dir_.path() / "s.ksq", {5}, {{0.8}}).wstring());
  ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});
  for (double v : plxtest::ReadFloatGrid(Out() / "mwk_1" / "kdi.asc")) EXPECT_EQ(v, 0.0);
  for (double v : plxtest::ReadFloatGrid(Out() / "mwk_1" / "ksim.asc")) EXPECT_NEAR(v, 0.8, 1e-6);
}

// The grids go straight into the run's new folder, which reaches the disk
// with one flush when the run is done: every grid is there at that flush,
// and the folder's unfinished mark goes only after it.
TEST_F(KernelMetrics, TheGridsReachTheDiskWithOneFlushWhenTheRunIsDone) {
  const fs::path map = WriteGrid("one.asc", {5, 5, 5, 5}, 2);
  auto model = KernelRunModel(9, TextGridLine(map.wstring(), 2, 2), {metric::xKSIMI, metric::xKDIVI});
  model->SetNumeric(numeric::UNIPOINTS_BANDWIDTH, 25);
  model->SetString(text::pclTABLE_PATH_SIMILARITY,
                   plxtest::WriteSquareTable(dir_.path() / "s.ksq", {5}, {{0.8}}).wstring());
  const fs::path folder = Out() / "mwk_1";
  std::vector<std::vector<std::string>> atFlush;
  {
    plxtest::ScopedSyncfsHook flushes([&](int fd) {
      atFlush.push_back(plxtest::FileNames(folder));
      return plxtest::SystemSyncfs(fd);
    });
    ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});
  }
  ASSERT_EQ(atFlush.size(), 1u);
  EXPECT_EQ(atFlush[0], (std::vector<std::string>{"kdi.asc", "ksim.asc", plx::FreshOutputFolder::kMark}));
  EXPECT_EQ(plxtest::FileNames(folder), (std::vector<std::string>{"kdi.asc", "ksim.asc"}));
}

// ------------------------------------------------------------ sample cells

// 1000 inside cells (40 x 25) at 25 %: k = 250, n / k = 4, step 2, offsets
// (40 mod 2)/2 = 0 and (25 mod 2)/2 = 0: 20 rows x 13 columns.
// 11 x 7 cells at a distance of 30 m (10 m cells): step 3, row offset
// (11 mod 3)/2 = 1: rows 1, 4, 7, 10; column offset (7 mod 3)/2 = 0.
TEST_F(KernelMetrics, TheLatticeOfUniformPoints) {
  auto model = std::make_shared<plxtest::KernelModel>();
  model->selectedMetrics = {metric::xCONDUCTANCE};
  OpenEngine engine(model, nullptr);

  auto big = LoadMap("big.asc", std::vector<int>(1000, 1), 40, 25);
  model->numerics[numeric::UNIPOINTS_INTENSITY_TYPE] = 1;
  model->numerics[numeric::UNIPOINTS_PERCENTAGE] = 25;
  const auto lattice = Positions(*big, engine.SelectSamplePoints(*big, 10.0));
  ASSERT_EQ(lattice.size(), 260u);
  EXPECT_EQ(lattice[0], std::make_pair(0, 0));
  EXPECT_EQ(lattice[1], std::make_pair(0, 2));
  EXPECT_EQ(lattice[13], std::make_pair(2, 0));
  EXPECT_EQ(lattice.back(), std::make_pair(38, 24));

  auto tall = LoadMap("tall.asc", std::vector<int>(77, 1), 11, 7);
  model->numerics[numeric::UNIPOINTS_INTENSITY_TYPE] = 2;
  model->numerics[numeric::UNIPOINTS_CELL_DISTANCE] = 30;
  std::vector<std::pair<int, int>> expected;
  for (int r : {1, 4, 7, 10})
    for (int c : {0, 3, 6}) expected.push_back({r, c});
  EXPECT_EQ(Positions(*tall, engine.SelectSamplePoints(*tall, 10.0)), expected);
}

// Without conductance every cell inside the landscape is a sample (a note
// says so), background included; type 9 takes every class cell, outside ones
// included, and never background or nodata.
//   1 999 -2 9999 3
TEST_F(KernelMetrics, WhichCellsAreSamples) {
  auto model = std::make_shared<plxtest::KernelModel>();
  model->selectedMetrics = {metric::xKSIMI};
  model->numerics[numeric::UNIPOINTS_PERCENTAGE] = 1;  // raised to 100 %
  OpenEngine engine(model, nullptr);
  auto layer = LoadMap("m.asc", {1, KBG, -2, KND, 3}, 1, 5);
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Positions(*layer, engine.SelectSamplePoints(*layer, 10.0)), (P{{0, 0}, {0, 1}, {0, 4}}));
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_INFO),
            std::vector<std::wstring>{
                L"Sampling intensity for all cell metrics except conductance is always elevated to 100%."});
  engine.everyCell = true;
  EXPECT_EQ(Positions(*layer, engine.SelectSamplePoints(*layer, 10.0)), (P{{0, 0}, {0, 2}, {0, 4}}));
}

// A lattice without a step (no sample cell, or a step below one cell) is
// refused, naming the cause, instead of dividing by zero or never ending.
TEST_F(KernelMetrics, LatticesWithoutAStepAreRefused) {
  auto model = std::make_shared<plxtest::KernelModel>();
  model->selectedMetrics = {metric::xCONDUCTANCE};
  OpenEngine engine(model, nullptr);
  auto layer = LoadMap("m.asc", std::vector<int>(1000, 1), 40, 25);
  const struct {
    int mode;
    double percent, distance;
    const wchar_t* error;
  } cases[] = {
      {1, 0, 0, L"Bad parameter: the sampling intensity percentage is 0; it must be above 0 and at most 100."},
      {1, 0.05, 0, L"Bad parameter: a sampling intensity of 0.05 % of 1000 cells gives no sample cell."},
      {1, 150, 0, L"Bad parameter: the sampling intensity percentage is 150; it must be above 0 and at most 100."},
      // Any other code was taken for a distance.
      {7, 10, 20,
       L"Bad parameter: the sampling intensity type (UNIPOINTS_INTENSITY_TYPE) is 7; it must be 1 (a percentage of the "
       L"landscape) or 2 (a distance between sample cells)."},
      {2, 10, 0, L"Bad parameter: sample point distance 0 is below the cell size 10."},
      {2, 10, 9.5, L"Bad parameter: sample point distance 9.5 is below the cell size 10."},
  };
  for (const auto& c : cases) {
    model->numerics[numeric::UNIPOINTS_INTENSITY_TYPE] = c.mode;
    model->numerics[numeric::UNIPOINTS_PERCENTAGE] = c.percent;
    model->numerics[numeric::UNIPOINTS_CELL_DISTANCE] = c.distance;
    EXPECT_EQ(ErrorOf([&] { engine.SelectSamplePoints(*layer, 10.0); }), c.error);
  }
  // The lattice of one sample every so many metres never reads the
  // percentage: 0 there (as a model stores it untouched) samples by distance.
  model->numerics[numeric::UNIPOINTS_INTENSITY_TYPE] = 2;
  model->numerics[numeric::UNIPOINTS_PERCENTAGE] = 0;
  model->numerics[numeric::UNIPOINTS_CELL_DISTANCE] = 100;
  // A step of 10 cells: rows 0, 10, 20, 30 of 40 by columns 2, 12, 22 of 25.
  EXPECT_EQ(engine.SelectSamplePoints(*layer, 10.0).size(), 4u * 3u);
  // A distance far beyond the map leaves one sample, in its middle.
  model->numerics[numeric::UNIPOINTS_CELL_DISTANCE] = 1e12;
  EXPECT_EQ(Positions(*layer, engine.SelectSamplePoints(*layer, 10.0)),
            (std::vector<std::pair<int, int>>{{20, 12}}));
}

// ------------------------------------------------------- values and edges

// A sample whose kernel weighs nothing (a background cell with no class cell
// within the radius) has no value: -999, not 0/0.
//   1   1   1   1   1
//   1   999 999 999 1      UNIK without conductance samples every inside
//   1   999 999 999 1      cell; the centre's radius-1 kernel holds only
//   1   999 999 999 1      background. Its neighbour (1, 1) reaches (0, 1)
//   1   1   1   1   1      and (1, 0): a value.
TEST_F(KernelMetrics, AKernelWithoutWeightHasNoValue) {
  std::vector<int> map(25, 1);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) map[static_cast<std::size_t>(r * 5 + c)] = KBG;
  const fs::path input = WriteGrid("m.asc", map, 5);
  auto model = KernelRunModel(8, TextGridLine(input.wstring(), 5, 5), {metric::xKDIVI, metric::xKEDI});
  model->SetNumeric(numeric::UNIPOINTS_BANDWIDTH, 15);
  ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});
  for (const char* name : {"kdi.asc", "kedi.asc"}) {
    const std::vector<double> grid = plxtest::ReadFloatGrid(Out() / "uniform_1" / name);
    ASSERT_EQ(grid.size(), 25u);
    EXPECT_EQ(grid[12], -999.0) << name;
    EXPECT_GE(grid[6], 0.0) << name;
  }
}

// No sample cell at all (a type 9 map without class cells): no progress
// range is set (a range of (0, 0) cannot be divided by), and the grid holds
// -999 on every cell.
TEST_F(KernelMetrics, AnEmptySampleListSetsNoProgressRange) {
  auto model = std::make_shared<plxtest::KernelModel>();
  model->numerics[numeric::UNIPOINTS_BANDWIDTH] = 20;
  OpenEngine engine(model, nullptr);
  auto reporter = std::make_shared<RangeReporter>();
  engine.progress = reporter;
  engine.everyCell = true;
  auto layer = LoadMap("bg.asc", {KBG, KBG, KND, KBG}, 2, 2);
  EXPECT_EQ(engine.ComputeKernelDiversity(layer), plx::STATUS_OK);
  EXPECT_TRUE(reporter->ranges.empty());
  EXPECT_EQ(reporter->GetText(), L"Processing 0 cells [kdi].");
  EXPECT_EQ(plxtest::ReadFloatGrid(Out() / "uniform_1" / "kdi.asc"), std::vector<double>(4, -999.0));
}

// --------------------------------------------------------- output folders

// The folder is "_out" beside the input plus the first free numbered name;
// only the added name is lowered, and a percent sign in the input's folder is
// no format directive.
TEST_F(KernelMetrics, OutputFoldersAreNumberedBesideTheInput) {
  const fs::path input = dir_.path() / "My Maps 100%d" / "Forest.ASC";
  fs::create_directories(input.parent_path());
  const fs::path out = input.parent_path() / "_out";
  const auto made = [](const std::wstring& path, const wchar_t* pattern) {
    return plx::MakeCellOutputFolder(path, pattern)->Path();
  };
  EXPECT_EQ(made(input.wstring(), L"uniform_%d"), out / "uniform_1");
  EXPECT_EQ(made(input.wstring(), L"uniform_%d"), out / "uniform_2");
  fs::create_symlink(dir_.path() / "nowhere", out / "uniform_3");  // a link that leads nowhere takes its name
  EXPECT_EQ(made(input.wstring(), L"uniform_%d"), out / "uniform_4");
  EXPECT_EQ(made(input.parent_path().wstring() + L"\\Forest.ASC", L"Mwk_%d"), out / "mwk_1");
  EXPECT_TRUE(fs::is_directory(out / "mwk_1"));
  EXPECT_EQ(ErrorOf([] { plx::MakeCellOutputFolder(L"", L"uniform_%d"); }),
            L"IO error: cannot create empty base folder.");
}

// ------------------------------------------------ failures leave no grids

// Refused settings and a missing table end the metric before anything is
// written: no "_out" folder appears.
TEST_F(KernelMetrics, RefusalsWriteNothing) {
  auto model = std::make_shared<plxtest::KernelModel>();
  OpenEngine engine(model, nullptr);
  auto layer = LoadMap("m.asc", {1, 2, 1, 2}, 2, 2);
  model->numerics[numeric::UNIPOINTS_BANDWIDTH] = 0;
  EXPECT_EQ(ErrorOf([&] { engine.ComputeKernelDiversity(layer); }),
            L"Bad parameter: kernel bandwidth 0 is not above 0.");
  model->numerics[numeric::UNIPOINTS_BANDWIDTH] = 20;
  EXPECT_EQ(ErrorOf([&] { engine.ComputeKernelContrastEdgeDensity(layer); }),
            L"Fatal error encountered: missing edge contrast table.");
  EXPECT_EQ(ErrorOf([&] { engine.ComputeKernelSimilarity(layer); }),
            L"Fatal error encountered: missing similarity table.");
  model->numerics[numeric::UNIPOINTS_KERNEL_FUNCTION] = 3;
  EXPECT_EQ(ErrorOf([&] { engine.ComputeKernelDiversity(layer); }), L"Input error: unknown kernel type [3]");
  model->selectedMetrics.clear();
  EXPECT_EQ(ErrorOf([&] { engine.ComputeCellMetrics(layer); }), L"Cell metrics: none selected.");
  EXPECT_FALSE(fs::exists(Out()));
}

// A grid that cannot be written fails the metric: the failure is logged at
// level 2 with the grid's path, no success line is written, and the run
// stops with the metric's name.
TEST_F(KernelMetrics, AFailedSaveFailsTheMetric) {
  auto model = std::make_shared<plxtest::KernelModel>();
  model->numerics[numeric::UNIPOINTS_BANDWIDTH] = 20;
  model->selectedMetrics = {metric::xKDIVI};
  OpenEngine engine(model, nullptr);
  auto layer = LoadMap("m.asc", std::vector<int>(400, 1), 20, 20);
  std::wstring error;
  {
    plxtest::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.active());
    error = ErrorOf([&] { engine.ComputeCellMetrics(layer); });
  }
  EXPECT_EQ(error, L"Metric algorithm failed: KernelDiversity index");
  const fs::path grid = Out() / "uniform_1" / "kdi.asc";
  const auto errors = plxtest::TestLog().Texts(plx::LOG_ERROR);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), L"Uniform points analysis - output file could not be written: " + grid.wstring());
  EXPECT_TRUE(plxtest::TestLog().Texts(plx::LOG_INFO).size() == 1u);  // the sampling note only
  EXPECT_FALSE(fs::exists(grid));
}

// A stop request during the kernels ends the run at once: the cancel line,
// no grid, no folder.
TEST_F(KernelMetrics, AStopRequestEndsTheKernelsAndSavesNothing) {
  const fs::path input = WriteGrid("m.asc", std::vector<int>(3600, 1), 60);
  auto model = KernelRunModel(9, TextGridLine(input.wstring(), 60, 60), {metric::xKDIVI, metric::xKEDI});
  model->SetNumeric(numeric::UNIPOINTS_BANDWIDTH, 100);
  OpenEngine engine(model, nullptr);
  engine.progress = std::make_shared<StoppingReporter>();
  engine.Run();
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Model execution cancelled by user."));
  EXPECT_FALSE(fs::exists(Out()));
}
