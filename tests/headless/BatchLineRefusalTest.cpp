// Batch lines and layers through whole runs: lines dropped while the batch
// file is read are counted in the run's last line and its exit status;
// layers a run would refuse for reasons known before any raster is read (a
// missing file, a path that cannot be looked at, a size of no cells, a
// background the nodata value swallows, a file of another format or size, a
// text grid with a header) are refused by the consistency check, naming the
// layer; rasters that fail among good ones leave a status of their own; a
// layer is read as its file says (band 2's own nodata, the file's cell size
// and grid size); and GDAL's own messages come through the log, never raw on
// standard error.

#include <unistd.h>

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
using plxtest::Replace;
using plxtest::kCannotRun;
using plxtest::kCompleted;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

// 3 x 4 cells of 10 m: 12 cells, 0.12 ha; classes 1, 2, 3 and 4.
const std::vector<int> kMap = {1, 1, 2, 2, 1, 3, 3, 2, 4, 4, 3, 2};

struct LineCase {
  const char* name;
  std::vector<std::string> lines;  // the batch file; %in% the input folder
  int status;
  std::string end;                 // the last log line, its duration hidden
  std::vector<std::string> logged;  // lines the log holds as well
  bool needsPermissions = false;    // made with a folder the user may not enter
};

class BatchLineRefusal : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    good_ = WriteAscii("good.asc", kMap, 4);
    fs::create_directories(in() / "site1");
    fs::create_directories(in() / "site2");
    fs::create_directories(in() / "a,b");
    fs::copy_file(good_, in() / "site1" / "lc.asc");
    fs::copy_file(good_, in() / "site2" / "lc.asc");
    fs::copy_file(good_, in() / "a,b" / "lc.asc");
    fs::copy_file(good_, in() / "other.asc");
    // The last value cut from "2.5": known only once the whole grid is read.
    WriteBytes(in() / "fraction.asc", "1 1 2 2\n1 3 3 2\n4 4 3 2.5\n");
    // The map as a GIS exports a text grid, with its header.
    WriteBytes(in() / "header.asc", "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\n1 1 2 2\n1 3 3 2\n"
                                    "4 4 3 2\n");
    plxtest::Python("fraction " + P(in() / "fraction.tif") + " 3 4", "headless/refusal_rasters.py");
    WriteTif("map.tif", kMap, 3, 4);
    WriteRaw16("map16.raw", kMap);
  }
  std::string Expand(std::string text) const {
    Replace(text, "%in%", P(in()));
    Replace(text, "%long%", P(LongPath()));
    return text;
  }
  // A folder name longer than the file system allows (255 bytes).
  fs::path LongPath() const { return in() / std::string(300, 'a') / "lc.asc"; }
  DriverRun RunLines(const std::vector<std::string>& lines, std::vector<std::string> args) {
    std::vector<std::string> expanded;
    for (const std::string& l : lines) expanded.push_back(Expand(l));
    args.insert(args.begin(), {"--batch", WriteBatch(expanded)});
    return Run(args);
  }
  void Expect(const LineCase& c, const DriverRun& run) {
    std::vector<std::string> logged;
    for (const std::string& line : c.logged) logged.push_back(Expand(line));
    // Memory never ran out here.
    for (const std::string& line : plxtest::ExpectRunEnding(run, c.status, Expand(c.end), logged))
      EXPECT_EQ(line.find("Cannot allocate memory"), std::string::npos) << line;
    ExpectNoRawGdalLines();
  }
  // GDAL prints nothing of its own on standard error: its messages are in the
  // log, or the program's own line says the same.
  void ExpectNoRawGdalLines() {
    std::istringstream err(ReadBytes(dir_.path() / "stderr.txt"));
    for (std::string line; std::getline(err, line);) {
      EXPECT_NE(line.rfind("ERROR", 0), 0u) << line;
      EXPECT_NE(line.rfind("Warning", 0), 0u) << line;
    }
  }
  std::string good_;
};

std::string BatchLine(const std::string& path, const std::string& rest = "10, 999, 3, 4, 1, 9999, IDF_ASCII") {
  return path + ", " + rest;
}

std::string RefusedLayer(int number, const std::string& path) {
  return "[2] Input layer " + std::to_string(number) + " of the batch list cannot be analysed: " + path;
}

