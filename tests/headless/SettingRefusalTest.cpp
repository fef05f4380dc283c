// Settings the consistency check judges from the maps of the batch list
// before any raster is read, through the whole driver: window sides and
// radii of 0, below one cell, negative and larger than the map; tile sides
// below one cell; a user tile grid that does not lie over the map; the
// inputs of the kernel metrics; folders beside the map that cannot take the
// grids a run writes there; and every other setting by its declared rule
// (the background edge share, shape and intensity codes, tables of the wrong
// kind or in percent), with the metrics a type cannot write. Each is refused
// before the run (exit status 2, no run started, nothing written) with a
// line that names the setting as the page does, its id in brackets, the
// value and the rule; the same models with sound values run to their end.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"
#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/IModel_CAT.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "files/CDB_SQLite3.h"
#include "files/CreateModel.h"
#include "model/IGrd_Batch.h"
#include "model/MetricCatalogue.h"
#include "model/PlxIds.h"
#include "support/FakeUI.h"

namespace fs = std::filesystem;
using plxtest::DriverRun;
using plxtest::Replace;
using plxtest::kCannotRun;
using plxtest::kCompleted;
using plxtest::WriteBytes;

namespace {

// A map of 6 rows and 8 columns of 10 m cells.
constexpr int kRows = 6, kCols = 8;

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;   // after the batch; %dir% the test's folder, %map% the map
  int status;                      // 2: refused by the check
  std::vector<std::string> lines;  // lines the log holds, in this order
};

class SettingRefusal : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    std::vector<int> values;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) values.push_back(1 + (r / 2 + c / 3) % 3);
    map_ = WriteAscii("map.asc", values, kCols);
    batch_ = WriteBatch({Line(map_, kRows, kCols, "IDF_ASCII")});
  }
  std::string Expand(std::string text) const {
    Replace(text, "%dir%", P(dir_.path()));
    Replace(text, "%map%", map_);
    return text;
  }
  std::vector<std::string> Args(const RefusalCase& c) const {
    std::vector<std::string> args = {"--batch", batch_};
    for (const std::string& a : c.args) args.push_back(Expand(a));
    return args;
  }
  void Expect(const RefusalCase& c, const DriverRun& run) const {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> log = plxtest::TimesHidden(run.log);
    EXPECT_EQ(run.status, c.status);
    ASSERT_FALSE(log.empty());
    auto from = log.begin();
    for (const std::string& line : c.lines) {
      const auto found = std::find(from, log.end(), Expand(line));
      EXPECT_NE(found, log.end()) << Expand(line);
      if (found != log.end()) from = found + 1;
    }
    if (c.status == 2) {
      EXPECT_EQ(log.back(), kCannotRun);
      EXPECT_EQ(std::find(log.begin(), log.end(), "[4] Starting run 1."), log.end());
    } else {
      EXPECT_EQ(log.back(), kCompleted);
    }
  }
  DriverRun Run(const RefusalCase& c) { return HeadlessRun::Run(Args(c)); }

  std::string map_, batch_;
};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A kernel run of the landscape diversity of every cell, with a bandwidth.
std::vector<std::string> KernelRun(const char* type) {
  return {"--type", type, "--metrics", "xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=20"};
}

TEST_F(SettingRefusal, WindowAndTileSizesAreJudgedInTheMapsCellsBeforeTheRun) {
  const std::vector<std::string> movingWindow = {"--type", "2", "--metrics", "lTA", "--set", "KERNEL_SHAPE_XMWA=0"};
  const std::vector<std::string> withOverlap = {"--type", "6", "--metrics", "lTA", "--random-seed", "7", "--set",
                                                "KERNEL_SHAPE_RWOV=0"};
  const std::vector<std::string> withoutOverlap = {"--type", "7", "--metrics", "lTA", "--random-seed", "7", "--set",
                                                   "KERNEL_SHAPE_RNOV=1"};
  const std::vector<std::string> tiles = {"--type", "4", "--metrics", "lTA"};
  const std::string side = "[2] The square side length of Moving window (KERNEL_SQUARE_SIDE_XMWA) ";
  const std::string overlapSide = "[2] The square side length of Random points with overlap (KERNEL_SQUARE_SIDE_RWOV) ";
  const std::string radius = "[2] The round radius of Random points without overlap (KERNEL_CIRCLE_RADIUS_RNOV) ";
  const std::vector<RefusalCase> cases = {
      {"side 0", With(movingWindow, {"--set", "KERNEL_SQUARE_SIDE_XMWA=0"}), 2,
       {side + "must be a number of 1 or more; it is 0."}},
      {"side below one metre", With(movingWindow, {"--set", "KERNEL_SQUARE_SIDE_XMWA=0.5"}), 2,
       {side + "must be a number of 1 or more; it is 0."}},
      // Refused as given: NaN is no 0.
      {"side nan", With(movingWindow, {"--set", "KERNEL_SQUARE_SIDE_XMWA=nan"}), 2,
       {side + "must be a number of 1 or more; it is nan."}},
      {"side 5 m on 10 m cells", With(movingWindow, {"--set", "KERNEL_SQUARE_SIDE_XMWA=5"}), 2,
       {side + "is 5 m, shorter than one cell (10 m) of the map %map%."}},
      {"side larger than the map", With(movingWindow, {"--set", "KERNEL_SQUARE_SIDE_XMWA=200"}), 2,
       {side + "is 200 m: the window, 21 cells across on cells of 10 m, is larger than the map %map% (6 rows, 8 "
               "columns): no window can be placed."}},
      {"random side 5 m", With(withOverlap, {"--set", "KERNEL_SQUARE_SIDE_RWOV=5"}), 2,
       {overlapSide + "is 5 m, shorter than one cell (10 m) of the map %map%."}},
      {"random side larger than the map", With(withOverlap, {"--set", "KERNEL_SQUARE_SIDE_RWOV=100"}), 2,
       {overlapSide + "is 100 m: the window, 11 cells across on cells of 10 m, is larger than the map %map% (6 "
                      "rows, 8 columns): no window can be placed."}},
      {"negative radius", With(withoutOverlap, {"--set", "KERNEL_CIRCLE_RADIUS_RNOV=-10"}), 2,
       {radius + "must be a number of 1 or more; it is -10."}},
      {"radius below half a cell", With(withoutOverlap, {"--set", "KERNEL_CIRCLE_RADIUS_RNOV=4"}), 2,
       {radius + "is 4 m: the window, 8 m across, is smaller than one cell (10 m) of the map %map%."}},
      {"tile side 5 m", With(tiles, {"--set", "TILE_SIZE_XUNI=5"}), 2,
       {"[2] The tile side length of Uniform tiles (TILE_SIZE_XUNI) is 5 m, shorter than one cell (10 m) of the map "
        "%map%."}},
      {"tile side -20", With(tiles, {"--set", "TILE_SIZE_XUNI=-20"}), 2,
       {"[2] The tile side length of Uniform tiles (TILE_SIZE_XUNI) must be a number of 1 or more; it is -20."}},
      // The radius counts only while the round window is chosen.
      {"radius of the shape not chosen",
       With(withOverlap, {"--set", "KERNEL_CIRCLE_RADIUS_RWOV=-10", "--set", "KERNEL_SQUARE_SIDE_RWOV=30", "--set",
                          "SAMPLE_COUNT_RWOV=2"}),
       0, {"[4] 2 points analysed."}},
      // One cell across: a window of its centre cell alone that the user
      // asked for.
      {"side of one cell", With(movingWindow, {"--set", "KERNEL_SQUARE_SIDE_XMWA=10"}), 0, {}},
      {"radius of half a cell", With(withoutOverlap, {"--set", "KERNEL_CIRCLE_RADIUS_RNOV=5", "--set",
                                                      "SAMPLE_COUNT_RNOV=1"}),
       0, {"[4] 1 points analyzed."}},
      {"tile of the whole map", With(tiles, {"--set", "TILE_SIZE_XUNI=60"}), 0,
       {"[4] SUMMARY: 1 total number of tiles, 1 valid tiles processed, and 0 skipped."}},
  };
  for (const RefusalCase& c : cases) Expect(c, Run(c));
}

