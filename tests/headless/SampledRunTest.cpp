// Whole runs of the sampled analysis types through plx_headless_run, on text
// and GeoTIFF rasters: every value of every sample against an independent
// computation (e2e_samples.py cuts the tiles and windows with numpy and
// computes each with the project's reference script), the ID grids read back
// with GDAL, the exact run log with its summary line, the same files whatever
// the number of threads and whatever the raster's format, and inputs that
// are refused with a clear message and nothing written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunFixture.h"
#include "model/AnalysisTypeTable.h"
#include "model/CModel_CAT.h"
#include "model/IMetrics.h"
#include "core/IModel_CAT.h"
#include "model/IScenario.h"
#include "model/ParameterIds.h"
#include "model/PlxIds.h"
#include "files/CreateModel.h"

namespace fs = std::filesystem;
using plxtest::DriverRun;
using plxtest::Replace;
using plxtest::Python;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

namespace {

constexpr int kRows = 36, kCols = 45;

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// Every patch, class and landscape metric but those that need a contrast or
// similarity table; core areas come from a fixed edge depth.
std::string TableFreeMetrics() {
  using namespace plx::metric;
  auto metrics = plx::CreateModel(1)->GetCurrentScenario()->GetMetrics();
  std::string list;
  // The cell metrics follow cNLSI.
  for (std::int32_t id = pAREA; id <= cNLSI; ++id) {
    const bool tabled = (id >= pSIMI && id <= pSIMI_LPS) || (id >= pECON && id <= pECON_LPS) ||
                        (id >= cSIMI_MN && id <= cSIMI_CV) || (id >= cCWED && id <= cECON_CV) ||
                        (id >= lSIMI_MN && id <= lSIMI_CV) || (id >= lCWED && id <= lECON_CV);
    const std::string name = Narrow(metrics->NameById(id));
    if (tabled || name == Narrow(plx::BAD_ID_TEXT) || plx::NeverComputed(id)) continue;
    list += (list.empty() ? "" : ",") + name;
  }
  return list;
}

struct SampledCase {
  const char* name;
  int type;
  std::vector<std::string> settings;  // --set values
  std::string check;                  // the check's own keys
  std::string idGrid;                 // the ID grid's stem, or empty
  // The log lines of the dataset after "Analyzing file": %cut% the samples
  // cut, %valid% those with a landscape, %rest% the others, %grid% the ID grid.
  std::vector<std::string> lines;
};

void PrintTo(const SampledCase& c, std::ostream* os) { *os << c.name; }

// The map (text and GeoTIFF), its user tile grid, a point table and the
// metric ids for the check.
class SampledMap : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    Python("make-map " + P(in()) + " m " + std::to_string(kRows) + " " + std::to_string(kCols) + " 5",
           "headless/e2e_samples.py");
    WriteBytes(in() / "p.kpt",
               "KPT_TABLE\r\n"
               "# the corner, a window in the background corner, one at the outside strip, the rest inland\r\n"
               "[1 : 0 : 0][2 : 4 : 4][3 : 20 : 41][4 : 20 : 20][5 : 30 : 8][6 : 14 : 30][7 : 25 : 36]\r\n"
               "[8 : 10 : 15][9 : 33 : 33][10 : 17 : 5][11 : 17 : 5]\r\n");
    // "id internalName" for the check.
    auto metrics = plx::CreateModel(1)->GetCurrentScenario()->GetMetrics();
    std::string ids;
    for (std::int32_t id : metrics->GetIds()) ids += std::to_string(id) + " " + Narrow(metrics->NameById(id)) + "\n";
    WriteBytes(dir_.path() / "ids.txt", ids);
  }

  std::string Asc() const { return P(in() / "m.asc"); }
  std::string Tif() const { return P(in() / "m.tif"); }
  std::string AscLine() const { return Line(Asc(), kRows, kCols, "IDF_ASCII"); }
  std::string TifLine() const { return Tif() + ", x, 999, x, x, 1, x, IDF_GeoTIFF"; }
};

class SampledRun : public SampledMap, public ::testing::WithParamInterface<SampledCase> {
 protected:
  DriverRun RunType(const SampledCase& c, const std::string& line, const std::string& out, int threads) {
    std::vector<std::string> args = {"--batch",       WriteBatch({line}),
                                     "--type",        std::to_string(c.type),
                                     "--metrics",     TableFreeMetrics(),
                                     "--out",         P(dir_.path() / out),
                                     "--random-seed", "11"};
    const std::vector<std::string> common = {
        "NEIGHBORHOOD_RULE=8",       "pclSEARCH_RADIUS=40",        "clTHRESHOLD_DISTANCE=25", "lMAX_CLASS_NUMBER=6",
        "pclEDGE_DEPTH_FIXED_USE=1", "pclEDGE_DEPTH_FIXED_VAL=10", "clBGND_PART_EDGE_VAL=40"};
    for (const auto& s : common) args.insert(args.end(), {"--set", s});
    for (std::string s : c.settings) {
      Replace(s, "%points%", P(in() / "p.kpt"));
      Replace(s, "%tiles%", Line(P(in() / "m_tiles.asc"), kRows, kCols, "IDF_ASCII"));
      args.insert(args.end(), {"--set", s});
    }
    return Run(args, {"PLX_THREADS=" + std::to_string(threads)});
  }