TEST_F(BatchLineRefusal, EveryLineAndLayerEndsWithItsCountsLinesAndStatus) {
  const std::string notRead2 = "[3] Run ended in <time>: 1 of 1 rasters analysed; 2 batch lines were not read.";
  const std::vector<LineCase> cases = {
      {"two sites with one file name and a folder name with a comma",
       {BatchLine("%in%/site1/lc.asc"), BatchLine("%in%/site2/lc.asc"), BatchLine("%in%/a,b/lc.asc")},
       7,
       notRead2,
       {"[2] A file with this name already exists in the input batch: lc.asc rename the file and try again.",
        "[3] Invalid batch line skipped: " + BatchLine("%in%/a,b/lc.asc"),
        "[4] Analyzing file: %in%/site1/lc.asc"}},
      {"one site",
       {BatchLine("%in%/site1/lc.asc")},
       0,
       kCompleted,
       {}},
      {"rasters that fail among good ones",
       {BatchLine("%in%/good.asc"), BatchLine("%in%/fraction.asc"), BatchLine("%in%/other.asc"),
        BatchLine("%in%/fraction.tif", "x, 999, x, x, 1, x, IDF_GeoTIFF")},
       7,
       "[3] Run ended in <time>: 2 of 4 rasters analysed; 2 failed.",
       {"[2] Line 3 holds \"2.5\", which is not a whole number: a text grid holds whole numbers only, separated by "
        "blanks, without a header.",
        "[4] Analysis failed for file: %in%/fraction.asc", "[4] Analysis failed for file: %in%/fraction.tif"}},
      {"a failed raster and a line not read",
       {BatchLine("%in%/good.asc"), BatchLine("%in%/fraction.asc"), BatchLine("%in%/site1/lc.asc"),
        BatchLine("%in%/site2/lc.asc")},
       7,
       "[3] Run ended in <time>: 2 of 3 rasters analysed; 1 failed; 1 batch line was not read.",
       {}},
      {"a name longer than the file system allows, with a negative background",
       {BatchLine("%in%/good.asc"), BatchLine("%long%", "10, -999, 3, 4, 1, 9999, IDF_ASCII")},
       2,
       kCannotRun,
       {RefusedLayer(2, "%long%"), "[2] The file %long% cannot be looked at: File name too long."}},
      {"a folder the user may not enter, with a negative background",
       {BatchLine("%in%/good.asc"), BatchLine("%in%/locked/lc.asc", "10, -999, 3, 4, 1, 9999, IDF_ASCII")},
       2,
       kCannotRun,
       {RefusedLayer(2, "%in%/locked/lc.asc"),
        "[2] The file %in%/locked/lc.asc cannot be looked at: Permission denied."},
       true},
      {"background equal to nodata",
       {BatchLine("%in%/good.asc", "10, 0, 3, 4, 1, 0, IDF_ASCII")},
       2,
       kCannotRun,
       {RefusedLayer(1, "%in%/good.asc"),
        "[2] The background value 0 of %in%/good.asc is its nodata value 0 (a value and its negation are one to a "
        "layer): every background cell would be taken for nodata. Give the layer a background value other than its "
        "nodata value."}},
      {"a missing layer among good ones",
       {BatchLine("%in%/good.asc"), BatchLine("%in%/gone.asc"),
        BatchLine("%in%/gone.tif", "x, 999, x, x, 1, x, IDF_GeoTIFF")},
       2,
       kCannotRun,
       {RefusedLayer(2, "%in%/gone.asc"), "[2] File does not exist: %in%/gone.asc", RefusedLayer(3, "%in%/gone.tif"),
        "[2] File does not exist: %in%/gone.tif"}},
      {"rows and columns of 0 and -1",
       {BatchLine("%in%/good.asc", "10, 999, 0, -1, 1, 9999, IDF_ASCII")},
       2,
       kCannotRun,
       {"[2] Invalid number of rows: 0", "[2] Invalid number of columns: -1"}},
      {"a GeoTIFF named as a text grid",
       {BatchLine("%in%/map.tif")},
       2,
       kCannotRun,
       {RefusedLayer(1, "%in%/map.tif"),
        "[2] The file %in%/map.tif cannot be read as a text grid: its byte 4 holds 0x00, which no text holds (the "
        "file is of another format). Choose the data type of the file's own format."}},
      {"a text grid with a header among good ones",
       {BatchLine("%in%/good.asc"), BatchLine("%in%/header.asc")},
       2,
       kCannotRun,
       {RefusedLayer(2, "%in%/header.asc"),
        "[2] The file %in%/header.asc cannot be read as a text grid: line 1 holds \"ncols\", which is not a whole "
        "number. A text grid holds whole numbers only, separated by blanks, without a header: remove its header "
        "lines, or choose the data type of the file's own format."}},
      {"a 16-bit grid named as 8-bit",
       {BatchLine("%in%/map16.raw", "10, 99, 3, 4, 1, 127, IDF_8BIT")},
       2,
       kCannotRun,
       {RefusedLayer(1, "%in%/map16.raw"),
        "[2] The raw 8-bit grid %in%/map16.raw holds 24 bytes, but 3 rows by 4 columns of 1-byte cells take 12 bytes: "
        "enter the rows, columns and data type the file was written with."}},
      {"a raw grid described one row short",
       {BatchLine("%in%/map16.raw", "10, 999, 2, 4, 1, 9999, IDF_16BIT")},
       2,
       kCannotRun,
       {"[2] The raw 16-bit grid %in%/map16.raw holds 24 bytes, but 2 rows by 4 columns of 2-byte cells take 16 "
        "bytes: enter the rows, columns and data type the file was written with."}},
      {"a raw grid described past 2^63 bytes, a size a signed 64-bit product cannot hold",
       {BatchLine("%in%/map16.raw", "10, 999, 2147483647, 2147483647, 1, 9999, IDF_32BIT")},
       2,
       kCannotRun,
       {RefusedLayer(1, "%in%/map16.raw"),
        "[2] The raw 32-bit grid %in%/map16.raw holds 24 bytes, but 2147483647 rows by 2147483647 columns of 4-byte "
        "cells take 18446744056529682436 bytes: enter the rows, columns and data type the file was written with."}},
      {"a GDAL line whose sizes are not the file's",
       {BatchLine("%in%/map.tif", "30, 999, 5, 6, 1, x, IDF_GeoTIFF")},
       0,
       kCompleted,
       {"[3] The cell size 30.0000 of the batch line for %in%/map.tif is not the file's: the file's cell size 10.0000 "
        "is used.",
        "[3] The row count 5 of the batch line for %in%/map.tif is not the file's: the file's row count 3 is used.",
        "[3] The column count 6 of the batch line for %in%/map.tif is not the file's: the file's column count 4 is "
        "used."}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissions && ::geteuid() == 0) continue;  // root enters every folder
    if (c.needsPermissions) {
      fs::create_directory(in() / "locked");
      fs::copy_file(good_, in() / "locked" / "lc.asc");
      fs::permissions(in() / "locked", fs::perms::none);
    }
    Expect(c, RunLines(c.lines, {"--metrics", "lTA"}));
    if (c.needsPermissions) fs::permissions(in() / "locked", fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(good_), ReadBytes(in() / "other.asc"));
  }
}

