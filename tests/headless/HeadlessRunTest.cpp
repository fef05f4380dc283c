// Whole runs through plx_headless_run: batch lists of text, raw and GeoTIFF
// rasters and of formats with a header file, the result files byte for byte,
// the patch-ID grids against an independent labelling (scipy), derived patch
// metrics selected without their attributes, backups of earlier files, the
// exact run log and a raster that fails to load.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlxConstants.h"
#include "files/CDB_SQLite3.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "support/FolderNames.h"
#include "support/RunFolderName.h"
#include "support/TempDir.h"
#include "HeadlessRunFixture.h"
#include "files/CreateModel.h"

namespace fs = std::filesystem;
using plxtest::DriverRun;
using plxtest::HeadlessRun;
using plxtest::Python;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

namespace {

// The hand map of the byte-for-byte tests, 3 rows by 4 columns of 10 m cells
// (999 is the background value):
//   1   1   2   2
//   1   3   3   2
//   999 3   1   1
const std::vector<int> kHandMap = {1, 1, 2, 2, 1, 3, 3, 2, 999, 3, 1, 1};


// The rows of the hand map, for a layer name. Arithmetic (cells of 10 m, so
// 0.01 ha a cell; rule 8):
//   patch 1 class 1 {(0,0),(0,1),(1,0)}: 3 cells, 0.03 ha; perimeter 3x4 - 2x2 shared = 8 sides = 80 m
//   patch 2 class 2 {(0,2),(0,3),(1,3)}: 3 cells, 0.03 ha, an L: 8 sides = 80 m
//   patch 3 class 3 {(1,1),(1,2),(2,1)}: 3 cells, 0.03 ha, an L: 80 m
//   patch 4 class 1 {(2,2),(2,3)}: 2 cells, 0.02 ha; 2x4 - 2 = 6 sides = 60 m
// Total area 12 cells with the background cell (TA 0.12 ha), 11 without.
//   class 1: CA 5 cells = 0.05 ha, PLAND 5/12 = 41.6667 %, NP 2
//   class 2: 0.03 ha, 3/12 = 25 %, NP 1; class 3 likewise
//   SHDI over the non-background cells: -(5/11 ln 5/11 + 2 x 3/11 ln 3/11)
//        = 0.358390 + 2 x 0.354325 = 1.067041
// Classes are written in census order (1, 2, 3 as first met), patches by id.
std::string HandPatchRows(const std::string& name) {
  return name + " ,            1 , cls_1 ,       0.0300 ,      80.0000\r\n" +
         name + " ,            4 , cls_1 ,       0.0200 ,      60.0000\r\n" +
         name + " ,            2 , cls_2 ,       0.0300 ,      80.0000\r\n" +
         name + " ,            3 , cls_3 ,       0.0300 ,      80.0000\r\n";
}
std::string HandClassRows(const std::string& name) {
  return name + " , cls_1 ,       0.0500 ,      41.6667 ,       2.0000\r\n" +
         name + " , cls_2 ,       0.0300 ,      25.0000 ,       1.0000\r\n" +
         name + " , cls_3 ,       0.0300 ,      25.0000 ,       1.0000\r\n";
}
std::string HandLandRow(const std::string& name) {
  return name + " ,       0.1200 ,       4.0000 ,       1.0671\r\n";
}
// Adjacency (sides; inner sides count from both cells; the grid's edge and the
// background count in the last column):
//   1-1: (0,0)-(0,1), (0,0)-(1,0), (2,2)-(2,3) = 3 sides x 2 = 6
//   1-2: (0,1)-(0,2), (2,3)-(1,3) = 2;  1-3: (0,1)-(1,1), (1,0)-(1,1), (2,2)-(1,2), (2,2)-(2,1) = 4
//   1-background: (1,0)-(2,0) + edge sides 2+1+1+1+2 = 8
//   2-2: (0,2)-(0,3), (0,3)-(1,3) = 4;  2-3: (0,2)-(1,2), (1,3)-(1,2) = 2;  2-background: edge 1+2+1 = 4
//   3-3: (1,1)-(1,2), (1,1)-(2,1) = 4;  3-background: (2,1)-(2,0) + bottom edge (2,1) = 2
std::string HandAdjacency(const std::string& name) {
  return name + " \nClass ID / ID, 1, 2, 3, background\n"
                ", 1,      6, 2, 4,      8\n"
                ", 2, 2,      4, 2,      4\n"
                ", 3, 4, 2,      4,      2\n";
}

TEST_F(HeadlessRun, TextRawAndGeoTiffRastersGiveTheHandComputedFiles) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string raw = WriteRaw16("hand16.raw", kHandMap);
  const std::string tif = WriteTif("hand.tif", kHandMap, 3, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII"), Line(raw, 3, 4, "IDF_16BIT"),
                                        tif + ", x, 999, x, x, 1, x, IDF_GeoTIFF"});
  const fs::path out = dir_.path() / "res";
  const DriverRun run = Run({"--batch", batch, "--metrics", "pAREA,pPERIM,cCA,cPLAND,cNP,lTA,lNP,lSHDI", "--out",
                             P(out)});
  ASSERT_EQ(run.status, 0);

  EXPECT_EQ(ReadBytes(dir_.path() / "res.patch"), "LID , PID , TYPE , AREA , PERIM\r\n" + HandPatchRows(asc) +
                                                      HandPatchRows(raw) + HandPatchRows(tif));
  EXPECT_EQ(ReadBytes(dir_.path() / "res.class"), "LID , TYPE , CA , PLAND , NP\r\n" + HandClassRows(asc) +
                                                      HandClassRows(raw) + HandClassRows(tif));
  EXPECT_EQ(ReadBytes(dir_.path() / "res.land"),
            "LID , TA , NP , SHDI\r\n" + HandLandRow(asc) + HandLandRow(raw) + HandLandRow(tif));
  EXPECT_EQ(ReadBytes(dir_.path() / "res.adj"), HandAdjacency(asc) + HandAdjacency(raw) + HandAdjacency(tif));
  // No cell level was computed, so no cell file; no permanent patch-ID file
  // was asked for; the temporary grids went with their sets.
  EXPECT_FALSE(fs::exists(dir_.path() / "res.cell"));
  EXPECT_FALSE(fs::exists(in() / "hand_id8.asc"));
  EXPECT_TRUE(TmpIsEmpty());
}

