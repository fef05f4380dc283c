// The batch list and its batch file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/CLayer_INFO.h"
#include "core/IChangeTracker.h"
#include "core/FilePath.h"
#include "core/io/RasterTestUtil.h"
#include "files/CGrd_Batch.h"
#include "TableTestSupport.h"
#include "support/RecordingChangeTracker.h"
#include "support/RecordingLog.h"

namespace {

using plxtest::TestLog;

const wchar_t* kAscii = L"460A5C48-CE0B-4ead-B3B9-BA4FFD118AC2";
const wchar_t* kRaw16 = L"564E0049-69F4-45ac-964F-BC78C263EEA0";
const wchar_t* kTiff = L"63B45E15-C8E5-44f6-A9AB-60E1852CDB5D";

std::shared_ptr<plx::ILayer_INFO<int>> Entry(const std::wstring& path, const wchar_t* driver = kAscii) {
  auto info = plx::CreateLayerInfoINT32(driver, L"");
  info->SetNameExternal(path.c_str());
  info->SetCellSize(30);
  info->SetRowCount(10);
  info->SetColCount(20);
  return info;
}

std::wstring Duplicate(const std::wstring& name) {
  return L"A file with this name already exists in the input batch: " + name + L" rename the file and try again.";
}

class BatchListTest : public ::testing::Test {
 protected:
  void SetUp() override { previous = plx::SetChangeTracker(tracker); }
  void TearDown() override { plx::SetChangeTracker(previous); }
  std::vector<std::wstring> Paths() {
    std::vector<std::wstring> out;
    for (std::int32_t i = list->FirstIndex(); i < list->Count(); ++i) out.push_back(list->At(i)->GetNameExternal());
    return out;
  }

  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  std::shared_ptr<plx::IGrd_Batch> list = plx::CreateGrd_Batch();
  std::shared_ptr<plxtest::RecordingChangeTracker> tracker = std::make_shared<plxtest::RecordingChangeTracker>();
  std::shared_ptr<plx::IChangeTracker> previous;
};

TEST_F(BatchListTest, AddRefusesASecondFileOfTheSameName) {
  list->Add(Entry(L"D:\\b\\x.tif"));
  list->Add(Entry(L"C:\\a\\x.tif"));
  list->Add(Entry(L"C:/a/x.tif"));
  list->Add(Entry(L"C:\\a\\X.tif"));
  EXPECT_EQ((std::vector<std::wstring>{L"D:\\b\\x.tif", L"C:\\a\\X.tif"}), Paths());
  EXPECT_EQ((std::vector<std::wstring>{Duplicate(L"x.tif"), Duplicate(L"x.tif")}), TestLog().Texts(2));
  EXPECT_EQ((std::vector<bool>{true, true}), tracker->notifications);

  // Replacing keeps the rule, except with the entry being replaced.
  tracker->Clear();
  list->ReplaceAt(1, Entry(L"/other/x.tif"));
  EXPECT_EQ(L"C:\\a\\X.tif", Paths()[1]);
  list->ReplaceAt(1, Entry(L"/other/X.tif"));
  EXPECT_EQ(L"/other/X.tif", Paths()[1]);
  list->RemoveAt(0);
  EXPECT_EQ(std::vector<std::wstring>{L"/other/X.tif"}, Paths());
  EXPECT_EQ((std::vector<bool>{true, true}), tracker->notifications);
  list->Clear();
  EXPECT_EQ(0, list->Count());
  EXPECT_EQ(2u, tracker->notifications.size());
}

TEST_F(BatchListTest, SaveAndLoadReproduceTheList) {
  plxtest::MakeRaster("ref", dir.File(L"map.tif"));
  auto a = Entry(dir.File(L"a.asc"));
  a->SetCellSize(25.55555);
  a->SetBackgroundValue(-5);
  a->SetNoDataValue(-77);
  auto r = Entry(L"/data/b.raw", kRaw16);
  r->SetBand(2);
  auto t = Entry(dir.File(L"map.tif"), kTiff);
  for (auto& e : {a, r, t}) list->Add(e);
  auto orphan = Entry(L"/data/orphan.asc", L"no driver");
  list->Add(orphan);  // a description without a driver has no line

  const std::wstring file = dir.File(L"list.kbt");
  ASSERT_EQ(1, list->SaveFile(file));
  EXPECT_EQ(NarrowString(dir.File(L"a.asc")) + ", 25.5556, -5, 10, 20, 1, -77, IDF_ASCII\n"
                "/data/b.raw, 30.0000, 999, 10, 20, 2, 9999, IDF_16BIT\n" +
                NarrowString(dir.File(L"map.tif")) + ", x, 999, x, x, 1, x, IDF_GeoTIFF\n",
            plxtest::ReadText(file));

  auto back = plx::CreateGrd_Batch();
  ASSERT_EQ(1, back->LoadFile(file, false));
  ASSERT_EQ(3, back->Count());
  EXPECT_EQ(25.5556, back->At(0)->GetCellSize());
  EXPECT_EQ(5, back->At(0)->GetBackgroundValue());  // read back as a magnitude
  // A negative nodata number that the file does not declare (a text grid
  // declares none) is read back as a magnitude too.
  EXPECT_EQ(77, back->At(0)->GetNoDataValue());
  EXPECT_STREQ(kRaw16, back->At(1)->GetDriverId());
  EXPECT_EQ(2, back->At(1)->GetBand());
  EXPECT_EQ(3, back->At(2)->GetRowCount());  // from the dataset
  EXPECT_EQ(30.0, back->At(2)->GetCellSize());
  EXPECT_TRUE(tracker->notifications.size() == 4u);  // loading notifies nothing
}

TEST_F(BatchListTest, LoadingAppliesTheDuplicateRule) {
  const std::wstring file = dir.File(L"dup.kbt");
  plxtest::WriteText(file,
                     "/a/x.asc, 30, 999, 10, 10, 1, 9999, IDF_ASCII\n"
                     "/b/x.asc, 30, 999, 10, 10, 1, 9999, IDF_ASCII\n"
                     "/a/y.asc, 30, 999, 10, 10, 1, 9999, IDF_ASCII\n");
  ASSERT_EQ(1, list->LoadFile(file, false));
  EXPECT_EQ((std::vector<std::wstring>{L"/a/x.asc", L"/a/y.asc"}), Paths());
  EXPECT_EQ(std::vector<std::wstring>{Duplicate(L"x.asc")}, TestLog().Texts(2));
  EXPECT_EQ(1, list->LinesNotRead());

  // Appending checks against what is listed already.
  TestLog().Clear();
  plxtest::WriteText(file, "/c/y.asc, 30, 999, 10, 10, 1, 9999, IDF_ASCII\n/c/z.asc, 30, 999, 10, 10, IDF_ASCII\n");
  ASSERT_EQ(1, list->LoadFile(file, true));
  EXPECT_EQ((std::vector<std::wstring>{L"/a/x.asc", L"/a/y.asc", L"/c/z.asc"}), Paths());
  EXPECT_EQ(std::vector<std::wstring>{Duplicate(L"y.asc")}, TestLog().Texts(2));
  EXPECT_EQ(1, list->LinesNotRead());  // of the file read last

  TestLog().Clear();
  EXPECT_EQ(10, list->AddLine(L"/d/z.asc, 30, 999, 10, 10, IDF_ASCII", true));
  EXPECT_EQ(std::vector<std::wstring>{Duplicate(L"z.asc")}, TestLog().Texts(2));
  EXPECT_EQ(3, list->Count());
}

TEST_F(BatchListTest, CommentsBlanksAndGdalPrefixes) {
  plxtest::MakeRaster("ref", dir.File(L"m.tif"));
  const std::wstring file = dir.File(L"c.kbt");
  plxtest::WriteText(file, "# a comment\r\n\r\n     \r\n   # indented comment\r\n" +
                               NarrowString(dir.File(L"m.tif")) +
                               ", x, 999, x, x, 1, x, IDF_GDAL_GeoTIFF\r\n"
                               "/a/q.asc, 30, 999, 10, 10, IDF_ASCII\r\n"
                               "/a/bad.asc, 30, x, 10, 10, IDF_ASCII\r\n"
                               "/a/five.asc, 30, 999, 10, IDF_ASCII\r\n"
                               "/a/u.asc, 30, 999, 10, 10, IDF_UNKNOWN");
  ASSERT_EQ(1, list->LoadFile(file, false));
  EXPECT_EQ((std::vector<std::wstring>{dir.File(L"m.tif"), L"/a/q.asc"}), Paths());
  EXPECT_STREQ(kTiff, list->At(0)->GetDriverId());
  EXPECT_EQ(std::vector<std::wstring>{L"Unsupported input grid type in line: /a/u.asc, 30, 999, 10, 10, IDF_UNKNOWN"},
            TestLog().Texts(2));
  // The lines that do not parse are named, so a typo cannot drop an input unseen.
  EXPECT_EQ((std::vector<std::wstring>{L"Invalid batch line skipped: /a/bad.asc, 30, x, 10, 10, IDF_ASCII",
                                       L"Invalid batch line skipped: /a/five.asc, 30, 999, 10, IDF_ASCII"}),
            TestLog().Texts(3));
  // Comments and blank lines are no lines of rasters; the three others were
  // not read, and a run over the list says so.
  EXPECT_EQ(3, list->LinesNotRead());
  list->Clear();
  EXPECT_EQ(0, list->LinesNotRead());
}

// A line whose file cannot even be looked at (a folder name longer than the
// file system allows) is a line like any other: the lines after it are read.
TEST_F(BatchListTest, APathThatCannotBeLookedAtDoesNotStopTheReading) {
  const std::string tooLong = "/" + std::string(300, 'a') + "/g.asc";
  const std::wstring file = dir.File(L"long.kbt");
  plxtest::WriteText(file, tooLong + ", 30, -999, 10, 10, 1, -9999, IDF_ASCII\n/a/after.asc, 30, 999, 10, 10, "
                                     "IDF_ASCII\n");
  ASSERT_EQ(1, list->LoadFile(file, false));
  EXPECT_EQ((std::vector<std::wstring>{WidenString(tooLong), L"/a/after.asc"}), Paths());
  EXPECT_EQ(0, list->LinesNotRead());
}

TEST_F(BatchListTest, UnreadableFilesKeepTheList) {
  list->Add(Entry(L"/keep/a.asc"));
  // A pipe would block the reader for good: it is refused like a folder.
  const std::wstring pipe = dir.File(L"pipe.kbt");
  ASSERT_EQ(0, mkfifo(plx_io::FsPath(pipe).c_str(), 0600));
  for (const std::wstring& path : {dir.File(L"missing.kbt"), dir.path().wstring(), pipe}) {
    TestLog().Clear();
    EXPECT_EQ(10, list->LoadFile(path, false));
    EXPECT_EQ(std::vector<std::wstring>{L"Selected batch file could not be opened for reading."}, TestLog().Texts(2));
    EXPECT_EQ(std::vector<std::wstring>{L"/keep/a.asc"}, Paths());
  }
  // A readable file of only invalid lines empties the list.
  plxtest::WriteText(dir.File(L"bad.kbt"), "not, a, line\n,,,,,,\n/a, 1, 2, 3, 4, 5, 6, 7, 8\n");
  TestLog().Clear();
  EXPECT_EQ(1, list->LoadFile(dir.File(L"bad.kbt"), false));
  EXPECT_EQ(0, list->Count());
  EXPECT_EQ(3u, TestLog().Texts(3).size());
}

// Every failure keeps its outcome when no logger is installed (a library used
// before the application set one up): nothing is posted and nothing breaks.
TEST_F(BatchListTest, FailuresWithoutALoggerKeepTheirOutcome) {
  plxtest::NoLoggerScope none;
  list->Add(Entry(L"/keep/a.asc"));
  list->Add(Entry(L"C:\\other\\a.asc"));  // the same name
  EXPECT_EQ(std::vector<std::wstring>{L"/keep/a.asc"}, Paths());
  EXPECT_EQ(10, list->LoadFile(dir.File(L"missing.kbt"), false));
  plxtest::WriteText(dir.File(L"bad.kbt"), "not, a, line\n");
  EXPECT_EQ(1, list->LoadFile(dir.File(L"bad.kbt"), true));
  EXPECT_EQ(std::vector<std::wstring>{L"/keep/a.asc"}, Paths());
  list->Add(Entry(L"/data/a,b.asc"));
  EXPECT_EQ(1, list->SaveFile(dir.File(L"comma.kbt")));
  EXPECT_EQ(10, list->SaveFile(dir.File(L"none/x.kbt")));
}

TEST_F(BatchListTest, AddLine) {
  list->Add(Entry(L"/keep/a.asc"));
  EXPECT_EQ(10, list->AddLine(L"  # comment", false));
  EXPECT_EQ(10, list->AddLine(L"/a/b.asc, 30, 999", false));
  EXPECT_EQ(1, list->Count());
  EXPECT_EQ(1, list->AddLine(L"  /a/b.asc, 30, 999, 10, 10, 2, IDF_ASCII  ", true));
  EXPECT_EQ(2, list->Count());
  EXPECT_EQ(2, list->At(1)->GetBand());
  EXPECT_EQ(10, list->AddLine(L"/a/c.asc, 30, 999, 10, 10, IDF_NONE", false));
  EXPECT_EQ(0, list->Count());
  EXPECT_EQ(std::vector<std::wstring>{L"Unsupported input grid type in line: /a/c.asc, 30, 999, 10, 10, IDF_NONE"},
            TestLog().Texts(2));
}

TEST_F(BatchListTest, SavingWarnsOfCommasAndReportsFailures) {
  list->Add(Entry(L"/data/a,b.asc"));
  const std::wstring file = dir.File(L"comma.kbt");
  EXPECT_EQ(1, list->SaveFile(file));
  EXPECT_EQ(std::vector<std::wstring>{L"The path of this batch entry contains a comma and cannot be read back from "
                                      L"the batch file: /data/a,b.asc"},
            TestLog().Texts(3));
  EXPECT_EQ("/data/a,b.asc, 30.0000, 999, 10, 20, 1, 9999, IDF_ASCII\n", plxtest::ReadText(file));

  for (const std::wstring& bad : {dir.File(L"none/x.kbt"), dir.path().wstring()}) {
    TestLog().Clear();
    EXPECT_EQ(10, list->SaveFile(bad));
    EXPECT_EQ(std::vector<std::wstring>{L"Cannot create batch file: " + bad}, TestLog().Texts(2));
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));

