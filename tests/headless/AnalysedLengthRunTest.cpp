// Whole runs whose window, tile or lattice step is laid in whole cells of
// 3000 m: where that is not the length asked, the log says once for the map
// what is analysed; a length of whole cells logs nothing more. The moving
// window of 12000 m is the window of 15000 m (its grids are the same bytes),
// and the log's window size is that window's own, not its layer's. The
// settings listing gives the rule with each length.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::ReadBytes;

class AnalysedLengthRun : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    // 8 x 8 cells of 3000 m in three classes, in blocks of 2 rows by 3 columns.
    std::vector<int> cells;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) cells.push_back(1 + (r / 2 + c / 3) % 3);
    map_ = WriteAscii("map.asc", cells, 8);
    batch_ = WriteBatch({map_ + ", 3000, 999, 8, 8, 1, 9999, IDF_ASCII"});
  }
  // The lines of the run's log that say what was analysed for a length.
  static std::vector<std::string> Notes(const DriverRun& run) {
    std::vector<std::string> notes;
    for (const std::string& line : run.log)
      if (line.find(" m asked: ") != std::string::npos) notes.push_back(line);
    return notes;
  }
  // Every file of a folder with its bytes, in name order.
  static std::vector<std::string> FolderBytes(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
      files.push_back(e.path().filename().string() + "\n" + ReadBytes(e.path()));
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string map_, batch_;
};

TEST_F(AnalysedLengthRun, ALengthLaidOtherwiseThanAskedIsNamedOnce) {
  const std::string why = " cells of 3000 m: ";
  const struct {
    const char* type;
    std::vector<std::string> settings;  // --set values
    const char* metrics;
    std::string note;  // empty: none
  } cases[] = {
      {"2", {"KERNEL_SQUARE_SIDE_XMWA=12000"}, "lSHDI",
       "[4] 12000 m asked: a window of 5 x 5 cells, 15000 m, is analysed (The square side length of Moving window "
       "(KERNEL_SQUARE_SIDE_XMWA), on" + why + "a window is its centre cell and half its side in whole cells on "
       "each side, an odd number of cells across, the rest dropped)."},
      {"2", {"KERNEL_SQUARE_SIDE_XMWA=15000"}, "lSHDI", ""},
      // Half of 6000 m is one cell: 3 cells across.
      {"2", {"KERNEL_SQUARE_SIDE_XMWA=6000"}, "lSHDI",
       "[4] 6000 m asked: a window of 3 x 3 cells, 9000 m, is analysed (The square side length of Moving window "
       "(KERNEL_SQUARE_SIDE_XMWA), on" + why + "a window is its centre cell and half its side in whole cells on "
       "each side, an odd number of cells across, the rest dropped)."},
      {"4", {"TILE_SIZE_XUNI=5999"}, "lTA",
       "[4] 5999 m asked: a tile of 1 x 1 cell, 3000 m, is analysed (The tile side length of Uniform tiles "
       "(TILE_SIZE_XUNI), on" + why + "a tile is laid in whole cells, the rest of its side dropped)."},
      {"4", {"TILE_SIZE_XUNI=6000"}, "lTA", ""},
      {"6", {"KERNEL_SHAPE_RWOV=1", "KERNEL_CIRCLE_RADIUS_RWOV=5000", "SAMPLE_COUNT_RWOV=2"}, "lTA",
       "[4] 5000 m asked: a round window of radius 1 cell, 3000 m, 3 cells across, is analysed (The round radius "
       "of Random points with overlap (KERNEL_CIRCLE_RADIUS_RWOV), on" + why + "a radius is laid in whole cells "
       "about the centre cell, the rest dropped)."},
      {"6", {"KERNEL_SHAPE_RWOV=1", "KERNEL_CIRCLE_RADIUS_RWOV=6000", "SAMPLE_COUNT_RWOV=2"}, "lTA", ""},
      // The square side of the same type is not what a round window reads.
      {"6", {"KERNEL_SHAPE_RWOV=1", "KERNEL_CIRCLE_RADIUS_RWOV=6000", "KERNEL_SQUARE_SIDE_RWOV=4000",
             "SAMPLE_COUNT_RWOV=2"}, "lTA", ""},
      {"8", {"UNIPOINTS_INTENSITY_TYPE=2", "UNIPOINTS_CELL_DISTANCE=4500", "UNIPOINTS_BANDWIDTH=9000",
             "xUSE_SOURCE_PROBABILITY_NONE=1"}, "xCONDUCTANCE",
       "[4] 4500 m asked: sample cells 1 cell apart, 3000 m, are analysed (The sampling distance of Cell metrics "
       "(UNIPOINTS_CELL_DISTANCE), on" + why + "the step is laid in whole cells, the rest dropped)."},
      {"8", {"UNIPOINTS_INTENSITY_TYPE=2", "UNIPOINTS_CELL_DISTANCE=6000", "UNIPOINTS_BANDWIDTH=9000",
             "xUSE_SOURCE_PROBABILITY_NONE=1"}, "xCONDUCTANCE", ""},
      // A lattice of a share of the landscape reads no distance.
      {"8", {"UNIPOINTS_INTENSITY_TYPE=1", "UNIPOINTS_PERCENTAGE=50", "UNIPOINTS_CELL_DISTANCE=4500",
             "UNIPOINTS_BANDWIDTH=9000", "xUSE_SOURCE_PROBABILITY_NONE=1"}, "xCONDUCTANCE", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.settings[0] + " " + c.settings[1 % c.settings.size()]);
    std::vector<std::string> args = {"--batch", batch_, "--type", c.type, "--metrics", c.metrics,
                                     "--out", P(dir_.path() / "res")};
    for (const std::string& s : c.settings) args.insert(args.end(), {"--set", s});
    const DriverRun run = Run(args);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note}, Notes(run));
  }
}

