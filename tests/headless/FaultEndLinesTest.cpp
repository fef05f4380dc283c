// How a whole run ends when something of it could not be done: the last log
// line and the driver's exit status for point tables with lines that are not
// points or points off the map, output bases whose folder cannot take the
// result files, grids and result files that cannot be written (a file-size
// limit stands in for a full disk), sample counts that ask for no sample and
// tiles larger than the map. None of them may end "Run completed"; a run
// without any such fault does. Also the driver's own usage, its save of a
// model that asks for automatic saving, and table notes given once per run.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"
#include "core/PlxConstants.h"
#include "files/CDB_SQLite3.h"
#include "files/CreateModel.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "support/FileSizeLimit.h"

namespace fs = std::filesystem;
using plxtest::DriverRun;
using plxtest::Replace;
using plxtest::kCannotRun;
using plxtest::kCompleted;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

namespace {

// A map of 120 rows and 160 columns of 10 m cells in blocks of 3 rows by 4
// columns, of four classes laid so that no block touches another of its
// class, even at a corner: 1600 patches. Its grids and its patch file run
// to tens of kilobytes, far beyond the file-size limit of the cases that
// stand for a full disk, while a run's log stays far below it.
constexpr int kRows = 120, kCols = 160;
constexpr rlim_t kFileSizeLimit = 32 * 1024;

const std::string kNoSample =
    "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 placed no sample).";

struct FaultCase {
  const char* name;
  std::vector<std::string> args;  // after the batch; %dir% the test's folder, %map% the map
  int status;
  std::string end;                 // the last log line, its duration hidden
  std::vector<std::string> lines;  // lines the log holds as well
  bool fullDisk = false;           // run under the file-size limit
};

class FaultEndLines : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    std::vector<int> values;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) values.push_back(1 + (r / 3 % 2) * 2 + c / 4 % 2);
    map_ = WriteAscii("map.asc", values, kCols);
    mapBytes_ = ReadBytes(map_);
    batch_ = WriteBatch({Line(map_, kRows, kCols, "IDF_ASCII")});
  }
  // Removes what a run wrote beside the map and under the test's folder.
  void Clear() {
    for (const auto& e : fs::directory_iterator(in()))
      if (e.path() != fs::path(map_)) fs::remove_all(e.path());
    for (const char* file : {"res.patch", "res.class", "res.land", "res.adj"}) fs::remove(dir_.path() / file);
  }
  std::string Expand(std::string text) const {
    Replace(text, "%dir%", P(dir_.path()));
    Replace(text, "%map%", map_);
    return text;
  }
  DriverRun RunCase(const FaultCase& c, const fs::path& cwd = {}) {
    std::vector<std::string> args = {"--batch", batch_};
    for (const std::string& a : c.args) args.push_back(Expand(a));
    if (!c.fullDisk) return plxtest::RunDriver(args, tmp(), dir_.path() / "stderr.txt", {}, {}, cwd);
    plxtest::FileSizeLimit limit(kFileSizeLimit);
    EXPECT_TRUE(limit.active());
    return plxtest::RunDriver(args, tmp(), dir_.path() / "stderr.txt", {}, {}, cwd);
  }
  void Expect(const FaultCase& c, const DriverRun& run) {
    std::vector<std::string> lines;
    for (const std::string& line : c.lines) lines.push_back(Expand(line));
    plxtest::ExpectRunEnding(run, c.status, Expand(c.end), lines);
  }
  bool Logged(const DriverRun& run, const std::string& line) const {
    return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
  }

  std::string map_, mapBytes_, batch_;
};

std::string Refused(const std::string& base, const std::string& folder, const std::string& why) {
  return "[2] The results cannot be saved under the base file name " + base + ": the folder '" + folder + "' " + why +
         ".";
}

