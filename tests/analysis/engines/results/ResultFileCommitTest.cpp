// Saving result files: whole files under the result names, or none of the
// save and the earlier results back under their own names.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analysis/engines/ProgramAllocations.h"
#include "analysis/engines/results/ResultTestSets.h"
#include "analysis/engines/results/CResultFileCommit.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/RunResultFiles.h"
#include "analysis/scan/IAdjMatrix.h"
#include "core/SaveTurn.h"
#include "files/COutputFileSet.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/SaveSets.h"
#include "support/StepKill.h"
#include "support/SystemCallHooks.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plxtest::TestLog;
using resulttest::MakeSampleSet;
using resulttest::ReadBytes;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class ResultFileSave : public ::testing::Test {
 protected:
  // A run of `sets` sample sets: three patch rows and one landscape row each.
  void FillRun(int sets) {
    for (int k = 0; k < sets; ++k) store_->Add(MakeSampleSet(1, L"map" + std::to_wstring(k) + L".tif", 10 * k + 1));
  }
  // Results of an earlier save under the base name "res".
  void WriteEarlierResults() {
    for (const char* ext : {"patch", "class", "land", "adj"})
      WriteText(dir_.path() / (std::string("res.") + ext), std::string("earlier ") + ext + "\r\n");
  }
  void ExpectEarlierResultsInPlace() {
    EXPECT_EQ(plxtest::FolderNames(dir_.path()),
              (std::vector<std::string>{"res.adj", "res.class", "res.land", "res.patch"}));
    for (const char* ext : {"patch", "class", "land", "adj"})
      EXPECT_EQ(ReadBytes(dir_.File(L"res." + WidenString(ext))), std::string("earlier ") + ext + "\r\n") << ext;
  }
  bool Save() { return plx::SaveRunResultFiles(*store_, 1, dir_.File(L"res")); }

  plxtest::TempDir dir_;
  std::shared_ptr<plx::IResultStore> store_ = plx::CreateResultStore();
};

TEST_F(ResultFileSave, EarlierResultsMoveAsideAndTheNewFilesAreWhole) {
  WriteEarlierResults();
  FillRun(2);
  EXPECT_FALSE(store_->IsRunSaved(1));
  ASSERT_TRUE(Save());
  EXPECT_TRUE(store_->IsRunSaved(1));
  EXPECT_EQ(plxtest::FolderNames(dir_.path()),
            (std::vector<std::string>{"res.adj_bk1", "res.class", "res.class_bk1", "res.land", "res.land_bk1",
                                      "res.patch", "res.patch_bk1"}));
  EXPECT_EQ(ReadBytes(dir_.File(L"res.patch_bk1")), "earlier patch\r\n");
  EXPECT_EQ(ReadBytes(dir_.File(L"res.land")),
            "LID , TA , NP\r\nmap0.tif ,       1.5000 ,            3\r\nmap1.tif ,       1.5000 ,            3\r\n");
  const std::string patch = ReadBytes(dir_.File(L"res.patch"));
  EXPECT_EQ(patch.substr(0, patch.find('\n') + 1), "LID , PID , TYPE , AREA , PERIM\r\n");
  EXPECT_EQ(patch.substr(patch.size() - 2), "\r\n");
  EXPECT_EQ(TestLog().Texts(2), std::vector<std::wstring>{});
  // The end line names where the earlier set went, all of it under one number.
  EXPECT_EQ(TestLog().Texts(4), std::vector<std::wstring>{L"Results saved using base file name: " + dir_.File(L"res") +
                                                          L" (the earlier results were moved to " +
                                                          dir_.File(L"res") + L".*_bk1)."});
}

// A logger that finds no memory for the line a save logs once its files are
// in place, as a save may under a limit the run's sets have filled.
class NoMemoryOncePlaced : public plx::ILog {
 public:
  void Add(std::uint32_t, std::wstring text) override {
    if (text.rfind(L"Results saved using base file name: ", 0) == 0) throw std::bad_alloc();
  }
};

