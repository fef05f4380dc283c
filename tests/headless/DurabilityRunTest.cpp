// Whole runs through plx_headless_run that race or are killed outright: saves
// of several processes under one base name; a run's save of results (the
// automatic one, and the save-run dialog's with its patch-ID folder) killed
// at each rename, flush and removal it makes in the output folder (the driver
// preloads kill_at_step, which ends it with SIGKILL there; the steps are
// listed from one traced run); user files of every name beside a run's
// files; and moving-window and kernel runs killed while they write their
// grids. What a killed run leaves never passes for a whole set or a finished
// folder, the next run finishes or clears it, and nothing else is touched.
// (A grid's save killed at each step is tested in-process, with the GDAL
// drivers.)

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunFixture.h"
#include "core/FreshOutputFolder.h"
#include "support/FolderNames.h"
#include "support/RunFolderName.h"
#include "support/SaveSets.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

// Three classes on 4 x 5 cells; each saver's map has its own last cell, so
// the maps (and their names) differ.
std::vector<int> Map(int k) { return {1, 1, 2, 2, 3, 1, 3, 3, 2, 3, 999, 3, 1, 1, 2, 2, 2, 1, 1, k % 3 + 1}; }

const std::set<std::string> kLevels = {"patch", "class", "land", "adj"};
// A run's save: its text files and the folder of its patch-ID grid.
const std::set<std::string> kSaved = {"patch", "class", "land", "adj", "pid"};

// The names of the folder that carry a temporary mark of a save.
std::vector<std::string> MarkedNames(const fs::path& folder) {
  std::vector<std::string> marked;
  for (const std::string& name : plxtest::FolderNames(folder))
    if (name.find("~plx") != std::string::npos) marked.push_back(name);
  return marked;
}

// A step of a run as a traced run listed it: the variable of its kind and its
// number among the steps of that kind, and the path it acted on.
struct KillPoint {
  std::string variable;
  int number = 0;
  std::string path;
};

// The renames, flushes and removals a traced run made on paths in `folder`
// (the folder itself included), in the order it made them. Flushes of a
// save's fresh entries one after the other, with nothing made between them,
// leave one state behind whichever of them a kill comes before (a kill loses
// nothing a flush would keep): the first stands for them all.
// With `creates`, the files created exclusively there are steps too.
std::vector<KillPoint> StepsIn(const fs::path& trace, const fs::path& folder, bool creates = false) {
  std::map<std::string, std::string> variables = {
      {"rename", "PLX_KILL_AT_RENAME"}, {"sync", "PLX_KILL_AT_SYNC"}, {"unlink", "PLX_KILL_AT_UNLINK"}};
  if (creates) variables["create"] = "PLX_KILL_AT_CREATE";
  std::map<std::string, int> counts;
  std::vector<KillPoint> points;
  bool afterFreshFlush = false;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const std::string kind = line.substr(0, line.find(' '));
    const std::string path = line.substr(kind.size() + 1);
    const auto variable = variables.find(kind);
    const bool inside = path == folder.string() || path.rfind(folder.string() + "/", 0) == 0;
    const bool freshFlush = kind == "sync" && inside && path.find(".~plx") != std::string::npos &&
                            path.find("~journal") == std::string::npos;
    const bool again = freshFlush && afterFreshFlush;
    afterFreshFlush = freshFlush;
    if (variable == variables.end()) continue;
    const int number = ++counts[kind];
    if (inside && !again) points.push_back({variable->second, number, path});
  }
  return points;
}

bool IsSync(const KillPoint& point) { return point.variable == "PLX_KILL_AT_SYNC"; }

