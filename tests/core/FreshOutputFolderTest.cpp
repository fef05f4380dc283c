// The numbered folders runs make for their grids: new grids go straight under
// their names and reach the disk together when the run is done; a folder
// whose run was killed keeps its mark and goes with the next run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileReplacement.h"
#include "core/FreshOutputFolder.h"
#include "core/TextUtil.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/SystemCallHooks.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plxtest::FolderNames;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

const std::string kMark = plx::FreshOutputFolder::kMark;

// Writes `text` to `path` the way the grid writers do; whether it went
// straight under its name, and what the folder held while it was open.
struct Written {
  bool direct = false;
  std::vector<std::string> namesWhileOpen;
};
Written WriteLikeAGridWriter(const fs::path& path, const std::string& text) {
  Written written;
  plx::FileReplacement save;
  EXPECT_TRUE(save.Prepare(WidenString(path.string())));
  const int fd = save.OpenFresh();
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
  written.direct = save.Direct();
  written.namesWhileOpen = FolderNames(path.parent_path());
  EXPECT_TRUE(save.Commit());
  return written;
}

std::unique_ptr<plx::FreshOutputFolder> Make(const fs::path& path) {
  std::error_code ec;
  auto folder = plx::FreshOutputFolder::Make(path, ec);
  EXPECT_TRUE(folder) << ec.message();
  return folder;
}

TEST(FreshOutputFolder, NewGridsGoStraightUnderTheirNamesAndReachTheDiskTogetherAtTheEnd) {
  plxtest::TempDir dir;
  const fs::path path = dir.path() / "map.asc_mw1";
  auto folder = Make(path);
  ASSERT_TRUE(folder);
  EXPECT_EQ(FolderNames(path), std::vector<std::string>{kMark});

  std::vector<std::vector<std::string>> atFlush;
  plxtest::ScopedSyncfsHook flushes([&](int fd) {
    atFlush.push_back(FolderNames(path));
    return plxtest::SystemSyncfs(fd);
  });
  const char* grids[] = {"ca_1.asc", "ca_2.asc", "shdi.asc"};
  std::vector<std::string> seen = {kMark};
  for (const char* grid : grids) {
    const Written written = WriteLikeAGridWriter(path / grid, std::string("cells of ") + grid);
    EXPECT_TRUE(written.direct) << grid;
    seen.push_back(grid);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(written.namesWhileOpen, seen) << "no fresh name beside " << grid;
  }
  EXPECT_TRUE(atFlush.empty());  // nothing is flushed grid by grid

  EXPECT_TRUE(folder->Finish());
  // One flush, with every grid in the folder and the mark still on it.
  ASSERT_EQ(atFlush.size(), 1u);
  EXPECT_EQ(atFlush[0], seen);
  EXPECT_EQ(FolderNames(path), (std::vector<std::string>{"ca_1.asc", "ca_2.asc", "shdi.asc"}));
  for (const char* grid : grids) EXPECT_EQ(ReadBytes(path / grid), std::string("cells of ") + grid);

  // Once finished, a grid saved there again replaces the safe way.
  EXPECT_FALSE(WriteLikeAGridWriter(path / "shdi.asc", "again").direct);
  EXPECT_FALSE(WriteLikeAGridWriter(path / "new.asc", "new").direct);
  EXPECT_EQ(ReadBytes(path / "shdi.asc"), "again");
}

// A file already under the name (the same grid written twice) is replaced
// the safe way; a folder the run did not make is no fresh folder.
TEST(FreshOutputFolder, OnlyNewFilesInTheRunsOwnFolderGoStraight) {
  plxtest::TempDir dir;
  auto folder = Make(dir.path() / "mwk_1");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(WriteLikeAGridWriter(dir.path() / "mwk_1" / "kdi.asc", "one").direct);
  EXPECT_FALSE(WriteLikeAGridWriter(dir.path() / "mwk_1" / "kdi.asc", "two").direct);
  EXPECT_EQ(ReadBytes(dir.path() / "mwk_1" / "kdi.asc"), "two");
  fs::create_directory(dir.path() / "other");
  EXPECT_FALSE(WriteLikeAGridWriter(dir.path() / "other" / "kdi.asc", "x").direct);
  EXPECT_FALSE(WriteLikeAGridWriter(dir.path() / "beside.asc", "x").direct);
}