// A save that placed its files says it saved them, whatever memory it finds
// afterwards: it once went on to report "Error writing output files on disk"
// and the run said its results were not saved while they were there, whole.
TEST_F(ResultFileSave, ASaveThatPlacedItsFilesSaysSoWhateverMemoryItFindsAfterwards) {
  WriteEarlierResults();
  FillRun(2);
  const std::shared_ptr<plx::ILog> previous = plx::SetLog(std::make_shared<NoMemoryOncePlaced>());
  const bool saved = Save();
  plx::SetLog(previous);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(store_->IsRunSaved(1));
  EXPECT_EQ(ReadBytes(dir_.File(L"res.land")),
            "LID , TA , NP\r\nmap0.tif ,       1.5000 ,            3\r\nmap1.tif ,       1.5000 ,            3\r\n");
  EXPECT_EQ(ReadBytes(dir_.File(L"res.land_bk1")), "earlier land\r\n");
}

// Memory that runs out right after a rename of a save of earlier results,
// the rename made or failed (EIO): once the next save's turn has come, the
// folder holds one set whole, the earlier one when the save said it failed,
// the new one when it said it saved, and nothing of the save besides. A save
// whose last rename is made says it saved. It once threw on its undo mark,
// leaving only the kept files, and on its done mark, saying a placed set was
// not saved.
TEST_F(ResultFileSave, MemoryRunningOutAfterAnyRenameLeavesOneWholeSet) {
  const std::vector<std::string> earlier = {"res.adj", "res.class", "res.land", "res.patch"};
  const std::vector<std::string> placed = {"res.adj_bk1", "res.class", "res.class_bk1", "res.land",
                                           "res.land_bk1", "res.patch", "res.patch_bk1"};
  const auto saveAt = [&](int k, bool fails, int& renames) {
    const plxtest::TempDir dir;
    for (const char* ext : {"patch", "class", "land", "adj"})
      WriteText(dir.path() / (std::string("res.") + ext), std::string("earlier ") + ext + "\r\n");
    const std::shared_ptr<plx::IResultStore> store = plx::CreateResultStore();
    for (int n = 0; n < 2; ++n) store->Add(MakeSampleSet(1, L"map" + std::to_wstring(n) + L".tif", 10 * n + 1));
    renames = 0;
    bool saved = false;
    {
      // One reference captured: the hook is copied at each rename without
      // an allocation of its own, which would take the failure.
      struct Cut {
        int k;
        bool fails;
        int& renames;
      } cut{k, fails, renames};
      const plxtest::ScopedRenameHook hook([&cut](int ff, const char* from, int tf, const char* to, unsigned flags) {
        const bool failing = ++cut.renames == cut.k && cut.fails;
        const int result = failing ? -1 : plxtest::SystemRenameNoReplace(ff, from, tf, to, flags);
        if (cut.renames == cut.k) plxtest::FailNextAllocation();
        if (failing) errno = EIO;
        return result;
      });
      try {
        saved = plx::SaveRunResultFiles(*store, 1, dir.File(L"res"));
      } catch (const std::bad_alloc&) {
      }
    }
    { const plx::SaveTurn next(dir.path()); }
    const std::vector<std::string> names = plxtest::FolderNames(dir.path());
    EXPECT_EQ(names, saved ? placed : earlier) << "rename " << k << (fails ? " failing" : " made");
    EXPECT_EQ(ReadBytes(dir.File(saved ? L"res.land_bk1" : L"res.land")), "earlier land\r\n") << k;
    EXPECT_EQ(store->IsRunSaved(1), saved) << k;
    return saved;
  };
  int renames = 0;
  ASSERT_TRUE(saveAt(0, false, renames));
  const int all = renames;
  ASSERT_GT(all, 1);
  for (int k = 1; k <= all; ++k) {
    EXPECT_FALSE(saveAt(k, true, renames)) << k;
    const bool saved = saveAt(k, false, renames);
    if (k == all) {
      EXPECT_TRUE(saved);
    }
  }
}

