// Whole moving-window runs through plx_headless_run: text and GeoTIFF maps,
// square and circular windows, the grids of the parallel sweep against the
// window-by-window sweep byte for byte and against a computation of every
// window by the independent metric reference, the folder names and the exact
// log; a plan of several passes for little memory, and a stop in a pass.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"
#include "bench/TableFreeMetrics.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "model/AnalysisTypeTable.h"
#include "model/CModel_CAT.h"
#include "model/IMetrics.h"
#include "core/IModel_CAT.h"
#include "model/IParameter_Metric.h"
#include "model/IScenario.h"
#include "support/FolderNames.h"
#include "support/TempDir.h"
#include "files/CreateModel.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::ReadBytes;

// Every class and landscape metric that needs no property table: the names
// for the driver, and "id:acronym:level" for the independent check.
struct MetricList {
  std::string names, reference;
};

MetricList TableFreeMetrics() {
  auto model = plx::CreateModel(1);
  auto metrics = model->GetCurrentScenario()->GetMetrics();
  MetricList list;
  for (std::int32_t id = metrics->FirstId(); id < metrics->EndId(); ++id) {
    auto entry = metrics->GetMetric(id);
    if (!entry || !entry->IsMeasure() || (entry->GetLevel() != 3 && entry->GetLevel() != 4)) continue;
    // Those that need a table, and those no type computes (their grids hold
    // no value), are left out.
    if (plxbench::NeedsPropertyTable(id) || plx::NeverComputed(id)) continue;
    const std::string sep = list.names.empty() ? "" : ",";
    list.names += sep + NarrowString(entry->GetName());
    list.reference += sep + std::to_string(id) + ":" + NarrowString(entry->GetAcronym()) + ":" +
                      std::to_string(entry->GetLevel());
  }
  return list;
}

class MovingWindowDriver : public plxtest::HeadlessRun {
 protected:
  // A random clumped map (e2e_grids.py make-random): classes 1 to 4,
  // background and nodata cells, a strip outside the landscape.
  void MakeMaps(int rows, int cols) {
    plxtest::Python("make-random " + P(in()) + " map " + std::to_string(rows) + " " + std::to_string(cols) + " 7");
  }
  std::string Batch(const std::string& line) { return WriteBatch({line}); }
  DriverRun Run(const std::vector<std::string>& args, int threads) {
    return HeadlessRun::Run(args, {"PLX_THREADS=" + std::to_string(threads)});
  }
  // The grids of a folder, by file name.
  std::vector<std::pair<std::string, std::string>> Files(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : plxtest::FolderNames(folder)) files.emplace_back(name, ReadBytes(folder / name));
    return files;
  }
};

