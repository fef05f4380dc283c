#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gdal.h>
#include <gdal_frmts.h>

#include "analysis/engines/results/ResultTestSets.h"
#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/CResultFileCommit.h"
#include "analysis/engines/results/CResultStreamSet.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/scan/IAdjMatrix.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "core/FilePath.h"
#include "core/FolderHandle.h"
#include "core/IActiveModel.h"
#include "core/ISession.h"
#include "core/TextUtil.h"
#include "files/COutputFileSet.h"
#include "model/PlxIds.h"
#include "support/FakeModel.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
#include "support/SystemCallHooks.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using resulttest::MakeSampleSet;
using resulttest::ReadBytes;

TEST(ResultStore, AddsListsAndRemovesByRun) {
  auto store = plx::CreateResultStore();
  EXPECT_EQ(store->GetFirstIndex(), 0);
  EXPECT_EQ(store->Count(), 0);
  auto a = plx::MakeResultsetSTD(3, L"a");
  auto b = plx::MakeResultsetSTD(1, L"b");
  auto c = plx::MakeResultsetSTD(3, L"c");
  store->AddAll({a, nullptr, b, nullptr});
  store->Add(c);
  EXPECT_EQ(store->Count(), 3);
  EXPECT_EQ(store->At(1), b);
  EXPECT_EQ(store->GetRunIds(), (std::vector<int>{1, 3}));
  const auto run3 = store->GetByRun(3);
  ASSERT_EQ(run3.size(), 2u);
  EXPECT_EQ(run3[0], a);
  EXPECT_EQ(run3[1], c);
  EXPECT_TRUE(store->GetByRun(2).empty());

  EXPECT_FALSE(store->HasAdjacency(3));
  c->SetAdjacency(plx::MakeAdjMatrix(1, L"t"));
  EXPECT_TRUE(store->HasAdjacency(3));
  EXPECT_FALSE(store->HasAdjacency(1));

  store->RemoveRun(7);
  EXPECT_EQ(store->Count(), 3);
  store->RemoveRun(3);
  EXPECT_EQ(store->Count(), 1);
  EXPECT_EQ(store->At(0), b);
  store->Clear();
  EXPECT_EQ(store->Count(), 0);
  EXPECT_TRUE(store->GetRunIds().empty());
}

TEST(ResultStore, RemovingTheLastHolderDeletesThePatchIdFile) {
  plxtest::TempDir dir;
  const std::wstring grid = dir.File(L"~pid_tmp1v");
  { std::ofstream(NarrowString(grid)) << "1"; }
  auto store = plx::CreateResultStore();
  auto set = plx::MakeResultsetSTD(2, L"a");
  set->SetPatchIdFile(grid, nullptr);
  store->Add(set);
  set.reset();
  EXPECT_TRUE(fs::exists(NarrowString(grid)));
  store->RemoveRun(2);
  EXPECT_FALSE(fs::exists(NarrowString(grid)));
}

// Three sets of run 5 (and one of run 6 in between): one header per level,
// then the rows of the run's sets in store order.
TEST(ResultStore, WriteAllHeadsEachFileOnceThenRowsInStoreOrder) {
  plxtest::TempDir dir;
  auto store = plx::CreateResultStore();
  auto first = MakeSampleSet(5, L"a.tif", 1);
  first->SetAdjacency(plx::MakeAdjMatrix(1, L"T1\n"));
  auto second = MakeSampleSet(5, L"b.tif", 10);
  auto third = MakeSampleSet(5, L"c.tif", 20);
  third->SetAdjacency(plx::MakeAdjMatrix(3, L"T3\n"));
  store->AddAll({first, MakeSampleSet(6, L"other.tif"), second, third});
  const COutputFileSet files(dir.File(L"res"));
  {
    auto streams = OpenResultStreams(files, true, true, true, true, store->HasAdjacency(5));
    EXPECT_TRUE(store->WriteAll(streams, 5));
  }
  const std::string land = ReadBytes(dir.File(L"res.land"));
  EXPECT_EQ(land,
            "LID , TA , NP\r\n"
            "a.tif ,       1.5000 ,            3\r\n"
            "b.tif ,       1.5000 ,            3\r\n"
            "c.tif ,       1.5000 ,            3\r\n");
  const std::string patch = ReadBytes(dir.File(L"res.patch"));
  EXPECT_EQ(patch.substr(0, patch.find("\r\n") + 2), "LID , PID , TYPE , AREA , PERIM\r\n");
  EXPECT_EQ(patch.find("LID", 1), std::string::npos);
  EXPECT_NE(patch.find("a.tif ,            4 ,"), std::string::npos);
  EXPECT_LT(patch.find("b.tif ,           10 ,"), patch.find("c.tif ,           20 ,"));
  EXPECT_EQ(std::count(patch.begin(), patch.end(), '\n'), 10);
  EXPECT_EQ(ReadBytes(dir.File(L"res.adj")), "T1\nT3\n");
  EXPECT_EQ(ReadBytes(dir.File(L"res.cell")), "");
}

TEST(ResultStore, HeaderComesFromTheFirstSetThatHasTheLevel) {
  plxtest::TempDir dir;
  resulttest::EnsureCatalogue();
  auto store = plx::CreateResultStore();
  auto landOnly = plx::MakeResultsetSTD(1, L"a");
  landOnly->AddString(L"a");
  landOnly->PutCode(-1, -1, plx::metric::lLID, 0);
  store->Add(landOnly);
  store->Add(MakeSampleSet(1, L"b.tif"));
  const COutputFileSet files(dir.File(L"res"));
  {
    auto streams = OpenResultStreams(files, false, true, true, true, false);
    EXPECT_TRUE(store->WriteAll(streams, 1));
  }
  EXPECT_EQ(ReadBytes(dir.File(L"res.class")),
            "LID , TYPE , CA , PLAND\r\n"
            "b.tif , forest ,       0.0400 , N/A\r\n"
            "b.tif , water ,       0.0200 ,      33.3333\r\n");
  // The landscape header is the first set's, though the second has more columns.
  EXPECT_EQ(ReadBytes(dir.File(L"res.land")), "LID\r\na\r\nb.tif ,       1.5000 ,            3\r\n");
}