class DurabilityRun : public plxtest::HeadlessRun {
 protected:
  // Kills the save a run makes (`run`, given the variables of the kill) at
  // each rename, flush and removal it makes in the output folder, listed from
  // one traced run first: `prepare` runs before each run, `check` after each
  // killed one. Nothing temporary is left after `check` (which runs the next
  // save).
  void KillAtEveryStepInOut(const std::function<void()>& prepare,
                            const std::function<DriverRun(const std::vector<std::string>&)>& run,
                            const std::function<void(const KillPoint&)>& check) {
    const fs::path trace = dir_.path() / "steps.txt";
    prepare();
    ASSERT_EQ(run({"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_STEP_TRACE=" + P(trace)}).status, 0);
    const std::vector<KillPoint> points = StepsIn(trace, out());
    ASSERT_GT(points.size(), 10u);
    for (const KillPoint& point : points) {
      SCOPED_TRACE(point.variable + "=" + std::to_string(point.number) + " " + point.path);
      prepare();
      const DriverRun killed =
          run({"LD_PRELOAD=" PLX_KILL_AT_STEP, point.variable + "=" + std::to_string(point.number)});
      ASSERT_EQ(killed.signal, SIGKILL);
      check(point);
      EXPECT_EQ(MarkedNames(out()), std::vector<std::string>{});
      EXPECT_TRUE(TmpIsEmpty());
    }
  }
  // The batch file of one map of its own, "mapX.asc" (X = label).
  std::string MapBatch(const std::string& label, int k) {
    const std::string map = WriteAscii(label + ".asc", Map(k), 5);
    WriteBytes(dir_.path() / (label + ".kbt"), Line(map, 4, 5, "IDF_ASCII") + "\r\n");
    return P(dir_.path() / (label + ".kbt"));
  }
  std::vector<std::string> SaveArgs(const std::string& batch) const {
    // The patch-ID grids asked for: the automatic save's set then holds its
    // "res.pid" folder too.
    return {"--batch", batch, "--metrics", "pAREA,cCA,lTA", "--set", "GENERATE_PATCH_ID_FILE=1",
            "--out", P(out() / "res")};
  }
  plxtest::StartedDriver Start(const std::string& label, const std::vector<std::string>& env = {}) {
    return plxtest::StartDriver(SaveArgs(batches_.at(label)), tmp(), dir_.path() / (label + ".err"), env);
  }
  void SetUp() override {
    HeadlessRun::SetUp();
    fs::create_directory(out());
    for (std::size_t k = 0; k < labels_.size(); ++k) batches_[labels_[k]] = MapBatch(labels_[k], static_cast<int>(k));
  }
  void WriteEarlierResults() {
    for (const std::string& level : kLevels) WriteBytes(out() / ("res." + level), "earlier " + level + "\r\n");
  }
  void Clear() {
    for (const auto& entry : fs::directory_iterator(out())) fs::remove_all(entry.path());
  }
  plxtest::SaveSets Sets() const {
    std::vector<std::string> labels = {"earlier"};
    for (const std::string& label : labels_) labels.push_back(label + ".asc");
    return plxtest::ReadSaveSets(out(), "res", labels);
  }
  fs::path out() const { return dir_.path() / "out"; }

  const std::vector<std::string> labels_ = {"mapA", "mapB", "mapC", "mapD", "mapE"};
  std::map<std::string, std::string> batches_;
};

// Four processes saving under one base at the same moment, over the results
// of an earlier save, round after round: each save is whole under one name,
// each name holds one save's files, and nothing else is left.
TEST_F(DurabilityRun, SavesOfFourProcessesRacingLeaveEachSetWholeUnderOneName) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    Clear();
    WriteEarlierResults();
    std::vector<plxtest::StartedDriver> started;
    for (int k = 0; k < 4; ++k) started.push_back(Start(labels_[static_cast<std::size_t>(k)]));
    for (const auto& driver : started) EXPECT_EQ(plxtest::FinishDriver(driver).status, 0);
    const plxtest::SaveSets sets = Sets();
    EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
    EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "earlier", kLevels));
    for (int k = 0; k < 4; ++k)
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, labels_[static_cast<std::size_t>(k)] + ".asc", kSaved));
    EXPECT_TRUE(TmpIsEmpty());
  }
}

