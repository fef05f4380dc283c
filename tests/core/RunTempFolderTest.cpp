// A run's own folder of temporary files (RunTempFolder): a name nobody can
// guess or take first, private to the user, never put on disk, and, after a
// run killed at any step of its temporary grid, removed whole by the next
// run; while no folder the program cannot prove a killed run's is touched,
// and no entry another user put in a shared temporary folder stops a run.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FreshOutputFolder.h"
#include "core/IIODrv.h"
#include "core/IIODrv_Registry.h"
#include "core/PlxConstants.h"
#include "core/RunTempFolder.h"
#include "core/TempFileHold.h"
#include "core/io/RasterTestUtil.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
#include "support/SystemCallHooks.h"
#include "support/TempDir.h"

namespace run_temp_folder_test {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody

// The steps a run takes in its temporary folder at which a kill leaves
// something different behind: each write of the program's (the mark's
// record, a grid's bytes through the program's own drivers), each file a
// raster library opens, each removal of a name.
enum Kind { kWrite = 0, kOpen = 1, kUnlink = 2, kKinds = 3 };
const char* const kKindNames[kKinds] = {"write", "fopen", "unlink"};

struct ChildEnd {
  bool killed = false;
  int status = -1;
  std::array<int, kKinds> steps = {};
  int flushes = 0;  // fsync and syncfs calls, each failed
};

// Runs `work` in a forked child that kills itself (SIGKILL) just before its
// k-th step of `kind` (never when k is 0), with every flush to disk failing
// (EIO), and counts the steps and flushes it reached.
ChildEnd RunKilledAt(Kind kind, int k, const std::function<int()>& work) {
  constexpr std::size_t kCounters = kKinds + 1;
  auto* counts = static_cast<std::atomic<int>*>(::mmap(nullptr, kCounters * sizeof(std::atomic<int>),
                                                       PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  for (std::size_t i = 0; i < kCounters; ++i) new (&counts[i]) std::atomic<int>(0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const auto reach = [&](Kind step) {
      if (++counts[step] == k && step == kind) ::raise(SIGKILL);
    };
    // Writes to the terminal (a test's own output) are no step.
    const plxtest::ScopedWriteHook writes([&](int fd, plxtest::WriteTag) {
      if (fd > 2) reach(kWrite);
      return 0;
    });
    const plxtest::ScopedFopenHook opens([&](const char* path, const char* mode) {
      reach(kOpen);
      return plxtest::SystemFopen(path, mode);
    });
    const plxtest::ScopedUnlinkHook unlinks([&](int folder, const char* path, int flags) {
      reach(kUnlink);
      return plxtest::SystemUnlinkAt(folder, path, flags);
    });
    const plxtest::ScopedFsyncHook fsyncs([&](int, plxtest::FsyncTag) {
      ++counts[kKinds];
      errno = EIO;
      return -1;
    });
    const plxtest::ScopedSyncfsHook syncfss([&](int) {
      ++counts[kKinds];
      errno = EIO;
      return -1;
    });
    ::_exit(work());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildEnd end;
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (int i = 0; i < kKinds; ++i) end.steps[static_cast<std::size_t>(i)] = counts[i].load();
  end.flushes = counts[kKinds].load();
  ::munmap(counts, kCounters * sizeof(std::atomic<int>));
  return end;
}

// The folder TMPDIR names while it lives; the one before comes back after.
class TmpdirScope {
 public:
  explicit TmpdirScope(const fs::path& folder) {
    const char* before = std::getenv("TMPDIR");
    had_ = before != nullptr;
    if (before) before_ = before;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TmpdirScope() {
    if (had_)
      ::setenv("TMPDIR", before_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

 private:
  bool had_ = false;
  std::string before_;
};

bool Logged(const std::wstring& start) {
  const std::vector<std::wstring> texts = plxtest::TestLog().Texts();
  return std::any_of(texts.begin(), texts.end(), [&](const std::wstring& t) { return t.rfind(start, 0) == 0; });
}

// The names in `folder` that start as a run's temporary folder's do.
std::vector<std::string> RunFolders(const fs::path& folder) {
  std::vector<std::string> found;
  for (const std::string& name : plxtest::FolderNames(folder))
    if (name.rfind(plx::RunTempFolder::kPrefix, 0) == 0) found.push_back(name);
  return found;
}

class RunTempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(tmp()); }
  fs::path tmp() const { return dir_.path() / "tmp"; }

  // What a run does at its start: clears what killed runs left and makes its
  // folder; here it lets the folder go at once, as a run that wrote nothing.
  void NextRun() const {
    const TmpdirScope scope(tmp());
    plx::RunTempFolder::Make().reset();
  }

  // A run's folder as a run killed outright leaves it: locked by no one,
  // marked, holding one grid the run recorded. Made in a child killed
  // outright, like the run.
  fs::path KilledRunsFolder() {
    const std::vector<std::string> before = RunFolders(tmp());
    const TmpdirScope scope(tmp());
    const ChildEnd end = RunKilledAt(kWrite, 0, [] {
      const std::shared_ptr<plx::RunTempFolder> folder = plx::RunTempFolder::Make();
      const fs::path grid = folder->Path() / "~pid_tmp1v.asc";
      plxtest::WriteBytes(grid, "1 2\n");
      plx::FreshOutputFolder::RecordWritten(grid);
      ::raise(SIGKILL);
      return 0;
    });
    EXPECT_TRUE(end.killed);
    for (const std::string& name : RunFolders(tmp()))
      if (std::find(before.begin(), before.end(), name) == before.end()) return tmp() / name;
    ADD_FAILURE() << "the killed run left no folder";
    return tmp() / "none";
  }

  plxtest::TempDir dir_;
};

// A grid of rows x 40 cells of one class; more rows make more writes.
std::vector<std::vector<std::int32_t>> Cells(int rows) {
  return std::vector<std::vector<std::int32_t>>(static_cast<std::size_t>(rows), std::vector<std::int32_t>(40, 7));
}

// A run killed at every step of the save of its temporary patch-ID grid and
// of its end (its folder made and marked, the grid made, recorded, written by
// the program's own driver or by a raster library with its header and
// auxiliary files, recorded as written, removed, the mark and the folder
// removed), with every flush failing: the whole run succeeds with no flush
// at all, and after each kill the next run leaves nothing of the killed one in
// the temporary folder, nor anything of its own.
TEST_F(RunTempFolderTest, ARunKilledAtAnyStepOfItsTemporaryGridLeavesNothingAfterTheNextRun) {
  const plxtest::SessionScope session;
  const fs::path ref = dir_.path() / "ref.tif";
  plxtest::MakeRaster("ref", ref.wstring());
  const TmpdirScope scope(tmp());
  for (const std::wstring extension : {L".asc", L".bil"}) {
    SCOPED_TRACE(NarrowString(extension));
    std::shared_ptr<plx_io::IIODrv> driver;
    auto registry = session.session->GetRegistry();
    for (std::uint64_t d = 0; d < registry->Count(); ++d)
      if (registry->GetByIndex(static_cast<std::int32_t>(d))->GetExtension() == extension)
        driver = registry->GetByIndex(static_cast<std::int32_t>(d));
    ASSERT_TRUE(driver);
    // The run's steps in its temporary folder: the folder made, the grid
    // saved into it, then removed by its set, and the folder let go.
    const auto run = [&] {
      const std::shared_ptr<plx::RunTempFolder> folder = plx::RunTempFolder::Make();
      auto info = driver->NewLayerInfoINT32();
      info->SetReferencePath(ref.wstring().c_str());
      info->SetNoDataValue(99);
      info->SetBackgroundValue(98);
      info->SetCellSize(30.0);
      const fs::path grid = folder->Path() / ("~pid_tmp1v" + NarrowString(extension));
      const int status = session.io->SaveLayerINT32(plxtest::MakeLayer(info, Cells(400)), grid.wstring());
      if (status != plx::STATUS_OK) return 4;
      for (const std::string& name : plxtest::FolderNames(folder->Path()))
        if (name != plx::FreshOutputFolder::kMark) fs::remove(folder->Path() / name);
      return 0;
    };
    const ChildEnd whole = RunKilledAt(kWrite, 0, run);
    ASSERT_EQ(whole.status, 0);
    EXPECT_EQ(whole.flushes, 0) << "the temporary folder is never flushed";
    EXPECT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{});
    EXPECT_GE(whole.steps[kWrite] + whole.steps[kOpen], 3) << "the mark's record and the grid's files";
    EXPECT_GE(whole.steps[kUnlink], 3) << "the grid, the mark and the folder";
    for (int kind = 0; kind < kKinds; ++kind) {
      for (int k = 1; k <= whole.steps[static_cast<std::size_t>(kind)]; ++k) {
        SCOPED_TRACE(std::string(kKindNames[kind]) + " " + std::to_string(k));
        plxtest::TestLog().Clear();
        ASSERT_TRUE(RunKilledAt(static_cast<Kind>(kind), k, run).killed);
        NextRun();
        ASSERT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{});
        EXPECT_FALSE(Logged(L"Kept "));
      }
    }
  }
}

// The run's folder: "~plx_run" and a suffix of six letters and digits, a new
// one for each run, private to the user (mode 700) whatever the umask, with
// nothing in it but its mark until a grid comes.
TEST_F(RunTempFolderTest, EachRunsFolderHasANewUnguessableNameAndIsPrivate) {
  const TmpdirScope scope(tmp());
  const mode_t before = ::umask(0);
  const std::shared_ptr<plx::RunTempFolder> first = plx::RunTempFolder::Make();
  const std::shared_ptr<plx::RunTempFolder> second = plx::RunTempFolder::Make();
  ::umask(before);
  EXPECT_NE(first->Path(), second->Path());
  for (const auto& folder : {first, second}) {
    const std::string name = folder->Path().filename().string();
    EXPECT_EQ(folder->Path().parent_path(), tmp());
    ASSERT_EQ(name.size(), std::string(plx::RunTempFolder::kPrefix).size() + 6) << name;
    EXPECT_EQ(name.rfind(plx::RunTempFolder::kPrefix, 0), 0u) << name;
    struct stat st {};
    ASSERT_EQ(::lstat(folder->Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(plxtest::FolderNames(folder->Path()), std::vector<std::string>{plx::FreshOutputFolder::kMark});
  }
}

// What a killed run's folder holds is all the program's, whatever it is now:
// a grid it was killed writing (written since it was recorded), one it never
// recorded, a file a library left beside it, a folder, a link (removed, its
// target kept), a pipe. The next run removes all of it and the folder, each
// entry named in the log; so it does with a numbered folder an earlier
// version's killed run left.
TEST_F(RunTempFolderTest, AKilledRunsFolderGoesWholeWhateverItHolds) {
  const fs::path outside = dir_.path() / "outside";
  fs::create_directory(outside);
  plxtest::WriteBytes(outside / "keep.txt", "the user's");
  // An earlier version's numbered folder of a killed run (its mark moves
  // with it), kept aside while the other run starts, which would clear it.
  const fs::path numbered = tmp() / "~plx_run3";
  const fs::path aside = dir_.path() / "aside";
  fs::rename(KilledRunsFolder(), aside);
  const fs::path folder = KilledRunsFolder();
  fs::rename(aside, numbered);
  plxtest::WriteBytes(folder / "~pid_tmp1v.asc", "1 2\n3 4\n");  // written after its record
  plxtest::WriteBytes(folder / "~pid_tmp2v.bil", "never recorded");
  plxtest::WriteBytes(folder / "~pid_tmp2v.bil.aux.xml", "<aux/>");
  fs::create_directories(folder / "sub" / "deeper");
  plxtest::WriteBytes(folder / "sub" / "deeper" / "f", "x");
  fs::create_symlink(outside, folder / "sub" / "to_outside");
  fs::create_symlink(outside / "keep.txt", folder / "link");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

  plxtest::TestLog().Clear();
  NextRun();
  EXPECT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{});
  EXPECT_EQ(plxtest::ReadBytes(outside / "keep.txt"), "the user's");
  for (const char* name : {"~pid_tmp1v.asc", "~pid_tmp2v.bil", "sub", "link", "pipe", "~plx_unfinished"})
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Removed " + (folder / name).wstring() +
                                            L", left unfinished by a run that was killed."))
        << name;
  EXPECT_TRUE(
      plxtest::TestLog().Contains(L"Removed " + folder.wstring() + L", left unfinished by a run that was killed."));
  EXPECT_TRUE(
      plxtest::TestLog().Contains(L"Removed " + numbered.wstring() + L", left unfinished by a run that was killed."));
}

// A run killed as it made its folder leaves it empty, or holding its mark
// before anything was written in it: the next run removes such a folder.
TEST_F(RunTempFolderTest, AFolderKilledBeforeItsMarkWasWrittenGoes) {
  for (const bool withMark : {false, true}) {
    const fs::path folder = tmp() / (std::string(plx::RunTempFolder::kPrefix) + (withMark ? "Ab3dE9" : "Zz0yX1"));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    if (withMark) plxtest::WriteBytes(folder / plx::FreshOutputFolder::kMark, "");
    NextRun();
    EXPECT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{}) << withMark;
  }
}

// A folder of the name that nothing proves a killed run's is never touched:
// a link to a killed run's folder, a killed run's folder others may open, one
// a living process holds, one whose mark was copied from another folder, one
// with no mark, and (as root) one of another user's.
TEST_F(RunTempFolderTest, AFolderNotProvenAKilledRunsIsNeverTouched) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& killed)> make;  // the entry left in tmp
    bool needsRoot;
  };
  int heldFd = -1;
  const Case cases[] = {
      {"a link",
       [&](const fs::path& killed) {
         const fs::path away = dir_.path() / "away";
         fs::rename(killed, away);
         const fs::path link = tmp() / "~plx_runLinked";
         fs::create_symlink(away, link);
         return away;
       },
       false},
      {"others may open it",
       [](const fs::path& killed) {
         ::chmod(killed.c_str(), 0755);
         return killed;
       },
       false},
      {"held by a living process",
       [&](const fs::path& killed) {
         heldFd = ::open(killed.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
         EXPECT_EQ(::flock(heldFd, LOCK_EX | LOCK_NB), 0);
         return killed;
       },
       false},
      {"a copied mark",
       [&](const fs::path& killed) {
         const fs::path copy = tmp() / "~plx_runCopied";
         fs::create_directory(copy);
         ::chmod(copy.c_str(), 0700);
         fs::copy_file(killed / plx::FreshOutputFolder::kMark, copy / plx::FreshOutputFolder::kMark);
         plxtest::WriteBytes(copy / "~pid_tmp1v.asc", "the user's");
         fs::remove_all(killed);
         return copy;
       },
       false},
      {"no mark",
       [](const fs::path& killed) {
         fs::remove(killed / plx::FreshOutputFolder::kMark);
         return killed;
       },
       false},
      {"another user's",
       [](const fs::path& killed) {
         for (const auto& e : fs::recursive_directory_iterator(killed))
           EXPECT_EQ(::lchown(e.path().c_str(), kOtherUser, kOtherUser), 0);
         EXPECT_EQ(::lchown(killed.c_str(), kOtherUser, kOtherUser), 0);
         return killed;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) {
      std::cout << "[ SKIPPED  ] " << c.name << ": needs root to make another user's folder\n";
      continue;
    }
    for (const auto& e : fs::directory_iterator(tmp())) fs::remove_all(e.path());
    const fs::path entry = c.make(KilledRunsFolder());
    std::vector<std::pair<fs::path, std::string>> before;
    for (const auto& e : fs::recursive_directory_iterator(entry))
      before.emplace_back(e.path(), e.is_regular_file() ? plxtest::ReadBytes(e.path()) : std::string());
    const std::vector<std::string> names = plxtest::FolderNames(tmp());
    plxtest::TestLog().Clear();
    NextRun();
    EXPECT_EQ(plxtest::FolderNames(tmp()), names);
    std::vector<std::pair<fs::path, std::string>> after;
    for (const auto& e : fs::recursive_directory_iterator(entry))
      after.emplace_back(e.path(), e.is_regular_file() ? plxtest::ReadBytes(e.path()) : std::string());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(Logged(L"Removed "));
    if (heldFd >= 0) ::close(heldFd);
    heldFd = -1;
  }
}

// What cannot be removed of a killed run's folder (here what a folder of it
// holds that its owner made read-only) keeps the folder with its mark whole,
// named with the reason by every later run until it is gone; then the next
// run removes the rest. Root removes it all the same, so as root the runs are
// those of an ordinary user, in a child.
TEST_F(RunTempFolderTest, WhatCannotBeRemovedIsNamedByEveryRunUntilItIsGone) {
  // 0 when all went as it should, else the number of the check that failed.
  const auto runs = [this]() -> int {
    const fs::path folder = KilledRunsFolder();
    if (!fs::is_directory(folder)) return 1;
    fs::create_directory(folder / "locked");
    plxtest::WriteBytes(folder / "locked" / "f", "x");
    if (::chmod((folder / "locked").c_str(), 0500) != 0) return 2;
    for (int run = 1; run <= 2; ++run) {
      plxtest::TestLog().Clear();
      NextRun();
      if (!fs::exists(folder / plx::FreshOutputFolder::kMark)) return 3;
      if (!plxtest::TestLog().Contains(L"Kept " + folder.wstring() +
                                       L", left unfinished by a run that was killed: locked (Permission denied) "
                                       L"could not be removed. The next run tries again."))
        return 4;
    }
    if (::chmod((folder / "locked").c_str(), 0700) != 0) return 5;
    NextRun();
    return plxtest::FolderNames(tmp()).empty() ? 0 : 6;
  };
  if (::geteuid() != 0) {
    EXPECT_EQ(runs(), 0);
    return;
  }
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0711), 0);
  ASSERT_EQ(::chown(tmp().c_str(), kOtherUser, kOtherUser), 0);
  const ChildEnd end = RunKilledAt(kWrite, 0, [&] {
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) return 99;
    return runs();
  });
  EXPECT_EQ(end.status, 0);
}