  auto empty = plx::CreateGrd_Batch();
  EXPECT_EQ(1, empty->SaveFile(file));
  EXPECT_EQ("", plxtest::ReadText(file));
}

// The reader removes the first "GDAL_" of a line; in a path it would make the
// reloaded entry name another file, so the save says so.
TEST_F(BatchListTest, SavingWarnsOfAPathThatWouldLoseGdalPrefix) {
  list->Add(Entry(L"/data/GDAL_maps/a.asc"));
  list->Add(Entry(L"/data/plain/b.asc"));
  const std::wstring file = dir.File(L"prefix.kbt");
  EXPECT_EQ(1, list->SaveFile(file));
  EXPECT_EQ(std::vector<std::wstring>{L"The path of this batch entry contains \"GDAL_\" and would be read back from "
                                      L"the batch file without it: /data/GDAL_maps/a.asc"},
            TestLog().Texts(3));
  // The line itself is written unchanged, and reading it back shows why.
  EXPECT_EQ("/data/GDAL_maps/a.asc, 30.0000, 999, 10, 20, 1, 9999, IDF_ASCII\n"
            "/data/plain/b.asc, 30.0000, 999, 10, 20, 1, 9999, IDF_ASCII\n",
            plxtest::ReadText(file));
  auto back = plx::CreateGrd_Batch();
  ASSERT_EQ(1, back->LoadFile(file, false));
  ASSERT_EQ(2, back->Count());
  EXPECT_EQ(L"/data/maps/a.asc", std::wstring(back->At(0)->GetNameExternal()));
}