TEST_F(SettingRefusal, ATileGridThatDoesNotLieOverTheMapIsRefusedBeforeTheRun) {
  std::vector<int> tiles(kRows * kCols, 1);
  WriteAscii("tiles.asc", tiles, kCols);
  WriteAscii("short.asc", std::vector<int>(4 * kCols, 1), kCols);
  const std::string shortLine = Line(P(in() / "short.asc"), 4, kCols, "IDF_ASCII");
  const std::string coarseLine = P(in() / "tiles.asc") + ", 20.0000, 999, 6, 8, 1, 9999, IDF_ASCII";
  const std::string grid = "[2] The tile grid of User provided tiles (XUPT_GRID_INFO) does not lie over the map %map% ";
  const std::vector<RefusalCase> cases = {
      {"fewer rows", {"--type", "3", "--metrics", "lTA", "--set", "XUPT_GRID_INFO=" + shortLine}, 2,
       {grid + "cell for cell: 4 rows, 8 columns of 10 m against 6 rows, 8 columns of 10 m: " + shortLine}},
      {"other cell size", {"--type", "3", "--metrics", "lTA", "--set", "XUPT_GRID_INFO=" + coarseLine}, 2,
       {grid + "cell for cell: 6 rows, 8 columns of 20 m against 6 rows, 8 columns of 10 m: " + coarseLine}},
      {"the map's own grid",
       {"--type", "3", "--metrics", "lTA", "--set", "XUPT_GRID_INFO=" + Line(P(in() / "tiles.asc"), 6, 8, "IDF_ASCII")},
       0, {}},
  };
  for (const RefusalCase& c : cases) Expect(c, Run(c));
}

TEST_F(SettingRefusal, KernelInputsTheEngineWouldRefuseAreRefusedBeforeTheRun) {
  WriteBytes(dir_.path() / "unsigned.ksq", "CLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 1, 1\r\n1, 1, 1\r\n1, 1, 1\r\n");
  WriteBytes(in() / "bytes.asc", std::string("1 2\0 3", 6));
  const std::string resistant = "UNIPOINTS_KERNEL_TYPE=1";
  const std::vector<RefusalCase> cases = {
      // The moving kernel reads the bandwidth of the cell metrics, not the
      // one its own name suggests.
      {"bandwidth of the type run", {"--type", "9", "--metrics", "xKDIVI", "--set", "XMWKW_BANDWIDTH=50"}, 2,
       {"[2] The kernel radius (bandwidth) of Cell metrics (UNIPOINTS_BANDWIDTH) must be a number above 0; it is 0."}},
      {"negative bandwidth", {"--type", "8", "--metrics", "xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=-5"}, 2,
       {"[2] The kernel radius (bandwidth) of Cell metrics (UNIPOINTS_BANDWIDTH) must be a number above 0; it is "
        "-5."}},
      {"conductance without a probability choice", With(KernelRun("8"), {"--metrics", "xCONDUCTANCE"}), 2,
       {"[2] Conductance (xCONDUCTANCE) needs a source of probabilities and none is chosen: a table "
        "(xUSE_SOURCE_PROBABILITY_TABLE), a grid (xUSE_SOURCE_PROBABILITY_GRID) or none "
        "(xUSE_SOURCE_PROBABILITY_NONE)."}},
      {"resistant kernel without a resistance choice", With(KernelRun("9"), {"--set", resistant}), 2,
       {"[2] A resistant kernel (UNIPOINTS_KERNEL_TYPE) needs resistances and none are chosen: the resistance table "
        "(xUSE_RESISTANCE_TABLE) or the resistance grid (xUSE_RESISTANCE_GRID)."}},
      {"resistance table missing",
       With(KernelRun("8"), {"--set", resistant, "--set", "xUSE_RESISTANCE_TABLE=1", "--set",
                             "XCELL_CONNECTEDNESS_RESISTANCE_TABLE=%dir%/none.ksq"}),
       2,
       {"[2] The resistance table of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_TABLE) names no file that can be "
        "read: %dir%/none.ksq"}},
      {"resistance grid not given", With(KernelRun("8"), {"--set", resistant, "--set", "xUSE_RESISTANCE_GRID=1"}), 2,
       {"[2] The resistance grid of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_GRID) is not given."}},
      // A grid that does not exist once halted the run (status 3).
      {"resistance grid missing",
       With(KernelRun("8"), {"--set", resistant, "--set", "xUSE_RESISTANCE_GRID=1", "--set",
                             "XCELL_CONNECTEDNESS_RESISTANCE_GRID=%dir%/none.asc, 10, 999, 6, 8, 1, 9999, IDF_ASCII"}),
       2,
       {"[2] The resistance grid of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_GRID) names no file that can be "
        "read: %dir%/none.asc"}},
      {"probability grid missing",
       With(KernelRun("8"), {"--metrics", "xCONDUCTANCE", "--set", "xUSE_SOURCE_PROBABILITY_GRID=1", "--set",
                             "XCELL_CONNECTEDNESS_PROBABILITY_GRID=%dir%/none.tif"}),
       2,
       {"[2] The source probability grid of Cell metrics (XCELL_CONNECTEDNESS_PROBABILITY_GRID) names no file that "
        "can be read: %dir%/none.tif"}},
      // A text grid's file does not give its size: only its whole line does.
      {"probability grid as the path of a text grid",
       With(KernelRun("8"), {"--metrics", "xCONDUCTANCE", "--set", "xUSE_SOURCE_PROBABILITY_GRID=1", "--set",
                             "XCELL_CONNECTEDNESS_PROBABILITY_GRID=%map%"}),
       2,
       {"[2] The source probability grid of Cell metrics (XCELL_CONNECTEDNESS_PROBABILITY_GRID) takes a batch line "
        "(path, cell size, background, rows, columns, band, nodata, format id) or the path of a grid whose file "
        "gives its cell size, rows and columns (a GDAL format such as GeoTIFF): %map%"}},
      {"probability grid of bytes named as a text grid",
       With(KernelRun("8"), {"--metrics", "xCONDUCTANCE", "--set", "xUSE_SOURCE_PROBABILITY_GRID=1", "--set",
                             "XCELL_CONNECTEDNESS_PROBABILITY_GRID=%dir%/in/bytes.asc, 10, 999, 6, 8, 1, 9999, "
                             "IDF_ASCII"}),
       2,
       {"[2] The source probability grid of Cell metrics (XCELL_CONNECTEDNESS_PROBABILITY_GRID) names a grid that "
        "cannot be read: %dir%/in/bytes.asc, 10, 999, 6, 8, 1, 9999, IDF_ASCII",
        "[2] The file %dir%/in/bytes.asc cannot be read as a text grid: its byte 4 holds 0x00, which no text holds "
        "(the file is of another format). Choose the data type of the file's own format."}},
      {"probability grid of another size",
       With(KernelRun("8"), {"--metrics", "xCONDUCTANCE", "--set", "xUSE_SOURCE_PROBABILITY_GRID=1", "--set",
                             "XCELL_CONNECTEDNESS_PROBABILITY_GRID=%map%, 10, 999, 8, 6, 1, 9999, IDF_ASCII"}),
       2,
       {"[2] The source probability grid of Cell metrics (XCELL_CONNECTEDNESS_PROBABILITY_GRID) does not lie over "
        "the map %map% cell for cell: 8 rows, 6 columns of 10 m against 6 rows, 8 columns of 10 m: %map%, 10, 999, "
        "8, 6, 1, 9999, IDF_ASCII"}},
      {"probability table not given",
       With(KernelRun("8"), {"--metrics", "xCONDUCTANCE", "--set", "xUSE_SOURCE_PROBABILITY_TABLE=1"}), 2,
       {"[2] The source probability table of Cell metrics (XCELL_CONNECTEDNESS_PROBABILITY_TABLE) is not given."}},
      // A file without the signature of its kind: its reader would refuse it
      // in its own words, naming no setting.
      {"resistance table without its signature",
       With(KernelRun("8"), {"--set", resistant, "--set", "xUSE_RESISTANCE_TABLE=1", "--set",
                             "XCELL_CONNECTEDNESS_RESISTANCE_TABLE=%dir%/unsigned.ksq"}),
       2,
       {"[2] The resistance table of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_TABLE) must name a square class "
        "table (KSQ_TABLE, *.ksq); %dir%/unsigned.ksq is not one: its first line that is no comment does not begin "
        "with KSQ_TABLE."}},
      {"standard kernel", KernelRun("9"), 0, {}},
  };
  for (const RefusalCase& c : cases) Expect(c, Run(c));

  // A table file the check can open but whose content is no table: its
  // reader's reasons name no file; a line beside them does.
  // A signed table whose rows do not fit its class list passes the check,
  // which reads the kind and the values, and is refused by its reader.
  WriteBytes(dir_.path() / "short rows.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 1\r\n1, 1\r\n1, 1\r\n");
  const RefusalCase malformed{
      "resistance table of short rows",
      With(KernelRun("8"), {"--set", resistant, "--set", "xUSE_RESISTANCE_TABLE=1", "--set",
                            "XCELL_CONNECTEDNESS_RESISTANCE_TABLE=%dir%/short rows.ksq"}),
      3,
      {"[2] The class table file %dir%/short rows.ksq was not loaded."}};
  const DriverRun run = Run(malformed);
  const std::vector<std::string> log = plxtest::TimesHidden(run.log);
  EXPECT_EQ(run.status, 3);
  auto at = std::find(log.begin(), log.end(), Expand(malformed.lines[0]));
  ASSERT_NE(at, log.end());
  ASSERT_NE(at, log.begin());
  EXPECT_EQ((at - 1)->rfind("[2] ", 0), 0u) << *(at - 1);
  EXPECT_EQ((at - 1)->find(P(dir_.path())), std::string::npos) << *(at - 1);
}