TEST(ResultStore, WriteAllReportsAFailedStream) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto store = plx::CreateResultStore();
  store->Add(MakeSampleSet(1, L"a.tif"));
  CResultStreamSet streams;
  streams.adjacency = std::make_shared<std::wofstream>();
  streams.cell = std::make_shared<std::wofstream>();
  streams.patch = std::make_shared<std::wofstream>();
  streams.classes = std::make_shared<std::wofstream>();
  streams.landscape = OpenResultFile(L"/dev/full");
  EXPECT_FALSE(store->WriteAll(streams, 1));
  EXPECT_EQ(plxtest::TestLog().Texts(2), (std::vector<std::wstring>{L"Error writing output files on disk"}));
}

class ResultStoreSave : public ::testing::Test {
 protected:
  // A set of run 1 named after an input file, with a temporary patch-ID grid.
  std::shared_ptr<plx::IResultsetSTD> SetWithGrid(const std::wstring& input, int firstPatch, int rule,
                                                  const std::string& gridText) {
    auto set = MakeSampleSet(1, input, firstPatch, rule);
    const std::wstring grid = dir_.File(L"~pid_tmp" + std::to_wstring(++grids_) + L"v");
    { std::ofstream(NarrowString(grid), std::ios::binary) << gridText; }
    auto info = plx::CreateLayerInfoINT32(L"ASCII", L"text grid");
    info->SetRowCount(1);
    info->SetColCount(2);
    set->SetPatchIdFile(grid, std::make_shared<plx::CLayer_INT32MEM>(info, 1, 0));
    return set;
  }

  plxtest::TempDir dir_;
  int grids_ = 0;
};

