// Whole runs given inputs that would give numbers without meaning (a raster
// in degrees, a band of fractions, a class descriptor row with a comma in its
// name), and the nodata value every GeoTIFF output declares, read back with
// GDAL itself.

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

// 3 x 4 cells: the hand-computed map of the other end-to-end runs.
const std::vector<int> kMap = {1, 1, 2, 2, 1, 3, 3, 2, 3, 3, 1, 1};

class HonestInputsRun : public plxtest::HeadlessRun {
 protected:
  // A GeoTIFF of the GDAL type and coordinate system (EPSG code, 0 for none).
  std::string Tif(const std::string& name, const std::string& type, int epsg, const std::vector<double>& values,
                  int rows = 3, int cols = 4) {
    std::ostringstream args;
    args << "make " << P(in() / name) << " " << type << " " << epsg << " " << rows << " " << cols;
    for (double v : values) args << " " << v;
    plxtest::Python(args.str(), "headless/honest_rasters.py");
    return P(in() / name);
  }
  static std::string TifLine(const std::string& path) { return path + ", x, 999, x, x, 1, x, IDF_GeoTIFF"; }
  // "name nodata" of every file under the folder whose name ends in ".tif".
  std::vector<std::string> NoData(const fs::path& folder) {
    std::string args = "nodata";
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.path().extension() == ".tif") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) args += " " + f;
    std::istringstream out(plxtest::Python(args, "headless/honest_rasters.py"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }
  static bool Logged(const DriverRun& run, const std::string& line) {
    return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
  }
};

std::vector<double> Doubles(const std::vector<int>& v) { return std::vector<double>(v.begin(), v.end()); }

// A map in degrees is refused by the consistency check with what to do,
// before any raster is read: nothing is analysed. A band of fractions, found
// only when its cells are read, is refused by itself while the rest of the
// batch is analysed; a float band of whole codes gives the integer map's rows.
TEST_F(HonestInputsRun, RastersInDegreesOrOfFractionsAreNotAnalysed) {
  const std::string degrees = Tif("degrees.tif", "Int16", 4326, Doubles(kMap));
  std::vector<double> fractions = Doubles(kMap);
  fractions[6] = 2.5;  // row 1, column 2
  const std::string continuous = Tif("continuous.tif", "Float32", 32633, fractions);
  const std::string metric = Tif("metric.tif", "Int16", 32633, Doubles(kMap));
  const std::string codes = Tif("codes.tif", "Float32", 32633, Doubles(kMap));
  const DriverRun checked = Run({"--batch", WriteBatch({TifLine(degrees), TifLine(metric)}), "--metrics", "lTA,lNP",
                                 "--out", P(dir_.path() / "res")});
  EXPECT_EQ(2, checked.status);
  EXPECT_TRUE(Logged(checked, "[2] Patchlens does not support non-meter units."));
  EXPECT_TRUE(Logged(checked, "[2] The coordinate system of " + degrees +
                                  " is WGS 84 (EPSG:4326), a geographic one: its cells are measured in degrees, not "
                                  "metres. Reproject the raster to a projected coordinate system in metres (such as "
                                  "its UTM zone) and analyse the reprojected raster."));
  EXPECT_FALSE(fs::exists(dir_.path() / "res.land"));

  const std::string batch = WriteBatch({TifLine(continuous), TifLine(metric), TifLine(codes)});
  const DriverRun run = Run({"--batch", batch, "--metrics", "lTA,lNP", "--out", P(dir_.path() / "res")});
  ASSERT_NE(run.status, -1);
  EXPECT_TRUE(Logged(run, "[2] The cell at row 1, column 2 (counted from 0) of band 1 holds 2.5, which is not a "
                          "whole class value: " +
                              continuous));
  // 12 cells of 100 m2: 0.12 ha, 4 patches (by 8 neighbours).
  EXPECT_EQ(ReadBytes(dir_.path() / "res.land"), "LID , TA , NP\r\n" + metric + " ,       0.1200 ,       4.0000\r\n" +
                                                     codes + " ,       0.1200 ,       4.0000\r\n");
}

