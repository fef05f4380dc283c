// The numbered folders runs make for their grids: new grids go straight under
// their names and reach the disk together when the run is done; a folder
// whose run was killed keeps its mark, which records the files the run wrote,
// and the next run removes those files, and the folder when nothing else is
// in it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/FileReplacement.h"
#include "core/FreshOutputFolder.h"
#include "core/TextUtil.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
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
    // Written under a name of the program's own, which gives way to the
    // grid's own once it is whole.
    std::vector<std::string> whileOpen = seen;
    whileOpen.push_back(fs::path(grid).stem().string() + ".~plxw.asc");
    std::sort(whileOpen.begin(), whileOpen.end());
    EXPECT_EQ(written.namesWhileOpen, whileOpen) << grid;
    seen.push_back(grid);
    std::sort(seen.begin(), seen.end());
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

// What a killed run wrote in its folder, in this order: files that were
// there before its grids (put there by someone else); its grids, each
// through the grid writers with the files a raster library writes beside it;
// and files it had made but not yet recorded when it was killed (a library
// still writing them).
struct RunFiles {
  std::vector<std::string> before;
  std::vector<std::pair<std::string, std::vector<std::string>>> grids;  // each with the files beside it
  std::vector<std::string> unrecorded;
};

// Writes a grid as the grid writers do, and the files beside it as a raster
// library would before the save ends, in a child process (no checks of the
// test's there); false when a step fails.
bool WriteGrid(const fs::path& path, const std::vector<std::string>& beside) {
  plx::FileReplacement save;
  const int fd = save.Prepare(WidenString(path.string())) ? save.OpenFresh() : -1;
  if (fd < 0) return false;
  const std::string text = "half a gr";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  // A library names the files it writes beside the one it was given after
  // that one's stem (the fresh file's, when it is a fresh one).
  const std::string stem = path.stem().string() + ".";
  const std::string freshStem = save.Fresh().stem().string() + ".";
  for (const std::string& name : beside) {
    const bool after = name.compare(0, stem.size(), stem) == 0;
    WriteBytes(path.parent_path() / (after ? freshStem + name.substr(stem.size()) : name), "a header");
  }
  return written && save.Commit();
}

// A run killed outright while it writes its folder: a child process makes
// the folder, writes its files and is killed, so that only the system drops
// its lock.
void KilledRun(const fs::path& path, const RunFiles& files) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::error_code ec;
    auto folder = plx::FreshOutputFolder::Make(path, ec);
    if (!folder) ::_exit(1);
    for (const std::string& file : files.before) WriteBytes(path / file, "someone else's");
    for (const auto& [grid, beside] : files.grids)
      if (!WriteGrid(path / grid, beside)) ::_exit(1);
    for (const std::string& file : files.unrecorded) WriteBytes(path / file, "half a gr");
    ::kill(::getpid(), SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << path;
}

std::wstring Removed(const fs::path& path) {
  return WidenString("Removed " + path.string() + ", left unfinished by a run that was killed.");
}