// A disk that fills while the patch file is written (here a limit on the
// size of a file): the save leaves nothing of itself, the earlier results are
// back under their own names, and the log names the file cut short.
TEST_F(ResultFileSave, AWriteFailingMidFileLeavesTheEarlierResultsInPlace) {
  WriteEarlierResults();
  FillRun(200);  // a patch file of about 40 kB, a landscape file of about 8 kB
  {
    plxtest::FileSizeLimit limit(16 * 1024);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(Save());
  }
  EXPECT_FALSE(store_->IsRunSaved(1));
  ExpectEarlierResultsInPlace();
  EXPECT_EQ(TestLog().Texts(2),
            (std::vector<std::wstring>{L"Result file could not be written completely: " + dir_.File(L"res.patch"),
                                       L"Result file could not be written completely: " + dir_.File(L"res.class"),
                                       L"Error writing output files on disk"}));
  EXPECT_EQ(TestLog().Texts(4), std::vector<std::wstring>{});
}

// The same fault without earlier results: no result file is left at all.
TEST_F(ResultFileSave, AWriteFailingMidFileWithoutEarlierResultsLeavesNoFile) {
  FillRun(200);
  {
    plxtest::FileSizeLimit limit(16 * 1024);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(Save());
  }
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// A commit given up before its end (its owner gone while writing) removes
// its fresh files; the earlier results never left their names.
TEST_F(ResultFileSave, ACommitNeitherCommittedNorAbandonedLeavesNothing) {
  WriteEarlierResults();
  {
    COutputFileSet names(dir_.File(L"res"));
    plx::CResultFileCommit commit(&names);
    ASSERT_TRUE(commit.OpenLevels(names, true, true, true, true, true));
    *commit.Streams().patch << L"half a line";
    // The earlier results, five fresh files and the save's record.
    EXPECT_EQ(plxtest::FolderNames(dir_.path()).size(), 10u);
    for (const char* ext : {"patch", "class", "land", "adj"})
      EXPECT_EQ(ReadBytes(dir_.File(L"res." + WidenString(ext))), std::string("earlier ") + ext + "\r\n") << ext;
  }
  ExpectEarlierResultsInPlace();
  EXPECT_TRUE(TestLog().Texts(2).empty());
}

// Two runs saving under one base at the same moment, round after round: both
// saves succeed and each has its files under the base or under a backup name, the earlier results are always kept, no backup replaces another and
// no fresh file is left over. A file one save finds under the name when it
// commits was put there by the other, and is moved aside, never replaced.
TEST_F(ResultFileSave, TwoSavesRacingUnderOneBaseLoseNothing) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
    WriteEarlierResults();
    std::atomic<int> ready{0};
    bool saved[2] = {false, false};
    auto saver = [&](int k) {
      auto store = plx::CreateResultStore();
      store->Add(MakeSampleSet(1, k == 0 ? L"saverA.tif" : L"saverB.tif", 1));
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      saved[k] = plx::SaveRunResultFiles(*store, 1, dir_.File(L"res"));
    };
    std::thread a(saver, 0), b(saver, 1);
    a.join();
    b.join();
    std::vector<std::string> lands;
    for (const std::string& name : plxtest::FolderNames(dir_.path())) {
      EXPECT_EQ(name.find(".~plx"), std::string::npos) << name;
      if (name.rfind("res.land", 0) == 0) lands.push_back(ReadBytes(dir_.File(WidenString(name))));
    }
    const auto count = [&lands](const std::string& part) {
      return std::count_if(lands.begin(), lands.end(),
                           [&part](const std::string& text) { return text.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("earlier land"), 1);
    EXPECT_TRUE(saved[0]);
    EXPECT_TRUE(saved[1]);
    EXPECT_EQ(count("saverA.tif"), 1);
    EXPECT_EQ(count("saverB.tif"), 1);
    EXPECT_TRUE(fs::exists(dir_.path() / "res.land"));
  }
}

// The level-2 lines of the log, one after the other.
std::wstring ErrorLines() {
  std::wstring lines;
  for (const std::wstring& line : TestLog().Texts(2)) lines += line + L" | ";
  return lines;
}

// Four runs saving under one base at the same moment, round after round,
// over the results of an earlier save: every save succeeds, and set by set
// the files under one name (the base, or one backup number) are one save's,
// each save's files are all under one name, and no fresh file is left over.
TEST_F(ResultFileSave, FourSavesRacingInThreadsLeaveEachSetWholeUnderOneName) {
  constexpr int kSavers = 4;
  const std::vector<std::string> labels = {"earlier", "saverA", "saverB", "saverC", "saverD"};
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
    WriteEarlierResults();
    TestLog().Clear();
    std::atomic<int> ready{0};
    bool saved[kSavers] = {};
    auto saver = [&](int k) {
      auto store = plx::CreateResultStore();
      const std::wstring label = WidenString(labels[static_cast<std::size_t>(k + 1)]);
      auto set = MakeSampleSet(1, label + L".tif", 1);
      set->SetAdjacency(plx::MakeAdjMatrix(1, L"adjacency of " + label + L"\r\n"));
      store->Add(set);
      ++ready;
      while (ready.load() < kSavers) std::this_thread::yield();
      saved[k] = plx::SaveRunResultFiles(*store, 1, dir_.File(L"res"));
    };
    std::vector<std::thread> threads;
    for (int k = 0; k < kSavers; ++k) threads.emplace_back(saver, k);
    for (auto& thread : threads) thread.join();
    for (int k = 0; k < kSavers; ++k)
      EXPECT_TRUE(saved[k]) << labels[static_cast<std::size_t>(k + 1)] << ": " << NarrowString(ErrorLines());
    const plxtest::SaveSets sets = plxtest::ReadSaveSets(dir_.path(), "res", labels);
    EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
    EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "earlier", {"patch", "class", "land", "adj"}));
    for (int k = 0; k < kSavers; ++k)
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, labels[static_cast<std::size_t>(k + 1)],
                                             {"patch", "class", "land", "adj"}));
    EXPECT_EQ(sets.byName.count(""), 1u);  // the last save's set under the base
  }
}

