// A stop requested through plx_headless_run in every phase of every analysis
// type: before the raster is loaded, while it is scanned, while samples are
// drawn or analysed, while the metrics run, while the moving window or the
// kernel metrics write their grids and while an ID grid is saved. The driver
// requests each stop on the run's own thread as the phase begins (its
// reporter at a progress text, its I/O services at a grid's save), so the
// phase is known. Every stopped run ends without "Run completed" and with a
// status other than 0; its end line says what was analysed and, for the runs
// that write grids into a folder of their own, how many grids were written
// and where they stay: in the folder, marked unfinished, or nowhere, the
// empty folder removed. The next run keeps a stopped run's folder, and a
// user's folder of such a name. A whole-landscape run whose temporary
// patch-ID grid cannot be written says so in its end line too.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "HeadlessRunFixture.h"
#include "core/FreshOutputFolder.h"
#include "support/FolderNames.h"
#include "support/RunFolderName.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::Replace;
using plxtest::WriteBytes;

constexpr int kSide = 30;          // the map: 30 x 30 cells of 10 m, classes 1 to 4 in blocks
constexpr int kSparseSide = 300;   // the map for long draws: five class cells among nodata
const std::string kMark = plx::FreshOutputFolder::kMark;

struct StopCase {
  const char* name;
  int type;
  std::vector<std::string> args;  // the metrics, settings and the stop; %map% %in% %tiles% %points% %simi%
  bool sparse;                    // on the map of five class cells (long draws)
  std::string endLine;            // the run's last line, time hidden; %in% the input folder
  const char* folder;             // the run's grid folder under %in%, or empty
  int gridsKept;                  // the grids left in it (-1: the folder is gone)
  std::string notLogged = "";     // a line the stop came before; %in% the input folder
  // The run's threads. A sampled raster's sets kept at a stop are those that
  // passed the keep stage before it: on one thread every sample before the
  // one the stop came at, on several as the threads' timing has it (none at
  // all, when the stop cancels the pipeline before the first one is kept).
  const char* threads = "3";
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const char kCancelled[] = "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 cancelled)";

std::string Cancelled(const std::string& grids = "") { return kCancelled + grids + "."; }

// A stop amid the samples of a raster whose tile or sample ID grid comes
// after them drops their sets; user tiles and points keep them, placed by the
// table of the samples. A stop before any sample had a set keeps nothing of
// any type, and says so.
const char kSamplesDropped[] =
    "; stopped amid its samples: the samples of the stopped raster were not kept, as its ID grid was not written";
const char kSamplesKept[] =
    "; stopped amid its samples: the samples of the stopped raster analysed before the stop were kept, placed by "
    "the table of the samples";
const char kSamplesNone[] =
    "; stopped amid its samples: no sample of the stopped raster was finished before the stop, so none of them was "
    "kept";

// The maps, the tile grid, the point table and the similarity table.
class StopMaps : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    std::vector<int> map, tiles;
    for (int r = 0; r < kSide; ++r) {
      for (int c = 0; c < kSide; ++c) {
        map.push_back(1 + ((r / 5) * 3 + c / 4 + (r * c) % 3) % 4);
        tiles.push_back(1 + (r / 10) * 3 + c / 10);
      }
    }
    map_ = WriteAscii("map.asc", map, kSide);
    WriteAscii("tiles.asc", tiles, kSide);
    std::vector<int> sparse(kSparseSide * kSparseSide, 9999);
    for (int k = 0; k < 5; ++k) sparse[static_cast<std::size_t>((10 + 60 * k) * kSparseSide + 10 + 60 * k)] = 1;
    sparse_ = WriteAscii("sparse.asc", sparse, kSparseSide);
    WriteBytes(in() / "points.kpt", "KPT_TABLE\r\n[1 : 5 : 5][2 : 10 : 12][3 : 15 : 20][4 : 22 : 8][5 : 24 : 24]\r\n");
    WriteBytes(in() / "simi.ksq",
               "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3, 4)\r\n1, 0.5, 0, 0.2\r\n0.5, 1, 0.2, 0\r\n"
               "0, 0.2, 1, 0.5\r\n0.2, 0, 0.5, 1\r\n");
  }

  DriverRun RunCase(const StopCase& c, std::vector<std::string> env = {}) {
    const std::string batch = WriteBatch({c.sparse ? Line(sparse_, kSparseSide, kSparseSide, "IDF_ASCII")
                                                   : Line(map_, kSide, kSide, "IDF_ASCII")});
    std::vector<std::string> args = {"--batch", batch, "--type", std::to_string(c.type), "--random-seed", "3"};
    for (std::string a : c.args) {
      Replace(a, "%tiles%", Line(P(in() / "tiles.asc"), kSide, kSide, "IDF_ASCII"));
      Replace(a, "%points%", P(in() / "points.kpt"));
      Replace(a, "%simi%", P(in() / "simi.ksq"));
      args.push_back(a);
    }
    env.push_back(std::string("PLX_THREADS=") + c.threads);
    return Run(args, env);
  }

  std::string map_, sparse_;
};

