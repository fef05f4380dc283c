// Where a whole-landscape run keeps its temporary patch-ID grids: in a
// folder of its own ("~plx_run" and a random suffix) in the temporary folder,
// private to the user, made once a run and gone when the run ends, however it
// ends; after a kill, the next run removes it whole. The temporary folder is the one TMPDIR names
// when it can be written, else the system's own (here a folder of the test's
// standing in for /tmp, --system-temp); with neither, the run is refused
// before it starts, naming TMPDIR.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"
#include "support/FolderNames.h"
#include "support/RunFolderName.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;

constexpr int kRunMapSide = 6;

class RunTempFolderRun : public plxtest::HeadlessRun {
 protected:
  // Two maps of two classes; with `lastEmpty` the second holds only
  // background, so its raster fails.
  std::string TwoMaps(bool lastEmpty = false) {
    std::vector<std::string> lines;
    for (int k = 0; k < 2; ++k) {
      std::vector<int> values;
      for (int i = 0; i < kRunMapSide * kRunMapSide; ++i) values.push_back(k == 1 && lastEmpty ? 999 : 1 + (i / (2 + k)) % 2);
      const std::string name = std::string(1, static_cast<char>('a' + k)) + ".asc";
      lines.push_back(Line(WriteAscii(name, values, kRunMapSide), kRunMapSide, kRunMapSide, "IDF_ASCII"));
    }
    return WriteBatch(lines);
  }
  std::vector<std::string> Args(const std::string& batch) const {
    return {"--batch", batch, "--type", "1", "--metrics", "lTA,pAREA", "--system-temp", P(system())};
  }
  fs::path system() const { return dir_.path() / "system"; }
  // The log line of the run's n-th temporary grid in the run's folder.
  static std::string Saved(const fs::path& runFolder, int n) {
    return "[4] temp pid file saved as: " + (runFolder / ("~pid_tmp" + std::to_string(n) + "v.asc")).string();
  }
  // The same in the folder `run` named in `folder`.
  static std::string Saved(const fs::path& folder, const DriverRun& run, int n) {
    return Saved(folder / plxtest::RunFolderNamed(run.log), n);
  }
  // The end of the log line of the second grid, where a run pauses.
  static std::string SecondGrid() { return "/~pid_tmp2v.asc"; }
  static bool Logged(const DriverRun& run, const std::string& line) {
    return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
  }
  // Starts the run and waits for it to pause after the log line.
  plxtest::StartedDriver StartPaused(std::vector<std::string> args, const std::string& line) {
    args.push_back("--pause-at-line");
    args.push_back(line);
    const plxtest::StartedDriver driver = plxtest::StartDriver(args, tmp(), dir_.path() / "stderr.txt");
    int status = 0;
    EXPECT_EQ(waitpid(driver.pid, &status, WUNTRACED), driver.pid);
    EXPECT_TRUE(WIFSTOPPED(status)) << "the driver never paused";
    return driver;
  }
};

// While the run goes, its grids lie in its own folder, "~plx_run" and six
// random letters or digits, which only the user may open (mode 700), beside
// nothing else of the run; a finished run leaves nothing in the temporary
// folder.
TEST_F(RunTempFolderRun, TheGridsLieInAPrivateFolderOfTheRunWhileItGoesAndGoWithIt) {
  const plxtest::StartedDriver driver = StartPaused(Args(TwoMaps()), SecondGrid());
  const fs::path folder = plxtest::RunFolderIn(tmp());
  ASSERT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{folder.filename().string()});
  const std::string name = folder.filename().string();
  ASSERT_EQ(name.size(), 14u) << name;
  EXPECT_EQ(name.rfind("~plx_run", 0), 0u) << name;
  for (const char c : name.substr(8)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  const std::vector<std::string> names = plxtest::FolderNames(folder);
  for (const char* grid : {"~pid_tmp1v.asc", "~pid_tmp2v.asc"})
    EXPECT_NE(std::find(names.begin(), names.end(), grid), names.end()) << grid;
  kill(driver.pid, SIGCONT);
  const DriverRun run = plxtest::FinishDriver(driver);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(TmpIsEmpty()) << plxtest::FolderNames(tmp()).front();
}