// A tile, source probability or resistance grid of the map's rows, columns
// and cell size that lies elsewhere (30 km east, or in another coordinate
// system at the same coordinates) was taken as lying over the map and gave
// results as if it did. Where both files are georeferenced the grid's
// top-left corner must lie within half a cell of the map's, in the map's
// coordinate system: a quarter of a cell is accepted. Refused grids are
// named by the check with both positions; nothing is written. The grids are
// named by a batch line or by their path, which the setting takes as the
// line with "x" fields would describe the grid.
TEST_F(SettingRefusal, AGridThatLiesElsewhereIsRefusedBeforeTheRun) {
  std::string values;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) values += " " + std::to_string(1 + (r / 2 + c / 3) % 3);
  const auto make = [&](const std::string& name, const std::string& options, const std::string& cells) {
    plxtest::Python("make " + P(in() / name) + " " + std::to_string(kRows) + " " + std::to_string(kCols) + " " +
                        options + cells,
                    "headless/intent_rasters.py");
    return P(in() / name);
  };
  map_ = make("map.tif", "-", values);
  batch_ = WriteBatch({map_ + ", x, 999, x, x, 1, x, IDF_GeoTIFF"});
  std::string ones, fifties;
  for (int k = 0; k < kRows * kCols; ++k) ones += " 1", fifties += " 50";
  const struct {
    const char* name;
    const char* options;
    const char* corner;  // the grid's top-left corner as the refusal names it, or null: accepted
  } places[] = {
      {"30 km east", "east=30000", "a top-left corner at (530000, 4000000) against (500000, 4000000)"},
      {"in UTM zone 32", "epsg=32632",
       "the coordinate system WGS 84 / UTM zone 32N against WGS 84 / UTM zone 33N"},
      {"a quarter of a cell east", "east=2.5", nullptr},
      {"over the map", "-", nullptr},
  };
  const struct {
    const char* id;
    const char* title;  // as the page names the setting
    std::vector<std::string> args;
    const std::string& cells;
    bool asPath;
  } grids[] = {
      {"XUPT_GRID_INFO", "The tile grid of User provided tiles", {"--type", "3", "--metrics", "lTA"}, ones, true},
      {"XUPT_GRID_INFO", "The tile grid of User provided tiles", {"--type", "3", "--metrics", "lTA"}, ones, false},
      {"XCELL_CONNECTEDNESS_PROBABILITY_GRID", "The source probability grid of Cell metrics",
       With(KernelRun("8"), {"--metrics", "xCONDUCTANCE", "--set", "xUSE_SOURCE_PROBABILITY_GRID=1", "--set",
                             "UNIPOINTS_PERCENTAGE=100"}),
       fifties, true},
      {"XCELL_CONNECTEDNESS_RESISTANCE_GRID", "The resistance grid of Cell metrics",
       With(KernelRun("9"), {"--set", "UNIPOINTS_KERNEL_TYPE=1", "--set", "xUSE_RESISTANCE_GRID=1"}), ones, false},
  };
  // Every grid made at once: one start of Python.
  std::string lines;
  const auto gridOf = [&](std::size_t g, std::size_t p) {
    return P(in() / ("grid" + std::to_string(g) + "_" + std::to_string(p) + ".tif"));
  };
  for (std::size_t g = 0; g < std::size(grids); ++g)
    for (std::size_t p = 0; p < std::size(places); ++p)
      lines += gridOf(g, p) + " " + std::to_string(kRows) + " " + std::to_string(kCols) + " " + places[p].options +
               grids[g].cells + "\n";
  WriteBytes(dir_.path() / "grids.txt", lines);
  plxtest::Python("makeall " + P(dir_.path() / "grids.txt"), "headless/intent_rasters.py");
  for (std::size_t gi = 0; gi < std::size(grids); ++gi) {
    const auto& g = grids[gi];
    for (std::size_t pi = 0; pi < std::size(places); ++pi) {
      const auto& place = places[pi];
      const std::string grid = gridOf(gi, pi);
      const std::string text = g.asPath ? grid : grid + ", x, 999, x, x, 1, x, IDF_GeoTIFF";
      RefusalCase c{place.name, With(g.args, {"--set", std::string(g.id) + "=" + text, "--out", "%dir%/res"}),
                    place.corner ? 2 : 0, {}};
      if (place.corner)
        c.lines.push_back(std::string("[2] ") + g.title + " (" + g.id + ") does not lie over the map %map% cell for "
                          "cell: " + place.corner + ": " + text);
      SCOPED_TRACE(text);
      Expect(c, Run(c));
      if (place.corner) {
        // Nothing written: no result file, no grid folder beside the map.
        EXPECT_FALSE(fs::exists(dir_.path() / "res.land"));
        EXPECT_FALSE(fs::exists(in() / "_out"));
      }
      fs::remove_all(in() / "_out");
      for (const char* ext : {".land", ".class", ".patch"}) fs::remove(dir_.path() / (std::string("res") + ext));
    }
  }
}

