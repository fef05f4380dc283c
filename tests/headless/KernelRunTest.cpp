// Whole runs of the cell-level kernel engines (types 8 and 9) through
// plx_headless_run: the numbered output folders and their grids, the exact
// run log, refused settings and missing tables that leave nothing written,
// and every analysis type reaching the engine its builder makes.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"
#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/IEngineFactory.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "support/FakeUI.h"
#include "files/CreateModel.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::WriteBytes;

// 6 x 8 cells of 10 m: classes 1 to 3, a block of background (999).
const std::vector<int> kMap = {1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 2, 2, 999, 999, 3, 3, 1, 1, 1, 2, 999, 999, 3, 3,
                               3, 1, 1, 2, 2, 2, 2, 3, 3, 3, 1, 1, 2, 2, 1, 1, 3, 3, 3, 1, 1, 1, 1, 1};

class KernelRun : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    map_ = WriteAscii("map.asc", kMap, 8);
    batch_ = WriteBatch({Line(map_, 6, 8, "IDF_ASCII")});
    WriteBytes(dir_.path() / "simi.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 0.5, 0\r\n0.5, 1, 0.2\r\n"
                                         "0, 0.2, 1\r\n");
    WriteBytes(dir_.path() / "contrast.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3, 999)\r\n0, 1, 1, 1\r\n"
                                             "1, 0, 1, 1\r\n1, 1, 0, 1\r\n1, 1, 1, 0\r\n");
  }
  fs::path Out() const { return in() / "_out"; }
  const std::string& Map() const { return map_; }
  const std::string& Batch() const { return batch_; }
  std::string Table(const char* name) const { return (dir_.path() / name).string(); }
  // The log lines of the run itself, from its first line to its last.
  static std::vector<std::string> RunLines(const DriverRun& run) {
    std::vector<std::string> lines;
    bool inRun = false;
    for (const std::string& line : plxtest::TimesHidden(run.log)) {
      inRun = inRun || line == "[4] Starting run 1.";
      if (inRun) lines.push_back(line);
    }
    return lines;
  }

  std::string map_, batch_;
};

}  // namespace

// Two uniform-point runs of the same map write into uniform_1 and uniform_2
// beside it, the same grids; the log names each grid.
TEST_F(KernelRun, UniformPointRunsWriteNumberedFolders) {
  const std::vector<std::string> args = {"--batch", Batch(), "--type", "8", "--metrics", "xKSIMI,xKDIVI", "--set",
                                         "UNIPOINTS_BANDWIDTH=30", "--set",
                                         "pclTABLE_PATH_SIMILARITY=" + Table("simi.ksq")};
  const DriverRun first = Run(args);
  ASSERT_EQ(first.status, 0);
  const std::string folder = (Out() / "uniform_1").string();
  const std::string note =
      "[4] Sampling intensity for all cell metrics except conductance is always elevated to 100%.";
  EXPECT_EQ(RunLines(first),
            (std::vector<std::string>{
                "[4] Starting run 1.", "[4] Analyzing file: " + Map(), note,
                "[4] Uniform points analysis - kernel similarity index output file is: " + folder + "/ksim.asc", note,
                "[4] Uniform points analysis - kernel diversity index output file is: " + folder + "/kdi.asc",
                "[4] Run 1 ended.", "[4] Run completed in <time>, please review the results."}));
  const DriverRun second = Run(args);
  ASSERT_EQ(second.status, 0);
  EXPECT_EQ(plxtest::ReadBytes(Out() / "uniform_1" / "ksim.asc"), plxtest::ReadBytes(Out() / "uniform_2" / "ksim.asc"));
  EXPECT_EQ(plxtest::ReadBytes(Out() / "uniform_1" / "kdi.asc"), plxtest::ReadBytes(Out() / "uniform_2" / "kdi.asc"));
  std::vector<std::string> folders;
  for (const auto& e : fs::directory_iterator(Out())) folders.push_back(e.path().filename().string());
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"uniform_1", "uniform_2"}));
}