// Windows of 3 by 3 cells around the points of %dir%/p.kpt.
std::vector<std::string> PointRun() {
  return {"--type", "5", "--metrics", "lTA", "--set", "KERNEL_SQUARE_SIDE_PUPP=30", "--set",
          "PUPP_TABLE_PATH=%dir%/p.kpt", "--out", "%dir%/res"};
}
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(FaultEndLines, EveryFaultEndsWithALineThatSaysWhatWasNotDoneAndItsOwnStatus) {
  const std::string table = "Point table file %dir%/p.kpt";
  const std::vector<std::pair<std::string, std::string>> pointTables = {
      // A mistyped line and a point off the map: both named, the rest analysed.
      {"a line that is not points and a point off the map",
       "KPT_TABLE\r\n[1 : 2 : 2][2 : 5 : 5]\r\n[3 : x : 1]\r\n[4 : 500 : 500][5 : 8 : 8]\r\n"},
      {"no line of points", "KPT_TABLE\r\n[1 : x : 1]\r\n[2 : 3]\r\n"},
      {"every point off the map", "KPT_TABLE\r\n[1 : -1 : 0][2 : 500 : 3]\r\n"},
  };
  const std::vector<FaultCase> cases = {
      {"a line that is not points and a point off the map",
       PointRun(),
       0,
       kCompleted,
       {"[3] " + table + ", line 3: \"[3 : x : 1]\" is not a list of points [id : row : column]; the line is skipped.",
        "[3] " + table + ": 4 points kept; dropped 1 line that is not points.",
        "[3] 1 of the 4 points of the point table %dir%/p.kpt lies outside the map, or so near its edge that its "
        "window (3 cells across) would leave it: it was dropped (point 4 on line 4).",
        "[4] SUMMARY: 3 total number of windows, 3 valid windows processed, and 0 skipped."}},
      {"no line of points",
       PointRun(),
       6,
       kNoSample,
       {"[3] " + table + ", line 2: \"[1 : x : 1]\" is not a list of points [id : row : column]; the line is skipped.",
        "[3] " + table + ", line 3: \"[2 : 3]\" is not a list of points [id : row : column]; the line is skipped.",
        "[3] " + table + ": 0 points kept; dropped 2 lines that are not points.",
        "[2] The input data provided does not contain any valid points. Please review and try again.",
        "[3] No sample was placed in file: %map%"}},
      {"every point off the map",
       PointRun(),
       6,
       kNoSample,
       {"[3] 2 of the 2 points of the point table %dir%/p.kpt lie outside the map, or so near its edge that their "
        "window (3 cells across) would leave it: they were dropped (point 1 on line 2, point 2 on line 2).",
        "[2] The input data provided does not contain any valid points. Please review and try again."}},
      {"an output folder that does not exist",
       {"--metrics", "lTA", "--out", "%dir%/nowhere/res"},
       2,
       kCannotRun,
       {Refused("%dir%/nowhere/res", "%dir%/nowhere", "does not exist")}},
      {"an output folder that is a file",
       {"--metrics", "lTA", "--out", "%dir%/batch.kbt/res"},
       2,
       kCannotRun,
       {Refused("%dir%/batch.kbt/res", "%dir%/batch.kbt", "is not a folder")}},
      {"result files that cannot be written",
       {"--metrics", "pAREA", "--out", "%dir%/res"},
       4,
       // Under the file-size limit the set's temporary patch-ID grid is not
       // written either.
       "[3] Run ended in <time>: 1 of 1 rasters analysed; 1 patch ID grid for the results view was not written; "
       "the results were not saved.",
       {"[2] Result file could not be written completely: %dir%/res.patch"},
       true},
      {"moving-window grids that cannot be written",
       {"--type", "2", "--metrics", "lTA,lNP", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"},
       4,
       "[3] Run ended in <time>: 1 of 1 rasters analysed; 2 moving-window grids were not written.",
       {"[2] Failed to save moving window output file: %map%_mw1/ta.asc",
        "[2] Failed to save moving window output file: %map%_mw1/np.asc"},
       true},
      {"a tile ID grid that cannot be written",
       {"--type", "4", "--metrics", "lTA", "--set", "TILE_SIZE_XUNI=100"},
       4,
       "[3] Run ended in <time>: 1 of 1 rasters analysed; 1 tile ID grid was not written.",
       {"[4] Failed to save Tile ID file as: %dir%/in/tiles00001.asc"},
       true},
      {"a sample ID grid that cannot be written",
       {"--type", "6", "--metrics", "lTA", "--set", "KERNEL_SQUARE_SIDE_RWOV=30", "--set", "SAMPLE_COUNT_RWOV=5",
        "--random-seed", "7"},
       4,
       "[3] Run ended in <time>: 1 of 1 rasters analysed; 1 sample ID grid was not written.",
       {"[4] Failed to save Sample ID file as: %dir%/in/points00001.asc"},
       true},
      {"a patch ID grid that cannot be written",
       {"--metrics", "lTA", "--set", "GENERATE_PATCH_ID_FILE=1"},
       4,
       "[3] Run ended in <time>: 1 of 1 rasters analysed; 1 patch ID grid was not written; 1 patch ID grid for "
       "the results view was not written.",
       {"[4] Failed to save Patch ID file as: %dir%/in/map_id8.asc"},
       true},
      {"a tile larger than the map",
       {"--type", "4", "--metrics", "lTA", "--set", "TILE_SIZE_XUNI=1500"},
       2,
       kCannotRun,
       {"[2] The tile side length of Uniform tiles (TILE_SIZE_XUNI) is 1500 m, 150 cells of 10 m, longer than the "
        "map %map% (120 rows, 160 columns): no tile can be laid."}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, text] : pointTables)
      if (name == c.name) WriteBytes(dir_.path() / "p.kpt", text);
    Expect(c, RunCase(c));
    EXPECT_EQ(ReadBytes(map_), mapBytes_);
    EXPECT_TRUE(TmpIsEmpty());
    Clear();
  }
}