class StopRun : public StopMaps, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopRun, EndsStoppedAndSaysWhatWasWritten) {
  const StopCase& c = GetParam();
  const DriverRun run = RunCase(c);
  const std::vector<std::string> log = plxtest::TimesHidden(run.log);
  ASSERT_FALSE(log.empty());
  // The stop was made (5 says it was not) and the run says it was stopped.
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.status, 5);
  EXPECT_EQ(run.signal, 0);
  std::string endLine = c.endLine;
  Replace(endLine, "%in%", P(in()));
  EXPECT_EQ(log.back(), endLine);
  EXPECT_NE(std::find(log.begin(), log.end(), "[4] Model execution cancelled by user."), log.end());
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("Run completed"), std::string::npos) << line;
    EXPECT_EQ(line.find("Run 1 ended."), std::string::npos) << line;
  }
  if (!c.notLogged.empty()) {
    std::string notLogged = c.notLogged;
    Replace(notLogged, "%in%", P(in()));
    EXPECT_EQ(std::find(log.begin(), log.end(), notLogged), log.end()) << notLogged;
  }
  if (*c.folder) {
    const fs::path folder = in() / c.folder;
    if (c.gridsKept < 0) {
      EXPECT_FALSE(fs::exists(folder)) << folder;
    } else {
      // The grids written before the stop, under the mark of a folder whose
      // run did not finish.
      const std::vector<std::string> names = plxtest::FolderNames(folder);
      EXPECT_EQ(static_cast<int>(names.size()), c.gridsKept + 1);
      EXPECT_NE(std::find(names.begin(), names.end(), kMark), names.end());
    }
  }
  // The set of a stopped whole-landscape raster goes with its temporary grid.
  EXPECT_TRUE(TmpIsEmpty());
}

