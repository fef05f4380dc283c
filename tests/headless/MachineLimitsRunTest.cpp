// Whole runs of plx_headless_run within the limits of the machine it really
// has: a whole-landscape raster whose grids do not fit the memory is refused
// with a message before it is loaded while the rasters that fit are
// analysed; random windows under an address-space limit (ulimit -v) stop
// their drawing once their sets fill their share and the sets kept are saved;
// and a save past a file-size limit (ulimit -f) fails with its message and
// leaves the earlier results as they were, the program not ended by SIGXFSZ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "HeadlessRunFixture.h"
#include "support/Sanitizers.h"

namespace fs = std::filesystem;
using plxtest::DriverRun;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

namespace {

// Classes 1 to 5 drawn at random, the same every time.
std::vector<int> RandomClasses(int cells, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(1, 5);
  std::vector<int> values(static_cast<std::size_t>(cells));
  for (int& v : values) v = pick(rng);
  return values;
}

bool Logged(const DriverRun& run, const std::string& line) {
  return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
}

// The lines of a text file.
std::size_t LineCount(const fs::path& path) {
  const std::string text = ReadBytes(path);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class MachineLimitsRun : public plxtest::HeadlessRun {
 protected:
  // The address space the driver maps before it plans (its code, libraries and
  // threads, the worker threads' room counted as the plans count it), read from
  // the available memory a moving-window run logs under a generous limit.
  std::uint64_t DriverAddressSpace(const std::string& threads) {
    const std::string map = WriteAscii("tiny.asc", {1, 2, 1, 2, 1, 1, 3, 3, 3}, 3);
    const std::uint64_t generous = 1000000000;
    const DriverRun run = Run({"--batch", WriteBatch({Line(map, 3, 3, "IDF_ASCII")}), "--type", "2", "--metrics",
                               "lTA", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"},
                              {"PLX_THREADS=" + threads}, {"--as=" + std::to_string(generous)});
    const std::regex figures(R"(\[4\] Physical memory: ([0-9]+)k, available: ([0-9]+)k)");
    for (const std::string& line : run.log) {
      std::smatch m;
      // The limit, not the machine's memory, must be what holds the figures.
      if (std::regex_match(line, m, figures) && std::stoull(m[1]) == generous / 1024)
        return generous - std::stoull(m[2]) * 1024;
    }
    ADD_FAILURE() << "no figures held to the address-space limit in the log";
    return generous;
  }
};

// The whole-landscape analysis of a raster of 60 x 80 cells holds its class
// map and patch-ID grid, and keeps twice one grid in reserve: 4 grids of
// 62 x 82 cells (the border included) of 4 bytes, 81344 bytes (79.4 k). One
// byte less is refused before the raster is loaded, the bytes it needs are
// enough; the small raster beside it is analysed either way.
TEST_F(MachineLimitsRun, AWholeLandscapeThatDoesNotFitIsRefusedBeforeItIsLoaded) {
  const std::string big = WriteAscii("big.asc", RandomClasses(60 * 80, 3), 80);
  const std::string small = WriteAscii("small.asc", {1, 1, 2, 2, 1, 3, 3, 2, 999, 3, 1, 1}, 4);
  const std::string batch = WriteBatch({Line(big, 60, 80, "IDF_ASCII"), Line(small, 3, 4, "IDF_ASCII")});
  const std::uint64_t need = 4 * 62 * 82 * 4;
  for (const std::uint64_t memory : {need - 1, need}) {
    SCOPED_TRACE(memory);
    const std::string out = P(dir_.path() / ("res" + std::to_string(memory)));
    const DriverRun run = Run({"--batch", batch, "--type", "1", "--metrics", "pAREA,lTA", "--set",
                               "GENERATE_PATCH_ID_FILE=1", "--out", out, "--available-memory", std::to_string(memory)});
    EXPECT_EQ(run.status, memory < need ? 7 : 0);  // 7: one raster analysed of two
    if (memory < need) {
      const auto at = std::find(run.log.begin(), run.log.end(), "[4] Analyzing file: " + big);
      ASSERT_GE(std::distance(at, run.log.end()), 6);
      EXPECT_EQ(std::vector<std::string>(at, at + 6),
                (std::vector<std::string>{"[4] Analyzing file: " + big, "[4] Physical memory: 79k, available: 79k",
                                          "[4] Memory the analysis of the dataset needs: at least 80k",
                                          "[2] Cannot allocate memory for the input dataset.",
                                          "[4] Analysis failed for file: " + big, "[4] Analyzing file: " + small}));
      EXPECT_EQ(plxtest::TimesHidden(run.log).back(), "[3] Run ended in <time>: 1 of 2 rasters analysed; 1 failed.");
      EXPECT_FALSE(fs::exists(in() / "big_id8.asc"));
      EXPECT_EQ(LineCount(out + ".land"), 2u);  // the header and the small raster
    } else {
      EXPECT_FALSE(Logged(run, "[2] Cannot allocate memory for the input dataset."));
      EXPECT_TRUE(fs::exists(in() / "big_id8.asc"));
      EXPECT_EQ(LineCount(out + ".land"), 3u);
    }
  }
}

// Under an address-space limit the run plans by the space left, not by the
// machine's free memory: the drawing of random windows stops once their sets
// fill half of it, with its message, and the sets kept are saved. Planned by
// the free memory alone, the sets filled the address space until the run
// halted and the save could not start its threads: nothing was saved. The
// save makes a task arena for each set; unbound, the scheduler started new
// worker threads over them, each with a stack and an allocator arena, beyond
// the room planned for a run's threads, until one could not start: on a busy
// machine the save failed nearly every time.
TEST_F(MachineLimitsRun, RandomWindowsUnderAnAddressSpaceLimitStopTheirDrawingAndKeepTheirSets) {
  if (plxtest::kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not run under an address-space limit";
  const std::string map = WriteAscii("map.asc", RandomClasses(300 * 300, 5), 300);
  for (const std::string threads : {"2", "4"}) {
    SCOPED_TRACE(threads + " threads");
    // 150 MB beyond what the driver maps: half of it for about fifty sets.
    const std::uint64_t limit = DriverAddressSpace(threads) + 150000000;
    const std::string out = P(dir_.path() / ("res" + threads));
    // Windows of 100 x 100 cells and many patch metrics: each set takes about
    // a megabyte and a third.
    const DriverRun run = Run(
        {"--batch", WriteBatch({Line(map, 300, 300, "IDF_ASCII")}), "--type", "6", "--metrics",
         "pAREA,pPERIM,pGYRATE,pSHAPE,pFRAC,pPARA,pCIRCLE,pCONTIG,pCORE,pNCORE,pCAI,lTA,lPD", "--set",
         "NEIGHBORHOOD_RULE=4", "--set", "pclEDGE_DEPTH_FIXED_USE=1", "--set", "pclEDGE_DEPTH_FIXED_VAL=10", "--set",
         "KERNEL_SHAPE_RWOV=0", "--set", "KERNEL_SQUARE_SIDE_RWOV=1000", "--set", "SAMPLE_COUNT_RWOV=100000", "--set",
         "BORDER_PERCENT_RWOV=0", "--out", out, "--random-seed", "3"},
        {"PLX_THREADS=" + threads}, {"--as=" + std::to_string(limit)});
    EXPECT_EQ(run.status, 0);
    std::smatch stop;
    const std::regex stopped(
        R"(\[2\] Not enough memory to keep more result sets: the drawing of samples stopped after ([0-9]+) samples\. )"
        R"(Ask for fewer samples, or select fewer metrics or levels\.)");
    const auto line = std::find_if(run.log.begin(), run.log.end(),
                                   [&](const std::string& l) { return std::regex_match(l, stop, stopped); });
    ASSERT_NE(line, run.log.end());
    const std::size_t kept = std::stoul(stop[1]);
    EXPECT_GT(kept, 10u);
    EXPECT_LT(kept, 200u);
    EXPECT_TRUE(Logged(run, "[4] " + std::to_string(kept) + " points analysed."));
    EXPECT_TRUE(Logged(run, "[4] Results saved using base file name: " + out + "."));
    EXPECT_EQ(plxtest::TimesHidden(run.log).back(), "[4] Run completed in <time>, please review the results.");
    EXPECT_EQ(LineCount(out + ".land"), kept + 1);  // the header and a row a sample
  }
}

// Past a file-size limit the save's write fails (the program ignores the
// signal that would end it): the save says so, the earlier results are back
// in place byte for byte and no new result file is left.
TEST_F(MachineLimitsRun, ASavePastAFileSizeLimitFailsWithItsMessageAndKeepsTheEarlierResults) {
  const std::string map = WriteAscii("map.asc", RandomClasses(40 * 50, 7), 50);
  const fs::path base = dir_.path() / "res";
  const std::vector<std::string> levels = {"patch", "class", "land", "adj"};
  for (const std::string& level : levels) WriteBytes(base.string() + "." + level, "earlier " + level + "\r\n");
  // A patch file of hundreds of patches is far beyond 4096 bytes.
  const DriverRun run = Run({"--batch", WriteBatch({Line(map, 40, 50, "IDF_ASCII")}), "--type", "1", "--metrics",
                             "pAREA,pPERIM,cCA,lTA", "--out", base.string()},
                            {}, {"--fsize=4096"});
  EXPECT_EQ(run.status, 4);
  EXPECT_TRUE(Logged(run, "[2] Error writing output files on disk"));
  for (const std::string& level : levels)
    EXPECT_EQ(ReadBytes(base.string() + "." + level), "earlier " + level + "\r\n") << level;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    if (entry.path().filename().string().rfind("res", 0) == 0) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"res.adj", "res.class", "res.land", "res.patch"}));
}

}  // namespace