class HeadlessPatchIds : public HeadlessRun, public ::testing::WithParamInterface<int> {};

// A clumpy random map with background, nodata and a strip outside the
// landscape, in four formats; every patch-ID grid, saved with the results in
// the automatic save's "res.pid", equals the connected components that scipy
// finds, numbered in scan order.
TEST_P(HeadlessPatchIds, GridsMatchTheConnectedComponentsOfTheInput) {
  const int rule = GetParam();
  const int rows = 60, cols = 70;
  Python("make-random " + P(in()) + " m " + std::to_string(rows) + " " + std::to_string(cols) + " 7");
  const std::string batch =
      WriteBatch({Line(P(in() / "m.asc"), rows, cols, "IDF_ASCII"), Line(P(in() / "m16.raw"), rows, cols, "IDF_16BIT"),
                  Line(P(in() / "m32.raw"), rows, cols, "IDF_32BIT"), P(in() / "m.tif") + ", x, 999, x, x, 1, 9999, IDF_GeoTIFF"});
  const DriverRun run = Run({"--batch", batch, "--metrics", "pAREA", "--set", "GENERATE_PATCH_ID_FILE=1", "--set",
                             "NEIGHBORHOOD_RULE=" + std::to_string(rule), "--out", P(dir_.path() / "res")});
  ASSERT_EQ(run.status, 0);

  const std::string id = "_pid" + std::to_string(rule);
  const std::string dims = " " + std::to_string(rows) + " " + std::to_string(cols) + " " + std::to_string(rule) +
                           " 999 9999";
  struct Grid {
    std::string input, format, pid;
  } grids[] = {{"m.asc", "asc", "m" + id + ".asc"},
               {"m16.raw", "raw16", "m16" + id + ".raw"},
               {"m32.raw", "raw32", "m32" + id + ".raw"},
               {"m.tif", "tif", "m" + id + ".tif"}};
  std::string firstCount;
  for (const auto& g : grids) {
    const fs::path pid = dir_.path() / "res.pid" / g.pid;
    const std::string result = Python("check-pid " + P(in() / g.input) + " " + g.format + " " + P(pid) + " " +
                                      g.format + dims);
    ASSERT_EQ(result.rfind("OK ", 0), 0u) << g.pid << ": " << result;
    if (firstCount.empty()) firstCount = result;
    EXPECT_EQ(result, firstCount) << g.pid;
  }
  // One patch row per component, for each of the four rasters.
  const int patches = std::stoi(firstCount.substr(3));
  const std::string text = ReadBytes(dir_.path() / "res.patch");
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), 1 + 4 * patches);
}

INSTANTIATE_TEST_SUITE_P(Rules, HeadlessPatchIds, ::testing::Values(4, 8),
                         [](const ::testing::TestParamInfo<int>& info) { return "Rule" + std::to_string(info.param); });

// Formats that keep a header file beside the data: the run reads them, saves
// the patch-ID grid with its header in the automatic save's "res.pid", and
// the temporary grids go with their sets together with every file of theirs.
struct MultiFileFormat {
  const char* name;       // the test's name
  const char* gdal;       // GDAL's short name of the format
  const char* ext;        // the data file's extension
  const char* companion;  // the header file's extension
  const char* format;     // the batch file's format id
};

void PrintTo(const MultiFileFormat& f, std::ostream* os) { *os << f.name; }

class HeadlessMultiFile : public HeadlessRun, public ::testing::WithParamInterface<MultiFileFormat> {};

TEST_P(HeadlessMultiFile, RunLeavesNoTemporaryFileBehindAndWritesAReadablePatchIdGrid) {
  const MultiFileFormat& f = GetParam();
  const std::string input = P(in() / (std::string("hand") + f.ext));
  std::string args = std::string("make-gdal ") + f.gdal + " " + input + " 3 4";
  for (int v : kHandMap) args += " " + std::to_string(v);
  Python(args);
  ASSERT_TRUE(fs::exists(in() / (std::string("hand") + f.companion)));
  const std::string batch = WriteBatch({input + ", x, 999, x, x, 1, x, " + f.format});
  const DriverRun run = Run({"--batch", batch, "--metrics", "pAREA,pPERIM", "--set", "GENERATE_PATCH_ID_FILE=1",
                             "--out", P(dir_.path() / "res")});
  ASSERT_EQ(run.status, 0);
  const std::string temp = P(tmp() / plxtest::RunFolderNamed(run.log) / (std::string("~pid_tmp1v") + f.ext));
  EXPECT_NE(std::find(run.log.begin(), run.log.end(), "[4] temp pid file saved as: " + temp), run.log.end());
  EXPECT_EQ(ReadBytes(dir_.path() / "res.patch"), "LID , PID , TYPE , AREA , PERIM\r\n" + HandPatchRows(input));
  // The temporary grid was written with its header, and both went with the set.
  EXPECT_TRUE(TmpIsEmpty());
  // The user's patch-ID grid has its header and reads as the hand map's patches.
  const fs::path pid = dir_.path() / "res.pid" / (std::string("hand_pid8") + f.ext);
  EXPECT_TRUE(fs::exists(dir_.path() / "res.pid" / (std::string("hand_pid8") + f.companion)));
  EXPECT_EQ(Python("check-pid " + input + " gdal " + P(pid) + " gdal 3 4 8 999 9999"), "OK 4\n");
}

