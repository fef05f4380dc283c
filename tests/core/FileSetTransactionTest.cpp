// A group of files replaced as one: the plan carried out whole or undone
// whole, and a save killed (SIGKILL) at every rename and every flush of its
// transaction finished or undone by the next save's turn, never split, with
// nothing of a whole set deleted and no temporary name left.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileSetTransaction.h"
#include "core/SaveTurn.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/SystemCallHooks.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plx::FileSetTransaction;
using plxtest::FolderNames;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

const std::vector<std::string> kRests = {".patch", ".class", ".land", ".adj"};

TEST(FileSetTransaction, NumbersOfTheNamesOfEveryForm) {
  const struct {
    const char* name;
    long long number;
  } cases[] = {{"res.~plx1.patch", 1},       {"res.~plx12~.patch", 12},   {".~plx3~journal", 3},
               {"res.patch.~plx4", 4},       {"map.~plx5~.hdr", 5},       {"model.kca.~plx6-journal", 6},
               {"map.~plx7.bil.aux.xml", 7}, {"res.~plx", -1},            {"res.~plxA.patch", -1},
               {"res.~plx1x", -1},           {"~plx_holds_1000", -1},     {"res.~plx_move", -1},
               {"~pid_tmp1v.asc", -1},       {"res.~plx1234567890", -1}, {"a.~plxb.~plx8", 8}};
  for (const auto& c : cases) EXPECT_EQ(FileSetTransaction::NumberOf(c.name), c.number) << c.name;
}

// The fresh files of the set, written and on disk as a save's are.
void WriteFresh(FileSetTransaction& set, const std::string& label) {
  for (const std::string& rest : kRests) {
    const int fd = set.CreateFresh(rest);
    ASSERT_GE(fd, 0) << rest;
    const std::string text = label + rest;
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_EQ(::fsync(fd), 0);
    ::close(fd);
  }
}

void WriteSet(const fs::path& dir, const std::string& suffix, const std::string& label) {
  for (const std::string& rest : kRests) WriteBytes(dir / ("res" + rest + suffix), label + rest);
}

// Whether every name of the set under `suffix` holds the file of `label`.
bool SetIs(const fs::path& dir, const std::string& suffix, const std::string& label) {
  for (const std::string& rest : kRests) {
    std::error_code ec;
    if (!fs::is_regular_file(dir / ("res" + rest + suffix), ec) ||
        ReadBytes(dir / ("res" + rest + suffix)) != label + rest)
      return false;
  }
  return true;
}

// A failed step undoes the steps before it: the earlier set is back under its
// names, the fresh files under their fresh names for the caller to abandon.
TEST(FileSetTransaction, AStepThatFailsUndoesTheWholePlan) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  WriteSet(d, "", "old");
  FileSetTransaction set(d, "res");
  ASSERT_TRUE(set.Begin());
  WriteFresh(set, "new");
  const plx::SaveTurn turn(d);
  for (const std::string& rest : kRests) {
    set.KeepAside(rest, "res" + rest + "_bk1");
    set.Place(rest);
  }
  WriteBytes(d / "res.land_bk1", "another program's");  // taken after the plan was made
  EXPECT_FALSE(set.Commit());
  EXPECT_EQ(set.FailedName(), "res.land");
  EXPECT_EQ(set.FailedError(), std::errc::file_exists);
  EXPECT_TRUE(SetIs(d, "", "old"));
  EXPECT_EQ(ReadBytes(set.FreshPath(".patch")), "new.patch");
  set.Abandon();
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{"res.adj", "res.class", "res.land", "res.land_bk1",
                                                      "res.patch"}));
}