// What a save of results holds: its text tables, and a patch-ID folder (a
// result set), or the table of the samples (a random-window set).
enum class Holds { kTables, kPidFolder, kSamples };

// The save of a set labelled `label` under the base "res" of `d`, as the
// result store's save makes it (the text files and the patch-ID folder or the
// sample table under fresh names, then in place, what is under the names
// moved aside in the same plan), the files written here: what a child runs.
// Its status: 0 saved, 2 refused before writing, 3 not written, 4 not put in
// place.
int SaveLabelled(const fs::path& d, const std::string& label, Holds holds = Holds::kPidFolder) {
  const std::wstring base = WidenString((d / "res").string());
  COutputFileSet names(base);
  if (!names.CanMoveAside()) return 2;
  plx::CResultFileCommit commit(&names);
  if (!commit.OpenLevels(names, false, true, true, true, true)) return 3;
  if (holds == Holds::kSamples && !commit.OpenSampleTable(names)) return 3;
  CResultStreamSet& streams = commit.Streams();
  for (auto* stream : {&streams.patch, &streams.classes, &streams.landscape, &streams.adjacency})
    **stream << WidenString(label) << L"\r\n";
  if (holds == Holds::kSamples) *streams.samples << WidenString(label) << L"\r\n";
  if (holds != Holds::kPidFolder) return commit.Commit() ? 0 : 4;
  const std::wstring folder = commit.OpenFolder(base + L".pid");
  if (folder.empty()) return 3;
  const std::wstring grid = folder + L"/" + WidenString(label) + L"_pid8.asc";
  // Named before it is made and noted once written, as the store's save does
  // with each grid it copies.
  commit.NoteComingInFolder(base + L".pid", {grid});
  std::ofstream(NarrowString(grid)) << label;
  commit.NoteInFolder(base + L".pid", {grid});
  return commit.Commit() ? 0 : 4;
}

const std::set<std::string> kSaved = {"patch", "class", "land", "adj", "pid"};

