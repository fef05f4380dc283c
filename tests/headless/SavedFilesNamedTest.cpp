// What a save writes is named where a user reads about it: the driver's
// --help names every file a save wrote (the table of the samples of a
// sampled run and the patch-ID grids' folder included), and a save that
// moved an earlier set aside says in its end line where that set went.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "HeadlessRunFixture.h"
#include "support/FolderNames.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::WriteBytes;

class SavedFilesNamed : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    std::vector<int> map;
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) map.push_back(1 + (r / 4 + c / 3) % 3);
    batch_ = WriteBatch({Line(WriteAscii("map.asc", map, 12), 12, 12, "IDF_ASCII")});
    WriteBytes(in() / "points.kpt", "KPT_TABLE\r\n[1 : 4 : 4][2 : 7 : 7]\r\n");
    fs::create_directory(out());
  }
  fs::path out() const { return dir_.path() / "out"; }

  // Each analysis type's run with its save asked for: the whole landscape
  // with its patch-ID grids, and points, whose samples have a table.
  DriverRun Save(int type, const std::string& base) {
    std::vector<std::string> args = {"--batch", batch_, "--out", P(out() / base), "--type", std::to_string(type)};
    const std::vector<std::string> more =
        type == 1 ? std::vector<std::string>{"--metrics", "pAREA,cCA,lTA", "--set", "GENERATE_PATCH_ID_FILE=1"}
                  : std::vector<std::string>{"--metrics", "lTA,cCA,pAREA", "--set",
                                             "PUPP_TABLE_PATH=" + P(in() / "points.kpt"), "--set",
                                             "KERNEL_SQUARE_SIDE_PUPP=30"};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }

  std::string batch_;
};

std::string Usage() {
  std::string out;
  FILE* help = ::popen((std::string(PLX_HEADLESS_RUN) + " --help 2>&1").c_str(), "r");
  if (help == nullptr) return out;
  for (char buffer[256]; std::fgets(buffer, sizeof buffer, help) != nullptr;) out += buffer;
  ::pclose(help);
  return out;
}

TEST_F(SavedFilesNamed, TheUsageNamesEveryFileASaveWrites) {
  ASSERT_EQ(Save(1, "whole").status, 0);
  ASSERT_EQ(Save(5, "points").status, 0);
  const std::string usage = Usage();
  ASSERT_FALSE(usage.empty());
  const std::vector<std::string> names = plxtest::FolderNames(out());
  for (const char* written : {"whole.pid", "points.sample"})
    EXPECT_NE(std::find(names.begin(), names.end(), written), names.end()) << written;
  for (const std::string& name : names) {
    // "whole.land" is named "BASE.land" by the usage.
    const std::string named = "BASE" + name.substr(name.find('.'));
    EXPECT_NE(usage.find(named), std::string::npos) << named << " is not in the usage:\n" << usage;
  }
}

// The second and third saves under a base move the set before them aside,
// all its files under one number, and their end lines say where: the user
// finds the earlier results without searching the folder. The first save
// moved nothing and says nothing of it.
TEST_F(SavedFilesNamed, ASaveThatMovedAnEarlierSetAsideSaysWhereItWent) {
  for (int type : {1, 5}) {
    SCOPED_TRACE(type);
    const std::string base = type == 1 ? "walk" : "plots";
    const std::string path = P(out() / base);
    for (int save = 1; save <= 3; ++save) {
      const DriverRun run = Save(type, base);
      ASSERT_EQ(run.status, 0);
      const std::string moved =
          save == 1 ? "" : " (the earlier results were moved to " + path + ".*_bk" + std::to_string(save - 1) + ")";
      EXPECT_NE(std::find(run.log.begin(), run.log.end(),
                          "[4] Results saved using base file name: " + path + moved + "."),
                run.log.end())
          << moved << "\n" << testing::PrintToString(run.log);
    }
    for (const char* rest : {".land", ".class", ".patch"})
      for (const char* backup : {"_bk1", "_bk2"}) EXPECT_TRUE(fs::exists(path + rest + backup)) << rest << backup;
    EXPECT_EQ(fs::exists(path + ".pid_bk2"), type == 1);
    EXPECT_EQ(fs::exists(path + ".sample_bk2"), type == 5);
  }
}

}  // namespace
