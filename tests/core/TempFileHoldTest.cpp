// Numbered names of temporary files in folders many runs and users share:
// claimed by one run alone, and, once the run is gone, exactly what it made
// under its claim removed by the next turn in the folder, a user's file of
// any name and another user's never.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileSetTransaction.h"
#include "core/RecordFile.h"
#include "core/SaveTurn.h"
#include "core/TempFileHold.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plxtest::FolderNames;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

bool LogHas(std::uint32_t level, const std::string& text) {
  for (const std::wstring& line : plxtest::TestLog().Texts(level))
    if (line == std::wstring(text.begin(), text.end())) return true;
  return false;
}

// Makes `file` under `claim`'s name and records it, as a run makes the empty
// file that takes the name.
void MakeUnder(plx::TempFileHold& claim, const fs::path& file) {
  WriteBytes(file, "");
  ASSERT_TRUE(claim.Note(file));
}

// Saves a grid with a companion over the claimed `<name>.asc`, as a raster
// driver's save does: fresh files of a transaction, the older file set
// aside, the new ones placed. Status 0 when in place.
int SaveGridOver(const fs::path& d, const std::string& name) {
  plx::FileSetTransaction set(d, name);
  {
    const plx::SaveTurn clearing(d);
    if (!set.Begin()) return 2;
  }
  for (const char* rest : {".asc", ".prj"}) {
    const int fd = set.CreateFresh(rest);
    if (fd < 0) return 3;
    ::close(fd);
  }
  const plx::SaveTurn turn(d);
  set.SetMain({".asc"});
  set.SetAside(".asc");
  set.Place(".prj");
  set.Place(".asc");
  return set.Commit(turn) ? 0 : 4;
}

TEST(TempFileHold, NumbersOfTheNamesOfOneKind) {
  const struct {
    const char* name;
    long long number;
  } cases[] = {{"~pid_tmp1v", 1},          {"~pid_tmp12v.asc", 12},      {"~pid_tmp3v.asc.aux.xml", 3},
               {"~pid_tmp3v.hdr", 3},      {"~pid_tmpv.asc", -1},        {"~pid_tmp3vx.hdr", -1},
               {"~pid_tmp3", -1},          {"~pid_tmp3w.asc", -1},       {"pid_tmp3v.asc", -1},
               {"~pid_tmp-3v.asc", -1},    {"~pid_tmp0003v", 3},         {"~pid_tmp99999999999999999999v", -1},
               {".~pid_tmp3v~plxclaim", -1}};
  for (const auto& c : cases) EXPECT_EQ(plx::TempFileNumber(c.name, "~pid_tmp", "v"), c.number) << c.name;
}

// A name is claimed by one holder alone, this process's own included, until
// the holder lets it go; the claim leaves nothing behind, and what was made
// under it stays.
TEST(TempFileHold, ANameIsClaimedByOneHolderAlone) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  bool unusable = true;
  auto mine = plx::TempFileHold::Claim(d, "~pid_tmp1v", unusable);
  ASSERT_TRUE(mine);
  EXPECT_FALSE(unusable);
  MakeUnder(*mine, d / "~pid_tmp1v.asc");
  EXPECT_FALSE(plx::TempFileHold::Claim(d, "~pid_tmp1v", unusable));
  EXPECT_FALSE(unusable);
  { const plx::SaveTurn turn(d); }  // a held claim keeps its entries
  EXPECT_TRUE(fs::exists(d / "~pid_tmp1v.asc"));
  mine.reset();
  EXPECT_EQ(FolderNames(d), std::vector<std::string>{"~pid_tmp1v.asc"});
  EXPECT_TRUE(plx::TempFileHold::Claim(d, "~pid_tmp1v", unusable));
  EXPECT_FALSE(plx::TempFileHold::Claim(d / "missing", "~pid_tmp1v", unusable));
  EXPECT_TRUE(unusable);
}