INSTANTIATE_TEST_SUITE_P(Formats, HeadlessMultiFile,
                         ::testing::Values(MultiFileFormat{"EsriHeaderLabelled", "EHdr", ".bil", ".hdr", "IDF_EHDR"},
                                           MultiFileFormat{"Saga", "SAGA", ".sdat", ".sgrd", "IDF_SagaGIS"}),
                         [](const ::testing::TestParamInfo<MultiFileFormat>& info) { return info.param.name; });

// The patch-ID grid is kept once, where the run asks for it: beside the map
// when asked for (GENERATE_PATCH_ID_FILE) and the results are not saved
// automatically; with the results in the automatic save's "<base>.pid" when
// both are asked for, and not beside the map as well; never by an automatic
// save not asked for it; and by a save as the save-run dialog makes it
// (its "Patch IDs folder:" ticked) whatever the model says.
TEST_F(HeadlessRun, APatchIdGridIsKeptOnceWhereTheRunAsksForIt) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  const std::string grid = "1 1 2 2 \n1 3 3 2 \n-999 3 4 4 \n";  // the hand map's patches
  const std::vector<std::string> generate = {"--set", "GENERATE_PATCH_ID_FILE=1"};
  const struct {
    const char* label;
    bool generate;
    bool autoSave, dialogSave;
    bool beside, autoPid;
  } cases[] = {
      {"nothing asked", false, false, false, false, false},
      {"asked, not saved", true, false, false, true, false},
      {"saved automatically, not asked", false, true, false, false, false},
      {"asked and saved automatically", true, true, false, false, true},
      {"saved as the dialog does", false, false, true, false, false},
      {"asked, saved automatically and as the dialog does", true, true, true, false, true},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path out = dir_.path() / ("out" + std::to_string(++k));
    fs::create_directory(out);
    std::vector<std::string> args = {"--batch", batch, "--metrics", "pAREA"};
    if (c.generate) args.insert(args.end(), generate.begin(), generate.end());
    if (c.autoSave) args.insert(args.end(), {"--out", P(out / "res")});
    if (c.dialogSave) args.insert(args.end(), {"--save-as", P(out / "run")});
    const DriverRun run = Run(args);
    ASSERT_EQ(run.status, 0);

    const bool besideLogged = std::find(run.log.begin(), run.log.end(), "[4] Patch ID file saved as: " +
                                                                            P(in() / "hand_id8.asc")) != run.log.end();
    EXPECT_EQ(besideLogged, c.beside);
    std::vector<std::string> besideMap = {"hand.asc"};
    if (c.beside) besideMap.push_back("hand_id8.asc");
    EXPECT_EQ(plxtest::FolderNames(in()), besideMap);
    if (c.beside) {
      EXPECT_EQ(ReadBytes(in() / "hand_id8.asc"), grid);
    }
    std::vector<std::string> saved;
    if (c.autoSave) saved.insert(saved.end(), {"res.adj", "res.patch"});
    if (c.autoPid) saved.push_back("res.pid");
    if (c.dialogSave) saved.insert(saved.end(), {"run.adj", "run.patch", "run.pid"});
    EXPECT_EQ(plxtest::FolderNames(out), saved);
    if (c.autoPid) {
      EXPECT_EQ(ReadBytes(out / "res.pid" / "hand_pid8.asc"), grid);
    }
    if (c.dialogSave) {
      EXPECT_EQ(ReadBytes(out / "run.pid" / "hand_pid8.asc"), grid);
    }
    fs::remove(in() / "hand_id8.asc");
    EXPECT_TRUE(TmpIsEmpty());
  }
}

// A raw map of 8 or 16 bits can have more patches, or a higher background,
// than its width holds: its patch-ID grid is written as the narrowest raw
// grid that holds every number, beside the map and in a save's "<base>.pid"
// alike (copied from the grid the results view reads), and the log says so;
// one whose numbers fit keeps the map's width. The grids read at the width
// the log names are scipy's connected components of the map.
TEST_F(HeadlessRun, ARawMapsPatchIdGridIsWrittenWideEnoughForItsNumbers) {
  // 40 x 30 cells: class 1 on every other cell of every other row, 300
  // patches of one cell, in a sea of class 2 (one patch); two nodata cells
  // and one outside the landscape.
  std::vector<int> dots;
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 30; ++c) dots.push_back(r % 2 == 0 && c % 2 == 0 ? 1 : 2);
  dots[1 * 30 + 1] = 99;
  dots[5 * 30 + 7] = 99;
  dots[3 * 30 + 3] = -3;
  std::vector<int> hand = kHandMap;
  hand[8] = 9999;  // a nodata cell in place of the background one
  const struct {
    const char* name;
    const char* format;  // of the map
    int width;           // of the map, in bits
    std::vector<int> cells;
    int rows, cols, background, nodata;
    int pidWidth;
    std::string widened;  // the log line's values, or empty
  } cases[] = {
      {"dots", "IDF_8BIT", 8, dots, 40, 30, 200, 99, 16,
       "from -200 to 301, more than a raw 8-bit grid holds: it is written as a raw 16-bit grid."},
      {"fits", "IDF_8BIT", 8, {1, 1, 2, 2, 1, 3, 3, 2, 99, 3, 1, 1}, 3, 4, 99, 127, 8, ""},
      {"wide", "IDF_16BIT", 16, hand, 3, 4, 40000, 9999, 32,
       "from -40000 to 4, more than a raw 16-bit grid holds: it is written as a raw 32-bit grid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    for (int v : c.cells) {
      const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
      bytes.push_back(static_cast<char>(u & 0xff));
      if (c.width == 16) bytes.push_back(static_cast<char>(u >> 8));
    }
    const fs::path map = in() / (std::string(c.name) + ".raw");
    WriteBytes(map, bytes);
    const std::string batch = WriteBatch({P(map) + ", 10.0000, " + std::to_string(c.background) + ", " +
                                          std::to_string(c.rows) + ", " + std::to_string(c.cols) + ", 1, " +
                                          std::to_string(c.nodata) + ", " + c.format});
    const fs::path base = dir_.path() / c.name;
    const DriverRun run = Run({"--batch", batch, "--metrics", "pAREA", "--set", "GENERATE_PATCH_ID_FILE=1",
                               "--save-as", P(base)});
    ASSERT_EQ(run.status, 0);
    const std::string line = "[3] The patch ID grid of " + P(map) + " holds values " + c.widened;
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), line), c.widened.empty() ? 0 : 1);
    for (const std::string& l : run.log) EXPECT_EQ(l.find("does not fit"), std::string::npos) << l;
    const std::string dims = " " + std::to_string(c.rows) + " " + std::to_string(c.cols) + " 8 " +
                             std::to_string(c.background) + " " + std::to_string(c.nodata);
    for (const fs::path& pid : {in() / (std::string(c.name) + "_id8.raw"),
                                fs::path(P(base) + ".pid") / (std::string(c.name) + "_pid8.raw")}) {
      SCOPED_TRACE(pid.string());
      EXPECT_EQ(fs::file_size(pid), static_cast<std::uintmax_t>(c.rows * c.cols * c.pidWidth / 8));
      const std::string result = Python("check-pid " + P(map) + " raw" + std::to_string(c.width) + " " + P(pid) +
                                        " raw" + std::to_string(c.pidWidth) + dims);
      EXPECT_EQ(result.rfind("OK ", 0), 0u) << result;
      if (std::string(c.name) == "dots") {
        EXPECT_EQ(result, "OK 301\n");
      }
    }
  }
  EXPECT_TRUE(TmpIsEmpty());
}