// Another file system mounted inside a killed run's folder is never entered:
// what it holds stays, and so do the folder and its mark, named by the next
// run with the reason; once it is unmounted, the next run removes the rest.
// Needs root and a system that lets it mount a tmpfs.
TEST_F(RunTempFolderTest, AFileSystemMountedInAKilledRunsFolderIsNeverEntered) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system";
  const fs::path folder = KilledRunsFolder();
  const fs::path mounted = folder / "mounted";
  fs::create_directory(mounted);
  if (::mount("none", mounted.c_str(), "tmpfs", 0, nullptr) != 0)
    GTEST_SKIP() << "this system lets no tmpfs be mounted: " << std::strerror(errno);
  // Unmounted however the test ends, so that its folder can go.
  struct Unmount {
    fs::path path;
    bool done = false;
    ~Unmount() {
      if (!done) ::umount2(path.c_str(), MNT_DETACH);
    }
  } unmount{mounted};
  plxtest::WriteBytes(mounted / "data", "on another file system");
  plxtest::TestLog().Clear();
  NextRun();
  EXPECT_EQ(plxtest::ReadBytes(mounted / "data"), "on another file system");
  EXPECT_EQ(plxtest::FolderNames(folder), (std::vector<std::string>{"mounted", plx::FreshOutputFolder::kMark}));
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Kept " + folder.wstring() +
                                          L", left unfinished by a run that was killed: mounted (another file system "
                                          L"is mounted there) could not be removed. The next run tries again."));
  ASSERT_EQ(::umount(mounted.c_str()), 0);
  unmount.done = true;
  NextRun();
  EXPECT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{});
}