// A kernel-weighted moving window writes all five metrics' grids into one
// mwk folder, under its own log prefix.
TEST_F(KernelRun, MovingWindowWritesEveryGridIntoOneFolder) {
  const DriverRun run =
      Run({"--batch", Batch(), "--type", "9", "--metrics", "xCONDUCTANCE,xKSIMI,xKDIVI,xKEDI,xKCWEDI", "--set",
           "UNIPOINTS_BANDWIDTH=25", "--set", "UNIPOINTS_KERNEL_FUNCTION=2", "--set",
           "xUSE_SOURCE_PROBABILITY_NONE=1", "--set", "pclTABLE_PATH_SIMILARITY=" + Table("simi.ksq"), "--set",
           "pclTABLE_PATH_EDGE_CONTRAST=" + Table("contrast.ksq")});
  ASSERT_EQ(run.status, 0);
  const std::string folder = (Out() / "mwk_1").string();
  const std::string prefix = "[4] Moving window with kernel weighting - ";
  EXPECT_EQ(RunLines(run),
            (std::vector<std::string>{"[4] Starting run 1.", "[4] Analyzing file: " + Map(),
                                      prefix + "conductance output file is: " + folder + "/conductance.asc",
                                      prefix + "kernel similarity index output file is: " + folder + "/ksim.asc",
                                      prefix + "kernel diversity index output file is: " + folder + "/kdi.asc",
                                      prefix + "kernel edge density index output file is: " + folder + "/kedi.asc",
                                      prefix + "kernel weighted edge density index output file is: " + folder +
                                          "/kwedi.asc",
                                      "[4] Run 1 ended.", "[4] Run completed in <time>, please review the results."}));
  std::vector<std::string> grids;
  for (const auto& e : fs::directory_iterator(Out() / "mwk_1")) grids.push_back(e.path().filename().string());
  std::sort(grids.begin(), grids.end());
  EXPECT_EQ(grids, (std::vector<std::string>{"conductance.asc", "hit_conductance.asc", "kdi.asc", "kedi.asc",
                                             "ksim.asc", "kwedi.asc", "raw_conductance.asc"}));
}

// A run on one thread and a run on four write the same grids to the byte:
// each of both types, every metric, on a map larger than a few kernels so
// that the kernels of different workers overlap.
TEST_F(KernelRun, OneAndFourThreadsWriteTheSameGrids) {
  const int rows = 40, cols = 60;
  std::vector<int> map;
  std::uint32_t state = 12345;
  for (int k = 0; k < rows * cols; ++k) {
    state = state * 1664525u + 1013904223u;
    const int r = k / cols, c = k % cols;
    // Blocks of 5 x 5 cells, one in eight of them background, a few cells
    // of each block of another class.
    const int block = (r / 5) * 13 + (c / 5) * 7;
    map.push_back((state >> 28) == 0 ? static_cast<int>(1 + (state >> 24) % 3) : block % 8 == 0 ? 999 : 1 + block % 3);
  }
  const std::string line = Line(WriteAscii("big.asc", map, cols), rows, cols, "IDF_ASCII");
  const std::string batch = WriteBatch({line});
  for (const char* type : {"8", "9"}) {
    SCOPED_TRACE(type);
    const std::vector<std::string> args = {
        "--batch", batch, "--type", type, "--metrics", "xCONDUCTANCE,xKSIMI,xKDIVI,xKEDI,xKCWEDI", "--set",
        "UNIPOINTS_BANDWIDTH=50", "--set", "UNIPOINTS_PERCENTAGE=20", "--set", "xUSE_SOURCE_PROBABILITY_NONE=1",
        "--set", "pclTABLE_PATH_SIMILARITY=" + Table("simi.ksq"), "--set",
        "pclTABLE_PATH_EDGE_CONTRAST=" + Table("contrast.ksq")};
    ASSERT_EQ(Run(args, {"PLX_THREADS=1"}).status, 0);
    ASSERT_EQ(Run(args, {"PLX_THREADS=4"}).status, 0);
    const std::string stem = std::string(type) == "8" ? "uniform_" : "mwk_";
    const fs::path one = Out() / (stem + "1"), four = Out() / (stem + "2");
    for (const char* grid :
         {"conductance", "raw_conductance", "hit_conductance", "ksim", "kdi", "kedi", "kwedi"}) {
      const std::string name = std::string(grid) + ".asc";
      ASSERT_TRUE(fs::exists(one / name)) << name;
      EXPECT_EQ(plxtest::ReadBytes(one / name), plxtest::ReadBytes(four / name)) << name;
    }
  }
}