// A run killed outright after it made the name's empty file and saved a grid
// with a companion over it: the next turn removes those files and the claim,
// each named in the log, and nothing else: neither user files named like the
// claimed name or carrying the program's marks, nor what a live run's claim
// holds.
TEST(TempFileHold, ATurnRemovesExactlyWhatAKilledRunMadeUnderItsClaim) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  bool unusable = false;
  auto live = plx::TempFileHold::Claim(d, "~pid_tmp2v", unusable);
  ASSERT_TRUE(live);
  MakeUnder(*live, d / "~pid_tmp2v.asc");
  const auto killed = plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, [&] {
    bool none = false;
    auto claim = plx::TempFileHold::Claim(d, "~pid_tmp1v", none);
    if (!claim) return 2;
    WriteBytes(d / "~pid_tmp1v.asc", "");
    if (!claim->Note(d / "~pid_tmp1v.asc") || SaveGridOver(d, "~pid_tmp1v") != 0) return 3;
    ::raise(SIGKILL);
    return 4;
  });
  ASSERT_TRUE(killed.killed);
  const std::vector<std::string> user = {"~pid_tmp1v.txt", "~pid_tmp1v.asc.mine", "survey.~plx7.txt",
                                         "landcover.~plx2.tif"};
  for (const std::string& name : user) WriteBytes(d / name, "a user's " + name);
  ASSERT_EQ(FolderNames(d),
            (std::vector<std::string>{".~pid_tmp1v~plxclaim", ".~pid_tmp2v~plxclaim", "landcover.~plx2.tif",
                                      "survey.~plx7.txt", "~pid_tmp1v.asc", "~pid_tmp1v.asc.mine", "~pid_tmp1v.prj",
                                      "~pid_tmp1v.txt", "~pid_tmp2v.asc"}));

  { const plx::SaveTurn turn(d); }
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{".~pid_tmp2v~plxclaim", "landcover.~plx2.tif", "survey.~plx7.txt",
                                                      "~pid_tmp1v.asc.mine", "~pid_tmp1v.txt", "~pid_tmp2v.asc"}));
  for (const std::string& name : user) EXPECT_EQ(ReadBytes(d / name), "a user's " + name);
  for (const char* name : {"~pid_tmp1v.asc", "~pid_tmp1v.prj", ".~pid_tmp1v~plxclaim"})
    EXPECT_TRUE(LogHas(4, "Removed " + (d / name).string() + ", left by a run that was cut short.")) << name;
}

// A run killed at any step of a grid's save over its claimed name (the empty
// file set aside, the fresh files placed), or once the grid is in place: the
// next turn finishes or undoes the save from its record first, and the claim
// then takes whatever the save brought under its name with it. Nothing of
// the run is left.
TEST(TempFileHold, AGridSaveKilledAtAnyStepUnderItsClaimLeavesNothingAfterTheNextTurn) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  plxtest::KillAtEveryStep(
      [&d] {
        for (const std::string& name : FolderNames(d)) fs::remove_all(d / name);
      },
      [&d] {
        bool none = false;
        auto claim = plx::TempFileHold::Claim(d, "~pid_tmp1v", none);
        if (!claim) return 2;
        WriteBytes(d / "~pid_tmp1v.asc", "");
        if (!claim->Note(d / "~pid_tmp1v.asc")) return 3;
        if (SaveGridOver(d, "~pid_tmp1v") != 0) return 4;
        ::raise(SIGKILL);  // the grid in place, its claim held
        return 5;
      },
      [&d](plxtest::Step kind, int k, const plxtest::ChildEnd& end) {
        SCOPED_TRACE(std::string(plxtest::StepName(kind)) + " " + std::to_string(k));
        EXPECT_TRUE(end.killed);
        { const plx::SaveTurn turn(d); }
        EXPECT_EQ(FolderNames(d), std::vector<std::string>{});
      });
}

// A grid's save under a claim, killed once it set the empty file aside, whose
// names the user then took: the next turn can neither finish nor undo it, so
// the save's names stay its own, and so does its claim, with every entry it
// covers (the empty file waiting aside among them) and the user's files.
TEST(TempFileHold, AClaimStaysWhileASaveThatIsNotFinishedHoldsNamesUnderIt) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  ASSERT_TRUE(plxtest::RunInChildKilledAt(plxtest::Step::kRename, 2, [&d] {
                bool none = false;
                auto claim = plx::TempFileHold::Claim(d, "~pid_tmp1v", none);
                if (!claim) return 2;
                WriteBytes(d / "~pid_tmp1v.asc", "");
                if (!claim->Note(d / "~pid_tmp1v.asc")) return 3;
                return SaveGridOver(d, "~pid_tmp1v");
              }).killed);
  for (const char* name : {"~pid_tmp1v.asc", "~pid_tmp1v.prj"}) WriteBytes(d / name, "a user's file");
  const std::vector<std::string> before = FolderNames(d);
  ASSERT_NE(std::find(before.begin(), before.end(), ".~pid_tmp1v~plxclaim"), before.end());
  { const plx::SaveTurn turn(d); }
  EXPECT_EQ(FolderNames(d), before);
  for (const char* name : {"~pid_tmp1v.asc", "~pid_tmp1v.prj"}) EXPECT_EQ(ReadBytes(d / name), "a user's file");
}