TEST_F(ResultStoreSave, WritesTextFilesAndCopiesGridsNamedWithTheRunsRule) {
  fs::create_directory(dir_.path() / "out");
  const std::wstring folder = dir_.File(L"out");
  auto forest = SetWithGrid(L"/data/forest.tif", 1, 4, "1 2\n");
  auto grid = SetWithGrid(L"/data/grid", 10, 4, "10 11\n");
  auto skipped = SetWithGrid(L"/data/skipped.tif", 20, 4, "20\n");
  auto store = plx::CreateResultStore();
  store->AddAll({forest, skipped, grid});
  forest->SetAdjacency(plx::MakeAdjMatrix(1, L"ADJ\n"));

  plx::CPathMaker maker(folder, L"run");
  maker.AddItem(forest.get());
  maker.AddItem(grid.get());
  EXPECT_TRUE(store->ExportPatchIdFiles(maker));

  EXPECT_TRUE(plxtest::TestLog().Records().empty());
  const std::string patch = ReadBytes(folder + L"/run.patch");
  EXPECT_EQ(patch.find("LID , PID"), 0u);
  EXPECT_NE(patch.find("/data/grid ,           10 ,"), std::string::npos);
  EXPECT_EQ(patch.find("skipped"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder + L"/run.adj"), "ADJ\n");
  EXPECT_EQ(ReadBytes(folder + L"/run.pid/forest_pid4.tif"), "1 2\n");
  EXPECT_EQ(ReadBytes(folder + L"/run.pid/grid_pid4"), "10 11\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path() / "out" / "run.pid"), fs::directory_iterator()), 2);

  // A second save under the same name, without adjacency or grids: the
  // first save's files and its patch-ID folder are kept aside under "_bk1",
  // whole, and the name holds the second save's files alone.
  maker.SetSaveAdjacency(false);
  maker.SetSavePatchIds(false);
  EXPECT_TRUE(store->ExportPatchIdFiles(maker));
  EXPECT_EQ(ReadBytes(folder + L"/run.patch"), patch);
  EXPECT_FALSE(fs::exists(dir_.path() / "out" / "run.adj"));
  EXPECT_FALSE(fs::exists(dir_.path() / "out" / "run.pid"));
  EXPECT_EQ(ReadBytes(folder + L"/run.patch_bk1"), patch);
  EXPECT_EQ(ReadBytes(folder + L"/run.adj_bk1"), "ADJ\n");
  EXPECT_EQ(ReadBytes(folder + L"/run.pid_bk1/forest_pid4.tif"), "1 2\n");
  EXPECT_EQ(ReadBytes(folder + L"/run.pid_bk1/grid_pid4"), "10 11\n");
  EXPECT_TRUE(plxtest::TestLog().Records().empty());
}

// A patch-ID folder already under the save's name (an earlier save's) is
// kept aside, whole: no grid of this save is copied into it.
TEST_F(ResultStoreSave, AnEarlierPidFolderIsKeptAsideAndNoGridGoesIntoIt) {
  auto set = SetWithGrid(L"forest.tif", 1, 8, "1\n");
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  maker.AddItem(set.get());
  fs::create_directory(dir_.path() / "run.pid");
  { std::ofstream(dir_.path() / "run.pid" / "earlier_pid8.tif") << "earlier\n"; }
  auto store = plx::CreateResultStore();
  store->Add(set);
  EXPECT_TRUE(store->ExportPatchIdFiles(maker));
  EXPECT_TRUE(store->IsRunSaved(1));
  EXPECT_TRUE(plxtest::TestLog().Texts(2).empty());
  EXPECT_EQ(ReadBytes(dir_.File(L"run.pid/forest_pid8.tif")), "1\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "run.pid" / "earlier_pid8.tif"));
  EXPECT_EQ(ReadBytes(dir_.File(L"run.pid_bk1/earlier_pid8.tif")), "earlier\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "run.pid_bk1" / "forest_pid8.tif"));
}

// Earlier results that cannot be moved aside stop the save before anything
// is written: every backup name of the class file is taken.
TEST_F(ResultStoreSave, EarlierResultsThatCannotBeMovedAsideStopTheSave) {
  auto set = SetWithGrid(L"forest.tif", 1, 8, "1\n");
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  maker.AddItem(set.get());
  { std::ofstream(dir_.path() / "run.patch") << "earlier patch"; }
  { std::ofstream(dir_.path() / "run.class") << "earlier class"; }
  for (int n = 1; n <= 1000; ++n) std::ofstream(dir_.path() / ("run.class_bk" + std::to_string(n))) << "";
  auto store = plx::CreateResultStore();
  store->Add(set);
  EXPECT_FALSE(store->ExportPatchIdFiles(maker));
  EXPECT_FALSE(store->IsRunSaved(1));
  EXPECT_EQ(plxtest::TestLog().Texts(2),
            (std::vector<std::wstring>{L"Too many backups for file '" + dir_.File(L"run.class") + L"'"}));
  EXPECT_EQ(ReadBytes(dir_.File(L"run.patch")), "earlier patch");
  EXPECT_EQ(ReadBytes(dir_.File(L"run.class")), "earlier class");
  EXPECT_FALSE(fs::exists(dir_.path() / "run.patch_bk1"));
  EXPECT_FALSE(fs::exists(dir_.path() / "run.land"));
  EXPECT_FALSE(fs::exists(dir_.path() / "run.pid"));
}

// A save of the grids' folder `target` killed with one grid written in its
// fresh folder (its name recorded before it was made, as the result store
// does), recorded as written or not: what a child runs.
int KilledGridSave(const std::wstring& target, bool recorded) {
  plx::CResultFileCommit save;
  const std::wstring folder = save.OpenFolder(target);
  if (folder.empty()) return 2;
  const std::wstring grid = folder + L"/half_pid8.tif";
  save.NoteComingInFolder(target, {grid});
  plxtest::WriteBytes(NarrowString(grid), "half");
  if (recorded) save.NoteInFolder(target, {grid});
  ::raise(SIGKILL);
  return 3;
}

// The grids' folder is filled under a fresh name of the save's own and takes
// its name with the text files. One left by a save killed on its way, which
// nobody holds, goes with the next save of the name, named in the log, once
// it holds nothing but the grids the save recorded; a grid the save was
// killed writing, never recorded, keeps it (named). One a save in progress
// holds stays, and so does a folder named as an earlier version named its
// fresh folders, which nothing proves a save's.
TEST_F(ResultStoreSave, FreshGridFoldersOfKilledSavesGoWithTheNextAndHeldOnesStay) {
  fs::create_directory(dir_.path() / "run.pid.~plx1");
  plxtest::WriteBytes(dir_.path() / "run.pid.~plx1" / "half_pid8.tif", "an earlier version's");
  std::wstring killedFolder;
  const plxtest::ChildEnd killed = plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, [&] {
    return KilledGridSave(dir_.File(L"run.pid"), true);
  });
  ASSERT_TRUE(killed.killed);
  std::vector<std::string> left;
  for (const std::string& name : plxtest::FolderNames(dir_.path()))
    if (name.find(".~plx") != std::string::npos && name != "run.pid.~plx1") left.push_back(name);
  ASSERT_EQ(left.size(), 2u) << "the killed save's record and folder";

  plx::CResultFileCommit inProgress;
  const std::wstring held = inProgress.OpenFolder(dir_.File(L"run.pid"));
  // The leftover gone, its number free; the folder reached through the open
  // output folder.
  EXPECT_EQ(plx::ShownPath(plx_io::FsPath(held)), dir_.path() / "run.~plx1.pid");
  EXPECT_TRUE(fs::is_empty(NarrowString(held)));
  for (const std::string& name : left)
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Removed " + dir_.File(WidenString(name)) +
                                            L", left by a save that was cut short."))
        << name;

  auto set = SetWithGrid(L"forest.tif", 1, 8, "1\n");
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  maker.AddItem(set.get());
  EXPECT_TRUE(plx::CreateResultStore()->ExportPatchIdFiles(maker));
  EXPECT_EQ(ReadBytes(dir_.File(L"run.pid/forest_pid8.tif")), "1\n");
  EXPECT_TRUE(fs::is_directory(NarrowString(held)));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path() / "run.pid"), fs::directory_iterator()), 1);
  inProgress.Abandon();
  EXPECT_FALSE(fs::exists(NarrowString(held)));
  EXPECT_EQ(ReadBytes(dir_.File(L"run.pid.~plx1/half_pid8.tif")), "an earlier version's");
}