// However the run ends (done, a raster failed, stopped by the user), its
// folder is gone once it has ended.
TEST_F(RunTempFolderRun, TheRunsFolderIsGoneAfterItEndsHoweverItEnds) {
  struct EndCase {
    const char* name;
    bool lastEmpty;
    std::vector<std::string> more;
    int status;
  };
  const EndCase cases[] = {
      {"finished", false, {}, 0},
      {"a raster failed", true, {}, 7},
      {"stopped", false, {"--stop-in-entry", "2"}, 3},
  };
  for (const EndCase& c : cases) {
    std::vector<std::string> args = Args(TwoMaps(c.lastEmpty));
    args.insert(args.end(), c.more.begin(), c.more.end());
    const DriverRun run = Run(args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_TRUE(Logged(run, Saved(tmp(), run, 1))) << c.name;
    EXPECT_TRUE(TmpIsEmpty()) << c.name << ": " << plxtest::FolderNames(tmp()).front();
  }
}

// A run killed outright (SIGKILL while it is paused after its second grid)
// leaves its folder; the next run removes everything in it, then the folder,
// each named in the log, and leaves nothing of its own either.
TEST_F(RunTempFolderRun, AKilledRunsFolderIsClearedByTheNextRun) {
  const std::string batch = TwoMaps();
  const plxtest::StartedDriver driver = StartPaused(Args(batch), SecondGrid());
  kill(driver.pid, SIGKILL);
  const DriverRun killed = plxtest::FinishDriver(driver);
  ASSERT_EQ(killed.signal, SIGKILL);
  const fs::path folder = plxtest::RunFolderIn(tmp());
  const std::vector<std::string> left = plxtest::FolderNames(folder);
  ASSERT_NE(std::find(left.begin(), left.end(), "~pid_tmp2v.asc"), left.end());

  const DriverRun next = Run(Args(batch));
  EXPECT_EQ(next.status, 0);
  const std::string removed = ", left unfinished by a run that was killed.";
  for (const std::string& name : left)
    EXPECT_TRUE(Logged(next, "[4] Removed " + P(folder / name) + removed)) << name;
  EXPECT_TRUE(Logged(next, "[4] Removed " + P(folder) + removed));
  EXPECT_TRUE(Logged(next, Saved(tmp(), next, 1)));
  EXPECT_NE(plxtest::RunFolderNamed(next.log), folder.filename().string());
  EXPECT_TRUE(TmpIsEmpty()) << plxtest::FolderNames(tmp()).front();
}

// A killed run's folder is private to its user and holds nothing but the
// program's: a file that its run did not record (one it was killed writing,
// or one put there since) goes with the rest, named in the next run's log,
// and so does the folder; nothing is left for good.
TEST_F(RunTempFolderRun, AFileTheKilledRunDidNotRecordGoesWithItsFolder) {
  const std::string batch = TwoMaps();
  const plxtest::StartedDriver driver = StartPaused(Args(batch), SecondGrid());
  kill(driver.pid, SIGKILL);
  ASSERT_EQ(plxtest::FinishDriver(driver).signal, SIGKILL);
  const fs::path folder = plxtest::RunFolderIn(tmp());
  plxtest::WriteBytes(folder / "~pid_tmp2v.asc", "written over after the run recorded it");
  plxtest::WriteBytes(folder / "~pid_tmp3v.asc", "never recorded");

  const DriverRun next = Run(Args(batch));
  EXPECT_EQ(next.status, 0);
  const std::string removed = ", left unfinished by a run that was killed.";
  for (const char* name : {"~pid_tmp2v.asc", "~pid_tmp3v.asc"})
    EXPECT_TRUE(Logged(next, "[4] Removed " + P(folder / name) + removed)) << name;
  EXPECT_TRUE(Logged(next, "[4] Removed " + P(folder) + removed));
  EXPECT_TRUE(TmpIsEmpty()) << plxtest::FolderNames(tmp()).front();
}

// A TMPDIR that names no folder this program can write (one a batch system
// removed, a file, an empty value) sends the run to the system's temporary
// folder, and the log says so where TMPDIR named one; with the system's
// folder unusable too, the run is refused before it starts, naming TMPDIR.
TEST_F(RunTempFolderRun, ATmpdirThatCannotBeUsedGivesWayToTheSystemsFolder) {
  plxtest::WriteBytes(dir_.path() / "a file", "");
  struct TmpdirCase {
    const char* name;
    std::string tmpdir;
    bool systemUsable;
  };
  const TmpdirCase cases[] = {
      {"a folder that is gone", P(dir_.path() / "gone"), true},
      {"a file", P(dir_.path() / "a file"), true},
      {"not set", "", true},
      {"gone, and no system folder", P(dir_.path() / "gone"), false},
      {"not set, and no system folder", "", false},
  };
  const std::string batch = TwoMaps();
  for (const TmpdirCase& c : cases) {
    fs::remove_all(system());
    if (c.systemUsable) fs::create_directory(system());
    const DriverRun run = plxtest::RunDriver(Args(batch), c.tmpdir, dir_.path() / "stderr.txt");
    const std::string named = c.tmpdir.empty() ? "TMPDIR is not set" : "TMPDIR names " + c.tmpdir;
    if (c.systemUsable) {
      EXPECT_EQ(run.status, 0) << c.name;
      EXPECT_TRUE(Logged(run, Saved(system(), run, 1))) << c.name;
      EXPECT_EQ(Logged(run, "[3] " + named + ", which is no folder this program can write: temporary files go to " +
                                P(system()) + "."),
                !c.tmpdir.empty())
          << c.name;
      EXPECT_TRUE(fs::is_empty(system())) << c.name;
    } else {
      EXPECT_EQ(run.status, 2) << c.name;
      EXPECT_TRUE(Logged(run, "[2] No folder for temporary files can be written: " + named +
                                  ", and the system's temporary folder " + P(system()) +
                                  " cannot be written either. Set TMPDIR to a folder this program can write."))
          << c.name;
    }
    for (const std::string& line : run.log) EXPECT_EQ(line.find("Unexpected"), std::string::npos) << line;
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "gone"));
}

// A TMPDIR folder this user may not write (read-only) is passed over too.
TEST_F(RunTempFolderRun, AReadOnlyTmpdirGivesWayToTheSystemsFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes a read-only folder";
  fs::create_directory(system());
  fs::permissions(tmp(), fs::perms::owner_read | fs::perms::owner_exec);
  const DriverRun run = Run(Args(TwoMaps()));
  fs::permissions(tmp(), fs::perms::owner_all);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Logged(run, "[3] TMPDIR names " + P(tmp()) +
                              ", which is no folder this program can write: temporary files go to " + P(system()) +
                              "."));
  EXPECT_TRUE(Logged(run, Saved(system(), run, 1)));
  EXPECT_TRUE(TmpIsEmpty());
}

}  // namespace
