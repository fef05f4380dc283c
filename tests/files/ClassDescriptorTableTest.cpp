/*
 * Checks the class descriptor table from building through loading to saving. Tests build a table
 * from a list of class ids with MakeDescriptors, feed it a file written into a temporary folder,
 * and compare three results: the status (1 for done, 10 for refused), the exact log records in
 * order, and a copy of the descriptors taken by Snap. The log is shared by the whole process, so
 * tests clear it before a step whose records they compare alone. Failure tests take a copy first
 * and expect the table, or the file on disk, to equal it afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <tuple>

#include "files/TableTestSupport.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

using plxtest::LogRecord;
using tabletest::MakeDescriptors;
using tabletest::ReadBytes;
using plxtest::TestLog;
using tabletest::WriteBytes;

namespace {

// Holds values copied out of a descriptor, because At hands out pointers into the live table:
// comparing pointers before and after a load would miss a change made in place. layerBackground is
// the one flag with no column in the file, so a load that altered it would show here.
struct Snapshot {
  std::wstring name;
  bool enabled, background, layerBackground;
  bool operator==(const Snapshot& o) const {
    return name == o.name && enabled == o.enabled && background == o.background && layerBackground == o.layerBackground;
  }
};

// Copies the descriptors in index order, so two tables compare equal only if their classes were
// listed in the same order. The walk must start at FirstIndex, which is 2: At gives null for 0 and
// 1, and the loop dereferences what it gets.
std::vector<Snapshot> Snap(const plx::ITable_ClassDescriptors& t) {
  std::vector<Snapshot> s;
  for (int k = t.FirstIndex(); k < t.EndIndex(); ++k) {
    auto d = t.At(k);
    s.push_back({d->GetName(), d->IsEnabled(), d->IsBackground(), d->IsLayerBackground()});
  }
  return s;
}

}  // namespace

// The background takes the first index, 2, and the listed classes follow in the order given, so
// two classes end at index 5. The sign of the background value is dropped: -999 yields id 999 and
// the name cls_999, just as 999 does.
TEST(ClassDescriptorTable, BuiltFromCensusWithEitherSignOfBackground) {
  for (int background : {999, -999}) {
    SCOPED_TRACE(background);
    auto t = MakeDescriptors({1, 3}, background);
    EXPECT_EQ(t->FirstIndex(), 2);
    EXPECT_EQ(t->EndIndex(), 5);
    const std::vector<Snapshot> expected = {
        {L"cls_999", true, true, true}, {L"cls_1", true, false, false}, {L"cls_3", true, false, false}};
    EXPECT_EQ(Snap(*t), expected);
    EXPECT_EQ(t->At(2)->GetId(), 999);
    EXPECT_EQ(t->At(4)->GetId(), 3);
    EXPECT_EQ(t->At(4)->GetIndex(), 4);
    // All three descriptors are enabled, but the background is not counted as a class, which
    // leaves 2.
    EXPECT_EQ(t->CountEnabledClasses(), 2);
    EXPECT_EQ(t->GetBackgroundIndexes(), std::vector<std::int32_t>{2});
    EXPECT_EQ(t->GetPath(), L"");
  }
}

TEST(ClassDescriptorTable, LookupsByCodeAndValue) {
  auto t = MakeDescriptors({3, 1});  // class 3 at index 3, class 1 at index 4
  EXPECT_EQ(t->At(-3), t->At(3));
  // Raster cells may carry either sign of an index, so At looks up the magnitude: -3 and 3 give
  // the same descriptor.
  EXPECT_EQ(t->At(0), nullptr);
  EXPECT_EQ(t->At(1), nullptr);
  // Beyond the table there is no descriptor rather than a read past the end.
  EXPECT_EQ(t->At(5), nullptr);
  // The smallest int has no positive counterpart in an int, so plainly negating it would overflow;
  // it must give null like other values outside the table. It is written as a subtraction because
  // 2147483648 does not fit an int literal.
  EXPECT_EQ(t->At(-2147483647 - 1), nullptr);
  // Ids ignore the sign as well. Class 1 was listed second, so it sits at index 4, one past class
  // 3.
  EXPECT_EQ(t->FindById(-1), t->At(4));
  EXPECT_EQ(t->FindById(7), nullptr);
  std::vector<int> ids;
  // The index order is 999, 3, 1; sorting by id is a separate view and leaves the indexes alone.
  for (const auto& d : t->GetSortedById()) ids.push_back(d->GetId());
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 999}));
}

TEST(ClassDescriptorTable, RowsApplyFlagsAndReportBadRowsInOrder) {
  plxtest::TempDir dir;
  const std::string crlf = ReadBytes(tabletest::DataPath("kcd_rows.kcd"));
  // The same rows without carriage returns must give the same records and flags, so both line
  // endings are tried from one data file.
  std::string lf;
  for (char c : crlf)
    if (c != '\r') lf.push_back(c);
  const std::vector<std::pair<const char*, std::string>> variants = {{"CR LF", crlf}, {"LF", lf}};
  for (const auto& [label, bytes] : variants) {
    SCOPED_TRACE(label);
    TestLog().Clear();
    const std::wstring path = dir.File(L"rows.kcd");
    WriteBytes(path, bytes);
    // A new table for each variant: names and flags applied by the first would otherwise hide rows
    // the second failed to apply.
    auto t = MakeDescriptors({1, 3, 5});
    ASSERT_EQ(t->Load(path), 1);
    // A row with the wrong number of fields leaves two records, the row itself at level 4 and then
    // a warning at level 3 with its line. Empty fields are not counted, so "3,,t,f" has 3 fields.
    // "abc, x, t, f" has its four and fails on the id, hence no warning follows it.
    const std::vector<LogRecord> log = {
        {4, L"Unexpected error while processing row: abc, x, t, f."},
        {4, L"Class 7 [seven] not present in the current landscape. Ignored."},
        {4, L"Class 1 [Again] already used once in the class descriptors file."},
        {4, L"Unexpected error while processing row: 3,,t,f."},
        {3, L"Class descriptor file '" + path +
                L"', line 11: the row has 3 fields instead of 4 (ID, Name, Enabled, IsBackground; a name cannot "
                L"hold a comma) and is skipped."},
        {4, L"Unexpected error while processing row: 3, Forest."},
        {3, L"Class descriptor file '" + path +
                L"', line 12: the row has 2 fields instead of 4 (ID, Name, Enabled, IsBackground; a name cannot "
                L"hold a comma) and is skipped."},
    };
    EXPECT_EQ(TestLog().Records(), log);
    // Index 2: 999, 3: class 1, 4: class 3, 5: class 5. "no"/"yes" begin with
    // neither t nor f and give the defaults; -5 is not a repeat of 5. The rows
    // with missing fields leave class 3 as the first row made it.
    const std::vector<Snapshot> expected = {{L"cls_999", true, true, true},
                                            {L"Field", true, false, false},
                                            {L"Forest", false, true, false},
                                            {L"x", false, false, false}};
    EXPECT_EQ(Snap(*t), expected);
    // Only Field counts: Forest and x are disabled, and 999 is background. Forest is listed among
    // the background indexes below even though it is disabled.
    EXPECT_EQ(t->CountEnabledClasses(), 1);
    EXPECT_EQ(t->GetBackgroundIndexes(), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(t->GetPath(), path);
  }
}

TEST(ClassDescriptorTable, MalformedFilesAreRefusedAndChangeNothing) {
  plxtest::TempDir dir;
  // The first line that is neither blank nor a comment must be the header with exactly its four
  // names; a correct header further down does not rescue the file.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"three header fields", "ID, Name, Enabled\r\n3, Forest, t, f\r\n"},
      {"five header fields", "ID, Name, Enabled, IsBackground, Extra\r\n3, Forest, t, f\r\n"},
      {"row before header", "3, Forest, t, f\r\nID, Name, Enabled, IsBackground\r\n"},
      {"misspelt header", "ID, Name, Enabled, IsBackgrounds\n3, Forest, t, f\n"},
      {"comments only", "# nothing here\r\n\r\n"},
      {"empty file", ""},
  };
  auto t = MakeDescriptors({1, 3});
  const std::wstring good = dir.File(L"good.kcd");
  WriteBytes(good, "ID,Name,Enabled,IsBackground\n1, Field, t, f\n");
  // A good load first gives the table a name and a path that differ from the generated ones, so a
  // refused load that reset the table would be noticed as well as one that applied rows.
  ASSERT_EQ(t->Load(good), 1);
  const auto before = Snap(*t);
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    TestLog().Clear();
    const std::wstring path = dir.File(L"bad.kcd");
    WriteBytes(path, bytes);
    EXPECT_EQ(t->Load(path), 10);
    EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Invalid class descriptors header"}}));
    EXPECT_EQ(Snap(*t), before);
    EXPECT_EQ(t->GetPath(), good);
  }
  TestLog().Clear();
  EXPECT_EQ(t->Load(dir.File(L"missing.kcd")), 10);
  EXPECT_EQ(t->Load(dir.path().wstring()), 10);  // a folder
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Cannot open class descriptor file"},
                                                          {2, L"Cannot open class descriptor file"}}));
  EXPECT_EQ(Snap(*t), before);
}

// A device or a pipe named as a class descriptor file is refused without
// reading: it would give an empty file or block the run for good.
TEST(ClassDescriptorTable, PathsNamingNoFileAreRefused) {
  plxtest::TempDir dir;
  const std::wstring fifo = dir.File(L"pipe.kcd");
  // Nothing opens the other end of this pipe, so an ordinary open for reading would wait without
  // end and hang the test.
  ASSERT_EQ(::mkfifo(NarrowString(fifo).c_str(), 0600), 0);
  auto t = MakeDescriptors({1, 3});
  const auto before = Snap(*t);
  for (const std::wstring& path : {std::wstring(L"/dev/null"), fifo}) {
    SCOPED_TRACE(NarrowString(path));
    TestLog().Clear();
    EXPECT_EQ(t->Load(path), 10);
    EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Cannot open class descriptor file"}}));
    EXPECT_EQ(Snap(*t), before);
    EXPECT_EQ(t->GetPath(), L"");
  }
}

// A file picked by mistake (four gigabytes that begin like a raster) is given
// up at its first line, not read whole.
TEST(ClassDescriptorTable, AFileThatIsNoDescriptorFileIsGivenUpAtItsFirstLine) {
  if (tabletest::kAddressSanitizer) GTEST_SKIP() << "the memory limit does not work under the address sanitizer";
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"map.tif");
  // The file is sparse: it reports 4 GiB but takes up hardly any disk. The count is widened before
  // the shift because 4 << 30 does not fit an int.
  tabletest::WriteSparseFile(path, "II*\n", std::uintmax_t{4} << 30);
  auto t = MakeDescriptors({1, 3});
  const auto before = Snap(*t);
  int status = 0;
  {
    // The limit is given as 256 MiB, a sixteenth of the file's size, so reading the file whole
    // could not succeed. The block ends the limit's life before the checks, which need memory of
    // their own; that is why status is declared outside it.
    tabletest::AddressSpaceLimit limit(std::size_t{256} << 20);
    ASSERT_TRUE(limit.active());
    status = t->Load(path);
  }
  EXPECT_EQ(status, 10);
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Invalid class descriptors header"}}));
  EXPECT_EQ(Snap(*t), before);
}

// Files made by hand or by other editors: a header in small letters with
// blanks and empty fields, a name in single-byte characters.
TEST(ClassDescriptorTable, HandMadeFilesAreRead) {
  plxtest::TempDir dir;
  // The first header passes because case, blanks around names and empty fields are ignored. In the
  // second file the byte DC is followed by a comma, which cannot continue a UTF-8 sequence, so the
  // name is taken as Latin-1.
  const std::vector<std::tuple<std::string, std::string, std::wstring>> cases = {
      {"header in small letters with blanks", "\n   # made by hand\n id ,name,,  enabled , isbackground ,\n3,Forest,t,f\n",
       L"Forest"},
      {"single-byte name read as Latin-1", "ID, Name, Enabled, IsBackground\r\n3, Wald_\xDC, t, f\r\n",
       L"Wald_\u00DC"},
  };
  for (const auto& [label, bytes, name] : cases) {
    SCOPED_TRACE(label);
    TestLog().Clear();
    const std::wstring path = dir.File(L"hand.kcd");
    WriteBytes(path, bytes);
    auto t = MakeDescriptors({3});
    ASSERT_EQ(t->Load(path), 1);
    EXPECT_EQ(t->FindById(3)->GetName(), name);
    EXPECT_TRUE(TestLog().Records().empty());
  }
}

TEST(ClassDescriptorTable, SaveWritesSortedRowsByteForByteAndLoadsBack) {
  plxtest::TempDir dir;
  auto t = MakeDescriptors({3, 1});
  t->FindById(3)->SetName(L"Wald_\u00DC");  // written as UTF-8
  t->FindById(3)->SetEnabled(false);
  t->FindById(1)->SetBackground(true);
  const std::wstring path = dir.File(L"out.kcd");
  ASSERT_EQ(t->Save(path), 1);
  EXPECT_EQ(ReadBytes(path),
            "ID, Name, Enabled, IsBackground\r\n"
            "1, cls_1, true, true\r\n"
            "3, Wald_\xC3\x9C, false, false\r\n"
            "999, cls_999, true, true\r\n");

  // The ids are given in the same order as before, since Snap compares by index. The reload also
  // shows that valid UTF-8 is preferred to Latin-1: read as Latin-1, the bytes C3 9C would become
  // two characters.
  auto fresh = MakeDescriptors({3, 1});
  ASSERT_EQ(fresh->Load(path), 1);
  EXPECT_EQ(Snap(*fresh), Snap(*t));
  EXPECT_TRUE(TestLog().Records().empty());
}

TEST(ClassDescriptorTable, SaveFailureIsReportedAndWritesNothing) {
  plxtest::TempDir dir;
  auto t = MakeDescriptors({1});
  EXPECT_EQ(t->Save(dir.File(L"no_such_folder/out.kcd")), 10);
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Cannot open class descriptor file"}}));
  // The save must not create the missing folder on its way to failing.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no_such_folder"));
}

// A save that fails part-way (no file may grow past 20 bytes, as on a full
// disk) keeps the file saved before byte for byte and leaves no other file.
TEST(ClassDescriptorTable, FailedSaveKeepsTheOldFileWhole) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"classes.kcd");
  auto t = MakeDescriptors({1, 3});
  ASSERT_EQ(t->Save(path), 1);
  const std::string before = ReadBytes(path);
  // Index 3 is class 1 here. The new name makes the contents to be saved differ from the old file,
  // so the comparison below can tell which of them is on disk.
  t->At(3)->SetName(L"Forest");
  TestLog().Clear();
  {
    // The header line alone takes 33 bytes with its line ending, so the write breaks off before
    // the first row.
    tabletest::FileSizeLimit limit(20);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(t->Save(path), 10);
  }
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Cannot open class descriptor file"}}));
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(tabletest::FolderNames(dir.path()), std::vector<std::string>{"classes.kcd"});
  // With the limit gone the same table saves, and the edit made before the failure is still in it.
  EXPECT_EQ(t->Save(path), 1);
  EXPECT_NE(ReadBytes(path).find("1, Forest, true, false\r\n"), std::string::npos);
}

TEST(ClassDescriptorTable, LayerDescriptionFileIsAppliedAtConstruction) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"layer.kcd");
  WriteBytes(path, "ID, Name, Enabled, IsBackground\n1, Field, f, f\n");
  // A path given at construction acts like a Load right after the table is generated: its rows
  // replace generated names and flags, and GetPath reports it.
  auto t = MakeDescriptors({1, 3}, 999, path);
  EXPECT_EQ(t->FindById(1)->GetName(), L"Field");
  EXPECT_FALSE(t->FindById(1)->IsEnabled());
  EXPECT_EQ(t->GetPath(), path);
  // A description naming a missing file still gives the generated table.
  TestLog().Clear();
  auto u = MakeDescriptors({1}, 999, dir.File(L"missing.kcd"));
  EXPECT_EQ(u->FindById(1)->GetName(), L"cls_1");
  EXPECT_EQ(TestLog().Texts(2), std::vector<std::wstring>{L"Cannot open class descriptor file"});
}

// A name holding a comma splits into more than four fields: the row is
// skipped with a warning naming the file and its line, and the class keeps
// its generated name and flags rather than taking pieces of the name as its
// flags. The rows around it are read as ever.
TEST(ClassDescriptorTable, RowsWithMoreThanFourFieldsAreSkippedWithAWarning) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"nlcd.kcd");
  WriteBytes(path,
             "ID, Name, Enabled, IsBackground\r\n"
             "# developed land\r\n"
             "21, Developed, Open Space, true, false\r\n"
             "22, Developed Low, false, false\r\n"
             "23, Developed, Medium, Intensity, true, true\r\n");
  auto t = MakeDescriptors({21, 22, 23});
  ASSERT_EQ(t->Load(path), 1);
  const auto warning = [&](int line, int fields) {
    return LogRecord{3, L"Class descriptor file '" + path + L"', line " + std::to_wstring(line) + L": the row has " +
                            std::to_wstring(fields) +
                            L" fields instead of 4 (ID, Name, Enabled, IsBackground; a name cannot hold a comma) and "
                            L"is skipped."};
  };
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{4, L"Unexpected error while processing row: 21, Developed, Open Space, true, "
                                        L"false."},
                                    warning(3, 5),
                                    {4, L"Unexpected error while processing row: 23, Developed, Medium, Intensity, "
                                        L"true, true."},
                                    warning(5, 6)}));
  for (int id : {21, 23}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(t->FindById(id)->GetName(), L"cls_" + std::to_wstring(id));
    EXPECT_TRUE(t->FindById(id)->IsEnabled());
    EXPECT_FALSE(t->FindById(id)->IsBackground());
  }
  EXPECT_EQ(t->FindById(22)->GetName(), L"Developed Low");
  EXPECT_FALSE(t->FindById(22)->IsEnabled());
  // Classes 21 and 23 keep their generated enabled flag, 22 is switched off by its row, and the
  // background is left out.
  EXPECT_EQ(t->CountEnabledClasses(), 2);
}

TEST(ClassDescriptorTable, SavingANameWithACommaWarns) {
  plxtest::TempDir dir;
  auto t = MakeDescriptors({3});
  t->FindById(3)->SetName(L"Forest, old");
  const std::wstring path = dir.File(L"comma.kcd");
  // The comma does not stop the save: it succeeds with a warning, and the name is written
  // unchanged. The row then has five fields, and a later load would skip it.
  ASSERT_EQ(t->Save(path), 1);
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{3, L"The name of class 3 contains a comma and cannot be read back from the class "
                                        L"descriptor file: Forest, old"}}));
  EXPECT_EQ(ReadBytes(path), "ID, Name, Enabled, IsBackground\r\n3, Forest, old, true, false\r\n999, cls_999, true, true\r\n");
}