// A result file as columns: the header's acronyms and, per row, the texts.
struct ResultTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  std::size_t Column(const std::string& acronym) const {
    const auto at = std::find(header.begin(), header.end(), acronym);
    EXPECT_NE(at, header.end()) << acronym;
    return static_cast<std::size_t>(at - header.begin());
  }
  // The column's values by row key (layer name and patch id).
  std::vector<std::pair<std::string, std::string>> Values(const std::string& acronym) const {
    const std::size_t column = Column(acronym);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : rows)
      if (column < row.size()) out.emplace_back(row[0] + " #" + row[1], row[column]);
    return out;
  }
};

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ResultTable ReadTable(const fs::path& path) {
  ResultTable table;
  std::istringstream text(ReadBytes(path));
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    for (std::size_t start = 0;;) {
      const std::size_t sep = line.find(" , ", start);
      cells.push_back(Trim(line.substr(start, sep == std::string::npos ? std::string::npos : sep - start)));
      if (sep == std::string::npos) break;
      start = sep + 3;
    }
    if (table.header.empty()) table.header = cells;
    else table.rows.push_back(cells);
  }
  return table;
}

// A derived patch metric selected without its attribute is computed from the
// real attribute: the attribute's collection is switched on by the derived
// metric alone. Hand map, pGYRATE_CSD alone: class 1 holds patch 1 (an L of
// three cells, mean distance of its cells from their centroid
// (sqrt(2) + 2 sqrt(5)) / 9 = 0.6540 cells) and patch 4 (two cells, 0.5):
// two different values are one population deviation either side of their
// mean, so +1 and -1. Classes 2 and 3 have one patch each: variance 0, the
// deviation taken as 1, deviate 0.
TEST_F(HeadlessRun, DerivedPatchMetricAloneIsComputedFromItsAttribute) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  ASSERT_EQ(Run({"--batch", batch, "--metrics", "pGYRATE_CSD", "--out", P(dir_.path() / "res")}).status, 0);
  const ResultTable table = ReadTable(dir_.path() / "res.patch");
  EXPECT_EQ(table.header, (std::vector<std::string>{"LID", "PID", "TYPE", "GYRATE_CSD"}));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {asc + " #1", "1.0000"}, {asc + " #4", "-1.0000"}, {asc + " #2", "0.0000"}, {asc + " #3", "0.0000"}};
  EXPECT_EQ(table.Values("GYRATE_CSD"), expected);
}

// On a larger map: derived metrics of four attributes that each need their
// own collection (gyration, nearest neighbour, proximity, core area), selected
// alone, equal those of a run that selects their attributes too, and are not
// all zero.
TEST_F(HeadlessRun, DerivedPatchMetricsAloneEqualThoseComputedWithTheirAttributes) {
  const int rows = 60, cols = 70;
  Python("make-random " + P(in()) + " m " + std::to_string(rows) + " " + std::to_string(cols) + " 11");
  const std::string batch = WriteBatch({Line(P(in() / "m.asc"), rows, cols, "IDF_ASCII")});
  const std::vector<std::string> derived = {"GYRATE_CSD", "ENN_LSD", "PROX_LPS", "CORE_CSD"};
  const std::vector<std::string> settings = {"--set", "pclSEARCH_RADIUS=100", "--set", "pclEDGE_DEPTH_FIXED_USE=1",
                                             "--set", "pclEDGE_DEPTH_FIXED_VAL=10"};
  auto runWith = [&](const std::string& metrics, const std::string& out) {
    std::vector<std::string> args = {"--batch", batch, "--metrics", metrics, "--out", P(dir_.path() / out)};
    args.insert(args.end(), settings.begin(), settings.end());
    EXPECT_EQ(Run(args).status, 0) << metrics;
    return ReadTable(dir_.path() / (out + ".patch"));
  };
  const ResultTable alone = runWith("pGYRATE_CSD,pENN_LSD,pPROX_LPS,pCORE_CSD", "alone");
  const ResultTable withBase =
      runWith("pGYRATE,pENN,pPROX,pCORE,pGYRATE_CSD,pENN_LSD,pPROX_LPS,pCORE_CSD", "base");
  ASSERT_GT(alone.rows.size(), 20u);
  EXPECT_EQ(alone.header.size(), 3 + derived.size());
  for (const auto& acronym : derived) {
    const auto values = alone.Values(acronym);
    EXPECT_EQ(values, withBase.Values(acronym)) << acronym;
    // "N/A" (no value) and any other text that is no number count as zero.
    const bool someNonZero = std::any_of(values.begin(), values.end(), [](const auto& v) {
      return std::strtod(v.second.c_str(), nullptr) != 0.0;
    });
    EXPECT_TRUE(someNonZero) << acronym;
  }
}