TEST_F(BatchListTest, FailedSaveLeavesTheOldBatchFileWhole) {
  list->Add(Entry(L"/data/a.asc"));
  const std::wstring file = dir.File(L"keep.kbt");
  ASSERT_EQ(1, list->SaveFile(file));
  const std::string before = plxtest::ReadText(file);

  // The disk fills up part-way through the new list: the old one must survive
  // and nothing may be left beside it.
  list->Add(Entry(L"/data/" + std::wstring(200, L'b') + L".asc"));
  TestLog().Clear();
  {
    tabletest::FileSizeLimit limit(before.size() + 10);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(10, list->SaveFile(file));
  }
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot create batch file: " + file}, TestLog().Texts(2));
  EXPECT_EQ(before, plxtest::ReadText(file));
  EXPECT_EQ(tabletest::FolderNames(dir.path()), std::vector<std::string>{"keep.kbt"});
}

// A list saved through a symbolic link replaces the file the link names; the
// link stays a link.
TEST_F(BatchListTest, SaveThroughALinkKeepsTheLink) {
  const std::wstring real = dir.File(L"real.kbt");
  const std::wstring link = dir.File(L"link.kbt");
  list->Add(Entry(L"/data/a.asc"));
  ASSERT_EQ(1, list->SaveFile(real));
  std::filesystem::create_symlink(plx_io::FsPath(real), plx_io::FsPath(link));
  list->Add(Entry(L"/data/b.asc"));
  ASSERT_EQ(1, list->SaveFile(link));
  EXPECT_TRUE(std::filesystem::is_symlink(plx_io::FsPath(link)));
  auto back = plx::CreateGrd_Batch();
  ASSERT_EQ(1, back->LoadFile(real, false));
  EXPECT_EQ(2, back->Count());
}

}  // namespace