// A class descriptor row whose name holds a comma is skipped with a warning
// naming the file and line: its class keeps its generated name and stays a
// class, instead of turning background from a piece of its name.
TEST_F(HonestInputsRun, AClassDescriptorRowWithACommaKeepsItsClass) {
  const std::string map = WriteAscii("map.asc", kMap, 4);
  const std::string kcd = P(dir_.path() / "classes.kcd");
  WriteBytes(kcd, "ID, Name, Enabled, IsBackground\r\n2, Developed, Open Space, true, false\r\n3, Water, true, "
                  "false\r\n");
  const DriverRun run = Run({"--batch", WriteBatch({Line(map, 3, 4, "IDF_ASCII")}), "--metrics", "cNP", "--set",
                             "pclTABLE_PATH_CLASS_DESCRIPTORS=" + kcd, "--out", P(dir_.path() / "res")});
  ASSERT_EQ(run.status, 0);
  EXPECT_TRUE(Logged(run, "[3] Class descriptor file '" + kcd +
                              "', line 2: the row has 5 fields instead of 4 (ID, Name, Enabled, IsBackground; a name "
                              "cannot hold a comma) and is skipped."));
  EXPECT_EQ(ReadBytes(dir_.path() / "res.class"), "LID , TYPE , NP\r\n" + map + " , cls_1 ,       2.0000\r\n" + map +
                                                      " , cls_2 ,       1.0000\r\n" + map +
                                                      " , Water ,       1.0000\r\n");
}

// An edge depth table with negative depths (a depth of the edge effect is 0
// or more) is refused by the check before the run, naming the table, the
// line of its first negative depth and the rule; nothing is written.
TEST_F(HonestInputsRun, NegativeEdgeDepthsAreRefusedBeforeTheRun) {
  const std::string map = WriteAscii("map.asc", kMap, 4);
  const std::string depths = P(dir_.path() / "depths.ksq");
  WriteBytes(depths, "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3, 999)\r\n0, -10, -30, -1\r\n-10, 0, -30, -1\r\n"
                     "-30, -30, 0, 0\r\n-1, -1, 0, 0\r\n");
  const DriverRun run = Run({"--batch", WriteBatch({Line(map, 3, 4, "IDF_ASCII")}), "--metrics", "pAREA,pCORE", "--set",
                             "pclTABLE_PATH_EDGE_DEPTH=" + depths, "--out", P(dir_.path() / "res")});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Logged(run, "[2] The edge depth table (pclTABLE_PATH_EDGE_DEPTH) holds -10 on line 3 of " + depths +
                              ": each of its values must be a number of 0 or more."));
  EXPECT_FALSE(fs::exists(dir_.path() / "res.patch"));
}

// Every GeoTIFF a run writes declares its fill as the band's nodata value:
// the patch-ID grid the negated background, moving-window and cell-metric
// grids -999, tile ID grids -1.
TEST_F(HonestInputsRun, GeoTiffOutputsDeclareTheirFillAsNodata) {
  const std::string map = Tif("map.tif", "Int16", 32633, Doubles(kMap));
  const std::string batch = WriteBatch({TifLine(map)});
  ASSERT_EQ(Run({"--batch", batch, "--metrics", "pAREA", "--set", "GENERATE_PATCH_ID_FILE=1"}).status, 0);
  EXPECT_EQ(NoData(in()), (std::vector<std::string>{"map.tif none", "map_id8.tif -999"}));
  fs::remove(in() / "map_id8.tif");

  ASSERT_EQ(Run({"--batch", batch, "--type", "2", "--metrics", "cPLAND,lSHDI", "--set", "KERNEL_SHAPE_XMWA=0", "--set",
                 "KERNEL_SQUARE_SIDE_XMWA=30"})
                .status,
            0);
  const std::vector<std::string> grids = NoData(map + "_mw1");
  ASSERT_EQ(grids.size(), 4u);  // three classes and the landscape
  for (const auto& g : grids) EXPECT_EQ(g.substr(g.find(' ')), " -999") << g;
  fs::remove_all(map + "_mw1");

  ASSERT_EQ(Run({"--batch", batch, "--type", "4", "--metrics", "lTA", "--set", "TILE_SIZE_XUNI=20", "--out",
                 P(dir_.path() / "res")})
                .status,
            0);
  EXPECT_EQ(NoData(in()), (std::vector<std::string>{"map.tif none", "tiles00001.tif -1"}));
  fs::remove(in() / "tiles00001.tif");

  ASSERT_EQ(Run({"--batch", batch, "--type", "8", "--metrics", "xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=20"}).status, 0);
  const std::vector<std::string> cells = NoData(in());
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], "kdi.tif -999");
}

}  // namespace