// A raster analysed with good ones keeps its numbers: the landscape of each
// is 12 cells of 10 m, 0.12 ha, with 4 classes, whatever else the batch held.
TEST_F(BatchLineRefusal, TheRastersThatWereReadGiveTheirOwnNumbers) {
  const std::vector<std::string> lines = {BatchLine("%in%/site1/lc.asc"), BatchLine("%in%/site2/lc.asc"),
                                          BatchLine("%in%/map16.raw", "10, 999, 3, 4, 1, 9999, IDF_16BIT")};
  const DriverRun run = RunLines(lines, {"--metrics", "lTA,lPR", "--out", P(dir_.path() / "res")});
  EXPECT_EQ(7, run.status);
  const auto land = plxtest::ResultRows(dir_.path() / "res.land");
  ASSERT_EQ(2u, land.size());
  for (const auto& row : land) {
    EXPECT_EQ("0.1200", row.at("TA"));
    EXPECT_EQ("4.0000", row.at("PR"));
  }
}

// Band 2 of an Imagine file whose bands declare different nodata values is
// read with its own: its four cells of 7 are nodata, not a class. By hand:
// 20 cells less 4 of nodata, 16 of 100 m2, 0.16 ha; classes 1 to 5. Band 1
// (band 2 plus one, nodata 9) would have taken 7 for a sixth class.
TEST_F(BatchLineRefusal, BandTwoIsReadWithItsOwnNodata) {
  std::string args = "bands " + P(in() / "stack.img") + " 4 5 9 7";
  for (int v : {1, 1, 2, 2, 7, 1, 3, 3, 2, 7, 4, 4, 3, 2, 7, 5, 5, 5, 5, 7}) args += " " + std::to_string(v);
  plxtest::Python(args, "headless/refusal_rasters.py");
  const DriverRun run = RunLines({BatchLine("%in%/stack.img", "x, 999, x, x, 2, x, IDF_EIMG")},
                                 {"--metrics", "lTA,lPR", "--out", P(dir_.path() / "res")});
  EXPECT_EQ(0, run.status);
  ASSERT_FALSE(run.log.empty());
  EXPECT_EQ(kCompleted, plxtest::TimesHidden(run.log).back());
  const auto land = plxtest::ResultRows(dir_.path() / "res.land");
  ASSERT_EQ(1u, land.size());
  EXPECT_EQ("0.1600", land[0].at("TA"));
  EXPECT_EQ("5.0000", land[0].at("PR"));
  ExpectNoRawGdalLines();
}

