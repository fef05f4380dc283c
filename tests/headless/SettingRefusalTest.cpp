// Settings the consistency check judges from the maps of the batch list
// before any raster is read, through the whole driver: window sides and
// radii of 0, below one cell, negative and larger than the map; tile sides
// below one cell; a user tile grid that does not lie over the map; the
// inputs of the kernel metrics; and folders beside the map that cannot take
// the grids a run writes there. Each is refused before the run (exit status
// 2, no run started) with a line that names the setting as the page does,
// its id in brackets, the value and the rule; the same models with sound
// values run to their end.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"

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
      {"standard kernel", KernelRun("9"), 0, {}},
  };
  for (const RefusalCase& c : cases) Expect(c, Run(c));

  // A table file the check can open but whose content is no table: its
  // reader's reasons name no file; a line beside them does.
  const RefusalCase unsigned_{
      "resistance table without its signature",
      With(KernelRun("8"), {"--set", resistant, "--set", "xUSE_RESISTANCE_TABLE=1", "--set",
                            "XCELL_CONNECTEDNESS_RESISTANCE_TABLE=%dir%/unsigned.ksq"}),
      3,
      {"[2] Table files require signature.", "[2] The class table file %dir%/unsigned.ksq was not loaded."}};
  const DriverRun run = Run(unsigned_);
  const std::vector<std::string> log = plxtest::TimesHidden(run.log);
  EXPECT_EQ(run.status, 3);
  auto at = std::find(log.begin(), log.end(), Expand(unsigned_.lines[0]));
  ASSERT_NE(at, log.end());
  ASSERT_NE(at + 1, log.end());
  EXPECT_EQ(*(at + 1), Expand(unsigned_.lines[1]));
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
  for (const auto& g : grids) {
    for (const auto& place : places) {
      const std::string grid = make("grid.tif", place.options, g.cells);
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

}  // namespace