// Every table-free metric for a square under rule 8; for a circle under rule
// 4 with a border percent, one or more metrics of each kind, on both sweeps.
TEST_F(MovingWindowDriver, GeoTiffGridsEqualTheWindowByWindowSweepAndTheIndependentComputation) {
  MakeMaps(11, 14);
  const std::string map = (in() / "map.tif").string();
  const std::string batch = Batch(map + ", x, 999, x, x, 1, x, IDF_GeoTIFF");
  const MetricList all = TableFreeMetrics();
  const MetricList some = {
      "cCA,cPLAND,cNP,cLPI,cED,cLSI,cAREA_AM,cAREA_CV,cGYRATE_MD,cSHAPE_SD,cFRAC_AM,cPARA_RA,cCIRCLE_MN,cCONTIG_CV,"
      "cENN_MN,cPROX_AM,cPAFRAC,cCLUMPY,cPLADJ,cIJI,cCONNECT,cCOHESION,cMESH,cAI,cNLSI,lTA,lNP,lLPI,lTE,lLSI,"
      "lAREA_MD,lGYRATE_CV,lSHAPE_AM,lCIRCLE_SD,lENN_AM,lPROX_MN,lCONTAG,lIJI,lCONNECT,lDIVISION,lSHDI,lSIEI,"
      "lMSIDI,lRPR,lAI",
      "10101:CA:3,10102:PLAND:3,10103:NP:3,10105:LPI:3,10107:ED:3,10108:LSI:3,10110:AREA_AM:3,10114:AREA_CV:3,"
      "10117:GYRATE_MD:3,10125:SHAPE_SD:3,10128:FRAC_AM:3,10136:PARA_RA:3,10145:CIRCLE_MN:3,10156:CONTIG_CV:3,"
      "10204:ENN_MN:3,10193:PROX_AM:3,10157:PAFRAC:3,10224:CLUMPY:3,10225:PLADJ:3,10226:IJI:3,10227:CONNECT:3,"
      "10228:COHESION:3,10231:MESH:3,10374:AI:3,10376:NLSI:3,10234:TA:4,10235:NP:4,10237:LPI:4,10238:TE:4,"
      "10240:LSI:4,10243:AREA_MD:4,10252:GYRATE_CV:4,10254:SHAPE_AM:4,10281:CIRCLE_SD:4,10337:ENN_AM:4,"
      "10324:PROX_MN:4,10356:CONTAG:4,10358:IJI:4,10359:CONNECT:4,10362:DIVISION:4,10368:SHDI:4,10372:SIEI:4,"
      "10370:MSIDI:4,10367:RPR:4,10375:AI:4"};
  const struct {
    const char* label;
    const MetricList& metrics;
    std::vector<std::string> window;
    std::string reference;  // shape radius border rule
    bool windowByWindow;
  } cases[] = {
      {"square of 5 cells, rule 8", all,
       {"KERNEL_SHAPE_XMWA=0", "KERNEL_SQUARE_SIDE_XMWA=50", "BORDER_PERCENT_XMWA=0", "NEIGHBORHOOD_RULE=8"},
       "0 2 0 8", false},
      {"circle of radius 2, rule 4, border 30", some,
       {"KERNEL_SHAPE_XMWA=1", "KERNEL_CIRCLE_RADIUS_XMWA=20", "BORDER_PERCENT_XMWA=30", "NEIGHBORHOOD_RULE=4"},
       "1 2 30 4", true},
  };
  int folder = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {"--batch", batch, "--type", "2", "--metrics", c.metrics.names,
                                     "--set", "pclSEARCH_RADIUS=25", "--set", "clTHRESHOLD_DISTANCE=20",
                                     "--set", "lMAX_CLASS_NUMBER=10"};
    for (const auto& s : c.window) args.insert(args.end(), {"--set", s});
    ASSERT_EQ(Run(args, 3).status, 0);
    const fs::path parallel = map + "_mw" + std::to_string(++folder);
    const auto files = Files(parallel);
    EXPECT_GT(files.size(), 40u);
    if (c.windowByWindow) {
      args.insert(args.end(), {"--window-sweep", "window-by-window"});
      ASSERT_EQ(Run(args, 1).status, 0);
      EXPECT_TRUE(files == Files(map + "_mw" + std::to_string(++folder)));
    }
    const std::string out = plxtest::Python(map + " " + parallel.string() + " " + c.reference + " 10 20 25 10 " +
                                                c.metrics.reference,
                                            "headless/mw_reference.py");
    ASSERT_EQ(out.rfind("OK ", 0), 0u) << out;
    EXPECT_GT(std::stoi(out.substr(3)), 1500) << out;
  }
}

TEST_F(MovingWindowDriver, TextGridRunsLogTheirPlanAndFolderAndNumberTheirFolders) {
  MakeMaps(9, 10);
  const std::string map = (in() / "map.asc").string();
  const std::string batch = Batch(map + ", 10.0000, 999, 9, 10, 1, 9999, IDF_ASCII");
  const std::vector<std::string> args = {"--batch", batch, "--type", "2", "--metrics", "lSHDI,cPLAND",
                                         "--set", "KERNEL_SQUARE_SIDE_XMWA=30", "--available-memory", "1000000000"};
  const DriverRun first = Run(args, 4);
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(plxtest::TimesHidden(first.log), (std::vector<std::string>{
                           "[4] Checking model consistency", "[4] Model consistency check: OK", "[4] Starting run 1.",
                           "[4] Analyzing file: " + map, "[4] Physical memory: 976562k, available: 976562k",
                           "[4] Landscape size: 11 rows, 12 columns (0k)", "[4] Window size: 5 rows, 5 columns (0k)",
                           "[4] Number of outputs per batch: 5", "[4] Target folder for MWA output file: " + map + "_mw1",
                           "[4] Run 1 ended.", "[4] Run completed in <time>, please review the results."}));
  EXPECT_EQ(plxtest::FolderNames(map + "_mw1"),
            (std::vector<std::string>{"pland_1.asc", "pland_2.asc", "pland_3.asc", "pland_4.asc", "shdi.asc"}));
  std::vector<std::string> again = args;
  again.insert(again.end(), {"--window-sweep", "window-by-window"});
  ASSERT_EQ(Run(again, 1).status, 0);
  EXPECT_TRUE(Files(map + "_mw1") == Files(map + "_mw2"));
  // The input's folder holds the map and its two folders, and nothing else new.
  EXPECT_EQ(plxtest::FolderNames(in()), (std::vector<std::string>{"map.asc", "map.asc_mw1", "map.asc_mw2", "map.tif",
                                                                   "map16.raw", "map32.raw"}));
}