// A save killed while it wrote a grid into its fresh folder had named the
// grid in its record before making it: the next save removes it, half
// written as it is, with the folder and the record. A file the user put into
// that folder meanwhile keeps it, and the record naming it, for the save
// after to name again.
TEST_F(ResultStoreSave, AGridAKilledSaveWasWritingGoesAndAUsersFileInItsFolderIsNamedUntilGone) {
  for (const bool userFile : {false, true}) {
    SCOPED_TRACE(userFile ? "with a user's file" : "alone");
    plxtest::TestLog().Clear();
    for (const std::string& name : plxtest::FolderNames(dir_.path())) fs::remove_all(dir_.path() / name);
    const plxtest::ChildEnd killed = plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, [&] {
      return KilledGridSave(dir_.File(L"run.pid"), false);
    });
    ASSERT_TRUE(killed.killed);
    if (userFile) plxtest::WriteBytes(dir_.path() / "run.~plx1.pid" / "notes.txt", "mine");
    plx::CResultFileCommit next;
    const std::wstring held = next.OpenFolder(dir_.File(L"run.pid"));
    EXPECT_FALSE(fs::exists(dir_.path() / "run.~plx1.pid" / "half_pid8.tif"));
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Removed " + dir_.File(L"run.~plx1.pid/half_pid8.tif") +
                                            L", left by a save that was cut short."));
    if (userFile) {
      EXPECT_EQ(plx::ShownPath(plx_io::FsPath(held)), dir_.path() / "run.~plx2.pid");
      EXPECT_EQ(ReadBytes(dir_.File(L"run.~plx1.pid/notes.txt")), "mine");
      EXPECT_TRUE(plxtest::TestLog().Contains(L"Kept " + dir_.File(L"run.~plx1.pid") +
                                              L": it holds notes.txt, which the save that was cut short did not "
                                              L"make."));
      EXPECT_TRUE(fs::exists(dir_.path() / ".~plx1~journal"));
    } else {
      EXPECT_EQ(plx::ShownPath(plx_io::FsPath(held)), dir_.path() / "run.~plx1.pid");
      EXPECT_TRUE(plxtest::TestLog().Contains(L"Removed " + dir_.File(L".~plx1~journal") +
                                              L", left by a save that was cut short."));
    }
    next.Abandon();
  }
}

// The temporary patch-ID grid of the second of three sets, changed by
// another program after the run wrote it (replaced by another file, written
// to in place, removed): the save copies the other two into "<base>.pid",
// says why the second is missing, counts it and goes on; the set, once gone,
// leaves what the other program put under the name where it is.
TEST_F(ResultStoreSave, AGridAnotherProgramChangedIsNeitherCopiedNorRemoved) {
  const struct {
    const char* what;
    void (*change)(const fs::path& grid);
    const char* verb;  // what the log says became of it
  } cases[] = {
      {"replaced by another file",
       [](const fs::path& grid) {
         plxtest::WriteBytes(grid.string() + ".new", "B\n");
         fs::rename(grid.string() + ".new", grid);
       },
       "replaced"},
      {"written to in place", [](const fs::path& grid) { plxtest::WriteBytes(grid, "X X\n"); }, "replaced"},
      {"removed", [](const fs::path& grid) { fs::remove(grid); }, "removed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_.path());
    fs::create_directory(dir_.path());
    plxtest::TestLog().Clear();
    auto a = SetWithGrid(L"a.tif", 1, 8, "A\n");
    auto b = SetWithGrid(L"b.tif", 10, 8, "B\n");
    auto c3 = SetWithGrid(L"c.tif", 20, 8, "C\n");
    const std::wstring grid = b->GetPatchIdInfo()->GetNameExternal();
    c.change(NarrowString(grid));
    const std::string other = fs::exists(NarrowString(grid)) ? ReadBytes(grid) : std::string();
    plx::CPathMaker maker(dir_.path().wstring(), L"run");
    for (auto* s : {a.get(), b.get(), c3.get()}) maker.AddItem(s);
    std::int32_t refused = 0;
    EXPECT_TRUE(plx::CreateResultStore()->ExportPatchIdFiles(maker, refused));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(plxtest::TestLog().Texts(2),
              (std::vector<std::wstring>{L"The patch ID grid of b.tif was " + WidenString(c.verb) +
                                         L" by another program, so it is not saved into " + dir_.File(L"run.pid") +
                                         L": " + grid}));
    EXPECT_EQ(ReadBytes(dir_.File(L"run.pid/a_pid8.tif")), "A\n");
    EXPECT_FALSE(fs::exists(dir_.path() / "run.pid" / "b_pid8.tif"));
    EXPECT_EQ(ReadBytes(dir_.File(L"run.pid/c_pid8.tif")), "C\n");
    EXPECT_NE(ReadBytes(dir_.File(L"run.land")), "");

    plxtest::TestLog().Clear();
    const std::wstring gridA = a->GetPatchIdInfo()->GetNameExternal();
    a.reset();
    b.reset();
    c3.reset();
    EXPECT_FALSE(fs::exists(NarrowString(gridA)));
    if (other.empty()) {
      EXPECT_FALSE(fs::exists(NarrowString(grid)));
    } else {
      EXPECT_EQ(ReadBytes(grid), other);
      EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_WARNING),
                (std::vector<std::wstring>{L"The patch ID grid of b.tif was replaced by another program, so it is "
                                           L"left where it is: " + grid}));
    }
  }
}

