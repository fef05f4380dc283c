// Whole runs through plx_headless_run that race or are killed outright: saves
// of several processes under one base name, killed at each step of a save
// (the driver preloads kill_at_step, which ends it with SIGKILL there): at
// every rename and every flush of a result save, of a save-run dialog's save
// with its patch-ID folder, and of a grid with its header over an older grid;
// and moving-window and kernel runs killed while they write their grids. What
// a killed run leaves never passes for a whole set or a finished folder, and
// the next run finishes or clears it.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeadlessRunFixture.h"
#include "core/FreshOutputFolder.h"
#include "support/FolderNames.h"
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

const char* const kKillPoints[] = {"PLX_KILL_AT_RENAME", "PLX_KILL_AT_SYNC"};

class DurabilityRun : public plxtest::HeadlessRun {
 protected:
  // Kills a save at each rename, then at each flush, in turn, until one runs
  // to its end (after more than `steps` of them): `killedSave` makes it with
  // the kill point's variables, `check` runs the next save and looks at what
  // it left, told whether the killed save had begun to place its set (killed
  // at a rename after the `asideSteps` that moved the earlier set aside).
  // Nothing temporary is left after the next save.
  void KillAtEveryStep(const std::function<DriverRun(const std::vector<std::string>&)>& killedSave, int asideSteps,
                       int steps, const std::function<void(bool)>& check) {
    for (const char* point : kKillPoints) {
      for (int step = 1;; ++step) {
        SCOPED_TRACE(std::string(point) + "=" + std::to_string(step));
        const DriverRun killed = killedSave({"LD_PRELOAD=" PLX_KILL_AT_STEP, point + ("=" + std::to_string(step))});
        check(std::string(point) == "PLX_KILL_AT_RENAME" && step > asideSteps);
        EXPECT_EQ(MarkedNames(out()), std::vector<std::string>{});
        EXPECT_TRUE(TmpIsEmpty());
        if (killed.signal == 0) {
          EXPECT_EQ(killed.status, 0);
          EXPECT_GT(step, steps);
          break;
        }
        ASSERT_EQ(killed.signal, SIGKILL);
      }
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

// One of four racing saves is killed outright at one step after another of
// its save: before each move of the earlier files and before each placing of
// its own. Whatever it left, every name holds one save's files, the saves
// that finished are whole under one name, nothing of the earlier results is
// lost, and the next save clears what the killed one left (its fresh files,
// its temporary grid).
TEST_F(DurabilityRun, ASaveKilledAtAnyStepLeavesNoMixedSetAndTheNextSaveClearsItsLeftovers) {
  for (int step = 1; step <= 8; ++step) {
    SCOPED_TRACE("killed before rename " + std::to_string(step));
    Clear();
    WriteEarlierResults();
    std::vector<plxtest::StartedDriver> started;
    started.push_back(Start("mapA", {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_KILL_AT_RENAME=" + std::to_string(step)}));
    for (const char* label : {"mapB", "mapC", "mapD"}) started.push_back(Start(label));
    const DriverRun killed = plxtest::FinishDriver(started[0]);
    for (std::size_t k = 1; k < started.size(); ++k) EXPECT_EQ(plxtest::FinishDriver(started[k]).status, 0);
    // The killed save left no name with files of two saves behind.
    EXPECT_TRUE(plxtest::OneSaveUnderEachName([this] {
      plxtest::SaveSets sets = Sets();
      sets.strays.clear();  // its fresh files, cleared below
      return sets;
    }()));

    ASSERT_EQ(plxtest::FinishDriver(Start("mapE")).status, 0);
    const plxtest::SaveSets sets = Sets();
    EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
    for (const char* label : {"mapB.asc", "mapC.asc", "mapD.asc"})
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, label, kSaved));
    EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapE.asc", kSaved));
    EXPECT_EQ(sets.NamesOf("mapE.asc"), std::set<std::string>{""});
    // Its save renames at least its four files into place.
    if (step <= 4) {
      EXPECT_EQ(killed.signal, SIGKILL);
    } else if (killed.signal == 0) {
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapA.asc", kSaved));
    } else {
      EXPECT_EQ(killed.signal, SIGKILL);
    }
    // The earlier files are all kept, each under some name, once.
    std::multiset<std::string> earlier;
    for (const auto& [name, files] : sets.byName)
      for (const auto& [level, owner] : files)
        if (owner == "earlier") earlier.insert(level);
    EXPECT_EQ(earlier, std::multiset<std::string>(kLevels.begin(), kLevels.end()));
    EXPECT_TRUE(TmpIsEmpty()) << plxtest::FolderNames(tmp()).size() << " files in the temporary folder";
  }
}

// A run killed outright while it saves leaves its temporary patch-ID grid in
// the temporary folder and its fresh result files beside their names; the
// next run removes both, and leaves nothing of its own either.
TEST_F(DurabilityRun, TheTemporaryGridOfAKilledRunGoesWithTheNextRun) {
  const DriverRun killed =
      plxtest::FinishDriver(Start("mapA", {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_KILL_AT_RENAME=1"}));
  ASSERT_EQ(killed.signal, SIGKILL);
  const std::vector<std::string> left = plxtest::FolderNames(tmp());
  EXPECT_NE(std::find(left.begin(), left.end(), "~pid_tmp1v.asc"), left.end());
  EXPECT_FALSE(fs::exists(out() / "res.patch"));
  EXPECT_TRUE(fs::exists(out() / "res.~plx1.patch"));

  ASSERT_EQ(plxtest::FinishDriver(Start("mapB")).status, 0);
  EXPECT_TRUE(TmpIsEmpty());
  const plxtest::SaveSets sets = Sets();
  EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
  EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapB.asc", kSaved));
  EXPECT_EQ(sets.NamesOf("mapB.asc"), std::set<std::string>{""});
}

// A save over earlier results killed at each of its renames and flushes, with
// no other save running, and the next save after it: the earlier set and the
// next save's are whole under one name each, the killed save's set is whole
// or absent, never in part, and once the earlier set was aside (its four
// renames) and the placing begun, it is whole. Nothing temporary is left.
TEST_F(DurabilityRun, AResultSaveKilledAtAnyRenameOrFlushIsWholeOrAbsentAfterTheNextSave) {
  const auto killedSave = [this](const std::vector<std::string>& kill) {
    Clear();
    WriteEarlierResults();
    return plxtest::FinishDriver(Start("mapA", kill));
  };
  // Four moves aside, then four files and the patch-ID folder placed.
  KillAtEveryStep(killedSave, 4, 9, [this](bool placing) {
    ASSERT_EQ(plxtest::FinishDriver(Start("mapE")).status, 0);
    const plxtest::SaveSets sets = Sets();
    EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
    EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "earlier", kLevels));
    EXPECT_EQ(sets.NamesOf("mapE.asc"), std::set<std::string>{""});
    EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapE.asc", kSaved));
    if (placing || !sets.NamesOf("mapA.asc").empty()) {
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "mapA.asc", kSaved));
    }
  });
}

// The same for the save of the save-run dialog (the result store's save
// through a path maker), whose set includes the patch-ID folder "<base>.pid":
// killed at each rename and flush over an earlier save of the dialog, the
// next save leaves every name with one save's whole set, the folder with the
// others; nothing whole is deleted.
TEST_F(DurabilityRun, ADialogSaveKilledAtAnyRenameOrFlushKeepsItsPidFolderWithItsSet) {
  const std::set<std::string>& levels = kSaved;
  const auto saveAs = [this](const std::string& label, const std::vector<std::string>& env) {
    return plxtest::StartDriver({"--batch", batches_.at(label), "--metrics", "pAREA,cCA,lTA", "--save-as",
                                 P(out() / "run")},
                                tmp(), dir_.path() / (label + ".err"), env);
  };
  // The sets under "run", the patch-ID folder's owner told by its grid's name.
  const auto sets = [this] {
    std::vector<std::string> labels;
    for (const std::string& label : labels_) labels.push_back(label + ".asc");
    plxtest::SaveSets read = plxtest::ReadSaveSets(out(), "run", labels);
    std::vector<std::string> strays;
    for (const std::string& stray : read.strays) {
      const std::string rest = stray.substr(3);
      const bool pid = rest.rfind(".pid", 0) == 0 && fs::is_directory(out() / stray);
      const std::vector<std::string> grids = pid ? plxtest::FolderNames(out() / stray) : std::vector<std::string>{};
      if (grids.size() != 1 || grids[0].find("_pid8.asc") == std::string::npos) {
        strays.push_back(stray);
        continue;
      }
      read.byName[rest.substr(4)]["pid"] = grids[0].substr(0, grids[0].find("_pid8")) + ".asc";
    }
    read.strays = strays;
    return read;
  };
  const auto killedSave = [this, &saveAs](const std::vector<std::string>& kill) {
    Clear();
    EXPECT_EQ(plxtest::FinishDriver(saveAs("mapB", {})).status, 0);
    return plxtest::FinishDriver(saveAs("mapA", kill));
  };
  // Four files and the folder moved aside, then placed.
  KillAtEveryStep(killedSave, 5, 10, [&](bool placing) {
    ASSERT_EQ(plxtest::FinishDriver(saveAs("mapE", {})).status, 0);
    const plxtest::SaveSets found = sets();
    EXPECT_TRUE(plxtest::OneSaveUnderEachName(found));
    EXPECT_TRUE(plxtest::WholeUnderOneName(found, "mapB.asc", levels));
    EXPECT_EQ(found.NamesOf("mapE.asc"), std::set<std::string>{""});
    EXPECT_TRUE(plxtest::WholeUnderOneName(found, "mapE.asc", levels));
    if (placing || !found.NamesOf("mapA.asc").empty()) {
      EXPECT_TRUE(plxtest::WholeUnderOneName(found, "mapA.asc", levels));
    }
  });
}

// A patch-ID grid written over an older one of another size (6 x 8 under the
// name the 4 x 5 grid takes), in a format with a header beside the data and
// in GeoTIFF, by a run killed at each rename and flush of the grid's save: the
// next run leaves the new grid whole, reading (with GDAL) at the new size as
// the new map's patches, never one grid's header over the other's data, its
// files only, and nothing temporary beside it.
TEST_F(DurabilityRun, AGridSaveKilledAtAnyRenameOrFlushLeavesOneWholeGridUnderTheName) {
  const struct {
    const char* gdal;
    const char* ext;
    const char* format;
  } formats[] = {{"EHdr", ".bil", "IDF_EHDR"}, {"GTiff", ".tif", "IDF_GeoTIFF"}};
  const std::vector<int> older = {1, 1, 2, 2, 3, 3, 1, 1, 2, 999, 2, 3, 1, 1, 3, 3, 2, 2, 2, 1, 1, 3, 3, 3,
                                  1, 2, 2, 3, 3, 1, 1, 2, 3, 3, 1, 1, 2, 2, 1, 3, 2, 2, 1, 3, 3, 2, 1, 1};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.gdal);
    const auto make = [&](const fs::path& path, const std::vector<int>& values, int rows, int cols) {
      std::string args = std::string("make-gdal ") + f.gdal + " " + P(path) + " " + std::to_string(rows) + " " +
                         std::to_string(cols);
      for (int v : values) args += " " + std::to_string(v);
      plxtest::Python(args);
    };
    plxtest::TempDir scratch;
    const fs::path map = in() / (std::string("grid") + f.ext);
    const fs::path pid = in() / (std::string("grid_id8") + f.ext);
    const std::vector<std::string> args = {"--batch", WriteBatch({P(map) + ", x, 999, x, x, 1, x, " + f.format}),
                                           "--metrics", "pAREA", "--set", "GENERATE_PATCH_ID_FILE=1"};
    // The older grid, kept aside to be put back before each kill.
    make(map, older, 6, 8);
    ASSERT_EQ(Run(args).status, 0);
    const fs::path kept = scratch.path() / "kept";
    fs::create_directory(kept);
    for (const std::string& name : plxtest::FolderNames(in()))
      if (name.rfind("grid_id8", 0) == 0) fs::copy_file(in() / name, kept / name);
    make(map, Map(0), 4, 5);
    const auto reads = [&](const fs::path& input, int rows, int cols) {
      std::string output;
      const int status = plxtest::RunPython("headless/e2e_grids.py", "check-pid " + P(input) + " gdal " + P(pid) +
                                                " gdal " + std::to_string(rows) + " " + std::to_string(cols) +
                                                " 8 999 9999", &output);
      return status == 0 && output.rfind("OK ", 0) == 0;
    };
    const auto putBackTheOlderGrid = [&] {
      for (const std::string& name : plxtest::FolderNames(in()))
        if (name.rfind("grid_id8", 0) == 0) fs::remove_all(in() / name);
      for (const std::string& name : plxtest::FolderNames(kept)) fs::copy_file(kept / name, in() / name);
    };
    // The names of the new grid's files, written whole over the older grid.
    putBackTheOlderGrid();
    ASSERT_EQ(Run(args).status, 0);
    const std::vector<std::string> whole = plxtest::FolderNames(in());
    for (const char* point : kKillPoints) {
      for (int step = 1;; ++step) {
        SCOPED_TRACE(std::string(point) + "=" + std::to_string(step));
        putBackTheOlderGrid();
        const DriverRun killed = Run(args, {"LD_PRELOAD=" PLX_KILL_AT_STEP, point + ("=" + std::to_string(step))});
        // Killed after the grid was in place (its later steps are those of
        // the temporary grid, which the result saves' tests cover).
        const bool gridDone = MarkedNames(in()).empty() && reads(map, 4, 5);
        ASSERT_EQ(Run(args).status, 0);
        EXPECT_TRUE(reads(map, 4, 5));
        EXPECT_EQ(MarkedNames(in()), std::vector<std::string>{});
        EXPECT_TRUE(TmpIsEmpty());
        EXPECT_EQ(plxtest::FolderNames(in()), whole);
        if (killed.signal == 0 || gridDone) {
          EXPECT_GT(step, 2);  // the older main file aside and the new one placed, at least
          break;
        }
        ASSERT_EQ(killed.signal, SIGKILL);
      }
    }
    for (const std::string& name : plxtest::FolderNames(in())) fs::remove_all(in() / name);
  }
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

}  // namespace