// With a background of 0 the windows that give no value must still stand
// apart from windows whose value is 0: a window wholly of one class has a
// diversity of exactly 0, and a class grid holds nothing where the class is
// absent. Empty cells hold -999, which a GeoTIFF declares as its nodata.
TEST_F(MovingWindowDriver, EmptyWindowsHoldTheDeclaredNodataWhateverTheBackground) {
  const int cells[25] = {1, 1, 1, 2, 2, 1, 1, 1, 2, 2, 1, 1, 1, 2, 2, 1, 1, 1, 2, 2, 0, 0, 0, 0, 0};
  const fs::path map = in() / "zero.tif";
  {
    GDALAllRegister();
    GDALDataset* out = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(map.c_str(), 5, 5, 1, GDT_Int32,
                                                                                 nullptr);
    ASSERT_NE(out, nullptr);
    double transform[6] = {0, 10, 0, 50, 0, -10};
    out->SetGeoTransform(transform);
    ASSERT_EQ(out->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, 5, 5, const_cast<int*>(cells), 5, 5, GDT_Int32, 0, 0),
              CE_None);
    GDALClose(out);
  }
  const std::string batch = Batch(map.string() + ", x, 0, x, x, 1, x, IDF_GeoTIFF");
  const DriverRun run = Run({"--batch", batch, "--type", "2", "--metrics", "lSHDI,cCA", "--set",
                             "KERNEL_SHAPE_XMWA=0", "--set", "KERNEL_SQUARE_SIDE_XMWA=30", "--set",
                             "BORDER_PERCENT_XMWA=0"},
                            2);
  ASSERT_EQ(run.status, 0) << testing::PrintToString(run.log);
  // The grid's declared nodata value and its cells row by row.
  auto read = [&](const char* name, int& declared, double& nodata) {
    std::vector<float> grid(25, 1.0f);
    GDALDataset* in = static_cast<GDALDataset*>(GDALOpen((map.string() + "_mw1/" + name).c_str(), GA_ReadOnly));
    if (in == nullptr) return grid;
    nodata = in->GetRasterBand(1)->GetNoDataValue(&declared);
    if (in->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, 5, 5, grid.data(), 5, 5, GDT_Float32, 0, 0) != CE_None)
      grid.assign(25, 1.0f);
    GDALClose(in);
    return grid;
  };
  int declared = 0;
  double nodata = 0;
  const std::vector<float> shdi = read("shdi.tif", declared, nodata);
  EXPECT_TRUE(declared);
  EXPECT_EQ(nodata, -999);
  EXPECT_EQ(shdi[0], -999);   // the window at a corner does not fit
  EXPECT_EQ(shdi[5 + 1], 0);  // a 3 x 3 window wholly of class 1
  EXPECT_GT(shdi[5 + 2], 0);  // classes 1 and 2 meet
  declared = 0;
  const std::vector<float> ca2 = read("ca_2.tif", declared, nodata);
  EXPECT_TRUE(declared);
  EXPECT_EQ(nodata, -999);
  EXPECT_EQ(ca2[5 + 1], -999);  // class 2 is absent from the window
  EXPECT_GT(ca2[5 + 3], 0);     // class 2 fills two of its columns
}