// The tile grid named by its path gives the results of its whole batch line,
// byte for byte; so does the point grid of windows around points.
TEST_F(SettingRefusal, AGridNamedByItsPathIsTheGridItsLineNames) {
  std::string values, tiles, points;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      values += " " + std::to_string(1 + (r / 2 + c / 3) % 3);
      tiles += " " + std::to_string(1 + r / 3 * 2 + c / 4);
      points += " " + std::string(r != 2 ? "0" : c == 2 ? "7" : c == 5 ? "8" : "0");
    }
  const auto make = [&](const std::string& name, const std::string& cells) {
    plxtest::Python("make " + P(in() / name) + " " + std::to_string(kRows) + " " + std::to_string(kCols) +
                        " nodata=0" + cells,
                    "headless/intent_rasters.py");
    return P(in() / name);
  };
  map_ = make("map.tif", values);
  batch_ = WriteBatch({map_ + ", x, 999, x, x, 1, x, IDF_GeoTIFF"});
  const std::string tileGrid = make("tiles.tif", tiles), pointGrid = make("points.img", points);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string setting, path, format;
  } grids[] = {
      {"tiles", {"--type", "3", "--metrics", "lTA,lNP,cPLAND"}, "XUPT_GRID_INFO", tileGrid, "IDF_GeoTIFF"},
      {"points",
       {"--type", "5", "--metrics", "lTA,lNP,cPLAND", "--set", "PUPP_USE_GRID=1", "--set", "KERNEL_SHAPE_PUPP=0",
        "--set", "KERNEL_SQUARE_SIDE_PUPP=30"},
       "PUPP_GRID_INFO", pointGrid, "IDF_EIMG"},
  };
  for (const auto& g : grids) {
    SCOPED_TRACE(g.name);
    std::vector<std::string> results;
    for (const std::string& text : {g.path + ", x, 999, x, x, 1, x, " + g.format, g.path}) {
      const std::string base = P(dir_.path() / (std::string(g.name) + std::to_string(results.size())));
      const RefusalCase c{g.name, With(g.args, {"--set", g.setting + "=" + text, "--out", base}), 0, {}};
      Expect(c, Run(c));
      results.push_back(plxtest::ReadBytes(base + ".land") + plxtest::ReadBytes(base + ".class"));
    }
    EXPECT_FALSE(results[0].empty());
    EXPECT_EQ(results[0], results[1]);
  }
}

// The kernel metrics write into "_out" beside the map; a file of that name
// leaves them no folder, whoever runs the program.
TEST_F(SettingRefusal, AGridFolderBesideTheMapThatIsAFileIsRefusedBeforeTheRun) {
  WriteBytes(in() / "_out", "not a folder");
  const RefusalCase c{"_out is a file", KernelRun("8"), 2,
                      {"[2] The cell metric grids of the map %map% cannot be written: the folder '%dir%/in/_out' is "
                       "not a folder."}};
  Expect(c, Run(c));
}

// A map in a folder the run cannot write into: the grids each type writes
// beside the map are refused before the run. The folder is made read-only by
// a read-only bind mount in a mount namespace of the driver's own where one
// can be made (so for root too, whom permissions do not hold back), else by
// its permissions for a user who is not root.
TEST_F(SettingRefusal, AMapInAReadOnlyFolderIsRefusedBeforeTheRunForTheGridsWrittenBesideIt) {
  const bool root = ::geteuid() == 0;
  const std::string folder = P(in());
  const std::string readOnly =
      "/usr/bin/unshare -m /bin/sh -c 'mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && "
      "exec \"$@\"' '" +
      folder + "' ";
  const bool namespaces = std::system((readOnly + "/bin/true >/dev/null 2>&1").c_str()) == 0;
  if (!namespaces && root) GTEST_SKIP() << "no mount namespace for a read-only folder, and root writes anywhere";
  const std::string why = namespaces ? "cannot be written (Read-only file system)"
                                     : "cannot be written (Permission denied)";
  const std::string refusal = "[2] The %s of the map %map% cannot be written: the folder '" + folder + "' " + why + ".";
  const std::vector<RefusalCase> cases = {
      {"moving window", {"--type", "2", "--metrics", "lTA", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"}, 2,
       {"moving-window grids"}},
      {"uniform tiles", {"--type", "4", "--metrics", "lTA", "--set", "TILE_SIZE_XUNI=30"}, 2, {"tile ID grid"}},
      {"random windows", {"--type", "7", "--metrics", "lTA", "--set", "KERNEL_SQUARE_SIDE_RNOV=30"}, 2,
       {"sample ID grid"}},
      {"patch ID grid", {"--metrics", "pAREA", "--set", "GENERATE_PATCH_ID_FILE=1"}, 2, {"patch ID grid"}},
      {"kernel metrics", KernelRun("8"), 2, {"cell metric grids"}},
      // Nothing is written beside the map: the run goes on.
      {"whole landscape", {"--metrics", "lTA"}, 0, {}},
      {"patch ID grids saved with the results",
       {"--metrics", "pAREA", "--set", "GENERATE_PATCH_ID_FILE=1", "--out", "%dir%/res"}, 0, {}},
  };
  for (RefusalCase c : cases) {
    for (std::string& line : c.lines) {
      const std::string what = line;
      line = refusal;
      Replace(line, "%s", what);
    }
    DriverRun run;
    if (namespaces) {
      // The shell's $0 is the folder; the driver and its arguments follow.
      std::string command = "TMPDIR='" + P(tmp()) + "' " + readOnly + PLX_HEADLESS_RUN;
      for (const std::string& a : Args(c)) command += " '" + a + "'";
      command += " 2>'" + P(dir_.path() / "stderr.txt") + "'";
      const int status = std::system(command.c_str());
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::istringstream err(plxtest::ReadBytes(dir_.path() / "stderr.txt"));
      for (std::string line; std::getline(err, line);)
        if (line.size() > 2 && line[0] == '[') run.log.push_back(line);
    } else {
      fs::permissions(in(), fs::perms::owner_read | fs::perms::owner_exec);
      run = Run(c);
      fs::permissions(in(), fs::perms::owner_all);
    }
    Expect(c, run);
  }
  // Nothing was made beside the map.
  EXPECT_EQ(std::distance(fs::directory_iterator(in()), fs::directory_iterator()), 1);
}

// The share of the background and boundary interface counted as edge, on a
// map of 4 by 4 cells of 10 m, classes 1 and 2 side by side: 40 m of edge
// between them and 160 m of boundary, 0.16 ha. The total edge is 40 m plus
// the share of the 160 m, the edge density that over 0.16 ha: at 0, 50 and
// 100 % 40, 120 and 200 m, 250, 750 and 1250 m/ha. A share outside 0 to 100
// is refused before the run, given on the command line or held by a model
// file, and nothing is written.
TEST_F(SettingRefusal, TheBackgroundEdgeShareCountsFrom0To100AndIsRefusedOutside) {
  const std::string map = WriteAscii("halves.asc", {1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}, 4);
  const std::string batch = WriteBatch({Line(map, 4, 4, "IDF_ASCII")});
  const auto modelWith = [this](double share) {
    const fs::path file = dir_.path() / ("share " + std::to_string(share) + ".kca");
    std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
    EXPECT_EQ(model->SetNumeric(plx::numeric::clBGND_PART_EDGE_VAL, share), plx::STATUS_OK);
    plx::CDB_SQLite3 store;
    EXPECT_EQ(store.SaveAs(model, file.wstring()), plx::STATUS_OK);
    return P(file);
  };
  const struct {
    double share;
    double totalEdge;  // -1: refused
  } cases[] = {{0, 40}, {50, 120}, {100, 200}, {150, -1}, {-50, -1}};
  for (const auto& c : cases) {
    for (const bool fromModel : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.share << (fromModel ? " in a model file" : " through --set"));
      const fs::path base = dir_.path() / "res";
      std::vector<std::string> args = {"--batch", batch, "--metrics", "lTE,lED", "--out", P(base)};
      std::ostringstream share;
      share << c.share;
      if (fromModel) {
        args.insert(args.begin(), {"--model", modelWith(c.share)});
      } else {
        args.insert(args.end(), {"--set", "clBGND_PART_EDGE_VAL=" + share.str()});
      }
      const DriverRun run = HeadlessRun::Run(args);
      if (c.totalEdge < 0) {
        plxtest::ExpectRunEnding(run, 2, kCannotRun,
                                 {"[2] The background / boundary edge proportion (clBGND_PART_EDGE_VAL) must be a "
                                  "number from 0 to 100; it is " + share.str() + "."});
        EXPECT_FALSE(fs::exists(dir_.path() / "res.land"));
        continue;
      }
      plxtest::ExpectRunEnding(run, 0, kCompleted, {});
      const auto rows = plxtest::ResultRows(dir_.path() / "res.land");
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_NEAR(std::stod(rows[0].at("TE")), c.totalEdge, 1e-4);
      EXPECT_NEAR(std::stod(rows[0].at("ED")), c.totalEdge / 0.16, 1e-3);
      fs::remove(dir_.path() / "res.land");
    }
  }
}