// A disk that fills while a grid of several files is copied leaves no part
// of it: the main file and header copied before the auxiliary file failed go
// again, and the failure is logged.
TEST_F(ResultStoreSave, ACopyThatFailsPartWayLeavesNoPartOfTheGrid) {
  GDALRegister_EHdr();
  const std::wstring grid = dir_.File(L"~pid_tmp1v.bil");
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("EHdr"), NarrowString(grid).c_str(), 2, 2, 1, GDT_Int32, nullptr);
  ASSERT_TRUE(ds);
  GDALClose(ds);
  {
    // Metadata GDAL lists with the grid, larger than the disk can take.
    std::ofstream aux(NarrowString(grid + L".aux.xml"), std::ios::binary);
    aux << "<PAMDataset>\n  <Metadata>\n    <MDI key=\"NOTE\">" << std::string(256 * 1024, 'x')
        << "</MDI>\n  </Metadata>\n</PAMDataset>\n";
  }
  auto set = MakeSampleSet(1, L"forest.bil", 1, 8);
  auto info = plx::CreateLayerInfoINT32(L"EHDR", L"header labelled grid");
  info->SetRowCount(2);
  info->SetColCount(2);
  set->SetPatchIdFile(grid, std::make_shared<plx::CLayer_INT32MEM>(info, 1, 0));
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  maker.AddItem(set.get());
  // An earlier save's set under the names, with its grid.
  for (const char* rest : {".patch", ".class", ".land"}) plxtest::WriteBytes(dir_.path() / ("run" + std::string(rest)), "earlier");
  fs::create_directory(dir_.path() / "run.pid");
  plxtest::WriteBytes(dir_.path() / "run.pid" / "earlier_pid8.bil", "earlier grid");
  const std::vector<std::string> before = plxtest::FolderNames(dir_.path());
  {
    plxtest::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(plx::CreateResultStore()->ExportPatchIdFiles(maker));
  }
  EXPECT_EQ(plxtest::TestLog().Texts(2), (std::vector<std::wstring>{L"Error writing output files on disk"}));
  // The grid is part of the set: the save fails whole, and the earlier set
  // and its grid stay under the names, nothing of the new set beside them.
  EXPECT_EQ(plxtest::FolderNames(dir_.path()), before);
  EXPECT_EQ(ReadBytes(dir_.File(L"run.patch")), "earlier");
  EXPECT_EQ(plxtest::FolderNames(dir_.path() / "run.pid"), std::vector<std::string>{"earlier_pid8.bil"});
}

TEST_F(ResultStoreSave, SameNameTwiceIsLoggedAndTheSecondNotCopied) {
  auto a = SetWithGrid(L"/one/map.tif", 1, 8, "A\n");
  auto b = SetWithGrid(L"/two/map.tif", 10, 8, "B\n");
  auto noGrid = MakeSampleSet(1, L"window 3", 30, 8);
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  for (auto* s : {a.get(), b.get(), noGrid.get()}) maker.AddItem(s);
  plx::CreateResultStore()->ExportPatchIdFiles(maker);
  EXPECT_EQ(plxtest::TestLog().Texts(2),
            (std::vector<std::wstring>{L"A file with this name already exists: " + dir_.File(L"run.pid") +
                                       L"/map_pid8.tif"}));
  EXPECT_EQ(plxtest::TestLog().Texts(3), (std::vector<std::wstring>{L"No patch ID grid to save for: window 3"}));
  EXPECT_EQ(ReadBytes(dir_.File(L"run.pid/map_pid8.tif")), "A\n");
}

// A base name so long that the fresh files of a save (named after the base,
// ".~plx1" and their extensions) exceed 255 bytes for the patch and class files,
// while the land and adjacency files fit: the first two cannot be created.
const std::wstring kTooLongForPatchAndClass(244, L'r');

TEST_F(ResultStoreSave, TextFileThatCannotBeCreatedEndsTheSave) {
  auto a = SetWithGrid(L"a.tif", 1, 8, "A\n");
  a->SetAdjacency(plx::MakeAdjMatrix(1, L"ADJ\n"));
  plx::CPathMaker maker(dir_.path().wstring(), kTooLongForPatchAndClass);
  maker.AddItem(a.get());
  auto store = plx::CreateResultStore();
  store->Add(a);
  EXPECT_FALSE(store->ExportPatchIdFiles(maker));
  EXPECT_FALSE(store->IsRunSaved(1));
  const std::wstring base = dir_.File(kTooLongForPatchAndClass);
  EXPECT_EQ(plxtest::TestLog().Texts(2),
            (std::vector<std::wstring>{L"Cannot create file: " + base + L".patch",
                                       L"Cannot create file: " + base + L".class",
                                       L"Error writing output files on disk"}));
  // The files that could be created (land, adjacency) are gone again, and
  // no grid was copied: no half save remains.
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_NE(0u, entry.path().filename().string().rfind(std::string(244, 'r'), 0)) << entry.path();
}