// Only a folder of the kind that a killed run made, as its mark records,
// is cleared, and each thing removed is named in the log. A folder a run
// holds, a finished or stopped one, one of another name or another input's,
// and a user's folder of the name stay whatever they hold: with an empty mark
// (made by hand), with a copy of a killed run's folder and its mark, or with
// a link to a killed run's mark. A killed run's folder the user has put a
// folder of their own into loses the run's grids and keeps the rest.
TEST(FreshOutputFolder, OnlyFoldersKilledRunsMadeAreClearedAndEachRemovalIsLogged) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  KilledRun(d / "map.asc_mw1", {{}, {{"ca_1.asc", {}}, {"np.asc", {"np.asc.aux.xml"}}}, {}});
  KilledRun(d / "map.asc_mw12", {});
  auto held = Make(d / "map.asc_mw2");
  {
    auto finished = Make(d / "map.asc_mw3");
    WriteLikeAGridWriter(d / "map.asc_mw3" / "ca_1.asc", "whole");
  }
  auto stopped = Make(d / "map.asc_mw4");
  WriteLikeAGridWriter(d / "map.asc_mw4" / "ca_1.asc", "kept");
  stopped->Abandon();
  KilledRun(d / "map.asc_mw5x", {{}, {{"ca_1.asc", {}}}, {}});   // not a number after the name
  KilledRun(d / "other.asc_mw1", {{}, {{"ca_1.asc", {}}}, {}});  // another input's
  WriteBytes(d / "map.asc_mw6", "a file");
  fs::create_directory(d / "map.asc_mw7");  // a user's, with an empty mark
  WriteBytes(d / "map.asc_mw7" / "notes.txt", "mine");
  WriteBytes(d / "map.asc_mw7" / kMark, "");
  KilledRun(d / "killed", {{}, {{"ca_1.asc", {}}}, {}});  // copied, and linked to
  fs::copy(d / "killed", d / "map.asc_mw8");
  fs::create_directory(d / "map.asc_mw9");
  WriteBytes(d / "map.asc_mw9" / "ca_1.asc", "mine");
  fs::create_symlink(d / "killed" / kMark, d / "map.asc_mw9" / kMark);
  KilledRun(d / "map.asc_mw10", {{}, {{"ca_1.asc", {}}}, {}});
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
  EXPECT_EQ(FolderNames(d / "map.asc_mw5x"), (std::vector<std::string>{"ca_1.asc", kMark}));
  EXPECT_EQ(FolderNames(d / "other.asc_mw1"), (std::vector<std::string>{"ca_1.asc", kMark}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw7"), (std::vector<std::string>{"notes.txt", kMark}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw8"), (std::vector<std::string>{"ca_1.asc", kMark}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw9"), (std::vector<std::string>{"ca_1.asc", kMark}));
  EXPECT_EQ(FolderNames(d / "map.asc_mw10"), (std::vector<std::string>{"photos", kMark}));
  EXPECT_EQ(ReadBytes(d / "map.asc_mw10" / "photos" / "p1.jpg"), "jpeg");
  EXPECT_EQ(ReadBytes(d / "map.asc_mw10" / kMark), "");

  std::vector<std::wstring> expected = {
      Removed(d / "map.asc_mw1" / "ca_1.asc"),       Removed(d / "map.asc_mw1" / "np.asc"),
      Removed(d / "map.asc_mw1" / "np.asc.aux.xml"), Removed(d / "map.asc_mw1" / kMark),
      Removed(d / "map.asc_mw1"),                    Removed(d / "map.asc_mw12" / kMark),
      Removed(d / "map.asc_mw12"),                   Removed(d / "map.asc_mw10" / "ca_1.asc"),
      WidenString("Kept " + (d / "map.asc_mw10").string() +
                  ", left unfinished by a run that was killed: it holds photos, which that run did not record as "
                  "its own."),
  };
  std::vector<std::wstring> logged = plxtest::TestLog().Texts(plx::LOG_INFO);
  // Each folder's mark goes after its files, and the folder last.
  for (const char* folder : {"map.asc_mw1", "map.asc_mw12"}) {
    const auto at = [&](const fs::path& path) {
      return std::distance(logged.begin(), std::find(logged.begin(), logged.end(), Removed(path)));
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

// A killed run's folder into which the user has put notes, and in which a
// grid was replaced by another file of its name: the run's own files go,
// each still the file the run wrote, the files written beside its grids
// too; the user's notes, the file under the grid's name, a file named like
// a grid's projection file that was there before that grid's save, and a
// file the run had not yet recorded when it was killed stay, and so does
// the folder, its mark emptied, with one line that names them. The next run
// finds nothing of a killed run's there.
TEST(FreshOutputFolder, AKilledRunsFolderLosesOnlyTheFilesItsRunRecorded) {
  plxtest::TempDir dir;
  const fs::path folder = dir.path() / "map.asc_mw1";
  KilledRun(folder, {{"np.prj"},
                     {{"ca_1.asc", {}}, {"ca_2.asc", {}}, {"np.asc", {"np.hdr", "np.asc.aux.xml", "npx.txt"}}},
                     {"shdi.asc"}});
  WriteBytes(folder / "notes.txt", "my notes");
  WriteBytes(dir.path() / "mine.asc", "my ca_2");
  fs::rename(dir.path() / "mine.asc", folder / "ca_2.asc");
  plxtest::TestLog().Clear();

  plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
  const std::vector<std::string> kept = {"ca_2.asc", "notes.txt", "np.prj", "npx.txt", "shdi.asc", kMark};
  EXPECT_EQ(FolderNames(folder), kept);
  EXPECT_EQ(ReadBytes(folder / "notes.txt"), "my notes");
  EXPECT_EQ(ReadBytes(folder / "ca_2.asc"), "my ca_2");
  EXPECT_EQ(ReadBytes(folder / "np.prj"), "someone else's");
  EXPECT_EQ(ReadBytes(folder / kMark), "");
  std::vector<std::wstring> logged = plxtest::TestLog().Texts();
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(logged, (std::vector<std::wstring>{
                        WidenString("Kept " + folder.string() +
                                    ", left unfinished by a run that was killed: it holds ca_2.asc, notes.txt, np.prj, "
                                    "npx.txt and shdi.asc, which that run did not record as its own."),
                        Removed(folder / "ca_1.asc"), Removed(folder / "np.asc"), Removed(folder / "np.asc.aux.xml"),
                        Removed(folder / "np.hdr")}));

  plxtest::TestLog().Clear();
  plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
  EXPECT_EQ(FolderNames(folder), kept);
  EXPECT_TRUE(plxtest::TestLog().Texts().empty());
}

// A grid and the files a library writes beside it, as a run in its folder
// saves them, killed at every step: after the name is claimed, after the
// file is made, half-way through its bytes, once the library is done, and at
// each rename to a final name. The user then puts notes into the folder and,
// where the killed run left the grid under its name, writes over it. The
// next run removes everything the killed run left but for the grid the user
// wrote over; nothing is ever half-written under a final name, and no name
// of the program's own is left.
TEST(FreshOutputFolder, AGridKilledAtEveryStepOfItsSaveLeavesNothingHalfWrittenAndNothingOfTheRun) {
  plxtest::TempDir dir;
  const fs::path folder = dir.path() / "map.asc_mw1";
  const std::string cells = "all the cells of the grid";
  const std::vector<std::string> finals = {"np.asc", "np.asc.aux.xml", "np.hdr"};
  // The save, killed after `phase` (0 to 2) or, with phase 3, at the k-th rename.
  const auto save = [&](int phase) {
    return [&, phase]() -> int {
      std::error_code ec;
      auto open = plx::FreshOutputFolder::Make(folder, ec);
      if (!open) return 1;
      plx::FileReplacement grid;
      const int fd = grid.Prepare(WidenString((folder / "np.asc").string())) ? grid.OpenFresh(true) : -1;
      if (fd < 0 || !grid.Direct()) return 1;
      if (phase == 0) ::raise(SIGKILL);
      if (::write(fd, cells.data(), cells.size() / 2) < 0) return 1;
      if (phase == 1) ::raise(SIGKILL);
      if (::write(fd, cells.data() + cells.size() / 2, cells.size() - cells.size() / 2) < 0) return 1;
      ::close(fd);
      WriteBytes(folder / "np.~plxw.hdr", "a header");
      WriteBytes(folder / "np.~plxw.asc.aux.xml", "a header");
      if (phase == 2) ::raise(SIGKILL);
      if (!grid.Commit()) return 1;
      ::raise(SIGKILL);  // killed after the save, before the run finishes
      return 3;
    };
  };
  const auto check = [&](const std::string& point, const plxtest::ChildEnd& end) {
    SCOPED_TRACE(point);
    ASSERT_TRUE(end.killed);
    const std::vector<std::string> left = FolderNames(folder);
    // The run's names: a final one, or one of its own.
    for (const std::string& name : left) {
      if (name == kMark || name.rfind("np.~plxw.", 0) == 0) continue;
      EXPECT_NE(std::find(finals.begin(), finals.end(), name), finals.end()) << name;
    }
    // Under the grid's own name it is whole or not there.
    const bool placed = fs::exists(folder / "np.asc");
    if (placed) {
      EXPECT_EQ(ReadBytes(folder / "np.asc"), cells);
    }
    WriteBytes(folder / "notes.txt", "my notes");
    if (placed) {
      const std::string mine(cells.size(), '7');
      WriteBytes(folder / "np.asc", mine);
    }
    plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
    std::vector<std::string> kept = {"notes.txt", kMark};
    if (placed) kept.push_back("np.asc");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FolderNames(folder), kept);
    if (placed) {
      EXPECT_EQ(ReadBytes(folder / "np.asc"), std::string(cells.size(), '7'));
    }
    EXPECT_EQ(ReadBytes(folder / kMark), "");
    fs::remove_all(folder);
  };
  const plxtest::NoFlushes cheap;
  for (int phase = 0; phase < 3; ++phase)
    check("phase " + std::to_string(phase), plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, save(phase)));
  const plxtest::ChildEnd whole = plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, save(3));
  check("after the save", whole);
  const int renames = whole.steps[static_cast<std::size_t>(plxtest::Step::kRename)];
  EXPECT_EQ(renames, 3) << "one rename per file";
  for (int k = 1; k <= renames; ++k)
    check("rename " + std::to_string(k), plxtest::RunInChildKilledAt(plxtest::Step::kRename, k, save(3)));
}

// Two grids saved into one folder at once, each with a file a library
// writes beside it: each save finds its own and gives it its final name,
// whichever save looks at the folder first.
TEST(FreshOutputFolder, SavesIntoOneFolderAtOnceEachPlaceTheirOwnCompanions) {
  plxtest::TempDir dir;
  const fs::path path = dir.path() / "map.asc_mw1";
  auto folder = Make(path);
  ASSERT_TRUE(folder);
  plx::FileReplacement first, second;
  ASSERT_TRUE(first.Prepare(WidenString((path / "ca_1.bil").string())));
  ASSERT_TRUE(second.Prepare(WidenString((path / "ca_2.bil").string())));
  const int one = first.OpenFresh(true);
  const int two = second.OpenFresh(true);
  ASSERT_GE(one, 0);
  ASSERT_GE(two, 0);
  ASSERT_TRUE(first.Direct() && second.Direct());
  ::close(one);
  ::close(two);
  WriteBytes(path / "ca_1.~plxw.hdr", "header 1");
  WriteBytes(path / "ca_2.~plxw.hdr", "header 2");
  EXPECT_TRUE(second.Commit());
  EXPECT_TRUE(first.Commit());
  EXPECT_EQ(FolderNames(path), (std::vector<std::string>{"ca_1.bil", "ca_1.hdr", "ca_2.bil", "ca_2.hdr", kMark}));
  EXPECT_EQ(ReadBytes(path / "ca_1.hdr"), "header 1");
  EXPECT_EQ(ReadBytes(path / "ca_2.hdr"), "header 2");
}

// A final name another file took while the grid was written is not
// replaced: the save fails, says so, and leaves that file and nothing of its
// own.
TEST(FreshOutputFolder, AFinalNameTakenMeanwhileIsLeftToItsFile) {
  plxtest::TempDir dir;
  const fs::path path = dir.path() / "map.asc_mw1";
  auto folder = Make(path);
  ASSERT_TRUE(folder);
  plx::FileReplacement save;
  ASSERT_TRUE(save.Prepare(WidenString((path / "np.asc").string())));
  const int fd = save.OpenFresh(true);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(save.Direct());
  ::close(fd);
  WriteBytes(path / "np.~plxw.hdr", "a header");
  WriteBytes(path / "np.asc", "theirs");
  plxtest::TestLog().Clear();
  EXPECT_FALSE(save.Commit());
  save.Discard();
  EXPECT_EQ(FolderNames(path), (std::vector<std::string>{"np.asc", kMark}));
  EXPECT_EQ(ReadBytes(path / "np.asc"), "theirs");
  EXPECT_FALSE(plxtest::TestLog().Texts().empty());
}

// A killed run's grid that the user then writes over in place (as a shell
// redirection or an editor does: same name, same inode, same size), and one
// the user removes and replaces with a copy of their own (on ext4 the copy
// mostly gets the inode the grid freed): the next run keeps both, and the
// folder, naming them; it removes the grid left as the run wrote it. Every
// round must keep both.
TEST(FreshOutputFolder, AGridWrittenOverOrReplacedAfterAKillStaysInEveryRound) {
  constexpr int kRounds = 10;
  int reused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    plxtest::TempDir dir;
    const fs::path folder = dir.path() / "map.asc_mw1";
    KilledRun(folder, {{}, {{"ca_1.asc", {}}, {"ca_2.asc", {}}, {"ca_3.asc", {}}}, {}});
    const std::string grid = ReadBytes(folder / "ca_1.asc");
    const std::string mine(grid.size(), 'm');
    struct stat before {}, after {};
    ASSERT_EQ(::stat((folder / "ca_1.asc").c_str(), &before), 0);
    WriteBytes(folder / "ca_1.asc", mine);
    ASSERT_EQ(::stat((folder / "ca_1.asc").c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino) << "written in place";
    WriteBytes(dir.path() / "copy.asc", mine);
    ASSERT_EQ(::stat((folder / "ca_2.asc").c_str(), &before), 0);
    fs::remove(folder / "ca_2.asc");
    fs::copy_file(dir.path() / "copy.asc", folder / "ca_2.asc");
    ASSERT_EQ(::stat((folder / "ca_2.asc").c_str(), &after), 0);
    reused += after.st_ino == before.st_ino ? 1 : 0;
    plxtest::TestLog().Clear();

    plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"ca_1.asc", "ca_2.asc", kMark}));
    EXPECT_EQ(ReadBytes(folder / "ca_1.asc"), mine);
    EXPECT_EQ(ReadBytes(folder / "ca_2.asc"), mine);
    std::vector<std::wstring> logged = plxtest::TestLog().Texts();
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged, (std::vector<std::wstring>{
                          WidenString("Kept " + folder.string() +
                                      ", left unfinished by a run that was killed: it holds ca_1.asc and ca_2.asc, "
                                      "which that run did not record as its own."),
                          Removed(folder / "ca_3.asc")}));
  }
  // How often the copy took the freed inode: the case device and inode alone
  // cannot tell.
  std::cout << "the copy got the removed grid's inode in " << reused << " of " << kRounds << " rounds\n";
}