// A save over an earlier one killed at each of its renames, flushes and
// removals, for each kind of result save (text tables alone, with a patch-ID
// folder, with a sample table), beside files of a person's whose names carry
// the save's forms: until the next save a reader finds under each name one
// save's whole set or no landscape file, and after it every set is whole
// under one name: the earlier one, the killed one's (always once it had begun
// to place it) and the next save's own under the base. Nothing of the killed
// save is left (no entry carries the program's marks), and the person's
// files are as they were.
TEST(ResultFileKill, ASaveKilledAtAnyStepShowsOneWholeSetOrNoneAndTheNextSaveLeavesEverySetWholeAndNothingElse) {
  const struct {
    Holds holds;
    std::set<std::string> saved;
  } kinds[] = {{Holds::kTables, {"patch", "class", "land", "adj"}},
               {Holds::kPidFolder, kSaved},
               {Holds::kSamples, {"patch", "class", "land", "adj", "sample"}}};
  const std::map<std::string, std::string> user = {{"notes.txt", "mine"}, {"res.~plx1.notes", "named like a fresh file"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind.holds));
    plxtest::TempDir dir;
    const fs::path d = dir.path();
    const std::vector<std::string> labels = {"earlier", "killed", "next"};
    const auto prepare = [&] {
      for (const auto& entry : fs::directory_iterator(d)) fs::remove_all(entry.path());
      ASSERT_EQ(SaveLabelled(d, "earlier", kind.holds), 0);
      for (const auto& [name, text] : user) plxtest::WriteBytes(d / name, text);
    };
    plxtest::KillAtEveryStep(prepare, [&] { return SaveLabelled(d, "killed", kind.holds); },
                             [&](plxtest::Step step, int k, const plxtest::ChildEnd& end) {
      SCOPED_TRACE(std::string(plxtest::StepName(step)) + " " + std::to_string(k));
      if (k == 0) {
        ASSERT_EQ(end.status, 0);
      } else {
        ASSERT_TRUE(end.killed);
      }
      EXPECT_TRUE(plxtest::WholeSetOrNoneUnderEachName(plxtest::ReadSaveSets(d, "res", labels), "land",
                                                       {{"earlier", kind.saved}, {"killed", kind.saved}}));
      ASSERT_EQ(SaveLabelled(d, "next", kind.holds), 0);
      for (const auto& [name, text] : user) EXPECT_EQ(plxtest::ReadBytes(d / name), text) << name;
      fs::remove(d / "res.~plx1.notes");
      const plxtest::SaveSets sets = plxtest::ReadSaveSets(d, "res", labels);
      EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "earlier", kind.saved));
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "next", kind.saved));
      EXPECT_EQ(sets.NamesOf("next"), std::set<std::string>{""});
      if (step != plxtest::Step::kSync || !sets.NamesOf("killed").empty()) {
        EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "killed", kind.saved));
      }
      for (const auto& entry : fs::recursive_directory_iterator(d))
        EXPECT_EQ(entry.path().string().find("~plx"), std::string::npos) << entry.path();
    });
  }
}

// The name of the file `fd` is open on.
std::string NameOfOpenFile(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename().string();
}

// A result save whose flush fails, of a fresh table (fsync), of its patch-ID
// folder's grids (syncfs) or of the folder after the moves (fsync of the
// folder), with an I/O error: the save fails, the earlier set is whole under
// its names with nothing of the save left, and the log says which file or
// folder could not be put on disk and the system's error, never that a file
// could not be put in place.
TEST(ResultFileFlush, AFlushThatFailsIsSaidAsSuchWithTheSystemsError) {
  enum class Fails { kTable, kPidFolder, kFolder };
  const struct {
    Fails fails;
    std::string said;  // after the folder's path
  } cases[] = {
      {Fails::kTable, "/res.patch could not be put on disk: Input/output error"},
      {Fails::kPidFolder, "/res.pid could not be put on disk: Input/output error"},
      {Fails::kFolder, " could not be put on disk: Input/output error. The save of res is not known to be there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    plxtest::TempDir dir;
    const fs::path d = dir.path();
    ASSERT_EQ(SaveLabelled(d, "earlier"), 0);
    const std::vector<std::string> earlier = plxtest::FolderNames(d);
    plxtest::TestLog().Clear();
    int status = -1;
    {
      const plxtest::ScopedFsyncHook fsyncs([&](int fd, plxtest::FsyncTag) {
        struct stat st {};
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        const std::string name = NameOfOpenFile(fd);
        const bool table = !folder && name.rfind("res.~plx", 0) == 0;
        // The folder once the plan moved the earlier set aside.
        const bool moved = folder && name == d.filename() && fs::exists(d / "res.land_bk1");
        if ((c.fails == Fails::kTable && table) || (c.fails == Fails::kFolder && moved)) {
          errno = EIO;
          return -1;
        }
        return plxtest::SystemFsync(fd);
      });
      const plxtest::ScopedSyncfsHook syncfss([&](int fd) {
        if (c.fails != Fails::kPidFolder) return plxtest::SystemSyncfs(fd);
        errno = EIO;
        return -1;
      });
      status = SaveLabelled(d, "killed");
    }
    EXPECT_EQ(status, 4);
    EXPECT_EQ(plxtest::FolderNames(d), earlier);
    const plxtest::SaveSets sets = plxtest::ReadSaveSets(d, "res", {"earlier", "killed"});
    EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "earlier", kSaved));
    const std::vector<std::wstring> errors = plxtest::TestLog().Texts(2);
    const std::wstring said = WidenString(d.string() + c.said);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const std::wstring& line) { return line.find(said) != std::wstring::npos; }))
        << NarrowString(ErrorLines());
    for (const std::wstring& line : errors)
      EXPECT_EQ(line.find(L"could not be put in place"), std::wstring::npos) << NarrowString(line);
  }
}