// Edge depths beyond any map, finite or not, from the fixed depth or from a
// depth table. A finite one erodes every patch whole (no core area left; with
// a depth of 0 each patch is its own core); a table value that is no finite
// number is refused by the check, naming the table's line, and so is an
// infinite fixed depth. Each run ends (it used to loop for good) and leaves no temporary
// grid behind.
TEST_F(HeadlessRun, HugeAndInfiniteEdgeDepthsEndAndLeaveNoTemporaryGrid) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  const std::string table = P(dir_.path() / "depth.ksq");
  const auto fixed = [](const std::string& depth) {
    return std::vector<std::string>{"--set", "pclEDGE_DEPTH_FIXED_USE=1", "--set", "pclEDGE_DEPTH_FIXED_VAL=" + depth};
  };
  const std::vector<std::string> fromTable = {"--set", "pclTABLE_PATH_EDGE_DEPTH=" + table};
  const std::string zeros = "0.0000,0.0000,0.0000,0.0000";
  const struct {
    std::string label;
    std::vector<std::string> settings;
    std::string tableText;
    int status;
    std::string logLine;  // a line the log must hold
    std::string cores;    // CORE of patches 1, 4, 2, 3; empty: no patch file
  } cases[] = {
      {"fixed depth 0", fixed("0"), "", 0, "[4] Run 1 ended.", "0.0300,0.0200,0.0300,0.0300"},
      {"fixed depth 1e20", fixed("1e20"), "", 0, "[4] Run 1 ended.", zeros},
      {"fixed depth inf", fixed("inf"), "", 2,
       "[2] The fixed edge depth (pclEDGE_DEPTH_FIXED_VAL) must be a number of 0 or more; it is inf.", ""},
      {"table depth 1e308", fromTable, "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 2, 3)\n0, 1e308, 5\n1e308, 0, 1e308\n5, 1e308, 0\n",
       0, "[4] Run 1 ended.", zeros},
      // Refused by the check, which reads the table's values.
      {"table depth inf", fromTable, "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 2, 3)\n0, 5, 5\n5, 0, inf\n5, 5, 0\n", 2,
       "[2] The edge depth table (pclTABLE_PATH_EDGE_DEPTH) holds inf on line 4 of " + table +
           ": each of its values must be a number of 0 or more.",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(dir_.path() / "res.patch");
    if (!c.tableText.empty()) WriteBytes(table, c.tableText);
    std::vector<std::string> args = {"--batch", batch, "--metrics", "pCORE", "--out", P(dir_.path() / "res")};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    const DriverRun run = Run(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(std::find(run.log.begin(), run.log.end(), c.logLine), run.log.end());
    if (c.cores.empty()) {
      EXPECT_FALSE(fs::exists(dir_.path() / "res.patch"));
    } else {
      std::string cores;
      for (const auto& value : ReadTable(dir_.path() / "res.patch").Values("CORE"))
        cores += (cores.empty() ? "" : ",") + value.second;
      EXPECT_EQ(cores, c.cores);
    }
    EXPECT_TRUE(TmpIsEmpty());
  }
}

TEST_F(HeadlessRun, EarlierResultFilesAreMovedAsideToTheFirstFreeBackup) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  const std::string out = P(dir_.path() / "res");
  const fs::path patch = dir_.path() / "res.patch";
  const fs::path cls = dir_.path() / "res.class";

  ASSERT_EQ(Run({"--batch", batch, "--metrics", "pAREA,cCA", "--out", out}).status, 0);
  const std::string firstPatch = ReadBytes(patch);
  const std::string firstClass = ReadBytes(cls);
  const std::string firstAdj = ReadBytes(dir_.path() / "res.adj");

  // Second run: patch level only. Every earlier result file moves aside,
  // also the class file that this run does not write again.
  ASSERT_EQ(Run({"--batch", batch, "--metrics", "pPERIM", "--out", out}).status, 0);
  EXPECT_EQ(ReadBytes(dir_.path() / "res.patch_bk1"), firstPatch);
  EXPECT_EQ(ReadBytes(dir_.path() / "res.class_bk1"), firstClass);
  EXPECT_EQ(ReadBytes(dir_.path() / "res.adj_bk1"), firstAdj);
  EXPECT_FALSE(fs::exists(cls));
  const std::string secondPatch = ReadBytes(patch);
  EXPECT_EQ(secondPatch, "LID , PID , TYPE , PERIM\r\n" + asc + " ,            1 , cls_1 ,      80.0000\r\n" + asc +
                             " ,            4 , cls_1 ,      60.0000\r\n" + asc + " ,            2 , cls_2 ,      80.0000\r\n" +
                             asc + " ,            3 , cls_3 ,      80.0000\r\n");

  // Third run: the next free number; the first backup stays as it was.
  ASSERT_EQ(Run({"--batch", batch, "--metrics", "pAREA", "--out", out}).status, 0);
  EXPECT_EQ(ReadBytes(dir_.path() / "res.patch_bk1"), firstPatch);
  EXPECT_EQ(ReadBytes(dir_.path() / "res.patch_bk2"), secondPatch);
  EXPECT_FALSE(fs::exists(dir_.path() / "res.class_bk2"));
}