// Every setting a run reads is judged by its declared rule before the run:
// each value here used to pass the check and be refused by the run, or run
// as something else. Refused, the run writes nothing: no result file, no
// grid or folder beside the map.
TEST_F(SettingRefusal, EverySettingARunReadsIsJudgedByItsRuleBeforeTheRun) {
  WriteBytes(dir_.path() / "probability.kln", "KLN_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0.5, 0.25, 1\r\n");
  WriteBytes(dir_.path() / "percent.kln",
             "KLN_TABLE\r\n# in percent\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n50, 25, 100\r\n");
  WriteBytes(dir_.path() / "resistance.ksq",
             "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 2, 3\r\n2, 1, 3\r\n3, 3, 1\r\n");
  WriteBytes(dir_.path() / "points.kpt", "[1 : 2 : 2]\r\n");
  const std::vector<std::string> conductance = {"--type", "8", "--metrics", "xCONDUCTANCE", "--set",
                                                "UNIPOINTS_BANDWIDTH=20", "--set", "xUSE_SOURCE_PROBABILITY_NONE=1"};
  const std::vector<std::string> resistantTable = {"--set", "UNIPOINTS_KERNEL_TYPE=1", "--set",
                                                   "xUSE_RESISTANCE_TABLE=1"};
  const std::vector<RefusalCase> cases = {
      {"window shape 5", {"--type", "2", "--metrics", "lTA", "--set", "KERNEL_SHAPE_XMWA=5"}, 2,
       {"[2] The window shape of Moving window (KERNEL_SHAPE_XMWA) must be 0 or 1; it is 5."}},
      {"hexagon", {"--type", "6", "--metrics", "lTA", "--set", "KERNEL_SHAPE_RWOV=2"}, 2,
       {"[2] The window shape of Random points with overlap (KERNEL_SHAPE_RWOV) must be 0 or 1; it is 2."}},
      {"intensity type 7", With(conductance, {"--set", "UNIPOINTS_INTENSITY_TYPE=7"}), 2,
       {"[2] The sampling intensity of Cell metrics (UNIPOINTS_INTENSITY_TYPE) must be 1 or 2; it is 7."}},
      {"sampled share 0", With(conductance, {"--set", "UNIPOINTS_INTENSITY_TYPE=1", "--set", "UNIPOINTS_PERCENTAGE=0"}),
       2,
       {"[2] The percentage of landscape sampled of Cell metrics (UNIPOINTS_PERCENTAGE) must be a number above 0 and "
        "at most 100; it is 0."}},
      {"sampling distance below a cell",
       With(conductance, {"--set", "UNIPOINTS_INTENSITY_TYPE=2", "--set", "UNIPOINTS_CELL_DISTANCE=5"}), 2,
       {"[2] The sampling distance of Cell metrics (UNIPOINTS_CELL_DISTANCE) is 5 m, shorter than one cell (10 m) of "
        "the map %map%."}},
      {"kernel shape 3", With(KernelRun("9"), {"--set", "UNIPOINTS_KERNEL_FUNCTION=3"}), 2,
       {"[2] The kernel shape of Cell metrics (UNIPOINTS_KERNEL_FUNCTION) must be 0, 1 or 2; it is 3."}},
      {"kernel type 2", With(KernelRun("8"), {"--set", "UNIPOINTS_KERNEL_TYPE=2"}), 2,
       {"[2] The kernel type of Cell metrics (UNIPOINTS_KERNEL_TYPE) must be 0 or 1; it is 2."}},
      {"linear table as resistances",
       With(KernelRun("8"),
            With(resistantTable, {"--set", "XCELL_CONNECTEDNESS_RESISTANCE_TABLE=%dir%/probability.kln"})),
       2,
       {"[2] The resistance table of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_TABLE) must name a square class "
        "table (KSQ_TABLE, *.ksq); %dir%/probability.kln is not one: its first line that is no comment does not "
        "begin with KSQ_TABLE."}},
      {"probabilities in percent",
       {"--type", "8", "--metrics", "xCONDUCTANCE", "--set", "UNIPOINTS_BANDWIDTH=20", "--set",
        "xUSE_SOURCE_PROBABILITY_TABLE=1", "--set", "XCELL_CONNECTEDNESS_PROBABILITY_TABLE=%dir%/percent.kln"},
       2,
       {"[2] The source probability table of Cell metrics (XCELL_CONNECTEDNESS_PROBABILITY_TABLE) holds 50 on line 4 "
        "of %dir%/percent.kln: each of its values must be a number from 0 to 1."}},
      {"neighbour rule 6", {"--metrics", "lNP", "--set", "NEIGHBORHOOD_RULE=6"}, 2,
       {"[2] The cell neighbourhood rule (NEIGHBORHOOD_RULE) must be 4 or 8; it is 6."}},
      {"search radius without end", {"--metrics", "pPROX", "--set", "pclSEARCH_RADIUS=inf"}, 2,
       {"[2] The search radius (pclSEARCH_RADIUS) must be a number of 0 or more; it is inf."}},
      {"no class at most", {"--metrics", "lRPR", "--set", "lMAX_CLASS_NUMBER=0.5"}, 2,
       {"[2] The maximum number of classes (lMAX_CLASS_NUMBER) must be a whole number of 1 or more; it is 0.5."}},
      {"point table without its signature",
       {"--type", "5", "--metrics", "lTA", "--set", "KERNEL_SQUARE_SIDE_PUPP=30", "--set",
        "PUPP_TABLE_PATH=%dir%/points.kpt"},
       2,
       {"[2] The points table of User provided points (PUPP_TABLE_PATH) must name a point table (KPT_TABLE, *.kpt); "
        "%dir%/points.kpt is not one: its first line that is no comment is not KPT_TABLE."}},
      // The same settings with sound values run.
      {"probabilities as fractions",
       {"--type", "8", "--metrics", "xCONDUCTANCE", "--set", "UNIPOINTS_BANDWIDTH=20", "--set",
        "xUSE_SOURCE_PROBABILITY_TABLE=1", "--set", "XCELL_CONNECTEDNESS_PROBABILITY_TABLE=%dir%/probability.kln",
        "--set", "UNIPOINTS_INTENSITY_TYPE=1", "--set", "UNIPOINTS_PERCENTAGE=100"},
       0, {}},
      {"square table as resistances",
       With(KernelRun("8"),
            With(resistantTable, {"--set", "XCELL_CONNECTEDNESS_RESISTANCE_TABLE=%dir%/resistance.ksq"})),
       0, {}},
      {"round window", {"--type", "2", "--metrics", "lTA", "--set", "KERNEL_SHAPE_XMWA=1", "--set",
                        "KERNEL_CIRCLE_RADIUS_XMWA=10"},
       0, {}},
  };
  for (const RefusalCase& c : cases) {
    const DriverRun run = Run(c);
    Expect(c, run);
    if (c.status != 2) continue;
    SCOPED_TRACE(c.name);
    // The window's size is not judged in place of its shape.
    for (const std::string& line : run.log) EXPECT_EQ(line.find("HEXAGON"), std::string::npos) << line;
    // Nothing beside the map, no temporary grid.
    EXPECT_EQ(std::distance(fs::directory_iterator(in()), fs::directory_iterator()), 1);
    EXPECT_TRUE(TmpIsEmpty());
  }
}