// The moving window of 12000 m on cells of 3000 m is 5 x 5 cells: the run
// writes the grids of the window of 15000 m, and the memory plan's window
// layer is the same 7 x 7 cells (the window with its ring) for both.
TEST_F(AnalysedLengthRun, TheMovingWindowAnalysedIsTheOneNamed) {
  std::vector<std::vector<std::string>> grids;
  for (const char* side : {"12000", "15000"}) {
    SCOPED_TRACE(side);
    const DriverRun run = Run({"--batch", batch_, "--type", "2", "--metrics", "lSHDI,cPLAND", "--set",
                               std::string("KERNEL_SQUARE_SIDE_XMWA=") + side});
    ASSERT_EQ(0, run.status);
    EXPECT_NE(std::find(run.log.begin(), run.log.end(), "[4] Window size: 7 rows, 7 columns (0k)"), run.log.end());
    grids.push_back(FolderBytes(map_ + "_mw" + std::to_string(grids.size() + 1)));
  }
  EXPECT_EQ(4u, grids[0].size());  // shdi and pland of classes 1 to 3
  EXPECT_EQ(grids[0], grids[1]);
}

// The listing of what a type reads says how each length is laid, with the
// example of the log above.
TEST_F(AnalysedLengthRun, TheListingGivesTheRuleOfEachLength) {
  const struct {
    const char* type;
    std::string setting, rule;
  } cases[] = {
      {"2", "KERNEL_SQUARE_SIDE_XMWA",
       "laid as its centre cell and half the side in whole cells on each side, the rest dropped: an odd number of "
       "cells across (12000 m on cells of 3000 m: 5 x 5 cells, 15000 m), which the log says"},
      {"6", "KERNEL_CIRCLE_RADIUS_RWOV",
       "the radius laid in whole cells about the centre cell, the rest dropped (5000 m on cells of 3000 m: 1 cell, "
       "3000 m, 3 cells across), which the log says"},
      {"4", "TILE_SIZE_XUNI",
       "laid in whole cells, the rest dropped (5999 m on cells of 3000 m: 1 cell, 3000 m), which the log says"},
      {"8", "UNIPOINTS_CELL_DISTANCE",
       "laid in whole cells, the rest dropped (4500 m on cells of 3000 m: 1 cell, 3000 m), which the log says"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    std::string output;
    FILE* out = ::popen((std::string(PLX_HEADLESS_RUN) + " --settings " + c.type + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(nullptr, out);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) output += buffer;
    ASSERT_EQ(0, ::pclose(out));
    const std::size_t at = output.find("  " + c.setting + " (");
    ASSERT_NE(std::string::npos, at);
    const std::size_t rule = output.find("      rule: ", at);
    ASSERT_NE(std::string::npos, rule);
    const std::string line = output.substr(rule, output.find('\n', rule) - rule);
    EXPECT_NE(std::string::npos, line.find(c.rule)) << line;
  }
}

}  // namespace