// Two users saving one base in a folder anyone may write (a lab's project
// folder), one of them killed at each step of a save over an earlier set:
// until that user saves there again, the other user's saves never move a
// file of the killed set (a save that would is refused and says why, and
// writes nothing); the killed user's next save finishes or clears its set,
// after which both users save. No set is split or lost, and every save
// reported done is whole. Needs root, to run children as two users.
TEST(ResultFileKill, TwoUsersSavingOneBaseWithAKillAtEveryStepOfOneLoseAndSplitNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run children as two users";
  plxtest::TempDir dir;
  const fs::path d = dir.path() / "lab";
  fs::create_directory(d);
  fs::permissions(d, fs::perms::all);
  constexpr uid_t kFirst = 4242, kSecond = 4343;
  const std::vector<std::string> labels = {"earlier", "firstKilled", "secondWhile", "firstAgain", "secondAgain"};
  const auto as = [&d](uid_t uid, const std::string& label) {
    return plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0,
                                       plxtest::AsUser(uid, [&d, label] { return SaveLabelled(d, label); }));
  };
  const auto prepare = [&] {
    for (const auto& entry : fs::directory_iterator(d)) fs::remove_all(entry.path());
    ASSERT_EQ(as(kSecond, "earlier").status, 0);
  };
  plxtest::KillAtEveryStep(prepare, plxtest::AsUser(kFirst, [&] { return SaveLabelled(d, "firstKilled"); }),
                           [&](plxtest::Step kind, int k, const plxtest::ChildEnd& end) {
    SCOPED_TRACE(std::string(plxtest::StepName(kind)) + " " + std::to_string(k));
    if (k == 0) {
      ASSERT_EQ(end.status, 0);
    } else {
      ASSERT_TRUE(end.killed);
    }
    const int whileKilled = as(kSecond, "secondWhile").status;
    EXPECT_TRUE(whileKilled == 0 || whileKilled == 4) << whileKilled;
    EXPECT_TRUE(plxtest::WholeSetOrNoneUnderEachName(plxtest::ReadSaveSets(d, "res", labels), "land",
                                                     {{"earlier", kSaved}, {"firstKilled", kSaved},
                                                      {"secondWhile", kSaved}}));
    ASSERT_EQ(as(kFirst, "firstAgain").status, 0);
    ASSERT_EQ(as(kSecond, "secondAgain").status, 0);
    const plxtest::SaveSets sets = plxtest::ReadSaveSets(d, "res", labels);
    EXPECT_TRUE(plxtest::OneSaveUnderEachName(sets));
    for (const char* label : {"earlier", "firstAgain", "secondAgain"})
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, label, kSaved)) << label;
    EXPECT_EQ(sets.NamesOf("secondAgain"), std::set<std::string>{""});
    if (whileKilled == 0) {
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "secondWhile", kSaved));
    } else {
      EXPECT_TRUE(sets.NamesOf("secondWhile").empty());
    }
    if (kind != plxtest::Step::kSync || !sets.NamesOf("firstKilled").empty()) {
      EXPECT_TRUE(plxtest::WholeUnderOneName(sets, "firstKilled", kSaved));
    }
  });
}

}  // namespace