namespace {

// Paths in any script survive a save and a reload, and the reloaded GDAL
// entry still finds its dataset (the file holds them as UTF-8).
TEST_F(BatchListTest, NonAsciiPathsRoundTrip) {
  const std::wstring tif = dir.File(L"\u00e9t\u00e9_\u5730\u56f3.tif");
  plxtest::MakeRaster("ref", tif);
  list->Add(Entry(tif, kTiff));
  list->Add(Entry(L"/donn\u00e9es/\u0441\u0435\u0442\u043a\u0430.asc"));
  const std::wstring file = dir.File(L"\u00fc.kbt");
  ASSERT_EQ(1, list->SaveFile(file));
  auto back = plx::CreateGrd_Batch();
  ASSERT_EQ(1, back->LoadFile(file, false));
  ASSERT_EQ(2, back->Count());
  EXPECT_EQ(tif, std::wstring(back->At(0)->GetNameExternal()));
  EXPECT_EQ(3, back->At(0)->GetRowCount());  // read from the dataset
  EXPECT_EQ(L"/donn\u00e9es/\u0441\u0435\u0442\u043a\u0430.asc", std::wstring(back->At(1)->GetNameExternal()));
  EXPECT_TRUE(TestLog().Texts(2).empty());
}

}  // namespace