// A base whose folder does not exist is refused before any raster is read:
// the whole run is not done only for its results to be lost.
TEST_F(HeadlessRun, MissingOutputFolderIsRefusedBeforeTheRunAndNothingIsWritten) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  const fs::path folder = dir_.path() / "nowhere";
  const DriverRun run = Run({"--batch", batch, "--metrics", "pAREA", "--out", P(folder / "res")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.log, (std::vector<std::string>{
                         "[4] Checking model consistency",
                         "[2] The results cannot be saved under the base file name " + P(folder / "res") +
                             ": the folder '" + P(folder) + "' does not exist.",
                         "[2] Setting: The result base path (OUTPUT_FOLDER_PATH), read while AUTO_SAVE_RESULTS is 1.",
                         "[4] Model cannot run in current configuration.",
                         "[2] Model cannot run in its current state, please review log messages for details."}));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(ReadBytes(asc), "1 1 2 2\n1 3 3 2\n999 3 1 1\n");
  EXPECT_TRUE(TmpIsEmpty());
}

// The whole log of a run of three rasters whose second cannot be read: the
// check, the start, one block per raster, the end and the save.
TEST_F(HeadlessRun, RunLogHasStartPerRasterAndEndLinesAndAFailedRasterDoesNotStopTheRun) {
  const std::string a = WriteAscii("a.asc", kHandMap, 4);
  // A word where a class should be, below the first line: found by loading.
  WriteBytes(in() / "bad.asc", "1 2 3\n1 q 1\n");
  const std::string bad = P(in() / "bad.asc");
  const std::string c = WriteRaw16("c16.raw", kHandMap);
  const std::string batch =
      WriteBatch({Line(a, 3, 4, "IDF_ASCII"), Line(bad, 2, 3, "IDF_ASCII"), Line(c, 3, 4, "IDF_16BIT")});
  const std::string out = P(dir_.path() / "res");
  const DriverRun run = Run({"--batch", batch, "--metrics", "lTA", "--set", "GENERATE_PATCH_ID_FILE=1", "--out", out});
  EXPECT_EQ(run.status, 7);  // some rasters analysed, not all
  const std::vector<std::string> expected = {
      "[4] Checking model consistency",
      "[4] Model consistency check: OK",
      "[4] Starting run 1.",
      "[4] Analyzing file: " + a,
      "[4] temp pid file saved as: " + P(tmp() / plxtest::RunFolderNamed(run.log) / "~pid_tmp1v.asc"),
      "[4] Analyzing file: " + bad,
      "[2] Size mismatch, expecting 6 elements, found 4.",
      "[2] Line 2 holds \"q\", which is not a whole number: a text grid holds whole numbers only, separated by "
      "blanks, without a header.",
      "[4] Analysis failed for file: " + bad,
      "[4] Analyzing file: " + c,
      // Each grid of the run holds its own number while its set lives.
      "[4] temp pid file saved as: " + P(tmp() / plxtest::RunFolderNamed(run.log) / "~pid_tmp2v.raw"),
      "[4] Run 1 ended.",
      "[4] Results saved using base file name: " + out + ".",
      // A raster failed: the run says so instead of having completed.
      "[3] Run ended in <time>: 2 of 3 rasters analysed; 1 failed.",
  };
  EXPECT_EQ(plxtest::TimesHidden(run.log), expected);
  EXPECT_EQ(ReadBytes(dir_.path() / "res.land"), "LID , TA\r\n" + a + " ,       0.1200\r\n" + c + " ,       0.1200\r\n");
  // The patch-ID grids asked for are saved with the results, of the rasters
  // analysed.
  EXPECT_EQ(plxtest::FolderNames(dir_.path() / "res.pid"), (std::vector<std::string>{"a_pid8.asc", "c16_pid8.raw"}));
  EXPECT_EQ(ReadBytes(bad), "1 2 3\n1 q 1\n");  // the malformed input is left as it was
  EXPECT_TRUE(TmpIsEmpty());
}

// A stop requested while the second raster is being scanned: the run ends
// like a finished one with the first raster's set, whose rows are saved; the
// third raster is never read and the end line is missing.
TEST_F(HeadlessRun, StopDuringTheSecondRasterKeepsTheFirstRastersSet) {
  const std::string a = WriteAscii("a.asc", kHandMap, 4);
  // The second raster is large enough that its scan lasts while the driver
  // watches for it (2000 by 2000 cells in diagonal bands of three classes).
  const int side = 2000;
  std::vector<int> big(static_cast<std::size_t>(side) * side);
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) big[static_cast<std::size_t>(r) * side + c] = 1 + (r / 7 + c / 5) % 3;
  const std::string b = WriteRaw16("big16.raw", big);
  const std::string c = WriteAscii("c.asc", kHandMap, 4);
  const std::string batch =
      WriteBatch({Line(a, 3, 4, "IDF_ASCII"), Line(b, side, side, "IDF_16BIT"), Line(c, 3, 4, "IDF_ASCII")});
  const std::string out = P(dir_.path() / "res");
  const DriverRun run = Run({"--batch", batch, "--metrics", "lTA", "--stop-in-entry", "2", "--out", out});
  EXPECT_EQ(run.status, 3);  // stopped, not completed
  const std::vector<std::string> expected = {
      "[4] Checking model consistency",
      "[4] Model consistency check: OK",
      "[4] Starting run 1.",
      "[4] Analyzing file: " + a,
      "[4] temp pid file saved as: " + P(tmp() / plxtest::RunFolderNamed(run.log) / "~pid_tmp1v.asc"),
      "[4] Analyzing file: " + b,
      "[4] Model execution cancelled by user.",
      "[4] Results saved using base file name: " + out + ".",
      "[3] Run ended in <time>: 1 of 3 rasters analysed; 2 cancelled.",
  };
  EXPECT_EQ(plxtest::TimesHidden(run.log), expected);
  EXPECT_EQ(ReadBytes(dir_.path() / "res.land"), "LID , TA\r\n" + a + " ,       0.1200\r\n");
  EXPECT_EQ(ReadBytes(dir_.path() / "res.adj"), HandAdjacency(a));
  EXPECT_TRUE(TmpIsEmpty());
}

