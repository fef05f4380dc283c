// Whole runs on inputs a run could misread: a nodata cell is no landscape
// whatever the background value, a batch line's nodata number is used over
// the band's own, each file is read by the driver of the format its line
// names (not by one that a header file of another format beside it invites),
// and rasters whose cells are not north-up squares in metres are refused by
// the consistency check, each named. Values against numpy
// (intent_rasters.py) and hand arithmetic.

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::ReadBytes;

// 5 x 6 cells, nodata 255 in five of them, no class 0: 25 landscape cells.
const std::vector<int> kMap = {255, 255, 1, 1, 2, 2,  255, 1,  1,  2, 2,   3,   1, 1, 3,
                               3,   3,   3, 42, 42, 3, 3,   2, 2, 42, 42, 42, 1, 255, 255};
constexpr int kRows = 5, kCols = 6;

std::string Values(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += " " + std::to_string(v);
  return text;
}

class InputIntentRun : public plxtest::HeadlessRun {
 protected:
  // A raster of intent_rasters.py in the format of the name's extension.
  std::string Make(const std::string& name, const std::string& options, const std::vector<int>& values,
                   int rows = kRows, int cols = kCols) {
    plxtest::Python("make " + P(in() / name) + " " + std::to_string(rows) + " " + std::to_string(cols) + " " +
                        options + Values(values),
                    "headless/intent_rasters.py");
    return P(in() / name);
  }
  // numpy's "TA <ha>", "NP <n>" and "PLAND <class> <percent>" lines.
  static std::vector<std::string> Land(int nodata, int background, const std::vector<int>& values) {
    std::istringstream out(plxtest::Python("land " + std::to_string(kRows) + " " + std::to_string(kCols) + " " +
                                               std::to_string(nodata) + " " + std::to_string(background) +
                                               Values(values),
                                           "headless/intent_rasters.py"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }
  // The same lines from the run's result files under base.
  std::vector<std::string> Results(const std::string& base) {
    std::vector<std::string> lines;
    const auto land = plxtest::ResultRows(base + ".land");
    EXPECT_EQ(1u, land.size());
    if (land.empty()) return lines;
    lines.push_back("TA " + land[0].at("TA"));
    lines.push_back("NP " + std::to_string(std::stoi(land[0].at("NP"))));
    for (const auto& row : plxtest::ResultRows(base + ".class"))
      lines.push_back("PLAND " + row.at("TYPE").substr(4) + " " + row.at("PLAND"));
    std::sort(lines.begin() + 2, lines.end(), [](const std::string& a, const std::string& b) {
      return std::stoi(a.substr(6)) < std::stoi(b.substr(6));
    });
    return lines;
  }
  // "TA <ha>", then "<type> CA <ha> PLAND <percent> NP <patches>" for each
  // class row, by class value.
  std::vector<std::string> ClassRows(const std::string& base) {
    std::vector<std::string> rows;
    for (const auto& land : plxtest::ResultRows(base + ".land")) rows.push_back("TA " + land.at("TA"));
    const std::size_t first = rows.size();
    for (const auto& row : plxtest::ResultRows(base + ".class"))
      rows.push_back(row.at("TYPE") + " CA " + row.at("CA") + " PLAND " + row.at("PLAND") + " NP " +
                     std::to_string(std::stoi(row.at("NP"))));
    std::sort(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
              [](const std::string& a, const std::string& b) { return std::stoi(a.substr(4)) < std::stoi(b.substr(4)); });
    return rows;
  }
  DriverRun RunLine(const std::string& line, const std::string& base) {
    return Run({"--batch", WriteBatch({line}), "--metrics", "lTA,lNP,cPLAND", "--out", P(dir_.path() / base)});
  }
  static bool Logged(const DriverRun& run, const std::string& line) {
    return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
  }
};

// A background value of 0 once made every nodata cell background inside the
// landscape (the negated 0 is 0): the total area counted them, and every
// share and density was off by the same factor while NP and SHDI stayed. Any
// background value that is no class of the map gives the same files, as
// numpy's values, for a GeoTIFF whose band declares its nodata and for a text
// grid whose line gives it.
TEST_F(InputIntentRun, NodataCellsAreNoLandscapeWhateverTheBackground) {
  const std::string tif = Make("tagged.tif", "nodata=255", kMap);
  const std::string asc = WriteAscii("grid.asc", kMap, kCols);
  const std::vector<std::string> want = Land(255, 999, kMap);
  ASSERT_EQ("TA 0.2500", want.front());  // 25 cells of 100 m2
  const struct {
    std::string path;
    std::string line;  // with %bg% for the background value
  } inputs[] = {
      {tif, tif + ", x, %bg%, x, x, 1, x, IDF_GeoTIFF"},
      {asc, asc + ", 10, %bg%, 5, 6, 1, 255, IDF_ASCII"},
  };
  const std::string metrics = "lTA,lNP,lPD,lLPI,lED,lSHDI,cPLAND,cNP,cPD,cLPI,cED";
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.path);
    std::vector<std::string> bytes;
    for (const char* bg : {"999", "0", "77"}) {
      std::string line = input.line;
      line.replace(line.find("%bg%"), 4, bg);
      const std::string base = P(dir_.path() / (std::string("bg") + bg));
      const DriverRun run = Run({"--batch", WriteBatch({line}), "--metrics", metrics, "--out", base});
      ASSERT_EQ(0, run.status) << bg;
      EXPECT_EQ(want, Results(base)) << bg;
      bytes.push_back(ReadBytes(base + ".land") + ReadBytes(base + ".class"));
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_EQ(bytes[0], bytes[2]);
  }
}

// A number in a batch line's nodata field is the user's: it is used although
// the band declares another, and one line names both; "x" takes the band's.
// Here the band declares 255 and the line 0: the sea (class 0, six cells) is
// then nodata and the two cells of 255 a class.
TEST_F(InputIntentRun, ANodataNumberInTheLineIsUsedOverTheBandsOwn) {
  const std::vector<int> map = {0,   0,   0,  1,  1, 2, 0, 0, 1,  1,  2, 2, 0, 1, 1,
                                42,  42,  2,  255, 255, 1, 42, 42, 2, 1,  1,  3,  3,  3, 3};
  const std::string tif = Make("lc.tif", "nodata=255", map);
  const DriverRun tag = RunLine(tif + ", x, 999, x, x, 1, x, IDF_GeoTIFF", "tag");
  ASSERT_EQ(0, tag.status);
  EXPECT_EQ(Land(255, 999, map), Results(P(dir_.path() / "tag")));
  EXPECT_EQ("TA 0.2800", Results(P(dir_.path() / "tag")).front());  // 28 cells

  const DriverRun line = RunLine(tif + ", x, 999, x, x, 1, 0, IDF_GeoTIFF", "line");
  ASSERT_EQ(0, line.status);
  EXPECT_EQ(Land(0, 999, map), Results(P(dir_.path() / "line")));
  EXPECT_EQ("TA 0.2400", Results(P(dir_.path() / "line")).front());  // 30 - 6 sea cells
  EXPECT_TRUE(Logged(line, "[3] The nodata value 0 of the batch line is used for " + tif +
                               ", in place of the value 255 its band declares."));
  EXPECT_FALSE(Logged(tag, "[3] The nodata value 0 of the batch line is used for " + tif +
                              ", in place of the value 255 its band declares."));
}

// The driver of the format the line names reads the file, also where a
// header-labelled export of the map lies beside it under the same stem: the
// header-labelled driver would read an Imagine file's bytes as cells and a
// SAGA grid upside down. Patch 1 is the patch of the first landscape cell in
// row order, of class 1 (the bottom row would start with class 42).
TEST_F(InputIntentRun, TheFormatTheLineNamesIsTheFormatRead) {
  const std::vector<std::string> want = Land(255, 999, kMap);
  const struct {
    const char* name;
    const char* format;
  } files[] = {{"map.img", "IDF_EIMG"}, {"map.sdat", "IDF_SagaGIS"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string path = Make(f.name, "nodata=255,header", kMap);
    ASSERT_TRUE(fs::exists(in() / "map.hdr"));
    const std::string base = P(dir_.path() / (std::string("res_") + f.format));
    const DriverRun run = Run({"--batch", WriteBatch({path + ", x, 999, x, x, 1, x, " + f.format}), "--metrics",
                               "lTA,lNP,cPLAND,pAREA", "--out", base});
    ASSERT_EQ(0, run.status);
    EXPECT_EQ(want, Results(base));
    const auto patches = plxtest::ResultRows(base + ".patch");
    ASSERT_FALSE(patches.empty());
    EXPECT_EQ("1", patches[0].at("PID"));
    EXPECT_EQ("cls_1", patches[0].at("TYPE"));
    EXPECT_EQ("0.0600", patches[0].at("AREA"));  // six cells of class 1 in the top rows
    fs::remove(in() / "map.hdr");
    fs::remove(in() / "map.bil");
  }
  // A file that is not of the format named is refused, naming both.
  const std::string tif = Make("map.tif", "nodata=255", kMap);
  const DriverRun wrong = RunLine(tif + ", x, 999, x, x, 1, x, IDF_EIMG", "wrong");
  EXPECT_TRUE(Logged(wrong, "[2] The file " + tif +
                                " cannot be read in the format ERDAS Imagine grid (.img): it is of another format, or "
                                "damaged. Choose the data type of the file's own format."));
  EXPECT_FALSE(fs::exists(dir_.path() / "wrong.land"));
}

// Rasters the run would refuse are named by the consistency check, each of
// them, before any raster is read: a map in degrees and grids whose cells do
// not lie north-up (the same map turned by 30 degrees would be taken as cells
// of 10 cos 30 m and lose a quarter of its area). Nothing is analysed. The
// north-up map alone runs.
TEST_F(InputIntentRun, TheCheckNamesEveryLayerTheRunWouldRefuse) {
  const std::string good = Make("good.tif", "nodata=255", kMap);
  const std::string turned = Make("turned.tif", "nodata=255,turn=30", kMap);
  const std::string sheared = Make("sheared.tif", "nodata=255,shear=5", kMap);
  const std::string degrees = Make("degrees.tif", "nodata=255,geographic", kMap);
  auto line = [](const std::string& path) { return path + ", x, 999, x, x, 1, x, IDF_GeoTIFF"; };
  const std::string base = P(dir_.path() / "res");
  const DriverRun run = Run({"--batch", WriteBatch({line(good), line(turned), line(sheared), line(degrees)}),
                             "--metrics", "lTA", "--out", base});
  EXPECT_EQ(2, run.status);
  const std::string advice =
      "): its cells do not lie north-up, and their areas and distances would be taken wrongly. Resample the raster "
      "to a north-up grid and analyse the resampled raster.";
  EXPECT_TRUE(Logged(run, "[2] The raster " + turned + " is rotated or sheared (its geotransform has the rotation "
                          "terms 5 and 5" + advice));
  EXPECT_TRUE(Logged(run, "[2] The raster " + sheared + " is rotated or sheared (its geotransform has the rotation "
                           "terms 5 and 0" + advice));
  EXPECT_TRUE(Logged(run, "[2] The coordinate system of " + degrees +
                              " is WGS 84 (EPSG:4326), a geographic one: its cells are measured in degrees, not "
                              "metres. Reproject the raster to a projected coordinate system in metres (such as its "
                              "UTM zone) and analyse the reprojected raster."));
  EXPECT_TRUE(Logged(run, "[4] Model cannot run in current configuration."));
  EXPECT_FALSE(fs::exists(base + ".land"));

  const DriverRun alone = Run({"--batch", WriteBatch({line(good)}), "--metrics", "lTA", "--out", base});
  ASSERT_EQ(0, alone.status);
  EXPECT_EQ("0.2500", plxtest::ResultRows(base + ".land").at(0).at("TA"));  // 25 cells of 100 m2
}

// A user tile grid's line is read as the input's: its nodata number is used
// over the band's (255 here), so the tiles of value 0 are no tiles.
TEST_F(InputIntentRun, AUserTileGridsNodataNumberIsUsed) {
  const std::string map = WriteAscii("map.asc", {1, 2, 3, 1, 2, 3, 1, 2}, 4);
  const std::string tiles = Make("tiles.tif", "nodata=255", {1, 1, 2, 2, 0, 1, 2, 0}, 2, 4);
  for (const auto& [field, count] : {std::pair<std::string, std::size_t>{"x", 3}, {"0", 2}}) {
    SCOPED_TRACE(field);
    const std::string base = P(dir_.path() / ("tiles" + field));
    const DriverRun run = Run({"--batch", WriteBatch({Line(map, 2, 4, "IDF_ASCII")}), "--type", "3", "--metrics",
                               "lTA", "--set",
                               "XUPT_GRID_INFO=" + tiles + ", x, 999, x, x, 1, " + field + ", IDF_GeoTIFF", "--out",
                               base});
    ASSERT_EQ(0, run.status);
    // Tiles 1 and 2 of three cells each, and with 255 as nodata tile 0 of
    // the two cells of 0.
    EXPECT_EQ(count, plxtest::ResultRows(base + ".land").size());
    EXPECT_EQ(field == "0", Logged(run, "[3] The nodata value 0 of the batch line is used for " + tiles +
                                            ", in place of the value 255 its band declares."));
  }
}

// A negative nodata value is the value the file declares, sign included: a
// band declaring -1 that holds class 1 keeps class 1 (the nodata value once
// lost its sign and took every class-1 cell with it, saying nothing), and so
// does a band declaring -9999 with class 9999; the same with "x" or the
// band's own number in the line's nodata field, in GeoTIFF, Imagine and
// header-labelled files. The map is kMap with its nodata cells holding -v
// and class 42 turned into class v; the values are numpy's, which takes
// exactly the value -v for nodata.
TEST_F(InputIntentRun, ANegativeNodataKeepsTheClassOfItsMagnitude) {
  for (const int v : {1, 9999}) {
    std::vector<int> map = kMap;
    std::replace(map.begin(), map.end(), 255, -v);
    std::replace(map.begin(), map.end(), 42, v);
    const std::vector<std::string> want = Land(-v, 999, map);
    // 25 landscape cells, of which class v holds 12 (v = 1) or 5.
    ASSERT_EQ("TA 0.2500", want.front());
    ASSERT_NE(std::find(want.begin(), want.end(), "PLAND " + std::to_string(v) + (v == 1 ? " 48.0000" : " 20.0000")),
              want.end());
    const std::string nodata = std::to_string(-v);
    // The GeoTIFF with a header-labelled export of it beside it (map-1.bil).
    const std::string tif = Make("map" + nodata + ".tif", "header,nodata=" + nodata, map);
    const std::string bil = P(in() / ("map" + nodata + ".bil"));
    const std::string img = Make("map" + nodata + ".img", "nodata=" + nodata, map);
    const std::string lines[] = {
        tif + ", x, 999, x, x, 1, x, IDF_GeoTIFF",  tif + ", x, 999, x, x, 1, " + nodata + ", IDF_GeoTIFF",
        img + ", x, 999, x, x, 1, x, IDF_EIMG",     img + ", x, 999, x, x, 1, " + nodata + ", IDF_EIMG",
        bil + ", x, 999, x, x, 1, x, IDF_EHDR",     bil + ", x, 999, x, x, 1, " + nodata + ", IDF_EHDR",
    };
    for (const std::string& line : lines) {
      SCOPED_TRACE(line);
      const DriverRun run = RunLine(line, "res");
      ASSERT_EQ(0, run.status);
      EXPECT_EQ(want, Results(P(dir_.path() / "res")));
      for (const std::string& logged : run.log) EXPECT_EQ(logged.find("nodata"), std::string::npos) << logged;
    }
  }
}

// One batch line reads alike in every format: a negative nodata number that
// the file does not declare loses its sign (the rule runs that ran before
// were read by), so the cells of its magnitude are nodata, and the log says
// so; in a text or raw grid as in an untagged GeoTIFF and its header-labelled
// export. Only a file that declares the negative value itself keeps its sign
// and the class. The map, 4 x 5 cells of 10 m (0.01 ha), holds the class v in
// 4 cells (top right), class 1 in 6 (2 patches), classes 2 and 3 in 5 each
// (1 patch each):
//   1 1 2 2 v / 1 1 2 v v / 3 3 2 2 v / 3 3 3 1 1
// With v nodata: 16 cells, TA 0.16 ha, PLAND 6/16 = 37.5 %, 5/16 = 31.25 %.
// With v a class: 20 cells, TA 0.20 ha, PLAND 30, 25, 25 and v 20 % (one
// patch: its cells touch). v = 9999 and v = 88 (a text grid with -88 over
// cells of 88 gives the values it gave before its line kept the sign).
TEST_F(InputIntentRun, ANegativeNodataOfABatchLineReadsAlikeInEveryFormat) {
  const auto raw = [this](const std::string& name, const std::vector<int>& values, int width) {
    std::string bytes;
    for (int v : values)
      for (int b = 0; b < width; ++b) bytes.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * b)) & 0xff));
    plxtest::WriteBytes(in() / name, bytes);
    return P(in() / name);
  };
  const std::vector<std::string> withoutV = {"TA 0.1600", "cls_1 CA 0.0600 PLAND 37.5000 NP 2",
                                             "cls_2 CA 0.0500 PLAND 31.2500 NP 1",
                                             "cls_3 CA 0.0500 PLAND 31.2500 NP 1"};
  for (const int v : {9999, 88}) {
    SCOPED_TRACE(v);
    const std::vector<int> map = {1, 1, 2, 2, v, 1, 1, 2, v, v, 3, 3, 2, 2, v, 3, 3, 3, 1, 1};
    const std::string name = "v" + std::to_string(v), nodata = std::to_string(-v);
    const std::string untagged = Make(name + ".tif", "header", map, 4, 5);
    const std::string bil = P(in() / (name + ".bil"));
    const std::string tagged = Make(name + "tagged.tif", "nodata=" + nodata, map, 4, 5);
    const std::string asc = WriteAscii(name + ".asc", map, 5);
    const std::string sizes = ", 10, 999, 4, 5, 1, " + nodata;
    std::vector<std::string> lines = {
        asc + sizes + ", IDF_ASCII",
        raw(name + "_16.raw", map, 2) + sizes + ", IDF_16BIT",
        raw(name + "_32.raw", map, 4) + sizes + ", IDF_32BIT",
        untagged + ", x, 999, x, x, 1, " + nodata + ", IDF_GeoTIFF",
        bil + ", x, 999, x, x, 1, " + nodata + ", IDF_EHDR",
    };
    if (v < 128) lines.push_back(raw(name + "_8.raw", map, 1) + sizes + ", IDF_8BIT");
    const std::string base = P(dir_.path() / "res");
    for (const std::string& line : lines) {
      SCOPED_TRACE(line);
      const DriverRun run = Run({"--batch", WriteBatch({line}), "--metrics", "lTA,cCA,cPLAND,cNP", "--out", base});
      ASSERT_EQ(0, run.status);
      EXPECT_EQ(withoutV, ClassRows(base));
      const std::string path = line.substr(0, line.find(','));
      EXPECT_TRUE(Logged(run, "[3] The nodata value " + nodata + " of the batch line for " + path + " is taken as " +
                                  std::to_string(v) + " (a batch line's values lose their sign): class " +
                                  std::to_string(v) + " is nodata in the map (cells: 4)."));
    }
    const DriverRun declared = Run({"--batch", WriteBatch({tagged + ", x, 999, x, x, 1, " + nodata + ", IDF_GeoTIFF"}),
                                    "--metrics", "lTA,cCA,cPLAND,cNP", "--out", base});
    ASSERT_EQ(0, declared.status);
    EXPECT_EQ((std::vector<std::string>{"TA 0.2000", "cls_1 CA 0.0600 PLAND 30.0000 NP 2",
                                        "cls_2 CA 0.0500 PLAND 25.0000 NP 1", "cls_3 CA 0.0500 PLAND 25.0000 NP 1",
                                        "cls_" + std::to_string(v) + " CA 0.0400 PLAND 20.0000 NP 1"}),
              ClassRows(base));
  }
}

