// Numbered temporary files in a shared folder: held by the process that uses
// them, removed by a sweep once nobody holds them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/TempFileHold.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/OtherProcessHold.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plxtest::FolderNames;
using plxtest::WriteBytes;

// The lock file of this user's holds.
const std::string kHolds = "~plx_holds_" + std::to_string(::geteuid());

TEST(TempFileHold, NumbersOfTheNamesOfOneKind) {
  const struct {
    const char* name;
    long long number;
  } cases[] = {{"~pid_tmp1v", 1},          {"~pid_tmp12v.asc", 12},      {"~pid_tmp3v.asc.aux.xml", 3},
               {"~pid_tmp3v.hdr", 3},      {"~pid_tmpv.asc", -1},        {"~pid_tmp3vx.hdr", -1},
               {"~pid_tmp3", -1},          {"~pid_tmp3w.asc", -1},       {"pid_tmp3v.asc", -1},
               {"~pid_tmp-3v.asc", -1},    {"~pid_tmp0003v", 3},         {"~pid_tmp99999999999999999999v", -1}};
  for (const auto& c : cases) EXPECT_EQ(plx::TempFileNumber(c.name, "~pid_tmp", "v"), c.number) << c.name;
}

// The files of a number nobody holds go, with every file of their name; a
// number this process holds (twice: letting one hold go keeps it) stays,
// and so do files of other names and folders. Nothing of the holds is left
// once none is held.
TEST(TempFileHold, ASweepRemovesTheFilesOfNumbersNobodyHolds) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  for (const char* name : {"~pid_tmp1v.bil", "~pid_tmp1v.hdr", "~pid_tmp2v.asc", "~pid_tmp2v.prj", "~pid_tmp3v",
                           "~pid_tmp3vx.hdr", "~plx_tmp1B", "map.asc"})
    WriteBytes(d / name, "x");
  fs::create_directory(d / "~pid_tmp4v.asc");
  {
    auto first = plx::TempFileHold::Hold(d, 2);
    auto second = plx::TempFileHold::Hold(d, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Number(), 2);
    first.reset();
    plx::RemoveUnheldTempFiles(d, "~pid_tmp", "v");
    EXPECT_EQ(FolderNames(d), (std::vector<std::string>{"map.asc", "~pid_tmp2v.asc", "~pid_tmp2v.prj",
                                                        "~pid_tmp3vx.hdr", "~pid_tmp4v.asc", kHolds, "~plx_tmp1B"}));
  }
  plx::RemoveUnheldTempFiles(d, "~pid_tmp", "v");
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{"map.asc", "~pid_tmp3vx.hdr", "~pid_tmp4v.asc", "~plx_tmp1B"}));
}

// A sweep in another folder, or of numbers not held here, leaves the holds
// of this one alone; holds of two folders are apart.
TEST(TempFileHold, HoldsBelongToTheirFolder) {
  plxtest::TempDir dir;
  fs::create_directory(dir.path() / "a");
  fs::create_directory(dir.path() / "b");
  WriteBytes(dir.path() / "a" / "~pid_tmp1v.asc", "a");
  WriteBytes(dir.path() / "b" / "~pid_tmp1v.asc", "b");
  auto held = plx::TempFileHold::Hold(dir.path() / "a", 1);
  ASSERT_TRUE(held);
  plx::RemoveUnheldTempFiles(dir.path() / "b", "~pid_tmp", "v");
  plx::RemoveUnheldTempFiles(dir.path() / "a", "~pid_tmp", "v");
  EXPECT_TRUE(fs::exists(dir.path() / "a" / "~pid_tmp1v.asc"));
  EXPECT_FALSE(fs::exists(dir.path() / "b" / "~pid_tmp1v.asc"));
  EXPECT_EQ(FolderNames(dir.path() / "b"), std::vector<std::string>{});
}

// A claim holds a number for this process alone, whether or not a file of
// it exists: a number another process holds (a lock on its byte through a
// descriptor of its own) or this process holds already is refused, the next
// is taken, and a sweep leaves the claimed number's files until the claim
// goes.
TEST(TempFileHold, AClaimTakesOnlyANumberNobodyElseHolds) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  bool unusable = true;
  auto mine = plx::TempFileHold::Claim(d, 1, unusable);
  ASSERT_TRUE(mine);
  EXPECT_FALSE(unusable);
  EXPECT_FALSE(plx::TempFileHold::Claim(d, 1, unusable));
  EXPECT_FALSE(unusable);

  plxtest::OtherProcessHold other(d);
  ASSERT_TRUE(other.Hold(2));
  EXPECT_FALSE(plx::TempFileHold::Claim(d, 2, unusable));
  EXPECT_FALSE(unusable);
  auto third = plx::TempFileHold::Claim(d, 3, unusable);
  ASSERT_TRUE(third);
  // Nor does another process take a claimed number.
  EXPECT_FALSE(other.Hold(3));
  other.Close();

  WriteBytes(d / "~pid_tmp3v.asc", "x");
  plx::RemoveUnheldTempFiles(d, "~pid_tmp", "v");
  EXPECT_TRUE(fs::exists(d / "~pid_tmp3v.asc"));
  third.reset();
  mine.reset();
  plx::RemoveUnheldTempFiles(d, "~pid_tmp", "v");
  EXPECT_EQ(FolderNames(d), std::vector<std::string>{});
}

// A lock file that is not this user's plain file (a link planted in a
// shared folder) is never used: no hold, and no sweep removes anything.
TEST(TempFileHold, ALockFileThatIsNoPlainFileOfTheUserIsNotUsed) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  fs::create_directory(d / "elsewhere");
  fs::create_symlink(d / "elsewhere" / "locks", d / kHolds);
  WriteBytes(d / "~pid_tmp1v.asc", "x");
  EXPECT_FALSE(plx::TempFileHold::Hold(d, 1));
  bool unusable = false;
  EXPECT_FALSE(plx::TempFileHold::Claim(d, 1, unusable));
  EXPECT_TRUE(unusable);
  plx::RemoveUnheldTempFiles(d, "~pid_tmp", "v");
  EXPECT_TRUE(fs::exists(d / "~pid_tmp1v.asc"));
  EXPECT_TRUE(fs::is_empty(d / "elsewhere"));
}

}  // namespace