// The stop is asked for by the driver's reporter as pass 2 begins, and seen
// at the pass's first row.
TEST_F(MovingWindowDriver, LittleMemoryGivesPassesOfTheSameGridsAndAStopKeepsTheFinishedPass) {
  MakeMaps(60, 60);
  const std::string map = (in() / "map.tif").string();
  const std::string batch = Batch(map + ", x, 999, x, x, 1, x, IDF_GeoTIFF");
  const std::vector<std::string> args = {"--batch", batch, "--type", "2", "--metrics", "lTA,lNP,lPD,lLPI,lSHDI",
                                         "--set", "KERNEL_SQUARE_SIDE_XMWA=210", "--set", "BORDER_PERCENT_XMWA=40"};
  ASSERT_EQ(Run(args, 2).status, 0);
  // 62 x 62 float cells of 4 bytes a grid: room for two beyond the reserve.
  std::vector<std::string> low = args;
  low.insert(low.end(), {"--available-memory", std::to_string(4 * 62 * 62 * 4)});
  const DriverRun passes = Run(low, 2);
  ASSERT_EQ(passes.status, 0);
  EXPECT_NE(std::find(passes.log.begin(), passes.log.end(), "[4] Number of outputs per batch: 2"), passes.log.end());
  EXPECT_TRUE(Files(map + "_mw1") == Files(map + "_mw2"));

  low.insert(low.end(), {"--window-sweep", "window-by-window", "--stop-in-pass", "2"});
  const DriverRun stopped = Run(low, 1);
  EXPECT_EQ(stopped.status, 3);
  ASSERT_GE(stopped.log.size(), 2u);
  EXPECT_EQ(stopped.log[stopped.log.size() - 2], "[4] Model execution cancelled by user.");
  EXPECT_EQ(plxtest::TimesHidden(stopped.log).back(),
            "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 cancelled); stopped: 2 of 5 "
            "grids written, kept in the unfinished folder " + map + "_mw3.");
  // The grids of pass 1 only, as the runs before wrote them, in a folder
  // that does not look complete.
  EXPECT_EQ(plxtest::FolderNames(map + "_mw3"), (std::vector<std::string>{"np.tif", "ta.tif", "~plx_unfinished"}));
  EXPECT_EQ(ReadBytes(map + "_mw3/np.tif"), ReadBytes(map + "_mw1/np.tif"));
}

// A window wider or taller than the landscape has no centre: it is refused
// the way the random windows refuse theirs, before its stencil or any grid
// is made, so a side typed in the wrong unit (460 km on a map of 90 m) takes
// no memory. A window exactly as tall as the landscape still has centres.
TEST_F(MovingWindowDriver, WindowLargerThanTheLandscapeIsRefusedBeforeAnythingIsMade) {
  MakeMaps(9, 10);
  const std::string map = (in() / "map.asc").string();
  const std::string batch = Batch(map + ", 10.0000, 999, 9, 10, 1, 9999, IDF_ASCII");
  const struct {
    std::string setting;
    int across;  // cells; 0: the window fits
  } cases[] = {
      {"KERNEL_SQUARE_SIDE_XMWA=460000", 46001},  // radius 230000 m: 23000 cells of 10 m
      {"KERNEL_SQUARE_SIDE_XMWA=100", 11},
      {"KERNEL_CIRCLE_RADIUS_XMWA=50", 11},
      {"KERNEL_CIRCLE_RADIUS_XMWA=2147483647", 429496729},  // 214748364 cells
      {"KERNEL_SQUARE_SIDE_XMWA=90", 0},  // radius 4.5 cells: 9 across, as tall as the map
  };
  int folders = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    const bool circle = c.setting.rfind("KERNEL_CIRCLE", 0) == 0;
    const DriverRun run = Run({"--batch", batch, "--type", "2", "--metrics", "lSHDI", "--set",
                               circle ? "KERNEL_SHAPE_XMWA=1" : "KERNEL_SHAPE_XMWA=0", "--set", c.setting},
                              2);
    if (c.across == 0) {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(fs::exists(map + "_mw" + std::to_string(++folders)));
      continue;
    }
    // The batch line gives the map's size: the check refuses the window.
    EXPECT_EQ(run.status, 2);
    const std::vector<std::string> log = plxtest::TimesHidden(run.log);
    const std::vector<std::string> tail(log.end() - std::min<std::size_t>(3, log.size()), log.end());
    const std::string setting = circle ? "The round radius of Moving window (KERNEL_CIRCLE_RADIUS_XMWA) is "
                                       : "The square side length of Moving window (KERNEL_SQUARE_SIDE_XMWA) is ";
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "[2] " + setting + c.setting.substr(c.setting.find('=') + 1) + " m: the window, " +
                            std::to_string(c.across) + " cells across on cells of 10 m, is larger than the map " + map +
                            " (9 rows, 10 columns): no window can be placed.",
                        "[4] Model cannot run in current configuration.",
                        "[2] Model cannot run in its current state, please review log messages for details."}));
    EXPECT_FALSE(fs::exists(map + "_mw" + std::to_string(folders + 1)));
  }
}

}  // namespace
