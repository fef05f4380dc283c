// Saving result files: whole files under the result names, or none of the
// save and the earlier results back under their own names.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/engines/results/ResultTestSets.h"
#include "analysis/engines/results/CResultFileCommit.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/RunResultFiles.h"
#include "analysis/scan/IAdjMatrix.h"
#include "files/COutputFileSet.h"
#include "support/FileSizeLimit.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/SaveSets.h"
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
  EXPECT_EQ(TestLog().Texts(4),
            std::vector<std::wstring>{L"Results saved using base file name: " + dir_.File(L"res") + L"."});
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
// its fresh files and puts the earlier results back, like a failed one.
TEST_F(ResultFileSave, ACommitNeitherCommittedNorAbandonedLeavesNothing) {
  WriteEarlierResults();
  {
    COutputFileSet names(dir_.File(L"res"));
    ASSERT_TRUE(names.BackupExisting());
    plx::CResultFileCommit commit(&names);
    ASSERT_TRUE(commit.OpenLevels(names, true, true, true, true, true));
    *commit.Streams().patch << L"half a line";
    // Four backups, five fresh files, the save's record and the holds of its number.
    EXPECT_EQ(plxtest::FolderNames(dir_.path()).size(), 11u);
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

}  // namespace