const std::vector<std::string> kNstd = {"--metrics", "lTA,cCA,pAREA"};
const std::vector<std::string> kXmwa = {"--metrics", "lTA,lNP,lSHDI", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"};
const std::vector<std::string> kXupt = {"--metrics", "lTA,pAREA", "--set", "XUPT_GRID_INFO=%tiles%"};
const std::vector<std::string> kXuni = {"--metrics", "lTA,pAREA", "--set", "TILE_SIZE_XUNI=100"};
const std::vector<std::string> kPupp = {"--metrics", "lTA", "--set", "PUPP_TABLE_PATH=%points%",
                                        "--set",     "KERNEL_SQUARE_SIDE_PUPP=50"};
const std::vector<std::string> kRwov = {"--metrics", "lTA", "--set", "SAMPLE_COUNT_RWOV=10",
                                        "--set",     "KERNEL_SQUARE_SIDE_RWOV=50"};
const std::vector<std::string> kRnov = {"--metrics", "lTA", "--set", "SAMPLE_COUNT_RNOV=10",
                                        "--set",     "KERNEL_SQUARE_SIDE_RNOV=50"};
// Windows of one cell, ten million asked of five class cells: every draw
// takes many attempts, which the drawing reports.
const std::vector<std::string> kRwovDraw = {"--metrics", "lTA", "--set", "SAMPLE_COUNT_RWOV=10000000",
                                            "--set",     "KERNEL_SQUARE_SIDE_RWOV=10"};
const std::vector<std::string> kRnovDraw = {"--metrics", "lTA", "--set", "SAMPLE_COUNT_RNOV=10000000",
                                            "--set",     "KERNEL_SQUARE_SIDE_RNOV=10"};
const std::vector<std::string> kUnik = {"--metrics", "xKSIMI,xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=30",
                                        "--set",     "pclTABLE_PATH_SIMILARITY=%simi%"};
const std::vector<std::string> kXmwk = {"--metrics", "xKSIMI,xKDIVI,xKEDI", "--set", "UNIPOINTS_BANDWIDTH=25",
                                        "--set",     "pclTABLE_PATH_SIMILARITY=%simi%"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& stop) {
  args.insert(args.end(), stop.begin(), stop.end());
  return args;
}

const std::vector<std::string> kBeforeLoading = {"--stop-at-text", "Loading dataset."};
// An ID grid written after the last sample: the stop is seen once the
// raster is done, as the run ends.
const char kAfterTheRaster[] = "[3] Run ended in <time>: 1 of 1 rasters analysed, then stopped by the user.";

INSTANTIATE_TEST_SUITE_P(
    EveryPhase, StopRun,
    ::testing::Values(
        StopCase{"WholeLandscapeBeforeLoading", 1, With(kNstd, kBeforeLoading), false, Cancelled(), "", 0},
        StopCase{"WholeLandscapeInTheScan", 1, With(kNstd, {"--stop-in-entry", "1"}), false, Cancelled(), "", 0},
        StopCase{"WholeLandscapeInPhaseOne", 1, With(kNstd, {"--stop-at-text", "phase I ("}), false, Cancelled(), "",
                 0},
        StopCase{"WholeLandscapeInTheMetrics", 1, With(kNstd, {"--stop-at-text", "phase III ("}), false, Cancelled(),
                 "", 0},
        StopCase{"WholeLandscapeSavingItsPatchIdGrid", 1, With(kNstd, {"--stop-at-save", "1"}), false, Cancelled(), "",
                 0},
        StopCase{"MovingWindowBeforeLoading", 2, With(kXmwa, kBeforeLoading), false, Cancelled(), "map.asc_mw1", -1},
        // Stopped after its first grid is made: the planning ends there, its
        // folder goes.
        StopCase{"MovingWindowPreparingItsGrids", 2,
                 With(kXmwa, {"--stop-at-text", "output grids of the moving window", "--stop-at-position", "1"}),
                 false, Cancelled("; stopped: 0 of 3 grids written"), "map.asc_mw1", -1,
                 "[4] Target folder for MWA output file: %in%/map.asc_mw1"},
        // No grid written yet: the folder goes.
        StopCase{"MovingWindowInTheSweep", 2, With(kXmwa, {"--stop-at-text", "(pass 1 of"}), false,
                 Cancelled("; stopped: 0 of 3 grids written"), "map.asc_mw1", -1},
        StopCase{"MovingWindowWritingItsGrids", 2, With(kXmwa, {"--stop-at-save", "2"}), false,
                 Cancelled("; stopped: 2 of 3 grids written, kept in the unfinished folder %in%/map.asc_mw1"),
                 "map.asc_mw1", 2},
        StopCase{"UserTilesBeforeLoading", 3, With(kXupt, kBeforeLoading), false, Cancelled(), "", 0},
        StopCase{"UserTilesInTheTiles", 3, With(kXupt, {"--stop-at-text", "Processing tile 2 of"}), false,
                 Cancelled(kSamplesKept), "", 0, "", "1"},
        StopCase{"UniformTilesBeforeLoading", 4, With(kXuni, kBeforeLoading), false, Cancelled(), "", 0},
        StopCase{"UniformTilesInTheTiles", 4, With(kXuni, {"--stop-at-text", "Processing tile 2 of"}), false,
                 Cancelled(kSamplesDropped), "", 0, "", "1"},
        StopCase{"UniformTilesSavingTheirIdGrid", 4, With(kXuni, {"--stop-at-save", "1"}), false, kAfterTheRaster, "",
                 0},
        StopCase{"PointsBeforeLoading", 5, With(kPupp, kBeforeLoading), false, Cancelled(), "", 0},
        StopCase{"PointsInTheSamples", 5, With(kPupp, {"--stop-at-text", "Processing sample 2 of"}), false,
                 Cancelled(kSamplesKept), "", 0, "", "1"},
        StopCase{"OverlappingWindowsBeforeLoading", 6, With(kRwov, kBeforeLoading), false, Cancelled(), "", 0},
        StopCase{"OverlappingWindowsInTheSamples", 6, With(kRwov, {"--stop-at-text", "Processing sample 2 of"}),
                 false, Cancelled(kSamplesDropped), "", 0, "", "1"},
        StopCase{"OverlappingWindowsDrawing", 6, With(kRwovDraw, {"--stop-at-text", "Drawing sample "}), true,
                 Cancelled(kSamplesDropped), "", 0, "", "1"},
        StopCase{"OverlappingWindowsSavingTheirIdGrid", 6, With(kRwov, {"--stop-at-save", "1"}), false,
                 kAfterTheRaster, "", 0},
        StopCase{"SeparateWindowsBeforeLoading", 7, With(kRnov, kBeforeLoading), false, Cancelled(), "", 0},
        StopCase{"SeparateWindowsInTheSamples", 7, With(kRnov, {"--stop-at-text", "Processing sample 2 of"}), false,
                 Cancelled(kSamplesDropped), "", 0, "", "1"},
        StopCase{"SeparateWindowsDrawing", 7, With(kRnovDraw, {"--stop-at-text", "Drawing sample "}), true,
                 Cancelled(kSamplesDropped), "", 0, "", "1"},
        StopCase{"SeparateWindowsSavingTheirIdGrid", 7, With(kRnov, {"--stop-at-save", "1"}), false, kAfterTheRaster,
                 "", 0},
        StopCase{"UniformPointsBeforeLoading", 8, With(kUnik, kBeforeLoading), false, Cancelled(), "_out/uniform_1",
                 -1},
        StopCase{"UniformPointsInTheFirstMetric", 8, With(kUnik, {"--stop-at-text", "[ksim]"}), false,
                 Cancelled("; stopped: 0 of 2 grids written"), "_out/uniform_1", -1},
        StopCase{"UniformPointsAmidTheKernels", 8,
                 With(kUnik, {"--stop-at-text", "[ksim]", "--stop-at-position", "1"}), false,
                 Cancelled("; stopped: 0 of 2 grids written"), "_out/uniform_1", -1},
        StopCase{"UniformPointsWritingTheirGrids", 8, With(kUnik, {"--stop-at-save", "1"}), false,
                 Cancelled("; stopped: 1 of 2 grids written, kept in the unfinished folder %in%/_out/uniform_1"),
                 "_out/uniform_1", 1},
        StopCase{"KernelWindowBeforeLoading", 9, With(kXmwk, kBeforeLoading), false, Cancelled(), "_out/mwk_1", -1},
        StopCase{"KernelWindowInTheSecondMetric", 9, With(kXmwk, {"--stop-at-text", "[kdi]"}), false,
                 Cancelled("; stopped: 1 of 3 grids written, kept in the unfinished folder %in%/_out/mwk_1"),
                 "_out/mwk_1", 1},
        StopCase{"KernelWindowAmidTheKernels", 9, With(kXmwk, {"--stop-at-text", "[ksim]", "--stop-at-position", "1"}),
                 false, Cancelled("; stopped: 0 of 3 grids written"), "_out/mwk_1", -1},
        StopCase{"KernelWindowWritingItsGrids", 9, With(kXmwk, {"--stop-at-save", "2"}), false,
                 Cancelled("; stopped: 2 of 3 grids written, kept in the unfinished folder %in%/_out/mwk_1"),
                 "_out/mwk_1", 2}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Kernels of a 20 km bandwidth on a map of 100 x 100 cells of 10 m: each
// covers the whole map (the bandwidth is cut to it), a block of them takes
// a good part of a second. The stop comes as the first block of samples is
// done, while the other workers are inside theirs, and ends the run before
// the next kernel of each: uniform points' conductance (every cell a sample,
// one tile holding them all, spread on one worker) and the kernel window's
// diversity (blocks of samples on every worker). The driver prints how long
// after the request the run ended; the test judges only that it ended
// stopped.
struct LargeKernelCase {
  const char* name;
  int type;
  const char* metric;
  const char* step;  // the metric's progress text
  int grids;         // the grids the metric writes
};

void PrintTo(const LargeKernelCase& c, std::ostream* os) { *os << c.name; }

class StopLargeKernel : public plxtest::HeadlessRun, public ::testing::WithParamInterface<LargeKernelCase> {};

TEST_P(StopLargeKernel, EndsStoppedAmidTheKernels) {
  const LargeKernelCase& c = GetParam();
  constexpr int side = 100;
  std::vector<int> map;
  for (int r = 0; r < side; ++r)
    for (int col = 0; col < side; ++col) map.push_back(1 + (r / 7 + col / 11 + (r * col) % 5) % 4);
  const std::string batch = WriteBatch({Line(WriteAscii("large.asc", map, side), side, side, "IDF_ASCII")});
  const DriverRun run = Run({"--batch", batch, "--type", std::to_string(c.type), "--metrics", c.metric, "--set",
                             "UNIPOINTS_BANDWIDTH=20000", "--set", "xUSE_SOURCE_PROBABILITY_NONE=1", "--set",
                             "UNIPOINTS_INTENSITY_TYPE=1", "--set", "UNIPOINTS_PERCENTAGE=100", "--stop-at-text",
                             c.step, "--stop-at-position", "1"},
                            {"PLX_THREADS=3"});
  plxtest::ExpectRunEnding(run, 3,
                           Cancelled("; stopped: 0 of " + std::to_string(c.grids) + " grids written"),
                           {"[4] Model execution cancelled by user."});
  EXPECT_FALSE(fs::exists(in() / "_out" / (c.type == 8 ? "uniform_1" : "mwk_1")));
}

INSTANTIATE_TEST_SUITE_P(
    TwentyKilometres, StopLargeKernel,
    ::testing::Values(LargeKernelCase{"UniformPointsConductance", 8, "xCONDUCTANCE", "[conductance]", 3},
                      LargeKernelCase{"KernelWindowDiversity", 9, "xKDIVI", "[kdi]", 1}),
    [](const ::testing::TestParamInfo<LargeKernelCase>& info) { return std::string(info.param.name); });

// Random windows on a map where every window holds nodata: 250 x 250 cells
// of 10 m with one nodata cell at row and column 200, windows of 201 x 201
// cells (a square side of 2000 m), so each of the 2500 possible centres is
// refused once its whole window is cut, and the drawing would end with "No
// free window centre remains" after cutting them all (100000 windows asked
// for allow attempts enough). The drawing reports
// its refused windows long before that, and a stop requested at its first
// report ends the run stopped, before another window is cut: the drawing
// never reaches its end. No window had a set, and the end line says that
// none was kept rather than that the sets were dropped.
TEST_F(StopMaps, AStopWhileRefusedWindowsAreCutEndsTheDrawing) {
  constexpr int side = 250;
  std::vector<int> map(side * side, 1);
  map[200 * side + 200] = 9999;
  const std::string batch = WriteBatch({Line(WriteAscii("holed.asc", map, side), side, side, "IDF_ASCII")});
  for (const std::string type : {"RWOV", "RNOV"}) {
    SCOPED_TRACE(type);
    const DriverRun run = Run({"--batch", batch, "--type", type == "RWOV" ? "6" : "7", "--metrics", "lTA", "--set",
                               "SAMPLE_COUNT_" + type + "=100000", "--set", "KERNEL_SQUARE_SIDE_" + type + "=2000",
                               "--random-seed", "3", "--stop-at-text", "Drawing sample 1 of 100000(max)"},
                              {"PLX_THREADS=3"});
    const std::vector<std::string> log =
        plxtest::ExpectRunEnding(run, 3, Cancelled(kSamplesNone), {"[4] Model execution cancelled by user."});
    for (const std::string& line : log) {
      EXPECT_EQ(line.find("No free window centre remains"), std::string::npos) << line;
      EXPECT_EQ(line.find("Maximum number of point generation attempts"), std::string::npos) << line;
    }
  }
}

// A stopped sampled run saves what it analysed only where every row is
// placed. 200 overlapping windows stopped once 99 are kept: the
// windows analysed have no sample ID grid, so the automatic save writes
// nothing of them and the end line says so. User tiles stopped once four of
// nine are kept (at any thread count, tiles may be analysed side by side, so
// the text of the 5th is no sign that one was kept) keep those four: every
// row of the saved landscape file is in the table of the samples, its centre
// inside the map. The windows too are stopped once sets are known kept, so
// that the end line is the one of sets dropped at every thread count.
TEST_F(StopMaps, AStoppedSampledRunSavesNoSampleWithoutItsPlace) {
  const std::string batch = WriteBatch({Line(map_, kSide, kSide, "IDF_ASCII")});
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(threads);
    const std::string out = P(dir_.path() / (std::string("w") + threads));
    const DriverRun windows =
        Run({"--batch", batch, "--type", "6", "--metrics", "lTA,lNP", "--set", "SAMPLE_COUNT_RWOV=200", "--set",
             "KERNEL_SQUARE_SIDE_RWOV=50", "--random-seed", "3", "--out", out, "--stop-at-sets", "99"},
            {std::string("PLX_THREADS=") + threads});
    const std::vector<std::string> log = plxtest::ExpectRunEnding(
        windows, 3, Cancelled(kSamplesDropped), {"[4] Model execution cancelled by user."});
    for (const std::string& line : log) EXPECT_EQ(line.find("Results saved"), std::string::npos) << line;
    for (const char* ext : {".land", ".class", ".patch", ".sample"}) EXPECT_FALSE(fs::exists(out + ext)) << ext;
    EXPECT_FALSE(fs::exists(in() / "points00001.asc"));

    const std::string tiles = P(dir_.path() / (std::string("t") + threads));
    const DriverRun user =
        Run({"--batch", batch, "--type", "3", "--metrics", "lTA,lNP", "--set",
             "XUPT_GRID_INFO=" + Line(P(in() / "tiles.asc"), kSide, kSide, "IDF_ASCII"), "--out", tiles,
             "--stop-at-sets", "4"},
            {std::string("PLX_THREADS=") + threads});
    plxtest::ExpectRunEnding(user, 3, Cancelled(kSamplesKept),
                             {"[4] Model execution cancelled by user.",
                              "[4] Results saved using base file name: " + tiles + "."});
    const auto land = plxtest::ResultRows(tiles + ".land");
    const auto table = plxtest::ResultRows(tiles + ".sample");
    ASSERT_EQ(land.size(), 4u);
    ASSERT_EQ(table.size(), land.size());
    for (std::size_t i = 0; i < land.size(); ++i) {
      EXPECT_EQ(table[i].at("NAME"), land[i].at("LID"));
      // Tile k of the 3 x 3 tiles of 10 x 10 cells: its box and middle cell.
      const int k = std::stoi(table[i].at("NAME").substr(table[i].at("NAME").size() - 4)) - 1;
      EXPECT_EQ(std::stoi(table[i].at("FIRST_ROW")), (k / 3) * 10);
      EXPECT_EQ(std::stoi(table[i].at("FIRST_COL")), (k % 3) * 10);
      EXPECT_EQ(std::stoi(table[i].at("CENTRE_ROW")), (k / 3) * 10 + 4);
      EXPECT_EQ(std::stoi(table[i].at("CENTRE_COL")), (k % 3) * 10 + 4);
      // 100 cells of 0.01 ha.
      EXPECT_EQ(land[i].at("TA"), "1.0000");
    }
  }
}

// A run stopped with grids in its folder leaves it marked unfinished, and
// the user was told it is kept there: the next run of the kind beside the
// input leaves it as it is, grids and mark, and writes its own grids under
// the next number.
TEST_F(StopMaps, TheNextRunKeepsAStoppedRunsFolder) {
  const struct {
    int type;
    std::vector<std::string> args;
    std::string first, second;  // the folders under %in%
    std::vector<std::string> grids;
  } cases[] = {
      {2, kXmwa, "map.asc_mw1", "map.asc_mw2", {"np.asc", "shdi.asc", "ta.asc"}},
      {8, kUnik, "_out/uniform_1", "_out/uniform_2", {"kdi.asc", "ksim.asc"}},
      {9, kXmwk, "_out/mwk_1", "_out/mwk_2", {"kdi.asc", "kedi.asc", "ksim.asc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_EQ(RunCase(StopCase{"", c.type, With(c.args, {"--stop-at-save", "1"}), false, "", "", 0}).status, 3);
    const fs::path first = in() / c.first;
    const std::vector<std::string> kept = plxtest::FolderNames(first);
    ASSERT_EQ(kept.size(), 2u);  // the grid written before the stop and the mark
    ASSERT_EQ(kept.back(), kMark);
    const std::string grid = plxtest::ReadBytes(first / kept.front());

    const DriverRun next = RunCase(StopCase{"", c.type, c.args, false, "", "", 0});
    ASSERT_EQ(next.status, 0);
    EXPECT_EQ(plxtest::FolderNames(first), kept);
    EXPECT_EQ(plxtest::ReadBytes(first / kept.front()), grid);
    EXPECT_EQ(plxtest::FolderNames(in() / c.second), c.grids);
    for (const std::string& line : next.log) EXPECT_EQ(line.find("Removed"), std::string::npos) << line;
  }
}

// Folders of a run folder's name that no run of this version made and left
// killed: a user's own, with a mark made by hand (or by an earlier version),
// and a copy of a killed run's folder, its mark and all. The next run of the
// kind leaves both as they are, removes nothing, and writes its grids under
// the first free number.
TEST_F(StopMaps, AUsersFolderNamedLikeARunFolderIsNeverRemoved) {
  const struct {
    int type;
    std::vector<std::string> args;
    std::string prefix;  // under %in%, before the number
    std::vector<std::string> grids;
  } cases[] = {
      {2, kXmwa, "map.asc_mw", {"np.asc", "shdi.asc", "ta.asc"}},
      {8, kUnik, "_out/uniform_", {"kdi.asc", "ksim.asc"}},
      {9, kXmwk, "_out/mwk_", {"kdi.asc", "kedi.asc", "ksim.asc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    const DriverRun killed = RunCase(StopCase{"", c.type, c.args, false, "", "", 0},
                                     {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_KILL_AT_CREATE=2"});
    ASSERT_EQ(killed.signal, SIGKILL);
    const fs::path first = in() / (c.prefix + "1");
    ASSERT_TRUE(fs::exists(first / kMark));
    // The killed run's folder goes elsewhere, a copy of it takes number 5,
    // and the user's own folder number 1.
    fs::rename(first, in() / (c.prefix + "killed"));
    fs::copy(in() / (c.prefix + "killed"), in() / (c.prefix + "5"));
    fs::create_directory(first);
    WriteBytes(first / "notes.txt", "mine");
    WriteBytes(first / kMark, "");
    const std::vector<std::string> copied = plxtest::FolderNames(in() / (c.prefix + "5"));

    const DriverRun next = RunCase(StopCase{"", c.type, c.args, false, "", "", 0});
    ASSERT_EQ(next.status, 0);
    EXPECT_EQ(plxtest::FolderNames(first), (std::vector<std::string>{"notes.txt", kMark}));
    EXPECT_EQ(plxtest::ReadBytes(first / "notes.txt"), "mine");
    EXPECT_EQ(plxtest::FolderNames(in() / (c.prefix + "5")), copied);
    EXPECT_EQ(plxtest::FolderNames(in() / (c.prefix + "2")), c.grids);
    for (const std::string& line : next.log) EXPECT_EQ(line.find("Removed"), std::string::npos) << line;
  }
}

// A stop requested as the whole-landscape run writes a patch-ID grid, in the
// formats whose savers differ (the program's own text grid, GDAL's GeoTIFF,
// and a header-labelled grid of two files): the temporary grid, which nobody
// keeps once the raster is dropped, is given up at once, with no error, and
// nothing of it stays in the temporary folder. A grid beside the input that
// the user asked for is finished first, as every grid the user keeps; the
// temporary grid after it is never written. A stop that came as the scan
// ended writes neither.
TEST_F(StopMaps, AStopAsAPatchIdGridIsWrittenLeavesNoTemporaryGrid) {
  std::vector<int> map;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) map.push_back(1 + ((r / 5) * 3 + c / 4) % 4);
  WriteTif("map.tif", map, kSide, kSide);
  std::string args = "make-gdal EHdr " + P(in() / "map.bil") + " " + std::to_string(kSide) + " " + std::to_string(kSide);
  for (int v : map) args += " " + std::to_string(v);
  plxtest::Python(args);
  const std::vector<std::string> atTheFirstSave = {"--stop-at-save", "1"};
  // The scan reports each row as it begins it: the last one is the map's
  // last row (after a border of one).
  const std::vector<std::string> asTheScanEnds = {"--stop-at-text", "Scanning landscape for patches.",
                                                  "--stop-at-position", std::to_string(kSide)};
  const std::string beside = P(in() / "map_id8.asc");
  const struct {
    const char* what;
    std::string line;
    std::vector<std::string> args;
    bool besideWritten;  // the grid beside the input is finished
  } cases[] = {
      {"text grid", Line(map_, kSide, kSide, "IDF_ASCII"), atTheFirstSave, false},
      {"GeoTIFF", P(in() / "map.tif") + ", x, 999, x, x, 1, 9999, IDF_GeoTIFF", atTheFirstSave, false},
      {"header-labelled grid", P(in() / "map.bil") + ", x, 999, x, x, 1, 9999, IDF_EHDR", atTheFirstSave, false},
      {"text grid kept beside the input", Line(map_, kSide, kSide, "IDF_ASCII"),
       With(atTheFirstSave, {"--set", "GENERATE_PATCH_ID_FILE=1"}), true},
      {"as the scan ends", Line(map_, kSide, kSide, "IDF_ASCII"),
       With(asTheScanEnds, {"--set", "GENERATE_PATCH_ID_FILE=1"}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> run = {"--batch", WriteBatch({c.line}), "--type", "1", "--metrics", "lTA,pAREA", "--set",
                                    "NEIGHBORHOOD_RULE=8"};
    run.insert(run.end(), c.args.begin(), c.args.end());
    const std::vector<std::string> log = plxtest::ExpectRunEnding(Run(run), 3, Cancelled(), {});
    // No error but the end line's own.
    for (std::size_t k = 0; k + 1 < log.size(); ++k) {
      EXPECT_EQ(log[k].find("temp pid file"), std::string::npos) << log[k];
      EXPECT_NE(log[k].rfind("[2]", 0), 0u) << log[k];
    }
    EXPECT_TRUE(TmpIsEmpty()) << plxtest::FolderNames(tmp()).front();
    EXPECT_EQ(std::find(log.begin(), log.end(), "[4] Patch ID file saved as: " + beside) != log.end(),
              c.besideWritten);
    EXPECT_EQ(fs::exists(beside), c.besideWritten);
    if (c.besideWritten) {
      EXPECT_EQ(plxtest::Python("check-pid " + map_ + " asc " + beside + " asc " + std::to_string(kSide) + " " +
                                std::to_string(kSide) + " 8 999 9999")
                    .substr(0, 3),
                "OK ");
      fs::remove(beside);
    }
  }
}

// The temporary patch-ID grid that cannot be written (no room left: a
// file-size limit far below the sparse map's grid stands in for a full disk)
// leaves the set without its patch map: the end line counts it, and every
// other output it cost (the "<base>.pid" grid of the automatic save and the
// grid beside the input, each when asked for, which the same limit stops
// beside the input), and the status says an output is missing. The result
// tables of the automatic save are written all the same, and the temporary
// folder is left as it was.
TEST_F(StopMaps, AnUnwrittenTemporaryPatchIdGridIsCountedWithWhatItCost) {
  const std::string base = P(dir_.path() / "r");
  const std::string viewGrid = "; 1 patch ID grid for the results view was not written";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string notWritten;  // in the end line, after "1 of 1 rasters analysed"
  } cases[] = {
      {"results view only", {}, viewGrid},
      {"automatic save with the grids",
       {"--set", "GENERATE_PATCH_ID_FILE=1", "--out", base},
       viewGrid + "; 1 patch ID grid for the .pid folder of the saved results was not written"},
      {"grid beside the input", {"--set", "GENERATE_PATCH_ID_FILE=1"}, "; 1 patch ID grid was not written" + viewGrid},
  };
  const std::string batch = WriteBatch({Line(sparse_, kSparseSide, kSparseSide, "IDF_ASCII")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--batch", batch, "--type", "1", "--metrics", "lTA", "--set", "NEIGHBORHOOD_RULE=4"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const DriverRun run = Run(args, {}, {"--fsize=65536"});
    const std::vector<std::string> log = plxtest::ExpectRunEnding(
        run, 4, "[3] Run ended in <time>: 1 of 1 rasters analysed" + c.notWritten + ".",
        {"[4] Failed to write temp pid file as: " + P(tmp() / plxtest::RunFolderNamed(run.log) / "~pid_tmp1v.asc")});
    EXPECT_TRUE(TmpIsEmpty());
    if (c.args.size() == 4) {
      EXPECT_FALSE(fs::exists(base + ".pid"));
      EXPECT_EQ(plxtest::ResultRows(base + ".land").size(), 1u);
    }
  }
}

}  // namespace