// A disk that fills while the text files are written: none of the four is
// left (the others were whole, but a save is all or nothing), the file cut
// short is named, and no grid is copied.
TEST_F(ResultStoreSave, ATextFileCutShortLeavesNoneOfTheFour) {
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  std::vector<std::shared_ptr<plx::IResultsetSTD>> sets;
  for (int k = 0; k < 100; ++k) {  // a patch file of about 20 kB, a class file of about 8 kB
    sets.push_back(MakeSampleSet(1, L"map" + std::to_wstring(k) + L".tif", 10 * k + 1));
    maker.AddItem(sets.back().get());
  }
  {
    plxtest::FileSizeLimit limit(12 * 1024);
    ASSERT_TRUE(limit.active());
    plx::CreateResultStore()->ExportPatchIdFiles(maker);
  }
  EXPECT_EQ(plxtest::TestLog().Texts(2),
            (std::vector<std::wstring>{L"Result file could not be written completely: " + dir_.File(L"run.patch"),
                                       L"Error writing output files on disk"}));
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// The sets of a sampled run keep neither patch-ID grids nor an adjacency
// table: a save that asks for both writes the three text files alone, makes
// no empty adjacency file or grid folder and warns of nothing.
TEST_F(ResultStoreSave, SampledSetsGiveNoEmptyAdjacencyFileOrGridFolder) {
  auto store = plx::CreateResultStore();
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  for (int k = 1; k <= 3; ++k) {
    auto set = MakeSampleSet(4, L"window " + std::to_wstring(k), 10 * k);
    store->Add(set);
    maker.AddItem(set.get());
  }
  ASSERT_TRUE(maker.GetSaveAdjacency());
  ASSERT_TRUE(maker.GetSavePatchIds());
  EXPECT_TRUE(store->ExportPatchIdFiles(maker));
  EXPECT_TRUE(plxtest::TestLog().Records().empty());
  for (const char* name : {"run.patch", "run.class", "run.land"}) EXPECT_TRUE(fs::exists(dir_.path() / name)) << name;
  EXPECT_FALSE(fs::exists(dir_.path() / "run.adj"));
  EXPECT_FALSE(fs::exists(dir_.path() / "run.pid"));
  EXPECT_TRUE(store->IsRunSaved(4));
}

// A run counts as saved once one save wrote every set of it; a save of part
// of its sets, a failed save, a new set of the run or its removal leave (or
// make) it unsaved. The automatic save marks its run as well.
TEST_F(ResultStoreSave, ARunIsSavedOnceEverySetOfItWasWritten) {
  auto store = plx::CreateResultStore();
  auto a = MakeSampleSet(1, L"a.tif");
  auto b = MakeSampleSet(1, L"b.tif", 20);
  auto c = MakeSampleSet(2, L"c.tif", 30);
  store->AddAll({a, b, c});
  EXPECT_EQ(store->GetUnsavedRunIds(), (std::vector<int>{1, 2}));

  plx::CPathMaker part(dir_.path().wstring(), L"part");
  part.AddItem(a.get());
  EXPECT_TRUE(store->ExportPatchIdFiles(part));
  EXPECT_FALSE(store->IsRunSaved(1));

  plx::CPathMaker whole(dir_.path().wstring(), kTooLongForPatchAndClass);  // the save fails
  whole.AddItem(a.get());
  whole.AddItem(b.get());
  EXPECT_FALSE(store->ExportPatchIdFiles(whole));
  EXPECT_FALSE(store->IsRunSaved(1));
  whole.SetPath(dir_.path().wstring(), L"whole");
  EXPECT_TRUE(store->ExportPatchIdFiles(whole));
  EXPECT_TRUE(store->IsRunSaved(1));
  EXPECT_FALSE(store->IsRunSaved(2));
  EXPECT_EQ(store->GetUnsavedRunIds(), (std::vector<int>{2}));

  store->Add(MakeSampleSet(1, L"late.tif", 40));
  EXPECT_FALSE(store->IsRunSaved(1));
  store->MarkRunSaved(1);
  store->MarkRunSaved(9);  // no such run: nothing to mark
  EXPECT_FALSE(store->IsRunSaved(9));
  store->RemoveRun(1);
  store->Add(MakeSampleSet(1, L"again.tif"));
  EXPECT_FALSE(store->IsRunSaved(1));
  store->MarkRunSaved(2);
  store->Clear();
  store->Add(MakeSampleSet(2, L"new.tif"));
  EXPECT_EQ(store->GetUnsavedRunIds(), (std::vector<int>{2}));
}

// A session whose only service is the active model.
class ModelOnlySession : public plx::ISession, public plx::IActiveModel {
 public:
  std::shared_ptr<plx::IUI> GetUI() override { return nullptr; }
  void SetRunCounter(std::int32_t) override {}
  plx::IActiveModel& GetActiveModel() override { return *this; }
  plx::IIO_Services& GetIOServices() override { throw std::logic_error("not here"); }
  plx::IBatchLiner& GetBatchLiner() override { throw std::logic_error("not here"); }
  plx::IEngineFactory& GetEngineFactory() override { throw std::logic_error("not here"); }
  void SetText(std::int32_t, const std::wstring&) override {}
  std::wstring GetText(std::int32_t) override { return L""; }
  std::shared_ptr<plx::IModel_CAT> GetModel() override { return model; }
  void SetModel(std::shared_ptr<plx::IModel_CAT> m) override { model = std::move(m); }
  std::shared_ptr<plx::IModel_CAT> model;
};

TEST_F(ResultStoreSave, GridNamesCarryTheRuleOfTheRunNotTheModelsRuleAtSaving) {
  auto model = std::make_shared<plxtest::FakeModel>();
  model->numerics[plx::numeric::NEIGHBORHOOD_RULE] = 4;  // changed after the runs
  auto session = std::make_shared<ModelOnlySession>();
  session->model = model;
  auto previous = plx::SetSession(session);

  auto ranWith8 = SetWithGrid(L"eight.tif", 1, 8, "8\n");
  auto ruleUnknown = SetWithGrid(L"unknown.tif", 10, 0, "?\n");
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  maker.AddItem(ranWith8.get());
  maker.AddItem(ruleUnknown.get());
  plx::CreateResultStore()->ExportPatchIdFiles(maker);
  plx::SetSession(previous);

  EXPECT_TRUE(plxtest::TestLog().Texts(2).empty());
  EXPECT_EQ(ReadBytes(dir_.File(L"run.pid/eight_pid8.tif")), "8\n");
  // A set made without its rule falls back to the model's.
  EXPECT_EQ(ReadBytes(dir_.File(L"run.pid/unknown_pid4.tif")), "?\n");
}

TEST_F(ResultStoreSave, NoRuleAnywhereIsLoggedAndThatGridSkipped) {
  auto previous = plx::SetSession(nullptr);
  auto ruleUnknown = SetWithGrid(L"unknown.tif", 10, 0, "?\n");
  auto known = SetWithGrid(L"known.tif", 1, 4, "4\n");
  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  maker.AddItem(ruleUnknown.get());
  maker.AddItem(known.get());
  plx::CreateResultStore()->ExportPatchIdFiles(maker);
  plx::SetSession(previous);
  EXPECT_EQ(plxtest::TestLog().Texts(2),
            (std::vector<std::wstring>{L"No neighbour rule known for the patch ID grid of: unknown.tif"}));
  EXPECT_EQ(ReadBytes(dir_.File(L"run.pid/known_pid4.tif")), "4\n");
}

namespace {

// Every file under `folder` (its folders too, as "name/"), by its path
// there, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> found;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = fs::relative(it->path(), folder).string();
    if (it->is_directory()) found[name + "/"] = "";
    else found[name] = plxtest::ReadBytes(it->path());
  }
  return found;
}