// The random windows' count asks for one window at least: a count of 0, a
// negative one or no number places none, and is refused before the map is read.
TEST_F(FaultEndLines, SampleCountsThatAskForNoWindowAreRefusedBeforeTheRun) {
  for (const char* type : {"6", "7"}) {
    const std::string name = std::string(type) == "6" ? "SAMPLE_COUNT_RWOV" : "SAMPLE_COUNT_RNOV";
    const std::string title = std::string(type) == "6" ? "Random points with overlap (" + name + ")"
                                                       : "Random points without overlap (" + name + ")";
    for (const char* count : {"0", "-1", "nan"}) {
      SCOPED_TRACE(name + "=" + count);
      const FaultCase c{"count",
                        {"--type", type, "--metrics", "lTA", "--set", name + "=" + count, "--out", "%dir%/res"},
                        2,
                        kCannotRun,
                        {"[2] The sample count of " + title + " must be a whole number of 1 or more; it is " + count +
                         "."}};
      const DriverRun run = RunCase(c);
      Expect(c, run);
      EXPECT_FALSE(Logged(run, "[4] Starting run 1."));
    }
  }
  EXPECT_FALSE(fs::exists(in() / "points00001.asc"));
}

// A relative --out, like every path of the command line, names files of the
// current folder; the log names the full path written under.
TEST_F(FaultEndLines, ABareOutputBaseIsSavedInTheCurrentFolder) {
  fs::create_directory(dir_.path() / "work");
  const FaultCase c{"bare",
                    {"--metrics", "lTA", "--out", "res"},
                    0,
                    kCompleted,
                    {"[4] Results saved using base file name: %dir%/work/res."}};
  Expect(c, RunCase(c, dir_.path() / "work"));
  EXPECT_EQ(ReadBytes(dir_.path() / "work" / "res.land"), "LID , TA\r\n" + map_ + " ,     192.0000\r\n");
}

// A base without a folder that a model file holds names files beside the
// model file, as in plx_gui, wherever the driver is started: never files of
// the current folder.
TEST_F(FaultEndLines, AModelsBareOutputBaseIsSavedBesideTheModelFile) {
  fs::create_directory(dir_.path() / "models");
  fs::create_directory(dir_.path() / "work");
  {
    std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
    ASSERT_EQ(model->SetMetricSelected(plx::metric::lTA, true), plx::STATUS_OK);
    ASSERT_EQ(model->SetOption(plx::option::AUTO_SAVE_RESULTS, true), plx::STATUS_OK);
    ASSERT_EQ(model->SetString(plx::text::OUTPUT_FOLDER_PATH, L"bigrun"), plx::STATUS_OK);
    plx::CDB_SQLite3 store;
    ASSERT_EQ(store.SaveAs(model, (dir_.path() / "models" / "m.kca").wstring()), plx::STATUS_OK);
  }
  const FaultCase c{"model bare",
                    {"--model", "%dir%/models/m.kca"},
                    0,
                    kCompleted,
                    {"[4] Results saved using base file name: %dir%/models/bigrun."}};
  Expect(c, RunCase(c, dir_.path() / "work"));
  EXPECT_EQ(ReadBytes(dir_.path() / "models" / "bigrun.land"), "LID , TA\r\n" + map_ + " ,     192.0000\r\n");
  EXPECT_TRUE(fs::is_empty(dir_.path() / "work"));
}

// A folder the process may not write into is refused like a missing one.
// Whoever may write anywhere (root) is not held back by permissions: then the
// case cannot be made.
TEST_F(FaultEndLines, AnOutputFolderThatCannotBeWrittenIsRefusedBeforeTheRun) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const fs::path locked = dir_.path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const FaultCase c{"locked",
                    {"--metrics", "lTA", "--out", "%dir%/locked/res"},
                    2,
                    kCannotRun,
                    {Refused("%dir%/locked/res", "%dir%/locked", "cannot be written (Permission denied)")}};
  Expect(c, RunCase(c));
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(locked));
}