// A file under a claim's name that no run of this user made here (garbage,
// a link, a copy of a claim made elsewhere) is no claim: the turn leaves it
// and the entries it names alone, and names it in the log.
TEST(TempFileHold, AClaimNoRunMadeHereIsLeftAlone) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  fs::create_directory(d / "elsewhere");
  bool unusable = false;
  {
    auto made = plx::TempFileHold::Claim(d / "elsewhere", "~pid_tmp3v", unusable);
    ASSERT_TRUE(made);
    MakeUnder(*made, d / "elsewhere" / "~pid_tmp3v.asc");
    fs::copy_file(d / "elsewhere" / ".~pid_tmp3v~plxclaim", d / ".~pid_tmp3v~plxclaim");
  }
  fs::remove_all(d / "elsewhere");
  WriteBytes(d / "~pid_tmp3v.asc", "a user's grid");
  WriteBytes(d / ".~pid_tmp4v~plxclaim", std::string("~pid_tmp4v\0~pid_tmp4v.asc\0", 26));
  WriteBytes(d / "~pid_tmp4v.asc", "a user's grid");
  WriteBytes(d / "target", "");
  fs::create_symlink(d / "target", d / ".~pid_tmp5v~plxclaim");
  // A claim of this user's, made here, whose entry's inode is a number beyond
  // 64 bits: garbage, not a reason for the turn to fail.
  {
    std::error_code error;
    auto planted = plx::RecordFile::Make(d / ".~pid_tmp6v~plxclaim", "plx-claim 1", {"~pid_tmp6v"}, false, error);
    ASSERT_TRUE(planted) << error.message();
    ASSERT_TRUE(planted->Append({"~pid_tmp6v.asc", "1", "99999999999999999999"}, false));
  }
  WriteBytes(d / "~pid_tmp6v.asc", "a user's grid");
  const std::vector<std::string> before = FolderNames(d);
  { const plx::SaveTurn turn(d); }
  EXPECT_EQ(FolderNames(d), before);
  for (const char* name :
       {".~pid_tmp3v~plxclaim", ".~pid_tmp4v~plxclaim", ".~pid_tmp5v~plxclaim", ".~pid_tmp6v~plxclaim"}) {
    bool named = false;
    for (const std::wstring& line : plxtest::TestLog().Texts(3))
      named = named || line.find(L"Left alone: " + (d / name).wstring()) == 0;
    EXPECT_TRUE(named) << name;
  }
}

// Two users of a folder anyone may write (as the system's temporary folder):
// a name one user's run claimed is no run's of the other user, alive or
// killed; neither that claim nor a lock file named for the other user that
// this user's run planted stops the other user's claims or the clearing of
// its own killed run's leftovers; and each user's leftovers stay for that
// user's next turn. Needs root, to run a child as another user.
TEST(TempFileHold, ClaimsAreSharedByTheUsersOfAFolderAndStopNothingOfTheOther) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run a child as another user";
  plxtest::TempDir dir;
  const fs::path d = dir.path() / "shared";
  fs::create_directory(d);
  fs::permissions(d, fs::perms::all | fs::perms::sticky_bit);
  constexpr uid_t kOther = 4242;
  const auto killedRun = [&d](const std::string& name, bool plant) {
    return [&d, name, plant] {
      bool unusable = false;
      auto claim = plx::TempFileHold::Claim(d, name, unusable);
      if (!claim) return 2;
      WriteBytes(d / (name + ".asc"), "");
      if (!claim->Note(d / (name + ".asc"))) return 3;
      if (plant) WriteBytes(d / ("~plx_holds_" + std::to_string(::getuid() == 0 ? kOther : 0)), "");
      ::raise(SIGKILL);
      return 4;
    };
  };
  ASSERT_TRUE(plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0,
                                          plxtest::AsUser(kOther, killedRun("~pid_tmp1v", true))).killed);
  bool unusable = true;
  EXPECT_FALSE(plx::TempFileHold::Claim(d, "~pid_tmp1v", unusable));
  EXPECT_FALSE(unusable);
  ASSERT_TRUE(plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, killedRun("~pid_tmp2v", false)).killed);
  { const plx::SaveTurn turn(d); }
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{".~pid_tmp1v~plxclaim", "~pid_tmp1v.asc", "~plx_holds_0"}));
  EXPECT_TRUE(plxtest::TestLog().Texts(3).empty());
  ASSERT_EQ(plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, plxtest::AsUser(kOther, [&d] {
              const plx::SaveTurn turn(d);
              return 0;
            })).status,
            0);
  EXPECT_EQ(FolderNames(d), std::vector<std::string>{"~plx_holds_0"});
}

}  // namespace