// The contents of a folder under the save's names "run.*" as the names of
// the set of that suffix ("" the base names, "_bk1" the kept ones) hold them,
// under the base names.
std::map<std::string, std::string> SetUnder(const std::map<std::string, std::string>& all,
                                            const std::string& suffix) {
  std::map<std::string, std::string> set;
  for (const auto& [name, bytes] : all) {
    const std::size_t slash = name.find('/');
    const std::string top = name.substr(0, slash);
    if (top.size() < suffix.size() || top.compare(top.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    const std::string bare = top.substr(0, top.size() - suffix.size());
    if (bare.find('_') != std::string::npos || bare.find("~plx") != std::string::npos) continue;
    set[bare + (slash == std::string::npos ? "" : name.substr(slash))] = bytes;
  }
  return set;
}

// What a save with its patch-ID folder may leave in `out`, where `earlier`
// was: saved, the new set whole under the names (as `newer` holds it) and
// the earlier one whole under "_bk1"; not saved, the folder as it was. Empty
// when it left that; otherwise what is wrong.
std::string WholeSetOrNone(const fs::path& out, bool saved, const std::map<std::string, std::string>& earlier,
                           const std::map<std::string, std::string>& newer) {
  const std::map<std::string, std::string> now = Contents(out);
  for (const auto& [name, bytes] : now)
    if (name.find("~plx") != std::string::npos) return "a name of the save left: " + name;
  if (!saved) return now == earlier ? "" : "not saved, yet the folder changed";
  if (SetUnder(now, "") != newer) return "saved, yet the names hold no whole new set";
  if (SetUnder(now, "_bk1") != earlier) return "saved, yet the earlier set is not whole under _bk1";
  if (now.size() != newer.size() + earlier.size()) return "saved, with more than the two sets";
  return "";
}

}  // namespace

// Saves the sets with their patch-ID grids under the base "run" of `folder`.
bool SaveUnderRun(const fs::path& folder, const std::vector<std::shared_ptr<plx::IResultsetSTD>>& sets) {
  plx::CPathMaker maker(folder.wstring(), L"run");
  for (const auto& set : sets) maker.AddItem(set.get());
  return plx::CreateResultStore()->ExportPatchIdFiles(maker);
}

// A save with its patch-ID folder over an earlier one, its writes cut by a
// full disk (ENOSPC) at each write it makes in turn (text files, its
// record, the grid's copy): it is saved with the whole new set (tables and
// grid) under the names and the earlier set whole under "_bk1", or it says
// it is not saved and the folder holds the earlier set and its grid as they
// were. Never an empty ".pid" nor a new table beside an earlier grid.
TEST_F(ResultStoreSave, ASaveCutByAFullDiskAtAnyWriteLeavesTheWholeNewSetOrTheWholeEarlierOne) {
  const fs::path out = dir_.path() / "out", ref = dir_.path() / "ref";
  fs::create_directory(out);
  fs::create_directory(ref);
  auto older = SetWithGrid(L"older.asc", 1, 8, "older grid\n");
  std::vector<std::shared_ptr<plx::IResultsetSTD>> sets;
  for (int k = 0; k < 3; ++k) sets.push_back(SetWithGrid(L"map" + std::to_wstring(k) + L".asc", 10 * k + 1, 8,
                                                         std::string(2000, static_cast<char>('a' + k))));
  const auto save = [&](const fs::path& folder, bool newer) {
    return SaveUnderRun(folder, newer ? sets : std::vector<std::shared_ptr<plx::IResultsetSTD>>{older});
  };
  ASSERT_TRUE(save(ref, true));
  const std::map<std::string, std::string> newer = Contents(ref);
  ASSERT_EQ(newer.count("run.pid/map2_pid8.asc"), 1u);
  int writes = 0;
  for (int n = 1; n < 500; ++n) {
    SCOPED_TRACE("the write cut: " + std::to_string(n));
    fs::remove_all(out);
    fs::create_directory(out);
    ASSERT_TRUE(save(out, false));
    const std::map<std::string, std::string> earlier = Contents(out);
    plxtest::TestLog().Clear();
    writes = 0;
    bool saved = false;
    {
      const plxtest::ScopedWriteHook full([&](int fd, plxtest::WriteTag) { return fd > 2 && ++writes == n ? ENOSPC : 0; });
      saved = save(out, true);
    }
    EXPECT_EQ(WholeSetOrNone(out, saved, earlier, newer), "");
    if (!saved) {
      EXPECT_FALSE(plxtest::TestLog().Texts(2).empty());
    }
    if (writes < n) {
      // No write was cut: every write of the save had its turn.
      EXPECT_TRUE(saved);
      EXPECT_GT(n, 5) << "the text files, the record and the grids' copies";
      break;
    }
  }
  EXPECT_LT(writes, 499);
}

// A flush to disk that fails (an I/O error) is a failed save, as a write
// that fails is: of a text file before the names change, of the grids'
// folder's file system, of the output folder once the names changed. The
// save says it is not saved and the folder holds the earlier set and its
// grid as they were.
TEST_F(ResultStoreSave, AFlushThatFailsFailsTheSaveWhole) {
  const fs::path out = dir_.path() / "out";
  auto older = SetWithGrid(L"older.asc", 1, 8, "older grid\n");
  auto newer = SetWithGrid(L"newer.asc", 1, 8, "newer grid\n");
  const auto save = [&](plx::IResultsetSTD* set) {
    plx::CPathMaker maker(out.wstring(), L"run");
    maker.AddItem(set);
    return plx::CreateResultStore()->ExportPatchIdFiles(maker);
  };
  enum class Flush { kFile, kFileSystem, kFolder };
  for (const Flush failing : {Flush::kFile, Flush::kFileSystem, Flush::kFolder}) {
    SCOPED_TRACE(static_cast<int>(failing));
    fs::remove_all(out);
    fs::create_directory(out);
    ASSERT_TRUE(save(older.get()));
    const std::map<std::string, std::string> earlier = Contents(out);
    plxtest::TestLog().Clear();
    bool renamed = false;
    bool saved = true;
    {
      const plxtest::ScopedRenameHook renames([&](int ff, const char* from, int tf, const char* to, unsigned flags) {
        renamed = true;
        return plxtest::SystemRenameNoReplace(ff, from, tf, to, flags);
      });
      const plxtest::ScopedFsyncHook fsyncs([&](int fd, plxtest::FsyncTag) {
        struct stat st {};
        ::fstat(fd, &st);
        const bool fail = failing == Flush::kFile ? S_ISREG(st.st_mode) && !renamed
                                                  : failing == Flush::kFolder && S_ISDIR(st.st_mode) && renamed;
        if (!fail) return plxtest::SystemFsync(fd);
        errno = EIO;
        return -1;
      });
      const plxtest::ScopedSyncfsHook syncfss([&](int fd) {
        if (failing != Flush::kFileSystem) return plxtest::SystemSyncfs(fd);
        errno = EIO;
        return -1;
      });
      saved = save(newer.get());
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(WholeSetOrNone(out, saved, earlier, {}), "");
    EXPECT_FALSE(plxtest::TestLog().Texts(2).empty());
  }
}

// The same on a real file system of 4 MB (tmpfs) filled to leave 40 to 120
// KB: the disk takes the tables but not the grid's copy, or takes it all.
// Needs root and a mount of its own (made in a mount namespace of a child).
TEST_F(ResultStoreSave, ASaveOnAFullFileSystemLeavesTheWholeNewSetOrTheWholeEarlierOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small file system (tmpfs)";
  const fs::path disk = dir_.path() / "disk", ref = dir_.path() / "ref", verdict = dir_.path() / "verdict";
  fs::create_directory(disk);
  fs::create_directory(ref);
  auto older = SetWithGrid(L"older.asc", 1, 8, "older grid\n");
  std::vector<std::shared_ptr<plx::IResultsetSTD>> sets;
  for (int k = 0; k < 60; ++k) sets.push_back(MakeSampleSet(1, L"map" + std::to_wstring(k) + L".asc", 10 * k + 1));
  sets.push_back(SetWithGrid(L"large.asc", 1000, 8, std::string(48 * 1024, '7')));
  const auto save = [&](const fs::path& folder, bool newer) {
    return SaveUnderRun(folder, newer ? sets : std::vector<std::shared_ptr<plx::IResultsetSTD>>{older});
  };
  ASSERT_TRUE(save(ref, true));
  const std::map<std::string, std::string> newer = Contents(ref);
  std::set<bool> outcomes;
  for (const int leftKb : {40, 65, 70, 90, 120}) {
    SCOPED_TRACE(std::to_string(leftKb) + " KB left");
    fs::remove(verdict);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(120);  // the watchdog: a child that hangs ends
      const auto end = [&](int status, const std::string& text) {
        plxtest::WriteBytes(verdict, text);
        ::_exit(status);
      };
      if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") != 0)
        end(77, std::string("no mount: ") + std::strerror(errno));
      const fs::path out = disk / "out";
      fs::create_directory(out);
      if (!save(out, false)) end(3, "the earlier save failed");
      const std::map<std::string, std::string> earlier = Contents(out);
      struct statvfs room {};
      if (::statvfs(disk.c_str(), &room) != 0) end(3, "no room known");
      const long long free = static_cast<long long>(room.f_bavail) * static_cast<long long>(room.f_frsize);
      const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (filler < 0 || ::posix_fallocate(filler, 0, free - leftKb * 1024LL) != 0) end(3, "cannot fill the disk");
      ::close(filler);
      const bool saved = save(out, true);
      const std::string wrong = WholeSetOrNone(out, saved, earlier, newer);
      end(saved ? 0 : 1, wrong);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    const std::string said = fs::exists(verdict) ? ReadBytes(verdict.wstring()) : "no verdict";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << said;
    ASSERT_LE(WEXITSTATUS(status), 1) << said;
    EXPECT_EQ(said, "");
    outcomes.insert(WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(outcomes, (std::set<bool>{false, true})) << "the disk filled both ways";
}

TEST(ResultStore, PidFileNames) {
  const struct {
    const wchar_t* name;
    int rule;
    const wchar_t* expected;
  } cases[] = {
      {L"forest.tif", 8, L"forest_pid8.tif"},  {L"a.b.tif", 8, L"a.b_pid8.tif"},
      {L"grid", 4, L"grid_pid4"},              {L"/data/in/forest.tif", 4, L"forest_pid4.tif"},
      {L"C:\\data\\map.img", 8, L"map_pid8.img"}, {L".hidden", 8, L".hidden_pid8"},
      {L"dir.x/plain", 8, L"plain_pid8"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakePidFileName(c.name, c.rule), c.expected) << c.name;
}

}  // namespace