  std::string Check(const SampledCase& c, const std::string& out, const std::string& idGrid) {
    std::string args = "check " + c.check + " map=" + Asc() + " result=" + P(dir_.path() / out) +
                       " ids=" + P(dir_.path() / "ids.txt") +
                       " cell=10 rule=8 bgpct=40 threshold=25 maxclasses=6 depth=10 search=40 name=" + Asc() +
                       " tiles=" + P(in() / "m_tiles.asc") + " points=" + P(in() / "p.kpt");
    if (!idGrid.empty()) args += " idgrid=" + idGrid;
    return Python(args, "headless/e2e_samples.py");
  }
};

std::vector<std::string> ResultFiles(const fs::path& dir, const std::string& base) {
  std::vector<std::string> out;
  for (const char* ext : {".patch", ".class", ".land", ".adj", ".cell"}) out.push_back(ReadBytes(dir / (base + ext)));
  return out;
}

TEST_P(SampledRun, EverySampleMatchesTheIndependentComputation) {
  const SampledCase& c = GetParam();
  const DriverRun one = RunType(c, AscLine(), "a1", 1);
  ASSERT_EQ(one.status, 0);
  const std::string grid = c.idGrid.empty() ? "" : P(in() / (c.idGrid + "00001.asc"));
  const std::string checked = Check(c, "a1", grid);
  ASSERT_EQ(checked.rfind("OK ", 0), 0u) << checked;
  int withLandscape = 0, values = 0, cut = 0;
  std::istringstream(checked.substr(3)) >> withLandscape >> values >> cut;
  EXPECT_GT(withLandscape, 1);
  EXPECT_GT(values, 1000);
  EXPECT_GT(cut, withLandscape);  // some samples were refused or held no landscape

  // The log, line by line, with the summary the check's counts give.
  std::vector<std::string> expected = {"[4] Checking model consistency", "[4] Model consistency check: OK",
                                       "[4] Starting run 1.", "[4] Analyzing file: " + Asc()};
  for (std::string line : c.lines) {
    Replace(line, "%cut%", std::to_string(cut));
    Replace(line, "%valid%", std::to_string(withLandscape));
    Replace(line, "%rest%", std::to_string(cut - withLandscape));
    Replace(line, "%grid%", grid);
    Replace(line, "%points%", P(in() / "p.kpt"));
    expected.push_back(line);
  }
  expected.push_back("[4] Run 1 ended.");
  expected.push_back("[4] Results saved using base file name: " + P(dir_.path() / "a1") + ".");
  expected.push_back("[4] Run completed in <time>, please review the results.");
  EXPECT_EQ(plxtest::TimesHidden(one.log), expected);

  // Several threads and a GeoTIFF raster give the same files to the byte.
  ASSERT_EQ(RunType(c, AscLine(), "a4", 4).status, 0);
  EXPECT_EQ(ResultFiles(dir_.path(), "a4"), ResultFiles(dir_.path(), "a1"));
  // The table of the samples too: a row per landscape row, in its order.
  EXPECT_EQ(ReadBytes(dir_.path() / "a4.sample"), ReadBytes(dir_.path() / "a1.sample"));
  EXPECT_EQ(plxtest::ResultRows(dir_.path() / "a1.sample").size(), plxtest::ResultRows(dir_.path() / "a1.land").size());
  if (!grid.empty()) {
    EXPECT_EQ(ReadBytes(in() / (c.idGrid + "00002.asc")), ReadBytes(grid));
  }
  ASSERT_EQ(RunType(c, TifLine(), "t4", 4).status, 0);
  if (c.type != 3) {
    EXPECT_EQ(ResultFiles(dir_.path(), "t4"), ResultFiles(dir_.path(), "a1"));
  } else {
    // User tiles are named after the input.
    std::vector<std::string> files = ResultFiles(dir_.path(), "t4");
    for (std::string& f : files) Replace(f, Tif(), Asc());
    EXPECT_EQ(files, ResultFiles(dir_.path(), "a1"));
  }
  if (!grid.empty()) {
    // The GeoTIFF run's ID grid, read back with GDAL, is the text one.
    EXPECT_EQ(Check(c, "t4", P(in() / (c.idGrid + "00001.tif"))), checked);
  }
  EXPECT_TRUE(TmpIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Types, SampledRun,
    ::testing::Values(
        // 5-cell tiles: 7 x 9 of them; the right column holds the outside strip (40 % of its cells).
        SampledCase{"UniformTiles",
                    4,
                    {"TILE_SIZE_XUNI=50", "BORDER_PERCENT_XUNI=30"},
                    "type=xuni side=5 border=30",
                    "tiles",
                    {"[4] SUMMARY: %cut% total number of tiles, %valid% valid tiles processed, and %rest% skipped.",
                     "[4] Tile ID file saved as: %grid%"}},
        // Of the table's 11 points the last repeats a position, and with a
        // radius of 3 cells the centre rows run from 3 to 32: points 1 (0, 0)
        // and 9 (33, 33) are dropped.
        SampledCase{"CircleWindowsAroundTablePoints",
                    5,
                    {"KERNEL_SHAPE_PUPP=1", "KERNEL_CIRCLE_RADIUS_PUPP=30", "BORDER_PERCENT_PUPP=15",
                     "PUPP_TABLE_PATH=%points%"},
                    "type=pupp shape=1 wradius=3 border=15",
                    "",
                    {"[3] Point table file %points%: 10 points kept; dropped 1 point repeating a position.",
                     "[3] 2 of the 10 points of the point table %points% lie outside the map, or so near its edge "
                     "that their window (7 cells across) would leave it: they were dropped (point 1 on line 3, "
                     "point 9 on line 4).",
                     "[3] The window of point 3 (line 3 of the point table %points%) has more of its cells outside "
                     "the landscape than the border allowance (15 %) lets it: the point was dropped.",
                     "[4] SUMMARY: %cut% total number of windows, %valid% valid windows processed, and %rest% "
                     "skipped."}},
        SampledCase{
            "OverlappingRandomCircles",
            6,
            {"KERNEL_SHAPE_RWOV=1", "KERNEL_CIRCLE_RADIUS_RWOV=30", "SAMPLE_COUNT_RWOV=12", "BORDER_PERCENT_RWOV=10"},
            "type=rwov shape=1 wradius=3 border=10",
            "points",
            {"[4] %cut% points analysed.", "[4] Sample ID file saved as: %grid%",
             "[2] %rest% samples contained no landscape, please review the file content and the border "
             "allowance."}},
        SampledCase{
            "SeparateRandomSquares",
            7,
            {"KERNEL_SHAPE_RNOV=0", "KERNEL_SQUARE_SIDE_RNOV=50", "SAMPLE_COUNT_RNOV=20", "BORDER_PERCENT_RNOV=10"},
            "type=rnov shape=0 wradius=2 border=10",
            "points",
            {"[4] %cut% points analyzed.", "[4] Sample ID file saved as: %grid%",
             "[2] %rest% samples contained no landscape, please review the file content and the border "
             "allowance."}},
        SampledCase{"UserTiles",
                    3,
                    {"XUPT_GRID_INFO=%tiles%"},
                    "type=xupt",
                    "",
                    {"[4] SUMMARY: %cut% total number of tiles, %valid% valid tiles processed, and %rest% skipped."}}),
    [](const ::testing::TestParamInfo<SampledCase>& info) { return info.param.name; });

// Inputs a sampled run cannot use: each is reported on its own lines, the run
// goes on to its end, says that it analysed nothing, and nothing is written:
// no result file, no ID grid, no temporary file, the inputs as they were.
using SampledRunInputs = SampledMap;

TEST_F(SampledRunInputs, AreReportedAndNothingIsWritten) {
  const std::string asc = Asc();
  WriteBytes(in() / "bad.kpt", "KPT_TABLE\r\n[1 : 5 : 5]x\r\n");
  WriteBytes(in() / "small.asc", "1 2 3 4\n1 2 3 4\n1 2 3 4\n");
  WriteBytes(in() / "bad.asc", "1 2 q\n1 1 1\n");
  const std::string small = Line(P(in() / "small.asc"), 3, 4, "IDF_ASCII");
  const std::string missing = Line(P(in() / "none.asc"), kRows, kCols, "IDF_ASCII");
  const std::string bad = Line(P(in() / "bad.asc"), 2, 3, "IDF_ASCII");
  const std::string failed = "[4] Analysis failed for file: " + asc;
  const std::string noPoints =
      "[2] The input data provided does not contain any valid points. Please review and try again.";
  const std::string noWindows = "[4] SUMMARY: 0 total number of windows, 0 valid windows processed, and 0 skipped.";
  const std::string noSample = "[3] No sample was placed in file: " + asc;
  const std::string badTable = "Point table file " + P(in() / "bad.kpt");
  // The windows around points: a side of 100 m (the default) on cells of
  // 10 m is the centre cell and 5 cells on each side.
  const std::string window =
      "[4] 100 m asked: a window of 11 x 11 cells, 110 m, is analysed (The square side length of User provided "
      "points (KERNEL_SQUARE_SIDE_PUPP), on cells of 10 m: a window is its centre cell and half its side in whole "
      "cells on each side, an odd number of cells across, the rest dropped).";
  const std::string mismatch =
      " does not lie over the input cell for cell: 3 rows, 4 columns of 10 m against 36 rows, "
      "45 columns of 10 m: ";
  const std::string tileGrid =
      "[2] The tile grid of User provided tiles (XUPT_GRID_INFO) does not lie over the map " + asc + " cell for cell: ";
  const std::string against = " against 36 rows, 45 columns of 10 m: ";
  struct Case {
    int type;
    std::vector<std::string> settings;
    std::vector<std::string> lines;  // after "Analyzing file", before the end of the run
    // Refused by the consistency check, which sees the map's size: `lines`
    // after "Checking model consistency".
    bool beforeRun = false;
  } cases[] = {
      {4,
       {"TILE_SIZE_XUNI=5"},
       {"[2] The tile side length of Uniform tiles (TILE_SIZE_XUNI) is 5 m, shorter than one cell (10 m) of the map " +
        asc + "."},
       true},
      {5,
       {"PUPP_TABLE_PATH=" + P(in() / "none.kpt")},
       {"[2] The points table of User provided points (PUPP_TABLE_PATH) names no file that can be read: " +
        P(in() / "none.kpt")},
       true},
      {5,
       {"PUPP_TABLE_PATH=" + P(in() / "bad.kpt")},
       {window,
        "[3] " + badTable +
            ", line 2: \"[1 : 5 : 5]x\" is not a list of points [id : row : column]; the line is skipped.",
        "[3] " + badTable + ": 0 points kept; dropped 1 line that is not points.", noPoints, noWindows, noSample}},
      {5,
       {"PUPP_USE_GRID=1", "PUPP_GRID_INFO=" + small},
       {window, "[2] The point grid" + mismatch + small, noPoints, noWindows, noSample}},
      {3,
       {"XUPT_GRID_INFO=" + missing},
       {"[2] File does not exist: " + P(in() / "none.asc"), "[2] Cannot load user tile layer: " + missing, failed}},
      {3, {"XUPT_GRID_INFO=" + bad}, {tileGrid + "2 rows, 3 columns of 10 m" + against + bad}, true},
      {3, {"XUPT_GRID_INFO=" + small}, {tileGrid + "3 rows, 4 columns of 10 m" + against + small}, true},
      {3, {"XUPT_GRID_INFO=no line"}, {"[2] Invalid tile grid specification: no line", failed}},
  };
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(in()))
      names.push_back(e.path().filename().string() + " " + ReadBytes(e.path()));
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing();
  for (const auto& c : cases) {
    std::vector<std::string> args = {
        "--batch", WriteBatch({AscLine()}), "--type", std::to_string(c.type), "--metrics", "lTA",
        "--out",   P(dir_.path() / "res")};
    for (const auto& s : c.settings) args.insert(args.end(), {"--set", s});
    const DriverRun run = Run(args);
    // A refused raster, or one without a valid point, leaves a run that
    // analysed nothing, which says so and exits with 6.
    const bool refused = c.lines.back() == failed;
    EXPECT_EQ(run.status, c.beforeRun ? 2 : 6) << c.settings[0];
    std::vector<std::string> expected = {"[4] Checking model consistency"};
    if (c.beforeRun) {
      expected.insert(expected.end(), c.lines.begin(), c.lines.end());
      expected.push_back("[4] Model cannot run in current configuration.");
      expected.push_back("[2] Model cannot run in its current state, please review log messages for details.");
    } else {
      expected.insert(expected.end(), {"[4] Model consistency check: OK", "[4] Starting run 1.",
                                       "[4] Analyzing file: " + asc});
      expected.insert(expected.end(), c.lines.begin(), c.lines.end());
      expected.push_back("[4] Run 1 ended.");
      expected.push_back(refused ? "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 failed)."
                                 : "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 placed "
                                   "no sample).");
    }
    EXPECT_EQ(plxtest::TimesHidden(run.log), expected) << c.settings[0];
    EXPECT_EQ(listing(), before) << c.settings[0];
    for (const char* ext : {".patch", ".class", ".land", ".adj"})
      EXPECT_FALSE(fs::exists(dir_.path() / ("res" + std::string(ext))));
    EXPECT_TRUE(TmpIsEmpty());
  }
}

}  // namespace