// Where a class and the nodata value still meet, the log says so, naming the
// class and its cells: a band declaring -1 read with 1 in the line's nodata
// field (the user's number, named beside the band's), and a file declaring
// none read with -1 (a negative number that is not the file's loses its
// sign, as batch lines' values do, with the warning it always had): an
// untagged GeoTIFF, a text grid and a raw grid alike. A nodata value of 1
// takes 1 and -1 alike: the numbers are numpy's for both as nodata.
TEST_F(InputIntentRun, AClassAndANodataValueThatMeetAreNamed) {
  std::vector<int> map = kMap;
  std::replace(map.begin(), map.end(), 255, -1);
  std::replace(map.begin(), map.end(), 42, 1);
  std::vector<int> folded = map;
  std::replace(folded.begin(), folded.end(), -1, 1);
  const std::vector<std::string> want = Land(1, 999, folded);
  const std::string tagged = Make("tagged.tif", "nodata=-1", map);
  const std::string untagged = Make("untagged.tif", "-", map);
  const std::string meet = "[3] The map %s holds 1 (cells: 12) and -1 (cells: 5): its nodata value 1 takes a value "
                           "and its negation alike, so the cells of both are nodata (none of them is class 1).";
  const std::string asc = WriteAscii("map.asc", map, kCols);
  const std::string raw = WriteRaw16("map.raw", map);
  const auto lost = [](const std::string& path) {
    return "[3] The nodata value -1 of the batch line for " + path +
           " is taken as 1 (a batch line's values lose their sign): class 1 is nodata in the map (cells: 12).";
  };
  const struct {
    std::string path;
    std::string line;
    std::string warning;
  } cases[] = {
      {tagged, tagged + ", x, 999, x, x, 1, 1, IDF_GeoTIFF",
       "[3] The nodata value 1 of the batch line is used for " + tagged + ", in place of the value -1 its band "
                                                                          "declares."},
      {untagged, untagged + ", x, 999, x, x, 1, -1, IDF_GeoTIFF", lost(untagged)},
      {asc, asc + ", 10, 999, 5, 6, 1, -1, IDF_ASCII", lost(asc)},
      {raw, raw + ", 10, 999, 5, 6, 1, -1, IDF_16BIT", lost(raw)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const DriverRun run = RunLine(c.line, "res");
    ASSERT_EQ(0, run.status);
    EXPECT_EQ(want, Results(P(dir_.path() / "res")));
    EXPECT_TRUE(Logged(run, c.warning));
    std::string met = meet;
    plxtest::Replace(met, "%s", c.path);
    EXPECT_TRUE(Logged(run, met));
  }
}

}  // namespace