// A run that ends in its process closes its folder: on disk, mark gone. A
// flush that fails keeps the mark: the grids may not be on the disk.
TEST(FreshOutputFolder, ClosingFinishesAndAFailedFlushKeepsTheMark) {
  plxtest::TempDir dir;
  {
    auto folder = Make(dir.path() / "uniform_1");
    WriteLikeAGridWriter(dir.path() / "uniform_1" / "ksim.asc", "k");
  }
  EXPECT_EQ(FolderNames(dir.path() / "uniform_1"), std::vector<std::string>{"ksim.asc"});

  auto folder = Make(dir.path() / "uniform_2");
  WriteLikeAGridWriter(dir.path() / "uniform_2" / "ksim.asc", "k");
  {
    plxtest::ScopedSyncfsHook failing([](int) {
      errno = EIO;
      return -1;
    });
    EXPECT_FALSE(folder->Finish());
  }
  EXPECT_EQ(FolderNames(dir.path() / "uniform_2"), (std::vector<std::string>{"ksim.asc", kMark}));
  EXPECT_FALSE(folder->Finish());  // closed
}

// A stopped run's folder: removed when it holds no grid; otherwise let go
// with its mark on the grids written, so it never looks complete, and like a
// killed run's it goes with the next run of the kind.
TEST(FreshOutputFolder, AStoppedRunsFolderGoesWhenEmptyAndKeepsItsMarkOtherwise) {
  plxtest::TempDir dir;
  auto empty = Make(dir.path() / "map.asc_mw1");
  EXPECT_FALSE(empty->Abandon());
  EXPECT_FALSE(fs::exists(dir.path() / "map.asc_mw1"));

  auto written = Make(dir.path() / "map.asc_mw2");
  WriteLikeAGridWriter(dir.path() / "map.asc_mw2" / "ca_1.asc", "grid");
  EXPECT_TRUE(written->Abandon());
  EXPECT_FALSE(plx::FreshOutputFolder::IsOpen(dir.path() / "map.asc_mw2"));
  EXPECT_FALSE(written->Finish());  // closed: the mark stays
  written.reset();
  EXPECT_EQ(FolderNames(dir.path() / "map.asc_mw2"), (std::vector<std::string>{"ca_1.asc", kMark}));
  plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
  EXPECT_FALSE(fs::exists(dir.path() / "map.asc_mw2"));
}

// The name is claimed by the folder's creation: an entry of the name, a
// file or a link that leads nowhere, makes the claim fail as taken.
TEST(FreshOutputFolder, AnEntryOfTheNameIsTaken) {
  plxtest::TempDir dir;
  WriteBytes(dir.path() / "a_mw1", "a file");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "a_mw2");
  for (const char* name : {"a_mw1", "a_mw2"}) {
    std::error_code ec;
    EXPECT_FALSE(plx::FreshOutputFolder::Make(dir.path() / name, ec)) << name;
    EXPECT_EQ(ec, std::errc::file_exists) << name;
  }
  std::error_code ec;
  EXPECT_FALSE(plx::FreshOutputFolder::Make(dir.path() / "missing" / "a_mw1", ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

// A folder of the kind with the mark and no holder is a killed run's: it
// goes, whatever it holds. A folder a run holds, one without the mark, and
// one of another name stay.
TEST(FreshOutputFolder, FoldersOfKilledRunsAreRemovedAndNoOthers) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  const auto killedRun = [&](const std::string& name) {
    fs::create_directories(d / name / "deeper");
    WriteBytes(d / name / "ca_1.asc", "half a gr");
    WriteBytes(d / name / "deeper" / "x", "x");
    WriteBytes(d / name / kMark, "");
  };
  killedRun("map.asc_mw1");
  killedRun("map.asc_mw12");
  auto held = Make(d / "map.asc_mw2");
  fs::create_directory(d / "map.asc_mw3");  // a finished run's
  WriteBytes(d / "map.asc_mw3" / "ca_1.asc", "whole");
  killedRun("map.asc_mw4x");    // not a number after the name
  killedRun("other.asc_mw1");  // another input's
  WriteBytes(d / "map.asc_mw5", "a file");

  plx::FreshOutputFolder::RemoveUnfinished(d, "map.asc_mw");
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{"map.asc_mw2", "map.asc_mw3", "map.asc_mw4x", "map.asc_mw5",
                                                      "other.asc_mw1"}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw2"), std::vector<std::string>{kMark});
  EXPECT_EQ(ReadBytes(d / "map.asc_mw3" / "ca_1.asc"), "whole");

  // Once its run is done and its holder gone, a finished folder stays too.
  held.reset();
  plx::FreshOutputFolder::RemoveUnfinished(d, "map.asc_mw");
  EXPECT_TRUE(fs::is_directory(d / "map.asc_mw2"));
}

}  // namespace
