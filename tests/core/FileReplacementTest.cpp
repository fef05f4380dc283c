// Fresh files of a save: a save killed on its way leaves its fresh file,
// which the next save in the folder removes; a fresh file that a live save
// holds is never touched, nor a name that only looks like a fresh one. A
// name is taken only while it is free.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FilePath.h"
#include "core/FileReplacement.h"
#include "core/SaveTurn.h"
#include "core/TextUtil.h"
#include "core/io/GridFileWriter.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
#include "support/SystemCallHooks.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A text grid written over an earlier one whose flush to disk fails: the save
// fails, the earlier grid stays whole with nothing of the save beside it, and
// the log says which file could not be put on disk and why, never that the
// file could not be created.
TEST(FileReplacement, AGridWhoseFlushFailsIsSaidNotPutOnDisk) {
  plxtest::TempDir dir;
  const fs::path target = dir.path() / "g.asc";
  Write(target, "old");
  plxtest::TestLog().Clear();
  bool written = true;
  {
    const plxtest::ScopedFsyncHook fsyncs([](int fd, plxtest::FsyncTag) {
      std::error_code ec;
      const std::string name = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename().string();
      if (name.rfind("g.asc.~plx", 0) != 0) return plxtest::SystemFsync(fd);
      errno = EIO;
      return -1;
    });
    written = plx_io::WriteGridFile(WidenString(target.string()), std::ios::binary, 0, 2,
                                    [](std::ofstream& out, int row) { out << row << "\n"; });
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(plxtest::FolderNames(dir.path()), std::vector<std::string>{"g.asc"});
  const std::vector<std::wstring> errors = plxtest::TestLog().Texts(2);
  EXPECT_EQ(errors, std::vector<std::wstring>{WidenString(target.string()) +
                                              L" could not be put on disk: Input/output error"});
}

// A save of this version killed before its commit leaves its record and its
// fresh file, and a live save of the same target holds its own while the
// next one starts. The next save removes what the killed one made and
// nothing else: the live save's files stay, and so does every file that was
// there before the killed save began, of an earlier version's form or one
// that only looks like a fresh one (the saves take numbers no such file
// carries).
TEST(FileReplacement, TheNextSaveRemovesWhatAKilledSaveMadeAndNothingElse) {
  plxtest::TempDir dir;
  const fs::path target = dir.path() / "res.patch";
  const std::vector<std::string> others = {"res.class.~plx8", "res.patch.~plx", "res.patch.~plx1", "res.patch.~plx9",
                                           "res.patch.~plxx1"};
  for (const std::string& name : others) Write(dir.path() / name, name);
  const plxtest::ChildEnd killed = plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, [&target] {
    plx::FileReplacement save;
    const int fd = save.Prepare(target.wstring()) ? save.OpenFresh() : -1;
    if (fd < 0 || ::write(fd, "half", 4) != 4) return 2;
    ::close(fd);
    // Written and settled (recorded as written), not yet in place.
    if (!save.Settle()) return 2;
    ::raise(SIGKILL);
    return 3;
  });
  ASSERT_TRUE(killed.killed);
  ASSERT_EQ(plxtest::FolderNames(dir.path()).size(), others.size() + 2) << "the killed save's record and file";

  plx::FileReplacement live;
  ASSERT_TRUE(live.Prepare(target.wstring()));
  const int liveFd = live.OpenFresh();
  ASSERT_GE(liveFd, 0);
  ::close(liveFd);

  plx::FileReplacement next;
  ASSERT_TRUE(next.Prepare(target.wstring()));
  const int fd = next.OpenFresh();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  EXPECT_EQ(plxtest::FolderNames(dir.path()).size(), others.size() + 4) << "two live saves' records and files";
  EXPECT_TRUE(fs::exists(live.Fresh()));
  ASSERT_TRUE(next.Commit());
  EXPECT_EQ(Read(target), "new");
  live.Discard();
  std::vector<std::string> after = others;
  after.insert(after.begin() + 1, "res.patch");
  EXPECT_EQ(plxtest::FolderNames(dir.path()), after);
  for (const std::string& name : others) EXPECT_EQ(Read(dir.path() / name), name);
}

// Placed as one of a set, the name is taken only while it is free: a file
// put there meanwhile stays, and the fresh file waits for another try.
TEST(FileReplacement, APlacingNeverReplacesAFileThatAppeared) {
  plxtest::TempDir dir;
  const fs::path target = dir.path() / "res.land";
  plx::FileReplacement save;
  ASSERT_TRUE(save.Prepare(target.wstring()));
  const int fd = save.OpenFresh();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "mine", 4), 4);
  ::close(fd);
  Write(target, "another save's");
  const plx::SaveTurn turn(dir.path());
  save.Set().Place("");
  EXPECT_FALSE(save.Set().Commit(turn));
  EXPECT_EQ(save.Set().FailedError(), std::errc::file_exists);
  EXPECT_EQ(Read(target), "another save's");
  EXPECT_TRUE(fs::exists(save.Fresh()));
  fs::rename(target, dir.path() / "res.land_bk1");
  save.Set().Place("");
  EXPECT_TRUE(save.Set().Commit(turn));
  save.Release();
  EXPECT_EQ(Read(target), "mine");
  EXPECT_EQ(plxtest::FolderNames(dir.path()), (std::vector<std::string>{"res.land", "res.land_bk1"}));
}

// Another save moves the file under the name aside between the look at it
// and the check that this process may write it: the save goes on as one of
// a name that is free, and the file moved aside stays as it is.
TEST(FileReplacement, ATargetMovedAwayWhileItIsLookedAtIsNoRefusal) {
  plxtest::TempDir dir;
  const fs::path target = dir.path() / "res.class";
  Write(target, "another save's");
  bool moved = false;
  plx::FileReplacement save;
  {
    plxtest::ScopedAccessHook hook([&](const char* path, int mode) {
      if (!moved && fs::path(path) == target) {
        moved = true;
        fs::rename(target, dir.path() / "res.class_bk1");
      }
      return plxtest::SystemAccess(path, mode);
    });
    ASSERT_TRUE(save.Prepare(target.wstring()));
  }
  EXPECT_TRUE(moved);
  const int fd = save.OpenFresh();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "mine", 4), 4);
  ::close(fd);
  EXPECT_TRUE(save.Commit());
  EXPECT_EQ(Read(target), "mine");
  EXPECT_EQ(Read(dir.path() / "res.class_bk1"), "another save's");
}

TEST(FileReplacement, RenameNoReplaceRefusesATakenName) {
  plxtest::TempDir dir;
  Write(dir.path() / "a", "a");
  Write(dir.path() / "b", "b");
  std::error_code ec;
  EXPECT_FALSE(plx_io::RenameNoReplace(dir.path() / "a", dir.path() / "b", ec));
  EXPECT_EQ(ec, std::errc::file_exists);
  EXPECT_EQ(Read(dir.path() / "b"), "b");
  EXPECT_FALSE(plx_io::RenameNoReplace(dir.path() / "gone", dir.path() / "c", ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_TRUE(plx_io::RenameNoReplace(dir.path() / "a", dir.path() / "c", ec));
  EXPECT_EQ(Read(dir.path() / "c"), "a");
  fs::create_directory(dir.path() / "d");
  EXPECT_TRUE(plx_io::RenameNoReplace(dir.path() / "d", dir.path() / "e", ec));
  EXPECT_TRUE(fs::is_directory(dir.path() / "e"));
}

}  // namespace
