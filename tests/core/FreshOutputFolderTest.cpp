// The numbered folders runs make for their grids: new grids go straight under
// their names and reach the disk together when the run is done; a folder
// whose run was killed keeps its mark and goes with the next run, and only
// such a folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileReplacement.h"
#include "core/FreshOutputFolder.h"
#include "core/TextUtil.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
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
// flush that fails keeps the mark: the grids may not be on the disk; and
// keeps the folder, whose run ended saying so.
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
  // The run said its grids were not put on disk; they are the user's, and
  // the next run leaves them.
  plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "uniform_");
  EXPECT_EQ(FolderNames(dir.path() / "uniform_2"), (std::vector<std::string>{"ksim.asc", kMark}));
}

// A stopped run's folder: removed when it holds no grid; otherwise let go
// with an empty mark on the grids written, so it never looks complete, and
// kept: it is the user's now, and no later run of the kind removes it.
TEST(FreshOutputFolder, AStoppedRunsFolderGoesWhenEmptyAndIsKeptOtherwise) {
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
  EXPECT_EQ(ReadBytes(dir.path() / "map.asc_mw2" / kMark), "");
  plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
  EXPECT_EQ(FolderNames(dir.path() / "map.asc_mw2"), (std::vector<std::string>{"ca_1.asc", kMark}));
  EXPECT_EQ(ReadBytes(dir.path() / "map.asc_mw2" / "ca_1.asc"), "grid");
  EXPECT_TRUE(plxtest::TestLog().Texts().empty());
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

// A run killed outright while it writes its folder: a child process makes
// the folder, writes the grids straight in and is killed, so that only the
// system drops its lock.
void KilledRun(const fs::path& path, const std::vector<std::string>& grids) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::error_code ec;
    auto folder = plx::FreshOutputFolder::Make(path, ec);
    if (!folder) ::_exit(1);
    for (const std::string& grid : grids) WriteBytes(path / grid, "half a gr");
    ::kill(::getpid(), SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << path;
}

// Only a folder of the kind that a killed run made, as its mark records,
// goes, and each thing removed is named in the log. A folder a run holds, a
// finished or stopped one, one of another name or another input's, and a
// user's folder of the name stay whatever they hold: with an empty mark (an
// earlier version's, or made by hand), with a copy of a killed run's folder
// and its mark, with a link to a killed run's mark, or a killed run's folder
// the user has put a folder of their own into.
TEST(FreshOutputFolder, OnlyFoldersKilledRunsMadeAreRemovedAndEachRemovalIsLogged) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  KilledRun(d / "map.asc_mw1", {"ca_1.asc", "np.asc", "np.asc.aux.xml"});
  KilledRun(d / "map.asc_mw12", {});
  auto held = Make(d / "map.asc_mw2");
  {
    auto finished = Make(d / "map.asc_mw3");
    WriteLikeAGridWriter(d / "map.asc_mw3" / "ca_1.asc", "whole");
  }
  auto stopped = Make(d / "map.asc_mw4");
  WriteLikeAGridWriter(d / "map.asc_mw4" / "ca_1.asc", "kept");
  stopped->Abandon();
  KilledRun(d / "map.asc_mw5x", {"ca_1.asc"});   // not a number after the name
  KilledRun(d / "other.asc_mw1", {"ca_1.asc"});  // another input's
  WriteBytes(d / "map.asc_mw6", "a file");
  fs::create_directory(d / "map.asc_mw7");  // a user's, with an empty mark
  WriteBytes(d / "map.asc_mw7" / "notes.txt", "mine");
  WriteBytes(d / "map.asc_mw7" / kMark, "");
  KilledRun(d / "killed", {"ca_1.asc"});  // copied, and linked to
  fs::copy(d / "killed", d / "map.asc_mw8");
  fs::create_directory(d / "map.asc_mw9");
  WriteBytes(d / "map.asc_mw9" / "ca_1.asc", "mine");
  fs::create_symlink(d / "killed" / kMark, d / "map.asc_mw9" / kMark);
  KilledRun(d / "map.asc_mw10", {"ca_1.asc"});
  fs::create_directory(d / "map.asc_mw10" / "photos");
  WriteBytes(d / "map.asc_mw10" / "photos" / "p1.jpg", "jpeg");
  plxtest::TestLog().Clear();

  plx::FreshOutputFolder::RemoveUnfinished(d, "map.asc_mw");
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{"killed", "map.asc_mw10", "map.asc_mw2", "map.asc_mw3",
                                                      "map.asc_mw4", "map.asc_mw5x", "map.asc_mw6", "map.asc_mw7",
                                                      "map.asc_mw8", "map.asc_mw9", "other.asc_mw1"}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw2"), std::vector<std::string>{kMark});
  EXPECT_EQ(ReadBytes(d / "map.asc_mw3" / "ca_1.asc"), "whole");
  EXPECT_EQ(ReadBytes(d / "map.asc_mw4" / "ca_1.asc"), "kept");
  EXPECT_EQ(FolderNames(d / "map.asc_mw7"), (std::vector<std::string>{"notes.txt", kMark}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw8"), (std::vector<std::string>{"ca_1.asc", kMark}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw9"), (std::vector<std::string>{"ca_1.asc", kMark}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw10"), (std::vector<std::string>{"ca_1.asc", "photos", kMark}));
  EXPECT_EQ(ReadBytes(d / "map.asc_mw10" / "photos" / "p1.jpg"), "jpeg");

  const auto removed = [&](const fs::path& path) {
    return WidenString("Removed " + path.string() + ", left unfinished by a run that was killed.");
  };
  std::vector<std::wstring> expected = {
      removed(d / "map.asc_mw1" / "ca_1.asc"),       removed(d / "map.asc_mw1" / "np.asc"),
      removed(d / "map.asc_mw1" / "np.asc.aux.xml"), removed(d / "map.asc_mw1" / kMark),
      removed(d / "map.asc_mw1"),                    removed(d / "map.asc_mw12" / kMark),
      removed(d / "map.asc_mw12"),
      WidenString("Kept " + (d / "map.asc_mw10").string() + ", left unfinished by a run that was killed: it holds " +
                  (d / "map.asc_mw10" / "photos").string() + ", which no run writes there."),
  };
  std::vector<std::wstring> logged = plxtest::TestLog().Texts(plx::LOG_INFO);
  // Each folder's mark goes after its files, and the folder last.
  for (const char* folder : {"map.asc_mw1", "map.asc_mw12"}) {
    const auto at = [&](const fs::path& path) {
      return std::distance(logged.begin(), std::find(logged.begin(), logged.end(), removed(path)));
    };
    EXPECT_LT(at(d / folder / kMark), at(d / folder)) << folder;
    if (std::string(folder) == "map.asc_mw1") {
      EXPECT_LT(at(d / folder / "np.asc"), at(d / folder / kMark));
    }
  }
  std::sort(expected.begin(), expected.end());
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(logged, expected);

  // Once its run is done and its holder gone, a finished folder stays too.
  held.reset();
  plx::FreshOutputFolder::RemoveUnfinished(d, "map.asc_mw");
  EXPECT_TRUE(fs::is_directory(d / "map.asc_mw2"));
}

}  // namespace