// Command lines the driver cannot carry out: each is reported on one error
// line, exits with 1, runs nothing and leaves every file as it was, the
// earlier result files and a model file that is not one included.
TEST_F(HeadlessRun, BadCommandLinesAreReportedAndTouchNoFile) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  const std::string notModel = P(dir_.path() / "notes.kca");
  WriteBytes(notModel, "not a model\n");
  const std::string out = P(dir_.path() / "res");
  WriteBytes(dir_.path() / "res.patch", "earlier\r\n");
  const std::string missingBatch = P(dir_.path() / "none.kbt");
  const std::string missingModel = P(dir_.path() / "none.kca");
  struct Case {
    std::vector<std::string> args;
    std::string lastLine;
  } cases[] = {
      {{"--bogus", "1"}, "[2] Unknown argument: --bogus"},
      {{"--batch", batch, "--out"}, "[2] Missing value after --out"},
      {{"--type", "one"}, "[2] Bad analysis type: one"},
      // A seed is a whole number of 32 bits.
      {{"--batch", batch, "--random-seed", "-1"}, "[2] Bad random seed: -1"},
      {{"--batch", batch, "--random-seed", "4294967296"}, "[2] Bad random seed: 4294967296"},
      {{"--batch", batch, "--type", "10", "--metrics", "pAREA"}, "[2] No engine for analysis type 10."},
      // An explicit 0 is a type like any other, not "keep the model's type".
      {{"--batch", batch, "--type", "0", "--metrics", "pAREA"}, "[2] No engine for analysis type 0."},
      {{"--batch", batch, "--metrics", "pAREA,pNOPE"}, "[2] Unknown metric: pNOPE"},
      {{"--batch", batch, "--metrics", "pAREA", "--set", "NEIGHBORHOOD_RULE=eight"},
       "[2] Bad numeric value for NEIGHBORHOOD_RULE: eight"},
      {{"--batch", batch, "--metrics", "pAREA", "--set", "GENERATE_PATCH_ID_FILE=yes"},
       "[2] Bad boolean value for GENERATE_PATCH_ID_FILE: yes"},
      {{"--batch", batch, "--metrics", "pAREA", "--set", "NO_SUCH_NAME=1"},
       "[2] No option, numeric or text parameter named NO_SUCH_NAME"},
      {{"--batch", batch, "--set", "=1"}, "[2] Expected NAME=VALUE after --set: =1"},
      {{"--batch", missingBatch, "--metrics", "pAREA"}, "[2] Cannot read batch file: " + missingBatch},
      {{"--model", notModel, "--batch", batch}, "[2] Cannot open model file: " + notModel},
      {{"--model", missingModel, "--batch", batch}, "[2] Cannot open model file: " + missingModel},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    if (args.back() != "--out") {
      args.push_back("--out");
      args.push_back(out);
    }
    const DriverRun run = Run(args);
    const std::string label = c.args.size() > 1 ? c.args[0] + " " + c.args[c.args.size() - 1] : c.args[0];
    EXPECT_EQ(run.status, 1) << label;
    ASSERT_FALSE(run.log.empty()) << label;
    EXPECT_EQ(run.log.back(), c.lastLine) << label;
    for (const auto& line : run.log) EXPECT_EQ(line.find("Starting run"), std::string::npos) << label;
  }
  EXPECT_EQ(ReadBytes(notModel), "not a model\n");
  EXPECT_EQ(ReadBytes(asc), "1 1 2 2\n1 3 3 2\n999 3 1 1\n");
  EXPECT_FALSE(fs::exists(missingModel));
  EXPECT_FALSE(fs::exists(missingBatch));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"batch.kbt", "in", "notes.kca", "res.patch", "stderr.txt", "tmp"}));
  EXPECT_EQ(ReadBytes(dir_.path() / "res.patch"), "earlier\r\n");
  EXPECT_TRUE(TmpIsEmpty());
}

// A stop asked for in an entry the batch list does not have is never made:
// the run completes, its files are written, and the driver says why it exits
// with 5 rather than leaving a bare status.
TEST_F(HeadlessRun, StopInAnEntryBeyondTheBatchIsReported) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  const DriverRun run = Run({"--batch", batch, "--metrics", "lTA", "--stop-in-entry", "2", "--out",
                             P(dir_.path() / "res")});
  EXPECT_EQ(run.status, 5);
  ASSERT_FALSE(run.log.empty());
  EXPECT_EQ(run.log.back(), "[2] No stop was requested: entry 2 was never scanned.");
  EXPECT_NE(std::find(run.log.begin(), run.log.end(), "[4] Run 1 ended."), run.log.end());
  EXPECT_EQ(ReadBytes(dir_.path() / "res.land"), "LID , TA\r\n" + asc + " ,       0.1200\r\n");
}

TEST_F(HeadlessRun, InconsistentModelExitsWithTwoAndRunsNothing) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  const DriverRun run = Run({"--batch", batch, "--out", P(dir_.path() / "res")});  // no metric, no level
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> expected = {
      "[4] Checking model consistency",
      "[2] No level selected for the analysis, please select at least one level.",
      "[2] Settings: the levels of analysis type 1 (NSTD), DO_NSTD_PATCH_LEVEL_STATS, DO_NSTD_CLASS_LEVEL_STATS, "
      "DO_NSTD_LANDS_LEVEL_STATS.",
      "[4] Model cannot run in current configuration.",
      "[2] Model cannot run in its current state, please review log messages for details.",
  };
  EXPECT_EQ(run.log, expected);
  EXPECT_FALSE(fs::exists(dir_.path() / "res.adj"));
}