// Metrics the analysis type does not write: a cell metric of a type that
// computes none is refused by the check, a metric of a level the type does
// not report by the driver, both before the run, and so is a level whose
// selected metrics are all ones no type computes; a metric no type computes
// (the catalogue keeps its slot) is named in the log and counted in the end
// line, and the run writes the others (NP of the 6 by 8 map of blocks of 2
// by 3 cells under the 8-neighbour rule: blocks touching at a corner join,
// so class 1 has 2 patches, class 2 has 2 and class 3 one: 5, as
// scipy.ndimage.label counts them).
TEST_F(SettingRefusal, MetricsTheTypeDoesNotWriteAreRefusedOrNamedAndCounted) {
  const std::vector<RefusalCase> refused = {
      {"a cell metric of the whole landscape", {"--metrics", "lNP,lCPLAND,xKSIMI", "--out", "%dir%/res"}, 2,
       {"[2] Analysis type 1 (NSTD) computes no cell metrics, yet its cell level (DO_NSTD_CELL_LEVEL_STATS) is on "
        "with 1 selected: xKSIMI. Deselect them or switch the level off."}},
      {"a patch metric of the moving window", {"--type", "2", "--metrics", "pAREA,lTA", "--set",
                                               "KERNEL_SQUARE_SIDE_XMWA=30"},
       2, {"[2] The metric pAREA (--metrics) is a patch metric: analysis type 2 (XMWA) reports no patch metrics."}},
      // Once passed, then halted the run ("Cell metrics: none selected.",
      // exit 3 as if stopped).
      {"only a cell metric no type computes", {"--type", "8", "--metrics", "xTRAVERSABILITY", "--set",
                                               "UNIPOINTS_BANDWIDTH=20", "--out", "%dir%/res"},
       2, {"[2] Setting: the cell level (DO_UNIK_CELL_LEVEL_STATS) of analysis type 8 (UNIK) is on with only metrics "
           "that no analysis type computes: xTRAVERSABILITY. Select metrics the type computes or switch the level "
           "off."}},
      {"only landscape metrics no type computes", {"--metrics", "lCPLAND,lCONNECTEDNESS", "--out", "%dir%/res"}, 2,
       {"[2] Setting: the landscape level (DO_NSTD_LANDS_LEVEL_STATS) of analysis type 1 (NSTD) is on with only "
        "metrics that no analysis type computes: lCPLAND, lCONNECTEDNESS. Select metrics the type computes or switch "
        "the level off."}},
  };
  for (const RefusalCase& c : refused) {
    Expect(c, Run(c));
    EXPECT_FALSE(fs::exists(dir_.path() / "res.land"));
  }

  const RefusalCase named{"a metric no type computes", {"--metrics", "lNP,lCPLAND", "--out", "%dir%/res"}, 4, {}};
  const DriverRun run = Run(named);
  plxtest::ExpectRunEnding(
      run, 4, "[3] Run ended in <time>: 1 of 1 rasters analysed; 1 selected metric is computed by no analysis type.",
      {"[3] Selected metrics that no analysis type computes have no value in the results: lCPLAND."});
  const auto rows = plxtest::ResultRows(dir_.path() / "res.land");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].count("CPLAND"), 0u);
  EXPECT_EQ(std::stoi(rows[0].at("NP")), 5);
}

// The class property tables are judged by the check by the kind their
// setting names and by what their values mean: contrast weights and
// similarities are fractions of 1 (a table in percent gave contrast-weighted
// edges a hundred times too long and a TECI of 1000 %), edge depths are 0 or
// more, the class descriptor table has its header. A table of another kind
// (a linear table named as the edge contrast table) once passed the check
// and failed every raster. Refused, nothing runs; a table the model file
// holds is judged the same, and so is the class descriptor file a layer of
// a model file names itself. A table no selected metric reads is not judged.
TEST_F(SettingRefusal, ClassPropertyTablesAreJudgedByTheirKindAndValuesBeforeTheRun) {
  WriteBytes(dir_.path() / "percent.ksq", "KSQ_TABLE\r\n# contrasts in percent\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n"
                                          "0, 50, 100\r\n50, 0, 25\r\n100, 25, 0\r\n");
  WriteBytes(dir_.path() / "fractions.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0, 0.5, 1\r\n0.5, 0, 0.25\r\n"
                                            "1, 0.25, 0\r\n");
  WriteBytes(dir_.path() / "linear.kln", "KLN_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0.5, 0.25, 1\r\n");
  WriteBytes(dir_.path() / "above.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 0.5, 0\r\n0.5, 1, 1.5\r\n"
                                        "0, 1.5, 1\r\n");
  WriteBytes(dir_.path() / "negative.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0, 10, 10\r\n10, 0, -10\r\n"
                                           "10, -10, 0\r\n");
  WriteBytes(dir_.path() / "classes.kcd", "ID, Name, Enabled, IsBackground\r\n1, Field, true, false\r\n");
  const std::string contrast = "[2] The edge contrast table (pclTABLE_PATH_EDGE_CONTRAST) ";
  const std::string percentRefused =
      contrast + "holds 50 on line 4 of %dir%/percent.ksq: each of its values must be a number from 0 to 1.";
  const std::vector<RefusalCase> cases = {
      {"contrast in percent", {"--metrics", "lCWED,lTECI", "--set", "pclTABLE_PATH_EDGE_CONTRAST=%dir%/percent.ksq"},
       2, {percentRefused}},
      {"a linear table named as the contrast table",
       {"--metrics", "cTECI", "--set", "pclTABLE_PATH_EDGE_CONTRAST=%dir%/linear.kln"}, 2,
       {contrast + "must name a square class table (KSQ_TABLE, *.ksq); %dir%/linear.kln is not one: its first line "
                   "that is no comment does not begin with KSQ_TABLE."}},
      {"contrast in percent for the kernel metric",
       {"--type", "8", "--metrics", "xKCWEDI", "--set", "UNIPOINTS_BANDWIDTH=20", "--set",
        "pclTABLE_PATH_EDGE_CONTRAST=%dir%/percent.ksq"},
       2, {percentRefused}},
      {"similarities above 1",
       {"--metrics", "pSIMI", "--set", "pclSEARCH_RADIUS=30", "--set", "pclTABLE_PATH_SIMILARITY=%dir%/above.ksq"}, 2,
       {"[2] The similarity table (pclTABLE_PATH_SIMILARITY) holds 1.5 on line 4 of %dir%/above.ksq: each of its "
        "values must be a number from 0 to 1."}},
      {"negative edge depths", {"--metrics", "lTCA", "--set", "pclTABLE_PATH_EDGE_DEPTH=%dir%/negative.ksq"}, 2,
       {"[2] The edge depth table (pclTABLE_PATH_EDGE_DEPTH) holds -10 on line 4 of %dir%/negative.ksq: each of its "
        "values must be a number of 0 or more."}},
      {"a square table named as the class descriptors",
       {"--metrics", "lTA", "--set", "pclTABLE_PATH_CLASS_DESCRIPTORS=%dir%/fractions.ksq"}, 2,
       {"[2] The class descriptors table (pclTABLE_PATH_CLASS_DESCRIPTORS) must name a class descriptor table "
        "(header ID, Name, Enabled, IsBackground; *.kcd); %dir%/fractions.ksq is not one: its first line that is no "
        "comment is not ID, Name, Enabled, IsBackground."}},
      // Read by no selected metric: not judged.
      {"contrast in percent that no metric reads",
       {"--metrics", "lTA", "--set", "pclTABLE_PATH_EDGE_CONTRAST=%dir%/percent.ksq"}, 0, {}},
      // The right tables run.
      {"contrast fractions", {"--metrics", "lTA", "--set", "pclTABLE_PATH_EDGE_CONTRAST=%dir%/fractions.ksq"}, 0, {}},
      {"depths and class descriptors",
       {"--metrics", "lTCA", "--set", "pclTABLE_PATH_EDGE_DEPTH=%dir%/fractions.ksq", "--set",
        "pclTABLE_PATH_CLASS_DESCRIPTORS=%dir%/classes.kcd"},
       0, {}},
  };
  for (const RefusalCase& c : cases) {
    const DriverRun run = Run(c);
    Expect(c, run);
    if (c.status == 2) {
      // Refused before any raster was read.
      SCOPED_TRACE(c.name);
      for (const std::string& line : run.log) EXPECT_EQ(line.find("Table files require signature"), std::string::npos);
    }
  }

  // A model file holding the percent table, and one whose layer names a
  // class descriptor file of its own that is no such table.
  const auto modelFile = [this](const std::string& name, const std::function<void(plx::IModel_CAT&)>& fill) {
    std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
    fill(*model);
    plx::CDB_SQLite3 store;
    EXPECT_EQ(store.SaveAs(model, (dir_.path() / name).wstring()), plx::STATUS_OK);
    return P(dir_.path() / name);
  };
  const std::string holdsTable = modelFile("table.kca", [this](plx::IModel_CAT& m) {
    m.SetString(plx::text::pclTABLE_PATH_EDGE_CONTRAST, (dir_.path() / "percent.ksq").wstring());
  });
  const std::string layerTable = modelFile("layer.kca", [this](plx::IModel_CAT& m) {
    // The batch list reads its line through the session's batch liner.
    auto previous = plx::SetSession(
        plx::CreateSession(std::make_shared<plxtest::FakeUI>(), plx::CreateIOServicesDISK(), plx::EngineBuilders()));
    EXPECT_EQ(m.GetBatch()->AddLine(WidenString(Line(map_, kRows, kCols, "IDF_ASCII")), true), plx::STATUS_OK);
    plx::SetSession(previous);
    const std::wstring cpf = (dir_.path() / "percent.ksq").wstring();
    if (m.GetBatch()->Count() > m.GetBatch()->FirstIndex())
      m.GetBatch()->At(m.GetBatch()->FirstIndex())->SetNameCpf(cpf.c_str());
  });
  const RefusalCase fromModel{"the contrast table a model file holds", {"--model", holdsTable, "--metrics", "lCWED"},
                              2, {percentRefused}};
  Expect(fromModel, Run(fromModel));
  const DriverRun layer = HeadlessRun::Run({"--model", layerTable, "--metrics", "lTA"});
  plxtest::ExpectRunEnding(
      layer, 2, kCannotRun,
      {Expand("[2] The class descriptor file of input layer 1 of the batch list (%map%) must name a class descriptor "
              "table (header ID, Name, Enabled, IsBackground; *.kcd); %dir%/percent.ksq is not one: its first line "
              "that is no comment is not ID, Name, Enabled, IsBackground.")});
}