// A mark of the version before, which recorded each file by name, device and
// inode alone: that proves no file unchanged, so none of them is removed and
// the log says why; the folder stays.
TEST(FreshOutputFolder, AMarkThatRecordsFilesByInodeAloneRemovesNone) {
  plxtest::TempDir dir;
  const fs::path folder = dir.path() / "map.asc_mw1";
  fs::create_directory(folder);
  WriteBytes(folder / "ca_1.asc", "a grid");
  WriteBytes(folder / kMark, "");
  struct stat folderStat {}, markStat {}, gridStat {};
  ASSERT_EQ(::stat(folder.c_str(), &folderStat), 0);
  ASSERT_EQ(::stat((folder / kMark).c_str(), &markStat), 0);
  ASSERT_EQ(::stat((folder / "ca_1.asc").c_str(), &gridStat), 0);
  WriteBytes(folder / kMark, "made by a run of Patchlens, with the files it wrote: " +
                                 std::to_string(folderStat.st_dev) + " " + std::to_string(folderStat.st_ino) + " " +
                                 std::to_string(markStat.st_ino) + "\nfile " + std::to_string(gridStat.st_dev) + " " +
                                 std::to_string(gridStat.st_ino) + " ca_1.asc\n");
  plxtest::TestLog().Clear();
  plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"ca_1.asc", kMark}));
  EXPECT_EQ(ReadBytes(folder / "ca_1.asc"), "a grid");
  std::vector<std::wstring> logged = plxtest::TestLog().Texts();
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(logged, (std::vector<std::wstring>{
                        WidenString("Kept " + folder.string() +
                                    ", left unfinished by a run that was killed: it holds ca_1.asc, which that run did "
                                    "not record as its own."),
                        WidenString("Kept " + folder.string() +
                                    ": an earlier version of the program recorded ca_1.asc by device and inode alone, "
                                    "which does not prove them unchanged since.")}));
}