// Settings the kernels cannot run with halt the run with one error line,
// and leave no output folder; the run then ends saying it analysed nothing.
// A bandwidth of 0, a sampled percentage of 0 and a table file that is not
// there (or not even named) are refused by the check, before the run.
TEST_F(KernelRun, RefusedSettingsAndMissingTablesWriteNothing) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {"no lattice step",
       {"--metrics", "xCONDUCTANCE", "--set", "UNIPOINTS_BANDWIDTH=30", "--set", "xUSE_SOURCE_PROBABILITY_NONE=1",
        "--set", "UNIPOINTS_PERCENTAGE=1"},
       "[Bad parameter: a sampling intensity of 1 % of 48 cells gives no sample cell.]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--batch", Batch(), "--type", "8"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const DriverRun run = Run(args);
    EXPECT_EQ(run.status, 3);
    std::vector<std::string> errors;
    for (const std::string& line : run.log)
      if (line.rfind("[2] ", 0) == 0) errors.push_back(line);
    // (The model's own preparation may log before, such as a table file it
    // cannot open.)
    ASSERT_FALSE(errors.empty());
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[errors.size() - 2], "[2] " + c.error + ". Model execution halted.");
    EXPECT_EQ(plxtest::TimesHidden(errors).back(),
              "[2] Run ended in <time>: no raster was analysed to the end (1 of 1: 1 failed).");
    EXPECT_FALSE(fs::exists(Out()));
  }
  const struct {
    std::vector<std::string> args;
    std::string refusal;
  } refused[] = {
      {{"--metrics", "xKCWEDI", "--set", "UNIPOINTS_BANDWIDTH=30"},
       "[2] The metric selection require the Edge Constrast table but the table is not loaded."},
      {{"--metrics", "xKDIVI"},
       "[2] The kernel radius (bandwidth) of Cell metrics (UNIPOINTS_BANDWIDTH) must be a number above 0; it is 0."},
      // No sampling intensity: the lattice of conductance would hold no cell.
      {{"--metrics", "xCONDUCTANCE", "--set", "UNIPOINTS_BANDWIDTH=30", "--set", "xUSE_SOURCE_PROBABILITY_NONE=1"},
       "[2] The percentage of landscape sampled of Cell metrics (UNIPOINTS_PERCENTAGE) must be a number above 0 and "
       "at most 100; it is 0."},
      {{"--metrics", "xKDIVI", "--set", "UNIPOINTS_BANDWIDTH=30", "--set", "UNIPOINTS_KERNEL_TYPE=1", "--set",
        "xUSE_RESISTANCE_TABLE=1", "--set", "XCELL_CONNECTEDNESS_RESISTANCE_TABLE=" + Table("none.ksq")},
       "[2] The resistance table of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_TABLE) names no file that can be "
       "read: " +
           Table("none.ksq")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.refusal);
    std::vector<std::string> args = {"--batch", Batch(), "--type", "8"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const DriverRun run = Run(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(std::find(run.log.begin(), run.log.end(), c.refusal), run.log.end());
    EXPECT_FALSE(fs::exists(Out()));
  }
}

// Every analysis type for which the session's factory has a builder reaches
// its engine through the driver (the driver may then refuse the settings,
// but not for want of an engine); types without one get none.
TEST_F(KernelRun, EveryTypeReachesTheEngineOfItsBuilder) {
  auto session = plx::CreateSession(std::make_shared<plxtest::FakeUI>(), plx::CreateIOServicesDISK(), plx::EngineBuilders());
  auto previous = plx::SetSession(session);
  auto model = plx::CreateModel(1);
  session->SetModel(model);
  std::vector<int> withEngine;
  for (int type = 1; type <= 10; ++type) {
    model->SetAnalysisType(type);
    if (session->GetEngineFactory().CreateEngine()) withEngine.push_back(type);
  }
  plx::SetSession(previous);
  EXPECT_EQ(withEngine, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  for (int type = 1; type <= 10; ++type) {
    SCOPED_TRACE(type);
    const DriverRun run = Run({"--batch", Batch(), "--type", std::to_string(type), "--metrics", "xKDIVI"});
    const std::string none = "[2] No engine for analysis type " + std::to_string(type) + ".";
    const bool refused = std::find(run.log.begin(), run.log.end(), none) != run.log.end();
    const bool expected = std::find(withEngine.begin(), withEngine.end(), type) != withEngine.end();
    EXPECT_EQ(refused, !expected);
    EXPECT_EQ(run.status == 1, !expected);
  }
}