// Imagine grids ignore the "COMPRESS" option the program sets for every
// format; GDAL warned of it once a grid, raw on standard error. The options
// are the program's own and go unchecked now: no warning, and nothing of
// GDAL's reaches standard error (the route of a warning into the log is
// tested with the route itself).
TEST_F(BatchLineRefusal, WritingImagineGridsDrawsNoMessageFromGdal) {
  std::string args = "bands " + P(in() / "stack.img") + " 6 6 9 7";
  for (int i = 0; i < 36; ++i) args += " " + std::to_string(1 + i % 3 + i / 12);
  plxtest::Python(args, "headless/refusal_rasters.py");
  const DriverRun run = RunLines({BatchLine("%in%/stack.img", "x, 999, x, x, 1, x, IDF_EIMG")},
                                 {"--type", "2", "--metrics", "lTA,lNP", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"});
  EXPECT_EQ(0, run.status);
  const auto gdal = std::count_if(run.log.begin(), run.log.end(),
                                  [](const std::string& l) { return l.find("GDAL: ") != std::string::npos; });
  EXPECT_EQ(0, gdal);
  ExpectNoRawGdalLines();
}

// Outcomes that meet: the status is the first of the order 3, 6, 7, 4, so a
// raster or a batch line left out is never hidden behind a selected metric
// that no analysis type computes (an output not written), and the end line
// names each of them.
TEST_F(BatchLineRefusal, OutcomesThatMeetEndWithTheFirstStatusOfTheOrderAndAreAllNamed) {
  const std::string notComputed = "; 1 selected metric is computed by no analysis type.";
  const std::vector<std::string> named = {
      "[3] Selected metrics that no analysis type computes have no value in the results: lCPLAND."};
  const std::vector<LineCase> cases = {
      {"a metric no type computes", {BatchLine("%in%/good.asc")}, 4,
       "[3] Run ended in <time>: 1 of 1 rasters analysed" + notComputed, named},
      {"a line not read and a metric no type computes",
       {BatchLine("%in%/site1/lc.asc"), BatchLine("%in%/site2/lc.asc")}, 7,
       "[3] Run ended in <time>: 1 of 1 rasters analysed; 1 batch line was not read" + notComputed, named},
      {"a failed raster and a metric no type computes",
       {BatchLine("%in%/good.asc"), BatchLine("%in%/fraction.asc")}, 7,
       "[3] Run ended in <time>: 1 of 2 rasters analysed; 1 failed" + notComputed, named},
      {"no raster analysed, a line not read and a metric no type computes",
       {BatchLine("%in%/fraction.asc"), BatchLine("%in%/site1/fraction.asc")}, 6,
       "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 failed); 1 batch line was not read" +
           notComputed,
       named},
  };
  fs::copy_file(in() / "fraction.asc", in() / "site1" / "fraction.asc");
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(c, RunLines(c.lines, {"--metrics", "lNP,lCPLAND", "--out", P(dir_.path() / "res")}));
    // The rasters analysed are saved all the same.
    EXPECT_EQ(plxtest::ResultRows(dir_.path() / "res.land").size(), c.status == 6 ? 0u : 1u);
    for (const char* ext : {".land", ".class", ".patch", ".adj"}) fs::remove(dir_.path() / ("res" + std::string(ext)));
  }
  // Stopped: 3 before all of them.
  const DriverRun stopped =
      RunLines({BatchLine("%in%/site1/lc.asc"), BatchLine("%in%/site2/lc.asc")},
               {"--metrics", "lNP,lCPLAND", "--stop-at-text", "Loading dataset."});
  Expect({"stopped", {}, 3,
          "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 cancelled); 1 batch line was not "
          "read" + notComputed,
          named},
         stopped);
}

// The driver's usage lists every exit status it ends with, and their order.
TEST_F(BatchLineRefusal, TheUsageListsEveryExitStatus) {
  std::string out;
  FILE* help = ::popen((std::string(PLX_HEADLESS_RUN) + " --help 2>&1").c_str(), "r");
  ASSERT_NE(help, nullptr);
  for (char buffer[256]; std::fgets(buffer, sizeof buffer, help) != nullptr;) out += buffer;
  ::pclose(help);
  for (int status = 0; status <= 7; ++status)
    EXPECT_NE(out.find("\n  " + std::to_string(status) + "  "), std::string::npos) << status;
  EXPECT_NE(out.find("Where several of 3, 4, 6 and 7 meet, the first in the order 3, 6, 7, 4 is the\nstatus"),
            std::string::npos)
      << out;
}

}  // namespace