// The driver starts from a model file when given one: its rule, metrics and
// patch-ID switch are those of the run.
TEST_F(HeadlessRun, StartsFromAModelFile) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  {
    std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
    ASSERT_EQ(model->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 4), plx::STATUS_OK);
    ASSERT_EQ(model->SetOption(plx::option::GENERATE_PATCH_ID_FILE, true), plx::STATUS_OK);
    ASSERT_EQ(model->SetMetricSelected(plx::metric::cPLAND, true), plx::STATUS_OK);
    plx::CDB_SQLite3 store;
    ASSERT_EQ(store.SaveAs(model, (dir_.path() / "m.kca").wstring()), plx::STATUS_OK);
  }
  const std::string modelBytes = ReadBytes(dir_.path() / "m.kca");
  const DriverRun run = Run({"--model", P(dir_.path() / "m.kca"), "--batch", batch, "--out", P(dir_.path() / "res")});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(ReadBytes(dir_.path() / "m.kca"), modelBytes);  // the run only reads the model file
  // Rule 4 splits nothing of the hand map's patches but names the grid
  // _pid4; the model's automatic save keeps it with the results.
  EXPECT_EQ(ReadBytes(dir_.path() / "res.pid" / "hand_pid4.asc"), "1 1 2 2 \n1 3 3 2 \n-999 3 4 4 \n");
  EXPECT_EQ(ReadBytes(dir_.path() / "res.class"), "LID , TYPE , PLAND\r\n" + asc + " , cls_1 ,      41.6667\r\n" +
                                                      asc + " , cls_2 ,      25.0000\r\n" + asc +
                                                      " , cls_3 ,      25.0000\r\n");
}

// A run whose every raster fails analysed nothing: it never says it
// completed, and the driver exits with 6; no result file is written.
TEST_F(HeadlessRun, RunWhoseEveryRasterFailsSaysSoAndExitsWithSix) {
  WriteBytes(in() / "bad1.asc", "1 2 3\n1 q 1\n");
  WriteBytes(in() / "bad2.asc", "1 2\n");
  const std::string batch =
      WriteBatch({Line(P(in() / "bad1.asc"), 2, 3, "IDF_ASCII"), Line(P(in() / "bad2.asc"), 2, 3, "IDF_ASCII")});
  const DriverRun run = Run({"--batch", batch, "--metrics", "lTA", "--out", P(dir_.path() / "res")});
  EXPECT_EQ(run.status, 6);
  const std::vector<std::string> log = plxtest::TimesHidden(run.log);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "[4] Run 1 ended.");
  EXPECT_EQ(log.back(), "[2] Run ended in <time>: no raster was analysed to the end (2 of 2: 2 failed).");
  for (const auto& line : log) EXPECT_EQ(line.find("Run completed"), std::string::npos) << line;
  for (const char* ext : {".patch", ".class", ".land", ".adj"})
    EXPECT_FALSE(fs::exists(dir_.path() / ("res" + std::string(ext))));
}

// A model the run could not analyse is refused before any raster is read,
// with the message the run would have given; tables named for metrics the
// analysis type never computes are not even read.
TEST_F(HeadlessRun, CheckRefusesWhatEveryRasterWouldFailAndIgnoresLeftOverSelections) {
  const std::string asc = WriteAscii("hand.asc", kHandMap, 4);
  const std::string batch = WriteBatch({Line(asc, 3, 4, "IDF_ASCII")});
  const std::string missing = P(dir_.path() / "no such table.ksq");
  const std::string leftOver = P(dir_.path() / "left over.kca");
  {
    std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
    model->SetAnalysisType(plx::ANALYSIS_UNIK);
    ASSERT_EQ(model->SetMetricSelected(plx::metric::xKSIMI, true), plx::STATUS_OK);
    ASSERT_EQ(model->SetMetricSelected(plx::metric::xKCWEDI, true), plx::STATUS_OK);
    plx::CDB_SQLite3 store;
    ASSERT_EQ(store.SaveAs(model, (dir_.path() / "left over.kca").wstring()), plx::STATUS_OK);
  }
  const struct {
    const char* label;
    std::vector<std::string> args;
    int status;
    std::string line;  // a line the log must hold
  } cases[] = {
      {"similarity without its table", {"--metrics", "pSIMI", "--set", "pclSEARCH_RADIUS=50"}, 2,
       "[2] The metric selection require the Similarity table but the table is not loaded."},
      {"proximity without a radius", {"--metrics", "lPROX_MN"}, 2, "[2] A search_radius is required but not set."},
      {"connectance without a threshold", {"--metrics", "cCONNECT"}, 2,
       "[2] A threshold value is required but not set."},
      {"richness without a maximum", {"--metrics", "lRPR"}, 2,
       "[2] A maximum number of classes is required but not set."},
      // Selected while the model was of a kernel type, they stay in its file.
      {"kernel metrics left over in a moving window",
       {"--model", leftOver, "--type", "2", "--metrics", "lSHDI", "--set", "KERNEL_SQUARE_SIDE_XMWA=30", "--set",
        "pclTABLE_PATH_SIMILARITY=" + missing, "--set", "XCELL_CONNECTEDNESS_RESISTANCE_TABLE=" + missing},
       0, "[4] Run completed in <time>, please review the results."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {"--batch", batch};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const DriverRun run = Run(args);
    EXPECT_EQ(run.status, c.status);
    const std::vector<std::string> log = plxtest::TimesHidden(run.log);
    EXPECT_NE(std::find(log.begin(), log.end(), c.line), log.end());
    if (c.status == 2) {
      EXPECT_EQ(std::find(log.begin(), log.end(), "[4] Starting run 1."), log.end());  // nothing was read
    } else {
      // Not one error: the tables of the left-over metrics were not read.
      for (const auto& line : log) {
        EXPECT_NE(line.rfind("[2] ", 0), 0u) << line;
        EXPECT_EQ(line.find("no such table"), std::string::npos) << line;
      }
    }
  }
}

}  // namespace