// One of four racing saves is killed outright at one rename after another
// of its save in the output folder: before each move of the earlier files
// and before each placing of its own. Whatever it left, every name holds one
// save's files, the saves that finished are whole under one name, nothing of
// the earlier results is lost, and the next save clears what the killed one
// left (its fresh files, its temporary grid).
TEST_F(DurabilityRun, ASaveKilledAtAnyStepLeavesNoMixedSetAndTheNextSaveClearsItsLeftovers) {
  const fs::path trace = dir_.path() / "steps.txt";
  Clear();
  WriteEarlierResults();
  ASSERT_EQ(plxtest::FinishDriver(Start("mapA", {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_STEP_TRACE=" + P(trace)})).status,
            0);
  std::vector<KillPoint> renames;
  for (const KillPoint& point : StepsIn(trace, out()))
    if (point.variable == "PLX_KILL_AT_RENAME") renames.push_back(point);
  ASSERT_GE(renames.size(), 9u) << "four moves aside, the landscape file's wait, four placings";
  for (const KillPoint& point : renames) {
    SCOPED_TRACE("killed before rename " + std::to_string(point.number) + " " + point.path);
    Clear();
    WriteEarlierResults();
    std::vector<plxtest::StartedDriver> started;
    started.push_back(
        Start("mapA", {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_KILL_AT_RENAME=" + std::to_string(point.number)}));
    for (const char* label : {"mapB", "mapC", "mapD"}) started.push_back(Start(label));
    const DriverRun killed = plxtest::FinishDriver(started[0]);
    for (std::size_t k = 1; k < started.size(); ++k) EXPECT_EQ(plxtest::FinishDriver(started[k]).status, 0);
    EXPECT_EQ(killed.signal, SIGKILL);
    // The killed save left no name with files of two saves behind.
    EXPECT_TRUE(plxtest::OneSaveUnderEachName([this] {
      plxtest::SaveSets sets = Sets();
      sets.strays.clear();  // its fresh files, cleared below
      return sets;
    }()));

    ASSERT_EQ(plxtest::FinishDriver(Start("mapE")).status, 0);
    const plxtest::SaveSets sets = Sets();
    EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
    for (const char* label : {"mapB.asc", "mapC.asc", "mapD.asc", "mapE.asc"})
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, label, kSaved));
    EXPECT_EQ(sets.NamesOf("mapE.asc"), std::set<std::string>{""});
    // The killed save had its plan on disk: its set is whole.
    EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapA.asc", kSaved));
    // The earlier files are all kept, each under some name, once.
    std::multiset<std::string> earlier;
    for (const auto& [name, files] : sets.byName)
      for (const auto& [level, owner] : files)
        if (owner == "earlier") earlier.insert(level);
    EXPECT_EQ(earlier, std::multiset<std::string>(kLevels.begin(), kLevels.end()));
    EXPECT_TRUE(TmpIsEmpty()) << plxtest::FolderNames(tmp()).size() << " files in the temporary folder";
  }
}

// The names a run left in `folder` that no test file has.
std::vector<std::string> LeftBy(const fs::path& folder, const std::set<std::string>& others) {
  std::vector<std::string> left;
  for (const std::string& name : plxtest::FolderNames(folder))
    if (others.count(name) == 0) left.push_back(name);
  return left;
}

// The flush of the first fresh file a traced run's save made in `folder`: a
// run killed there has written its files and made its record, and has not
// begun to place them.
KillPoint FirstFreshFlush(const std::vector<KillPoint>& steps) {
  for (const KillPoint& point : steps)
    if (IsSync(point) && point.path.find(".~plx") != std::string::npos &&
        point.path.find("~journal") == std::string::npos)
      return point;
  return {};
}

// Whether the run's log has the line.
bool Logged(const DriverRun& run, const std::string& line) {
  return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
}

// A run killed outright as its save puts its fresh files on disk leaves its
// temporary patch-ID grid in its folder of the temporary folder (with the
// folder's mark) and its fresh result files (with their record) beside their
// names; the next run removes both, naming each in its log, and leaves
// nothing of its own either.
TEST_F(DurabilityRun, TheTemporaryGridOfAKilledRunGoesWithTheNextRun) {
  const fs::path trace = dir_.path() / "steps.txt";
  ASSERT_EQ(plxtest::FinishDriver(Start("mapA", {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_STEP_TRACE=" + P(trace)})).status,
            0);
  const KillPoint writing = FirstFreshFlush(StepsIn(trace, out()));
  ASSERT_GT(writing.number, 0);
  Clear();
  const DriverRun killed = plxtest::FinishDriver(
      Start("mapA", {"LD_PRELOAD=" PLX_KILL_AT_STEP, writing.variable + "=" + std::to_string(writing.number)}));
  ASSERT_EQ(killed.signal, SIGKILL);
  const fs::path runFolder = plxtest::RunFolderIn(tmp());
  EXPECT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{runFolder.filename().string()});
  const std::vector<std::string> inTmp = plxtest::FolderNames(runFolder);
  EXPECT_EQ(inTmp, (std::vector<std::string>{"~pid_tmp1v.asc", "~plx_unfinished"}));
  const std::vector<std::string> inOut = MarkedNames(out());
  EXPECT_EQ(inOut.size(), 6u) << "its record, four fresh files and its fresh patch-ID folder";
  EXPECT_FALSE(fs::exists(out() / "res.patch"));

  const DriverRun next = plxtest::FinishDriver(Start("mapB"));
  ASSERT_EQ(next.status, 0);
  EXPECT_TRUE(TmpIsEmpty());
  EXPECT_EQ(MarkedNames(out()), std::vector<std::string>{});
  const std::string killedRun = ", left unfinished by a run that was killed.";
  for (const std::string& name : inTmp)
    EXPECT_TRUE(Logged(next, "[4] Removed " + P(runFolder / name) + killedRun)) << name;
  EXPECT_TRUE(Logged(next, "[4] Removed " + P(runFolder) + killedRun));
  for (const std::string& name : inOut)
    EXPECT_TRUE(Logged(next, "[4] Removed " + P(out() / name) + ", left by a save that was cut short.")) << name;
  const plxtest::SaveSets sets = Sets();
  EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
  EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapB.asc", kSaved));
  EXPECT_EQ(sets.NamesOf("mapB.asc"), std::set<std::string>{""});
}

// A run killed at each step it takes in the temporary folder (the making of
// its temporary patch-ID grid, each removal as the run ends; it flushes
// nothing there), for formats of one file, of a header
// beside the data and of an auxiliary file: the next run removes the killed
// run's folder with everything in it, so that after it, and after the run
// after it, nothing of the killed run is left in the temporary folder.
TEST_F(DurabilityRun, ATemporaryGridKilledAtAnyStepOfItsSaveIsGoneAfterTheNextRuns) {
  const struct {
    const char* driver;
    const char* ext;
    const char* format;
  } formats[] = {{"EHdr", ".bil", "IDF_EHDR"}, {"HFA", ".img", "IDF_EIMG"}, {"GTiff", ".tif", "IDF_GeoTIFF"}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.format);
    const std::string map = P(in() / (std::string("killed") + f.ext));
    std::ostringstream values;
    for (int v : Map(0)) values << " " << v;
    plxtest::Python(std::string("make-gdal ") + f.driver + " " + map + " 4 5" + values.str());
    WriteBytes(dir_.path() / "killed.kbt", Line(map, 4, 5, f.format) + "\r\n");
    const std::vector<std::string> args = {"--batch", P(dir_.path() / "killed.kbt"), "--metrics", "pAREA,cCA,lTA"};
    const fs::path trace = dir_.path() / "steps.txt";
    fs::remove(trace);
    const auto run = [&](const std::vector<std::string>& env) {
      return plxtest::FinishDriver(plxtest::StartDriver(args, tmp(), dir_.path() / "run.err", env));
    };
    ASSERT_EQ(run({"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_STEP_TRACE=" + P(trace)}).status, 0);
    ASSERT_TRUE(TmpIsEmpty());
    // At least the making of the grid, the removal of the grid, of the mark
    // and of the folder (nothing there is flushed).
    const std::vector<KillPoint> points = StepsIn(trace, tmp(), true);
    ASSERT_GE(points.size(), 4u);
    for (const KillPoint& point : points) EXPECT_FALSE(IsSync(point)) << point.path;
    for (const KillPoint& point : points) {
      SCOPED_TRACE(point.variable + "=" + std::to_string(point.number) + " " + point.path);
      ASSERT_EQ(run({"LD_PRELOAD=" PLX_KILL_AT_STEP, point.variable + "=" + std::to_string(point.number)}).signal,
                SIGKILL);
      for (int next = 1; next <= 2; ++next) {
        ASSERT_EQ(run({}).status, 0);
        EXPECT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{}) << "after the next run " << next;
      }
      for (const auto& entry : fs::directory_iterator(tmp())) fs::remove_all(entry.path());
    }
  }
}

// User files and folders whose names carry every form the program gives its
// own, in the output folder, the map's folder and the temporary folder,
// beside what a killed run left there: a run that writes a patch-ID grid
// beside its map and saves its results removes the killed run's leftovers,
// naming each in its log, and leaves every user file and folder as it was.
TEST_F(DurabilityRun, UserFilesOfEveryNameSurviveRunsInTheOutputMapAndTemporaryFolders) {
  const std::vector<std::string> names = {"report.~plx1.csv", "notes.~plx3", "x.~plx2~journal", "r.~plx4-draft.txt",
                                          "res.~plx1.patch", "landcover.~plx2.tif", "survey.~plx7.txt",
                                          "~pid_tmp1v.txt", "mapA_id8.~plx1.asc", ".~plx7~journal"};
  std::set<std::string> user;
  for (const fs::path& folder : {out(), in(), tmp()}) {
    for (const std::string& name : names) WriteBytes(folder / name, "a user's " + name);
    fs::create_directory(folder / "photos.~plx5");
    WriteBytes(folder / "photos.~plx5" / "picture.png", "a picture");
  }
  for (const std::string& name : names) user.insert(name);
  user.insert("photos.~plx5");
  const std::vector<std::string> withGrid = {"--set", "GENERATE_PATCH_ID_FILE=1"};
  const auto run = [&](const std::string& label, std::vector<std::string> env) {
    std::vector<std::string> args = SaveArgs(batches_.at(label));
    args.insert(args.end(), withGrid.begin(), withGrid.end());
    return plxtest::FinishDriver(plxtest::StartDriver(args, tmp(), dir_.path() / (label + ".err"), env));
  };
  // A run killed as it put its results' fresh files on disk, after its
  // temporary grid.
  const fs::path trace = dir_.path() / "steps.txt";
  ASSERT_EQ(run("mapA", {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_STEP_TRACE=" + P(trace)}).status, 0);
  const KillPoint writing = FirstFreshFlush(StepsIn(trace, out()));
  ASSERT_GT(writing.number, 0);
  for (const std::string& name : LeftBy(out(), user)) fs::remove_all(out() / name);
  const std::string kill = writing.variable + "=" + std::to_string(writing.number);
  ASSERT_EQ(run("mapA", {"LD_PRELOAD=" PLX_KILL_AT_STEP, kill}).signal, SIGKILL);
  std::map<fs::path, std::vector<std::string>> left = {{out(), LeftBy(out(), user)}, {tmp(), LeftBy(tmp(), user)}};
  ASSERT_FALSE(left[out()].empty());
  ASSERT_FALSE(left[tmp()].empty());

  const DriverRun next = run("mapB", {});
  ASSERT_EQ(next.status, 0);
  for (const fs::path& folder : {out(), in(), tmp()}) {
    SCOPED_TRACE(folder);
    for (const std::string& name : names) EXPECT_EQ(plxtest::ReadBytes(folder / name), "a user's " + name) << name;
    EXPECT_EQ(plxtest::ReadBytes(folder / "photos.~plx5" / "picture.png"), "a picture");
  }
  EXPECT_TRUE(LeftBy(tmp(), user).empty());
  for (const auto& [folder, leftover] : left)
    for (const std::string& name : leftover)
      EXPECT_TRUE(Logged(next, "[4] Removed " + P(folder / name) +
                                   (folder == tmp() ? ", left unfinished by a run that was killed."
                                                    : ", left by a save that was cut short.")))
          << name;
  EXPECT_TRUE(Logged(next, "[3] Left alone: " + P(out() / ".~plx7~journal") +
                               " is no record of a save of this user's in this folder: it is no record of this version "
                               "of the program."));
  const plxtest::SaveSets sets = Sets();
  EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapB.asc", kSaved));
}

// A run's save over earlier results killed at each rename, flush and removal
// it makes in the output folder, with no other save running: until the next
// run a reader finds under each name one save's whole set or no landscape
// file, and after it every set is whole under one name (the killed save's
// too, always once it had begun to place it), the next save's under the base;
// nothing temporary is left.
TEST_F(DurabilityRun, AResultSaveKilledAtAnyStepShowsOneWholeSetOrNoneAndTheNextRunLeavesEverySetWhole) {
  KillAtEveryStepInOut(
      [this] {
        Clear();
        WriteEarlierResults();
      },
      [this](const std::vector<std::string>& env) { return plxtest::FinishDriver(Start("mapA", env)); },
      [this](const KillPoint& point) {
        EXPECT_TRUE(plxtest::WholeSetOrNoneUnderEachName(Sets(), "land", {{"earlier", kLevels}, {"mapA.asc", kSaved}}));
        ASSERT_EQ(plxtest::FinishDriver(Start("mapE")).status, 0);
        const plxtest::SaveSets sets = Sets();
        EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
        EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "earlier", kLevels));
        EXPECT_EQ(sets.NamesOf("mapE.asc"), std::set<std::string>{""});
        EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapE.asc", kSaved));
        if (!IsSync(point) || !sets.NamesOf("mapA.asc").empty()) {
          EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapA.asc", kSaved));
        }
      });
}

// The same for the save of the save-run dialog (the result store's save
// through a path maker) over an earlier save of the dialog, whose sets
// include the patch-ID folder "<base>.pid".
TEST_F(DurabilityRun, ADialogSaveKilledAtAnyStepKeepsItsPidFolderWithItsSet) {
  const auto saveAs = [this](const std::string& label, const std::vector<std::string>& env) {
    return plxtest::FinishDriver(plxtest::StartDriver({"--batch", batches_.at(label), "--metrics", "pAREA,cCA,lTA",
                                                       "--save-as", P(out() / "run")},
                                                      tmp(), dir_.path() / (label + ".err"), env));
  };
  const auto sets = [this] {
    std::vector<std::string> labels;
    for (const std::string& label : labels_) labels.push_back(label + ".asc");
    return plxtest::ReadSaveSets(out(), "run", labels);
  };
  // The earlier save, made once and copied back before each run.
  ASSERT_EQ(saveAs("mapB", {}).status, 0);
  plxtest::TempDir kept;
  fs::copy(out(), kept.path(), fs::copy_options::recursive);
  KillAtEveryStepInOut(
      [&] {
        Clear();
        fs::copy(kept.path(), out(), fs::copy_options::recursive);
      },
      [&](const std::vector<std::string>& env) { return saveAs("mapA", env); },
      [&](const KillPoint& point) {
        EXPECT_TRUE(plxtest::WholeSetOrNoneUnderEachName(sets(), "land", {{"mapB.asc", kSaved}, {"mapA.asc", kSaved}}));
        ASSERT_EQ(saveAs("mapE", {}).status, 0);
        const plxtest::SaveSets found = sets();
        EXPECT_TRUE(plxtest::OneSaveUnderEachName(found));
        EXPECT_TRUE(plxtest::WholeUnderOneName(found, "mapB.asc", kSaved));
        EXPECT_EQ(found.NamesOf("mapE.asc"), std::set<std::string>{""});
        EXPECT_TRUE(plxtest::WholeUnderOneName(found, "mapE.asc", kSaved));
        if (!IsSync(point) || !found.NamesOf("mapA.asc").empty()) {
          EXPECT_TRUE(plxtest::WholeUnderOneName(found, "mapA.asc", kSaved));
        }
      });
}

// Moving-window and kernel runs killed as they create their third (second)
// grid: the numbered folder keeps the unfinished mark beside the grids
// written so far, so it does not pass for a finished one; the next run of
// the kind removes it, naming each entry in its log, and writes its grids,
// whole and unmarked, under the number it frees.
TEST_F(DurabilityRun, AMovingWindowOrKernelRunKilledWhileWritingIsClearedByTheNext) {
  const std::string map = WriteAscii("grid.asc", Map(0), 5);
  const std::string batch = WriteBatch({Line(map, 4, 5, "IDF_ASCII")});
  WriteBytes(dir_.path() / "simi.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 0.5, 0\r\n0.5, 1, 0.2\r\n"
                                       "0, 0.2, 1\r\n");
  const std::vector<std::string> kernel = {"--set", "UNIPOINTS_BANDWIDTH=20", "--set",
                                           "pclTABLE_PATH_SIMILARITY=" + P(dir_.path() / "simi.ksq")};
  const struct {
    const char* label;
    std::vector<std::string> args;
    fs::path folder;
    int killAt;
    std::vector<std::string> grids;
  } cases[] = {
      {"moving window",
       {"--batch", batch, "--type", "2", "--metrics", "lTA,lNP,lPD,lSHDI,cCA", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"},
       in() / "grid.asc_mw1",
       3,
       {"ca_1.asc", "ca_2.asc", "ca_3.asc", "np.asc", "pd.asc", "shdi.asc", "ta.asc"}},
      {"uniform points", {"--batch", batch, "--type", "8", "--metrics", "xKSIMI,xKDIVI"}, in() / "_out" / "uniform_1",
       2, {"kdi.asc", "ksim.asc"}},
      {"kernel moving window", {"--batch", batch, "--type", "9", "--metrics", "xKSIMI,xKDIVI,xKEDI"},
       in() / "_out" / "mwk_1", 2, {"kdi.asc", "kedi.asc", "ksim.asc"}},
  };
  const std::string mark = plx::FreshOutputFolder::kMark;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = c.args;
    if (c.args[3] != "2") args.insert(args.end(), kernel.begin(), kernel.end());
    const DriverRun killed =
        Run(args, {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_KILL_AT_CREATE=" + std::to_string(c.killAt)});
    ASSERT_EQ(killed.signal, SIGKILL);
    std::vector<std::string> left = plxtest::FolderNames(c.folder);
    ASSERT_EQ(left.size(), static_cast<std::size_t>(c.killAt)) << "the grids written so far and the mark";
    EXPECT_EQ(left.back(), mark);

    const DriverRun next = Run(args);
    ASSERT_EQ(next.status, 0);
    // Each entry the killed run left is named as it goes, the folder last.
    const auto removed = [](const fs::path& path) {
      return "[4] Removed " + path.string() + ", left unfinished by a run that was killed.";
    };
    for (const std::string& name : left)
      EXPECT_NE(std::find(next.log.begin(), next.log.end(), removed(c.folder / name)), next.log.end()) << name;
    const auto folderLine = std::find(next.log.begin(), next.log.end(), removed(c.folder));
    ASSERT_NE(folderLine, next.log.end());
    const auto isRemoval = [](const std::string& line) { return line.find("] Removed ") != std::string::npos; };
    EXPECT_EQ(std::count_if(next.log.begin(), folderLine, isRemoval), static_cast<std::ptrdiff_t>(left.size()));
    EXPECT_EQ(plxtest::FolderNames(c.folder), c.grids);
    std::string second = c.folder.string();
    second.back() = '2';
    EXPECT_FALSE(fs::exists(second));
  }
}

// A moving-window run killed as it creates its third grid; then the user
// writes their own content over the first grid in place (same name, inode
// and size, as a shell redirection does) and replaces the second with a copy
// of their own (removed, then copied under its name: on ext4 the copy mostly
// gets the inode the grid freed). The next run keeps both, and the folder,
// naming them, in every round, and writes its grids into the next folder.
TEST_F(DurabilityRun, AMovingWindowGridTheUserWroteOverOrReplacedAfterAKillStaysInEveryRound) {
  const std::string map = WriteAscii("grid.asc", Map(0), 5);
  const std::vector<std::string> args = {"--batch", WriteBatch({Line(map, 4, 5, "IDF_ASCII")}), "--type", "2",
                                         "--metrics", "lTA,cCA", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"};
  const fs::path folder = in() / "grid.asc_mw1";
  const std::string mark = plx::FreshOutputFolder::kMark;
  constexpr int kRounds = 10;
  int reused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const char* name : {"grid.asc_mw1", "grid.asc_mw2"}) fs::remove_all(in() / name);
    ASSERT_EQ(Run(args, {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_KILL_AT_CREATE=3"}).signal, SIGKILL);
    ASSERT_EQ(plxtest::FolderNames(folder), (std::vector<std::string>{"ca_1.asc", "ca_2.asc", mark}));
    const std::string first(ReadBytes(folder / "ca_1.asc").size(), '7');
    const std::string second(ReadBytes(folder / "ca_2.asc").size(), '8');
    struct stat before {}, after {};
    ASSERT_EQ(::stat((folder / "ca_1.asc").c_str(), &before), 0);
    WriteBytes(folder / "ca_1.asc", first);
    ASSERT_EQ(::stat((folder / "ca_1.asc").c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino) << "written in place";
    WriteBytes(dir_.path() / "mine.asc", second);
    ASSERT_EQ(::stat((folder / "ca_2.asc").c_str(), &before), 0);
    fs::remove(folder / "ca_2.asc");
    fs::copy_file(dir_.path() / "mine.asc", folder / "ca_2.asc");
    ASSERT_EQ(::stat((folder / "ca_2.asc").c_str(), &after), 0);
    reused += after.st_ino == before.st_ino ? 1 : 0;

    const DriverRun next = Run(args);
    ASSERT_EQ(next.status, 0);
    EXPECT_EQ(ReadBytes(folder / "ca_1.asc"), first);
    EXPECT_EQ(ReadBytes(folder / "ca_2.asc"), second);
    EXPECT_EQ(plxtest::FolderNames(folder), (std::vector<std::string>{"ca_1.asc", "ca_2.asc", mark}));
    EXPECT_TRUE(Logged(next, "[4] Kept " + P(folder) +
                                 ", left unfinished by a run that was killed: it holds ca_1.asc and ca_2.asc, which "
                                 "that run did not record as its own."));
    EXPECT_TRUE(fs::exists(in() / "grid.asc_mw2" / "ca_1.asc"));
  }
  std::cout << "the copy got the removed grid's inode in " << reused << " of " << kRounds << " rounds\n";
}

// UTM zone 33 north on WGS 84, as an ESRI projection file gives it.
const char kUtm33[] =
    "PROJCS[\"WGS_1984_UTM_Zone_33N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\","
    "6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],"
    "PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\",0.0],PARAMETER[\"Central_Meridian\",15.0],"
    "PARAMETER[\"Scale_Factor\",0.9996],PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]";

// The files of a folder, by name, with their bytes.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : plxtest::FolderNames(folder)) files[name] = ReadBytes(folder / name);
  return files;
}

// Moving-window and kernel runs killed at each step they make in their grid
// folder (listed from one traced run: the folder's mark on disk, each grid
// file made under a name of the program's own, each rename to a final name,
// the flush and the removal of the mark), with grids of one file
// (text grids, written by the program's own driver) and of several, written
// through GDAL (ESRI header-labelled grids with their header, projection and
// auxiliary files; BT grids, whose projection file GDAL does not list).
// Whatever the killed run left under a final name is whole. The user then
// puts notes into the killed run's folder and their own file under the name
// of one of its grids. The next run of the kind removes every file the
// killed run wrote, under its own names or final ones, and nothing else: no
// name of the program's own is left, and the notes and the user's file
// stay, and with them the folder, its mark emptied and the reason logged; a
// folder whose run had finished before the kill is left
// as it is. The next run's grids are whole, as an unkilled run writes them.
TEST_F(DurabilityRun, AKilledRunsGridFolderLosesItsOwnFilesAtEveryStepAndKeepsTheUsers) {
  const std::vector<int> map = Map(0);
  std::string values;
  for (int v : map) values += " " + std::to_string(v);
  const std::string mark = plx::FreshOutputFolder::kMark;
  const std::vector<std::string> movingWindow = {"--type", "2", "--metrics", "lTA,lNP,cCA", "--set",
                                                 "KERNEL_SQUARE_SIDE_XMWA=30"};
  WriteBytes(dir_.path() / "simi.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 0.5, 0\r\n0.5, 1, 0.2\r\n"
                                       "0, 0.2, 1\r\n");
  const std::vector<std::string> uniform = {"--type", "8", "--metrics", "xKSIMI,xKDIVI", "--set",
                                            "UNIPOINTS_BANDWIDTH=20", "--set",
                                            "pclTABLE_PATH_SIMILARITY=" + P(dir_.path() / "simi.ksq")};
  const struct {
    const char* label;
    std::string map;     // the input's name
    std::string driver;  // GDAL's, for a map written through it
    std::string format;
    std::vector<std::string> args;
    std::string folder;  // the first folder of the kind, in the input's folder
  } cases[] = {
      {"moving window, header-labelled grids", "grid.bil", "EHdr", "IDF_EHDR", movingWindow, "grid.bil_mw1"},
      {"moving window, BT grids", "grid.bt", "BT", "IDF_BT", movingWindow, "grid.bt_mw1"},
      {"uniform points, text grids", "grid.asc", "", "IDF_ASCII", uniform, "_out/uniform_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : fs::directory_iterator(in())) fs::remove_all(entry.path());
    const std::string input = P(in() / c.map);
    if (c.driver.empty()) {
      WriteAscii(c.map, map, 5);
    } else {
      plxtest::Python("make-gdal " + c.driver + " " + input + " 4 5" + values);
      // A coordinate system, which both formats read from "<stem>.prj": the
      // grids get a projection file each.
      WriteBytes(in() / "grid.prj", kUtm33);
    }
    std::vector<std::string> args = {"--batch", WriteBatch({Line(input, 4, 5, c.format)})};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const fs::path first = in() / c.folder;
    fs::path second = first;
    second.replace_filename(first.filename().string().substr(0, first.filename().string().size() - 1) + "2");
    const auto clear = [&] {
      for (const fs::path& folder : {first, second}) fs::remove_all(folder);
    };
    const fs::path trace = dir_.path() / "steps.txt";
    fs::remove(trace);
    ASSERT_EQ(Run(args, {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_STEP_TRACE=" + P(trace)}).status, 0);
    const std::map<std::string, std::string> whole = FolderFiles(first);
    ASSERT_GE(whole.size(), 2u);
    const std::vector<KillPoint> points = StepsIn(trace, first, true);
    const std::size_t grids = static_cast<std::size_t>(std::count_if(whole.begin(), whole.end(), [&](const auto& file) {
      return fs::path(file.first).extension() == fs::path(c.map).extension();
    }));
    ASSERT_GE(points.size(), grids + 3) << "the mark, each grid's main file, the flush and the mark's removal";
    for (const KillPoint& point : points) {
      SCOPED_TRACE(point.variable + "=" + std::to_string(point.number) + " " + point.path);
      clear();
      ASSERT_EQ(Run(args, {"LD_PRELOAD=" PLX_KILL_AT_STEP, point.variable + "=" + std::to_string(point.number)}).signal,
                SIGKILL);
      ASSERT_TRUE(fs::is_directory(first));
      const bool unfinished = fs::exists(first / mark);
      std::vector<std::string> left = plxtest::FolderNames(first);
      left.erase(std::remove(left.begin(), left.end(), mark), left.end());
      // Under a name people use, a file is whole: as the unkilled run wrote
      // it. A file being written has a name of the program's own.
      const auto own = [](const std::string& name) { return name.find(".~plxw") != std::string::npos; };
      std::vector<std::string> placed;
      for (const std::string& name : left) {
        if (own(name)) continue;
        placed.push_back(name);
        ASSERT_EQ(whole.count(name), 1u) << name;
        EXPECT_EQ(ReadBytes(first / name), whole.at(name)) << name;
      }
      // The user's: notes, and a file of their own under the first grid's name.
      WriteBytes(first / "notes.txt", "my notes");
      std::set<std::string> users = {"notes.txt"};
      if (!placed.empty()) {
        WriteBytes(dir_.path() / "mine", "my grid");
        fs::rename(dir_.path() / "mine", first / placed[0]);
        users.insert(placed[0]);
      }

      const DriverRun next = Run(args);
      ASSERT_EQ(next.status, 0);
      EXPECT_EQ(ReadBytes(first / "notes.txt"), "my notes");
      if (!placed.empty()) {
        EXPECT_EQ(ReadBytes(first / placed[0]), "my grid");
      }
      std::set<std::string> after(users);
      if (unfinished) {
        after.insert(mark);
        EXPECT_EQ(ReadBytes(first / mark), "");
        for (const std::string& name : left) {
          if (users.count(name) != 0) continue;
          EXPECT_TRUE(Logged(next, "[4] Removed " + P(first / name) + ", left unfinished by a run that was killed."))
              << name;
        }
        EXPECT_TRUE(std::any_of(next.log.begin(), next.log.end(), [&](const std::string& line) {
          return line.rfind("[4] Kept " + P(first) + ", left unfinished by a run that was killed: it holds ", 0) == 0;
        }));
      } else {
        after.insert(left.begin(), left.end());  // a finished folder, the user's
      }
      const std::vector<std::string> names = plxtest::FolderNames(first);
      EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), after);
      EXPECT_EQ(FolderFiles(second), whole);
    }
  }
}

}  // namespace