// Leftovers of saves that died, of every form this program ever used, go
// with the next turn in the folder; a live save's files, and names that only
// look alike, stay.
TEST(FileSetTransaction, ATurnRemovesWhatNobodyHoldsOfEveryForm) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  for (const char* name : {"res.patch.~plx3", "map.~plx4.bil", "map.~plx4~.hdr", "map.~plx4.bil.aux.xml",
                           "model.kca.~plx6-journal", ".~plx7~journal", "res.~plx", "res.~plxA.patch",
                           "a.~plx1x", "res.patch"})
    WriteBytes(d / name, "x");
  fs::create_directory(d / "res.pid.~plx5");
  WriteBytes(d / "res.pid.~plx5" / "grid_pid8.asc", "g");
  FileSetTransaction live(d, "run");
  ASSERT_TRUE(live.Begin());
  const int fd = live.CreateFresh(".patch");
  ASSERT_GE(fd, 0);
  ::close(fd);
  { const plx::SaveTurn turn(d); }
  EXPECT_EQ(FolderNames(d),
            (std::vector<std::string>{".~plx1~journal", "a.~plx1x", "res.patch", "res.~plx", "res.~plxA.patch",
                                      "run.~plx1.patch", "~plx_holds_" + std::to_string(::geteuid())}));
  live.Abandon();
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{"a.~plx1x", "res.patch", "res.~plx", "res.~plxA.patch"}));
}

// Where a save is killed: before the k-th rename or the k-th flush.
struct KillPoint {
  bool atRename;
  int k;
};

// One save of a new set over the earlier one, in a process of its own that
// kills itself at `at`: the earlier set kept aside under "_bk1" (`keep`) or,
// as a grid's files are, set aside and dropped together with an older file
// the new set does not have. Its exit status, or -signal.
int SaveInAChild(const fs::path& d, bool keep, KillPoint at) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int renames = 0, syncs = 0;
    const plxtest::ScopedRenameHook renameHook([&](int ff, const char* from, int tf, const char* to, unsigned int f) {
      if (at.atRename && ++renames == at.k) ::raise(SIGKILL);
      return plxtest::SystemRenameNoReplace(ff, from, tf, to, f);
    });
    const plxtest::ScopedFsyncHook fsyncHook([&](int fd, plxtest::FsyncTag) {
      if (!at.atRename && ++syncs == at.k) ::raise(SIGKILL);
      return plxtest::SystemFsync(fd);
    });
    FileSetTransaction set(d, "res");
    if (!set.Begin()) ::_exit(2);
    for (const std::string& rest : kRests) {
      const int fd = set.CreateFresh(rest);
      const std::string text = "new" + rest;
      if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0)
        ::_exit(3);
      ::close(fd);
    }
    const plx::SaveTurn turn(d);
    for (const std::string& rest : kRests) {
      if (keep) set.KeepAside(rest, "res" + rest + "_bk1");
      else set.SetAside(rest);
      set.Place(rest);
    }
    if (!keep) set.SetAside(".aux.xml");
    ::_exit(set.Commit() ? 0 : 4);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(FileSetTransaction, ASaveKilledAtAnyRenameOrFlushIsFinishedOrUndoneByTheNextTurn) {
  for (const bool keep : {true, false}) {
    for (const bool atRename : {true, false}) {
      int k = 1;
      for (;; ++k) {
        SCOPED_TRACE(std::string(keep ? "kept aside" : "dropped") + (atRename ? ", rename " : ", flush ") +
                     std::to_string(k));
        plxtest::TempDir dir;
        const fs::path d = dir.path();
        WriteSet(d, "", "old");
        if (!keep) WriteBytes(d / "res.aux.xml", "old aux");
        const int status = SaveInAChild(d, keep, {atRename, k});
        { const plx::SaveTurn next(d); }
        const std::vector<std::string> names = FolderNames(d);
        for (const std::string& name : names) EXPECT_EQ(name.find("~plx"), std::string::npos) << name;
        const bool placed = SetIs(d, "", "new");
        if (placed) {
          // The earlier set whole under its backup name, or dropped with its
          // extra file.
          EXPECT_EQ(names.size(), keep ? 8u : 4u);
          EXPECT_TRUE(!keep || SetIs(d, "_bk1", "old"));
        } else {
          EXPECT_TRUE(SetIs(d, "", "old"));
          EXPECT_EQ(names.size(), keep ? 4u : 5u);
        }
        // Once a rename was made the record was whole and on disk: the new
        // set is never lost after that.
        EXPECT_TRUE(placed || !atRename);
        if (status == 0) {
          EXPECT_TRUE(placed);
          break;
        }
        ASSERT_EQ(status, -SIGKILL);
      }
      // Every step was reached: eight renames (or nine), and the four files'
      // flushes, the record's, the folder's twice (and the mark of the drop).
      EXPECT_GE(k, atRename ? (keep ? 9 : 10) : (keep ? 8 : 9));
    }
  }
}

}  // namespace