// The contrast weights of a table of fractions reach the contrast metrics
// unchanged: CWED and TECI of the map of blocks as the project's independent
// reference computes them from the map and the table.
TEST_F(SettingRefusal, ContrastWeightsOfARightTableGiveTheReferencesValues) {
  WriteBytes(dir_.path() / "fractions.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0, 0.5, 1\r\n0.5, 0, 0.25\r\n"
                                            "1, 0.25, 0\r\n");
  const RefusalCase c{"contrast fractions",
                      {"--metrics", "lCWED,lTECI", "--set", "pclTABLE_PATH_EDGE_CONTRAST=%dir%/fractions.ksq",
                       "--out", "%dir%/res"},
                      0,
                      {}};
  Expect(c, Run(c));
  const auto rows = plxtest::ResultRows(dir_.path() / "res.land");
  ASSERT_EQ(rows.size(), 1u);
  // The reference's input: the map's size and rules (10 m cells, no share of
  // the boundary as edge, 8 neighbours), its values, then the contrast and
  // similarity tables by class index (1 nodata, 2 background, then 1, 2 and
  // 3, which the rows meet in that order, as 3, 4 and 5).
  std::ostringstream input;
  input << kRows << " " << kCols << " 10 0 8 0 0 0 0\n9999 999\n";
  for (int r = 0; r < kRows; ++r)
    for (int col = 0; col < kCols; ++col) input << 1 + (r / 2 + col / 3) % 3 << (col + 1 < kCols ? " " : "\n");
  const double weights[3][3] = {{0, 0.5, 1}, {0.5, 0, 0.25}, {1, 0.25, 0}};
  input << "C";
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) input << " " << (i >= 3 && j >= 3 ? weights[i - 3][j - 3] : 0.0);
  input << "\nS";
  for (int k = 0; k < 36; ++k) input << " 0";
  input << "\n";
  // Each patch by its first cell in reading order (8 neighbours), counted
  // with the one-cell border the reference frames the map with.
  std::vector<int> patch(kRows * kCols, 0);
  int patches = 0;
  for (int start = 0; start < kRows * kCols; ++start) {
    if (patch[start] != 0) continue;
    const int cls = 1 + (start / kCols / 2 + start % kCols / 3) % 3;
    input << "P " << ++patches << " " << start / kCols + 1 << " " << start % kCols + 1 << "\n";
    std::vector<int> todo = {start};
    patch[start] = patches;
    while (!todo.empty()) {
      const int at = todo.back();
      todo.pop_back();
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int r = at / kCols + dr, col = at % kCols + dc;
          if (r < 0 || r >= kRows || col < 0 || col >= kCols || patch[r * kCols + col] != 0) continue;
          if (1 + (r / 2 + col / 3) % 3 != cls) continue;
          patch[r * kCols + col] = patches;
          todo.push_back(r * kCols + col);
        }
    }
  }
  WriteBytes(dir_.path() / "reference.txt", input.str());
  std::string output;
  ASSERT_EQ(plxtest::RunPython("analysis/engines/metrics_reference.py", P(dir_.path() / "reference.txt"), &output), 0)
      << output;
  const auto referenceValue = [&output](int id) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string kind;
      int scope = 0, record = 0, metric = 0;
      double value = 0;
      fields >> kind >> scope >> record >> metric >> value;
      if (kind == "V" && scope == -1 && metric == id) return value;
    }
    ADD_FAILURE() << "no reference value of " << id;
    return 0.0;
  };
  const double cwed = referenceValue(10348), teci = referenceValue(10349);
  EXPECT_GT(cwed, 0);
  EXPECT_NEAR(std::stod(rows[0].at("CWED")), cwed, 1e-4 * std::max(1.0, cwed));
  EXPECT_NEAR(std::stod(rows[0].at("TECI")), teci, 1e-4 * std::max(1.0, teci));
  EXPECT_LE(std::stod(rows[0].at("TECI")), 100);
}

