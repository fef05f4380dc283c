// Whole runs on one thread and on several (PLX_THREADS): random maps with
// every patch, class and landscape metric that needs no property table
// (core areas with a fixed edge depth), once with short search distances
// (searched in the edge-cell grid) and once with long ones (searched in
// trees), give the same result files byte for byte.

#include <sched.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"
#include "core/CgroupCpu.h"
#include "core/TextUtil.h"
#include "model/AnalysisTypeTable.h"
#include "model/CModel_CAT.h"
#include "model/IMetrics.h"
#include "core/IModel_CAT.h"
#include "model/IScenario.h"
#include "files/CreateModel.h"

using plxtest::DriverRun;
using plxtest::HeadlessRun;
using plxtest::Python;
using plxtest::ReadBytes;

namespace {

// The internal names of every patch, class and landscape metric that needs
// no property table (contrast and similarity do) and that a run computes
// (the catalogue keeps slots that none does), joined by commas.
std::string TableFreeMetrics() {
  auto metrics = plx::CreateModel(1)->GetCurrentScenario()->GetMetrics();
  std::string names;
  for (std::int32_t id : metrics->GetIds()) {
    const std::string name = NarrowString(metrics->NameById(id));
    if (name.empty() || name[0] == 'x' || plx::NeverComputed(id)) continue;
    bool needsTable = false;
    for (const char* table : {"SIMI", "ECON", "CWED", "TECI"}) needsTable = needsTable || name.find(table) != std::string::npos;
    if (needsTable) continue;
    names += (names.empty() ? "" : ",") + name;
  }
  return names;
}

TEST_F(HeadlessRun, OneAndSeveralThreadsWriteTheSameFiles) {
  Python("make-random " + P(in()) + " a 140 170 5");
  Python("make-random " + P(in()) + " b 90 60 9");
  const std::string batch = WriteBatch({Line(P(in() / "a.asc"), 140, 170, "IDF_ASCII"),
                                        P(in() / "b.tif") + ", x, 999, x, x, 1, 9999, IDF_GeoTIFF"});
  const std::string metrics = TableFreeMetrics();
  const std::vector<std::string> common = {"--set", "pclEDGE_DEPTH_FIXED_USE=1", "--set", "pclEDGE_DEPTH_FIXED_VAL=20",
                                           "--set", "lMAX_CLASS_NUMBER=20"};
  struct Config {
    const char* name;
    std::vector<std::string> sets;
  } configs[] = {
      {"rule 8, grid", {"--set", "NEIGHBORHOOD_RULE=8", "--set", "pclSEARCH_RADIUS=60", "--set", "clTHRESHOLD_DISTANCE=40"}},
      {"rule 4, trees",
       {"--set", "NEIGHBORHOOD_RULE=4", "--set", "pclSEARCH_RADIUS=300", "--set", "clTHRESHOLD_DISTANCE=250"}},
  };
  const char* const extensions[] = {"patch", "class", "land", "adj"};
  for (const Config& config : configs) {
    std::vector<std::string> files;
    for (const char* threads : {"1", "3", "8"}) {
      const std::string out = P(dir_.path() / (std::string("res") + threads));
      std::vector<std::string> args = {"--batch", batch, "--metrics", metrics, "--out", out};
      args.insert(args.end(), common.begin(), common.end());
      args.insert(args.end(), config.sets.begin(), config.sets.end());
      const DriverRun run = Run(args, {std::string("PLX_THREADS=") + threads});
      ASSERT_EQ(run.status, 0) << config.name << ", " << threads << " threads";
      for (std::size_t k = 0; k < 4; ++k) {
        const std::string bytes = ReadBytes(out + "." + extensions[k]);
        if (files.size() < 4) {
          files.push_back(bytes);
          continue;
        }
        EXPECT_TRUE(bytes == files[k]) << config.name << ": the ." << extensions[k] << " file of " << threads
                                       << " threads differs from that of one thread";
      }
    }
    // Enough patches for the work to be shared: several hundred rows.
    EXPECT_GT(std::count(files[0].begin(), files[0].end(), '\n'), 400) << config.name;
    EXPECT_EQ(files[0].find("R_ERR"), std::string::npos) << config.name;
  }
}

// Runs given 2 of the machine's processors (as taskset -c and a batch
// system's CPU set do: the driver inherits this thread's affinity) use 2
// threads, and oneTBB says nothing on the standard error: a run asked it for
// a worker per processor of the machine and it warned, twice a run, that it
// ignored the request. The results are those of any other thread count.
TEST_F(HeadlessRun, ARunGivenTwoProcessorsSaysNothingOfTheOthers) {
  cpu_set_t own;
  CPU_ZERO(&own);
  ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
  cpu_set_t two;
  CPU_ZERO(&two);
  int found = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && found < 2; ++cpu)
    if (CPU_ISSET(cpu, &own)) CPU_SET(cpu, &two), ++found;
  if (found < 2) GTEST_SKIP() << "this process may use fewer than 2 processors";
  if (plx::ReadCgroupProcessors().value_or(2) < 2) GTEST_SKIP() << "the control group's CPU quota pays for 1 processor";
  Python("make-random " + P(in()) + " a 120 150 5");
  const std::string batch = WriteBatch({Line(P(in() / "a.asc"), 120, 150, "IDF_ASCII")});
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"whole landscape", {"--metrics", "pAREA,cPLAND,lTA,lNP"}},
      {"random windows", {"--type", "6", "--metrics", "lTA,lNP", "--set", "KERNEL_SQUARE_SIDE_RWOV=50", "--set",
                          "SAMPLE_COUNT_RWOV=40", "--random-seed", "7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> files;
    for (const char* threads : {"", "PLX_THREADS=2", "PLX_THREADS=8"}) {
      SCOPED_TRACE(threads);
      const std::string out = P(dir_.path() / (std::string("res") + (*threads ? threads + 12 : "")));
      std::vector<std::string> args = {"--batch", batch, "--out", out};
      args.insert(args.end(), c.args.begin(), c.args.end());
      ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
      const DriverRun run = Run(args, {*threads ? threads : "PLX_THREADS="});
      ASSERT_EQ(sched_setaffinity(0, sizeof own, &own), 0);
      ASSERT_EQ(run.status, 0);
      const std::string err = ReadBytes(dir_.path() / "stderr.txt");
      EXPECT_EQ(err.find("TBB Warning"), std::string::npos) << err;
      files.push_back(ReadBytes(out + ".land"));
    }
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
  }
}

}  // namespace
