// The note that the maximum number of classes is below the classes of a map
// (its relative patch richness then has no value) comes once for each map,
// naming the map, in every analysis type that writes the metric: not once for
// each tile or random window under the sample's name, and not, in a moving
// window, with no name at all. The log is the same on one thread and on four.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"
#include "support/RunFolderName.h"

namespace fs = std::filesystem;
using plxtest::DriverRun;

namespace {

// Maps of 40 by 40 cells of 10 m in blocks of 2 by 3 cells of 3 classes:
// every tile of 10 by 10 cells, every window of 3 by 3 cells and every
// random window of 5 by 5 holds at least 2 classes, more than a maximum of 1.
constexpr int kMapSide = 40;

class RichnessNote : public plxtest::HeadlessRun {
 protected:
  std::string Map(const std::string& name) {
    std::vector<int> values;
    for (int r = 0; r < kMapSide; ++r)
      for (int c = 0; c < kMapSide; ++c) values.push_back(1 + (r / 2 + c / 3) % 3);
    return WriteAscii(name, values, kMapSide);
  }
  // Removes what a run wrote beside the maps and in the test's folder, so
  // that the next run writes the same names.
  void RemoveOutputs(const std::vector<std::string>& maps) {
    for (const fs::path& folder : {in(), dir_.path()})
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (std::find(maps.begin(), maps.end(), path) != maps.end() || entry.path() == in() ||
            entry.path() == tmp() || entry.path().extension() == ".kbt")
          continue;
        fs::remove_all(entry.path());
      }
  }
};

TEST_F(RichnessNote, ComesOncePerMapNamingItInEveryTypeWhateverTheThreads) {
  const std::string a = Map("a.asc"), b = Map("b.asc");
  const std::string note =
      "[3] The maximum number of classes (lMAX_CLASS_NUMBER) is 1, fewer than the classes with patches in %s: the "
      "relative patch richness (lRPR) of a landscape or sample that holds more classes is written as N/A, not as a "
      "share above 100 %.";
  const struct Case {
    const char* name;
    std::vector<std::string> maps;
    std::vector<std::string> args;
  } cases[] = {
      {"whole landscape, two maps", {a, b}, {"--type", "1", "--out", "%dir%/res"}},
      {"moving window", {a}, {"--type", "2", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"}},
      {"16 uniform tiles", {a}, {"--type", "4", "--set", "TILE_SIZE_XUNI=100", "--out", "%dir%/res"}},
      {"20 random windows",
       {a},
       {"--type", "6", "--set", "KERNEL_SQUARE_SIDE_RWOV=50", "--set", "SAMPLE_COUNT_RWOV=20", "--random-seed", "7",
        "--out", "%dir%/res"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    for (const std::string& map : c.maps) lines.push_back(Line(map, kMapSide, kMapSide, "IDF_ASCII"));
    std::vector<std::string> args = {"--batch", WriteBatch(lines), "--metrics", "lPR,lRPR", "--set",
                                     "lMAX_CLASS_NUMBER=1"};
    for (std::string arg : c.args) {
      plxtest::Replace(arg, "%dir%", P(dir_.path()));
      args.push_back(arg);
    }
    std::vector<std::string> oneThread;
    for (const char* threads : {"1", "4"}) {
      SCOPED_TRACE(std::string(threads) + " threads");
      RemoveOutputs({a, b});
      const DriverRun run = Run(args, {std::string("PLX_THREADS=") + threads});
      const std::vector<std::string> log = plxtest::RunFolderHidden(plxtest::TimesHidden(run.log));
      ASSERT_EQ(run.status, 0);
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back(), plxtest::kCompleted);
      std::vector<std::string> said;
      for (const std::string& line : log)
        if (line.find("(lMAX_CLASS_NUMBER)") != std::string::npos) said.push_back(line);
      std::vector<std::string> expected;
      for (const std::string& map : c.maps) {
        std::string line = note;
        plxtest::Replace(line, "%s", map);
        expected.push_back(line);
      }
      EXPECT_EQ(said, expected);
      // The machine's free memory, read at the start of each run, is no
      // part of the comparison.
      std::vector<std::string> compared;
      for (const std::string& line : log)
        if (line.rfind("[4] Physical memory:", 0) != 0) compared.push_back(line);
      if (oneThread.empty())
        oneThread = compared;
      else
        EXPECT_EQ(compared, oneThread) << "the log of 4 threads differs from that of one";
    }
  }
}

}  // namespace