// A model file that asks for automatic saving is saved where it says, as
// the document saves it; --help prints the usage instead of asking for a
// value.
TEST_F(FaultEndLines, AModelThatAsksForAutomaticSavingIsSavedAndHelpPrintsTheUsage) {
  {
    std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
    ASSERT_EQ(model->SetMetricSelected(plx::metric::lTA, true), plx::STATUS_OK);
    ASSERT_EQ(model->SetOption(plx::option::AUTO_SAVE_RESULTS, true), plx::STATUS_OK);
    ASSERT_EQ(model->SetString(plx::text::OUTPUT_FOLDER_PATH, (dir_.path() / "auto").wstring()), plx::STATUS_OK);
    plx::CDB_SQLite3 store;
    ASSERT_EQ(store.SaveAs(model, (dir_.path() / "m.kca").wstring()), plx::STATUS_OK);
  }
  const FaultCase c{"model",
                    {"--model", "%dir%/m.kca"},
                    0,
                    kCompleted,
                    {"[4] Results saved using base file name: %dir%/auto."}};
  Expect(c, RunCase(c));
  EXPECT_EQ(ReadBytes(dir_.path() / "auto.land"), "LID , TA\r\n" + map_ + " ,     192.0000\r\n");

  std::string out;
  FILE* help = ::popen((std::string(PLX_HEADLESS_RUN) + " --help 2>&1").c_str(), "r");
  ASSERT_NE(help, nullptr);
  for (char buffer[256]; std::fgets(buffer, sizeof buffer, help) != nullptr;) out += buffer;
  const int status = ::pclose(help);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(out.rfind("Usage: plx_headless_run [--model FILE.kca]", 0), 0u) << out;
  EXPECT_EQ(out.find("Missing value"), std::string::npos) << out;
}

// A table is read again for every raster of a batch; what it says about its
// own content is said once in the run: here a class descriptor row of five
// fields (a name with a comma), which is skipped.
TEST_F(FaultEndLines, ANoteOnATablesContentComesOncePerRun) {
  const std::string classes = P(dir_.path() / "classes.kcd");
  WriteBytes(classes, "ID, Name, Enabled, IsBackground\r\n1, Field, open, true, false\r\n2, Forest, true, false\r\n");
  std::vector<std::string> lines;
  for (const char* name : {"a.asc", "b.asc", "c.asc"}) {
    fs::copy_file(map_, in() / name);
    lines.push_back(Line(P(in() / name), kRows, kCols, "IDF_ASCII"));
  }
  const FaultCase c{"descriptors",
                    {"--batch", WriteBatch(lines), "--metrics", "lTA,cCA", "--set",
                     "pclTABLE_PATH_CLASS_DESCRIPTORS=" + classes},
                    0,
                    kCompleted,
                    {}};
  const std::string note = "[3] Class descriptor file '" + classes +
                           "', line 2: the row has 5 fields instead of 4 (ID, Name, Enabled, IsBackground; a name "
                           "cannot hold a comma) and is skipped.";
  // Each run says it once.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const DriverRun done = RunCase(c);
    Expect(c, done);
    EXPECT_EQ(std::count(done.log.begin(), done.log.end(), note), 1);
    for (const char* name : {"a.asc", "b.asc", "c.asc"})
      EXPECT_TRUE(Logged(done, "[4] Analyzing file: " + P(in() / name)));
  }
}

// A source probability table is read only when conductance takes its
// probabilities from it: named while "No source probabilities" is chosen, a
// table of other classes neither fails nor troubles the run.
TEST_F(FaultEndLines, AProbabilityTableNoMetricUsesIsNotRead) {
  const std::string table = P(dir_.path() / "prob.kln");
  WriteBytes(table, "KLN_TABLE\r\nCLASS_LIST_NUMERIC(7, 8)\r\n0.5, 0.5\r\n");
  const std::vector<std::string> kernel = {"--type", "8", "--metrics", "xCONDUCTANCE", "--set",
                                           "UNIPOINTS_BANDWIDTH=30", "--set", "UNIPOINTS_PERCENTAGE=5", "--set",
                                           "XCELL_CONNECTEDNESS_PROBABILITY_TABLE=" + table};
  const FaultCase none{"none", With(kernel, {"--set", "xUSE_SOURCE_PROBABILITY_NONE=1"}), 0, kCompleted, {}};
  const DriverRun run = RunCase(none);
  Expect(none, run);
  EXPECT_FALSE(Logged(run, "[2] No classes in table match current landscape."));
  // Chosen, the table is read, and its classes fail the raster; the line
  // after the reader's names the table.
  const FaultCase chosen{"table",
                         With(kernel, {"--set", "xUSE_SOURCE_PROBABILITY_TABLE=1"}),
                         3,
                         "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 failed).",
                         {"[2] No classes in table match current landscape.",
                          "[2] The class table file " + table + " was not loaded."}};
  Expect(chosen, RunCase(chosen));
}

}  // namespace