// Codes and counts are whole numbers and a kernel reaches one cell: values
// that passed their rule and were then bent (a neighbour rule of 4.5 ran as
// 4, a shape of 1.5 as a circle, 2.7 samples drew 2, a bandwidth of 0.001 m
// gave a grid of zeros) are refused by the check, naming the setting and the
// rule. A setting given with --set that the type does not read is said.
TEST_F(SettingRefusal, CodesAndCountsAreWholeAndAKernelReachesACell) {
  const std::vector<RefusalCase> cases = {
      {"neighbour rule 4.5", {"--metrics", "lNP", "--set", "NEIGHBORHOOD_RULE=4.5"}, 2,
       {"[2] The cell neighbourhood rule (NEIGHBORHOOD_RULE) must be 4 or 8; it is 4.5."}},
      {"window shape 1.5",
       {"--type", "2", "--metrics", "lTA", "--set", "KERNEL_SHAPE_XMWA=1.5", "--set", "KERNEL_CIRCLE_RADIUS_XMWA=10"},
       2, {"[2] The window shape of Moving window (KERNEL_SHAPE_XMWA) must be 0 or 1; it is 1.5."}},
      {"2.7 samples",
       {"--type", "6", "--metrics", "lTA", "--random-seed", "7", "--set", "KERNEL_SQUARE_SIDE_RWOV=30", "--set",
        "SAMPLE_COUNT_RWOV=2.7"},
       2,
       {"[2] The sample count of Random points with overlap (SAMPLE_COUNT_RWOV) must be a whole number of 1 or more; "
        "it is 2.7."}},
      {"bandwidth of 0.001 m", {"--type", "8", "--metrics", "xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=0.001"}, 2,
       {"[2] The kernel radius (bandwidth) of Cell metrics (UNIPOINTS_BANDWIDTH) is 0.001 m, shorter than one cell "
        "(10 m) of the map %map%."}},
      {"bandwidth below a cell for the moving kernel",
       {"--type", "9", "--metrics", "xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=9"}, 2,
       {"[2] The kernel radius (bandwidth) of Cell metrics (UNIPOINTS_BANDWIDTH) is 9 m, shorter than one cell (10 m) "
        "of the map %map%."}},
      {"5.5 classes at most", {"--metrics", "lRPR", "--set", "lMAX_CLASS_NUMBER=5.5"}, 2,
       {"[2] The maximum number of classes (lMAX_CLASS_NUMBER) must be a whole number of 1 or more; it is 5.5."}},
      // Whole, and one cell: they run.
      {"3 samples",
       {"--type", "6", "--metrics", "lTA", "--random-seed", "7", "--set", "KERNEL_SQUARE_SIDE_RWOV=30", "--set",
        "SAMPLE_COUNT_RWOV=3"},
       0, {"[4] 3 points analysed."}},
      {"bandwidth of one cell", {"--type", "8", "--metrics", "xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=10"}, 0, {}},
      // Settings the type does not read: taken, and said.
      {"the moving kernel's own bandwidth, which no run reads",
       {"--type", "9", "--metrics", "xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=20", "--set", "XMWKW_BANDWIDTH=50"}, 0,
       {"[3] XMWKW_BANDWIDTH (--set) is not read by a run of analysis type 9 (XMWK): the value is kept in the model "
        "and changes nothing in this run."}},
      {"a sample count for the whole landscape", {"--metrics", "lTA", "--set", "SAMPLE_COUNT_RWOV=3"}, 0,
       {"[3] The sample count of Random points with overlap (SAMPLE_COUNT_RWOV) (--set) is not read by a run of "
        "analysis type 1 (NSTD): the value is kept in the model and changes nothing in this run."}},
  };
  for (const RefusalCase& c : cases) {
    const DriverRun run = Run(c);
    Expect(c, run);
    // A setting the type reads is not warned of.
    if (c.lines.empty() || c.lines[0].rfind("[3]", 0) != 0) {
      for (const std::string& line : run.log) EXPECT_EQ(line.find("(--set) is not read"), std::string::npos) << line;
    }
  }
}

// The relative patch richness is the classes with patches as a share of the
// maximum number of classes: on the map of blocks of 3 classes 100 % with a
// maximum of 3, 60 % with 5. A maximum below the classes present is no
// maximum: the share is written as N/A, with a line naming the setting and
// the map, never as 150 %; the run goes on.
TEST_F(SettingRefusal, TheRelativePatchRichnessIsNeverAboveAHundredPercentWithoutAWord) {
  const struct {
    const char* maximum;
    const char* rpr;
    bool said;
  } cases[] = {{"3", "100.0000", false}, {"5", "60.0000", false}, {"2", "N/A", true}, {"1", "N/A", true}};
  const std::string line =
      "[3] The maximum number of classes (lMAX_CLASS_NUMBER) is %s, fewer than the classes with patches in %map%: "
      "the relative patch richness (lRPR) of a landscape or sample that holds more classes is written as N/A, not as "
      "a share above 100 %.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maximum);
    std::string said = line;
    Replace(said, "%s", c.maximum);
    const RefusalCase run{c.maximum,
                          {"--metrics", "lPR,lRPR", "--set", std::string("lMAX_CLASS_NUMBER=") + c.maximum, "--out",
                           "%dir%/res"},
                          0,
                          c.said ? std::vector<std::string>{said} : std::vector<std::string>{}};
    const DriverRun done = Run(run);
    Expect(run, done);
    if (!c.said) {
      for (const std::string& l : done.log) EXPECT_EQ(l.find("lMAX_CLASS_NUMBER"), std::string::npos) << l;
    }
    const auto rows = plxtest::ResultRows(dir_.path() / "res.land");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("PR"), "3.0000");
    EXPECT_EQ(rows[0].at("RPR"), c.rpr);
    fs::remove(dir_.path() / "res.land");
  }
  // Windows of a moving window that hold more classes than the maximum have
  // no value (-999) in the grid; none is above 100.
  const RefusalCase window{"moving window",
                           {"--type", "2", "--metrics", "lRPR", "--set", "lMAX_CLASS_NUMBER=2", "--set",
                            "KERNEL_SQUARE_SIDE_XMWA=30"},
                           0,
                           {}};
  Expect(window, Run(window));
  const std::string grid = plxtest::ReadBytes(in() / "map.asc_mw1" / "rpr.asc");
  std::istringstream values(grid);
  int none = 0, some = 0;
  for (double v; values >> v;) {
    if (v == -999) ++none;
    else {
      ++some;
      EXPECT_LE(v, 100);
    }
  }
  EXPECT_GT(none, 0);
  EXPECT_GT(some, 0);
}

// Every refusal of a whole-landscape run of every metric, with nothing given,
// keeps the program's own words and names on the next line the setting a
// user sets, with its id.
TEST_F(SettingRefusal, EveryRefusalOfAnEveryMetricRunNamesTheSettingToSet) {
  std::string names;
  for (const plx::MetricCatalogueRow& row : plx::GetMetricCatalogue())
    if (row.measure && row.level >= plx::LEVEL_PATCH && row.level <= plx::LEVEL_LANDSCAPE)
      names += (names.empty() ? "" : ",") + NarrowString(plx::MetricLevelPrefix(row.level) + row.acronym);
  const DriverRun run = HeadlessRun::Run({"--batch", batch_, "--metrics", names});
  const std::vector<std::string> log = plxtest::TimesHidden(run.log);
  EXPECT_EQ(run.status, 2);
  const struct {
    const char* refusal;
    const char* setting;
  } pairs[] = {
      {"[2] A search_radius is required but not set.",
       "[2] Setting: The search radius (pclSEARCH_RADIUS), read while a selected metric searches around its patches "
       "(proximity, similarity)."},
      {"[2] A threshold value is required but not set.",
       "[2] Setting: The threshold distance (clTHRESHOLD_DISTANCE), read while a selected metric joins patches within "
       "it (connectance)."},
      {"[2] A maximum number of classes is required but not set.",
       "[2] Setting: The maximum number of classes (lMAX_CLASS_NUMBER), read while the relative patch richness (lRPR) "
       "is selected."},
      {"[2] The metric selection require the Edge Constrast table but the table is not loaded.",
       "[2] Setting: The edge contrast table (pclTABLE_PATH_EDGE_CONTRAST), read while a selected metric weighs edges "
       "by their contrast (CWED, TECI, ECON, xKCWEDI)."},
      {"[2] The metric selection require the Similarity table but the table is not loaded.",
       "[2] Setting: The similarity table (pclTABLE_PATH_SIMILARITY), read while a selected metric weighs neighbours "
       "by their similarity (SIMI, xKSIMI)."},
      {"[2] The metric selection require the Edge Depth table but the table is not loaded.",
       "[2] Setting: The edge depth table (pclTABLE_PATH_EDGE_DEPTH), read while pclEDGE_DEPTH_FIXED_USE is 0 and a "
       "selected metric measures core areas."},
  };
  for (const auto& p : pairs) {
    const auto at = std::find(log.begin(), log.end(), p.refusal);
    ASSERT_NE(at, log.end()) << p.refusal;
    ASSERT_NE(at + 1, log.end());
    EXPECT_EQ(*(at + 1), p.setting);
  }
  // Every error line of the check names a setting by its id, or is one of
  // those the line after names.
  for (std::size_t k = 0; k + 1 < log.size(); ++k) {
    if (log[k].rfind("[2] ", 0) != 0 || log[k] == kCannotRun) continue;
    const bool named = log[k].find("(") != std::string::npos && log[k].find(")") != std::string::npos;
    EXPECT_TRUE(named || log[k + 1].rfind("[2] Setting: ", 0) == 0) << log[k];
  }
  EXPECT_EQ(std::find(log.begin(), log.end(), "[4] Starting run 1."), log.end());
}

}  // namespace