// The mark an earlier version left in a killed run's folder names the folder
// and no file: nothing in the folder but the mark is the run's as far as
// anything shows. A folder with files keeps them, its mark emptied, said
// once; one with the mark alone goes.
TEST(FreshOutputFolder, AnEarlierVersionsMarkNamesNoFileAndRemovesNone) {
  plxtest::TempDir dir;
  const auto earlierMark = [](const fs::path& folder) {
    WriteBytes(folder / kMark, "");
    struct stat folderStat {}, markStat {};
    ASSERT_EQ(::stat(folder.c_str(), &folderStat), 0);
    ASSERT_EQ(::stat((folder / kMark).c_str(), &markStat), 0);
    WriteBytes(folder / kMark, "made by a run of Patchlens: " + std::to_string(folderStat.st_dev) + " " +
                                   std::to_string(folderStat.st_ino) + " " + std::to_string(markStat.st_ino) + "\n");
  };
  const fs::path withGrids = dir.path() / "map.asc_mw1";
  const fs::path alone = dir.path() / "map.asc_mw2";
  fs::create_directory(withGrids);
  WriteBytes(withGrids / "ca_1.asc", "a grid");
  WriteBytes(withGrids / "notes.txt", "my notes");
  earlierMark(withGrids);
  fs::create_directory(alone);
  earlierMark(alone);
  plxtest::TestLog().Clear();

  plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
  EXPECT_EQ(FolderNames(withGrids), (std::vector<std::string>{"ca_1.asc", "notes.txt", kMark}));
  EXPECT_EQ(ReadBytes(withGrids / "ca_1.asc"), "a grid");
  EXPECT_EQ(ReadBytes(withGrids / kMark), "");
  EXPECT_FALSE(fs::exists(alone));
  std::vector<std::wstring> logged = plxtest::TestLog().Texts();
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(logged,
            (std::vector<std::wstring>{
                WidenString("Kept " + withGrids.string() +
                            ", left unfinished by a killed run of an earlier version of the program: its mark names "
                            "none of the files in it, so none was removed."),
                Removed(alone), Removed(alone / kMark)}));

  plxtest::TestLog().Clear();
  plx::FreshOutputFolder::RemoveUnfinished(dir.path(), "map.asc_mw");
  EXPECT_TRUE(plxtest::TestLog().Texts().empty());
}

}  // namespace