// Anyone who may read the temporary folder may take its lock and keep it (as
// another user of a shared /tmp can; here a descriptor of the test's own
// stands in, as the lock is one of each opened folder): a run waits for
// nobody. An earlier version's claim of a killed run that the run cannot
// clear meanwhile stays for a later run, which clears it once the lock is
// free.
TEST_F(RunTempFolderTest, ALockOnTheSharedTemporaryFolderStopsNoRun) {
  const fs::path leftover = tmp() / "~pid_tmp1v.asc";
  ASSERT_TRUE(plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, [&] {
                bool unusable = false;
                auto claim = plx::TempFileHold::Claim(tmp(), "~pid_tmp1v", unusable);
                if (!claim) return 2;
                plxtest::WriteBytes(leftover, "left by a killed run");
                if (!claim->Note(leftover)) return 2;
                ::raise(SIGKILL);
                return 3;
              }).killed);
  const std::vector<std::string> left = plxtest::FolderNames(tmp());
  ASSERT_EQ(left.size(), 2u);
  const int held = ::open(tmp().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  NextRun();  // would wait for good if it waited for the lock
  EXPECT_EQ(plxtest::FolderNames(tmp()), left);
  ::close(held);
  NextRun();
  EXPECT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{});
}

// Another user of a shared temporary folder (mode 1777) who takes every name
// of the old numbered form, and folders, links and files of the new form,
// stops no run: the run makes its folder under a name of its own and leaves
// every entry of the other user's as it was.
TEST_F(RunTempFolderTest, NamesAnotherUserTookInASharedFolderNeverStopARun) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(::chmod(tmp().c_str(), 01777), 0);
  const fs::path mine = dir_.path() / "mine";
  fs::create_directory(mine);
  plxtest::WriteBytes(mine / "data", "mine");
  const fs::path shared = tmp();
  const ChildEnd taken = RunKilledAt(kWrite, 0, [&] {
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) return 99;
    for (int n = 1; n <= 10000; ++n) {
      const std::string name = (shared / ("~plx_run" + std::to_string(n))).string();
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) return 1;
      ::close(fd);
    }
    // A folder of the new form with a mark, a link to another user's folder,
    // a file, and the mark's name itself.
    if (::mkdir((shared / "~plx_runAAAAAA").c_str(), 0700) != 0) return 2;
    plxtest::WriteBytes(shared / "~plx_runAAAAAA" / plx::FreshOutputFolder::kMark, "forged");
    if (::symlink(mine.c_str(), (shared / "~plx_runLINK00").c_str()) != 0) return 3;
    plxtest::WriteBytes(shared / "~plx_runXXXXXX", "");
    plxtest::WriteBytes(shared / plx::FreshOutputFolder::kMark, "");
    return 0;
  });
  ASSERT_EQ(taken.status, 0);
  const std::vector<std::string> others = plxtest::FolderNames(shared);
  ASSERT_EQ(others.size(), 10004u);

  const TmpdirScope scope(shared);
  std::shared_ptr<plx::RunTempFolder> folder;
  ASSERT_NO_THROW(folder = plx::RunTempFolder::Make());
  EXPECT_EQ(std::find(others.begin(), others.end(), folder->Path().filename().string()), others.end());
  EXPECT_TRUE(fs::is_directory(folder->Path()));
  folder.reset();
  EXPECT_EQ(plxtest::FolderNames(shared), others);
  EXPECT_EQ(plxtest::ReadBytes(mine / "data"), "mine");
  EXPECT_EQ(plxtest::ReadBytes(shared / "~plx_runAAAAAA" / plx::FreshOutputFolder::kMark), "forged");
  for (const auto& e : fs::directory_iterator(shared)) fs::remove_all(e.path());
}

}  // namespace run_temp_folder_test
