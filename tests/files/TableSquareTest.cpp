// The square and linear value stores and their table files (*.ksq, *.kln).

#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/IChangeTracker.h"
#include "files/CTable_Linear.h"
#include "files/CTable_Square.h"
#include "files/CValidatorDBL64_Similarity.h"
#include "files/TableTestSupport.h"
#include "files/TableText.h"
#include "support/RecordingChangeTracker.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

using plx::CTable_Linear;
using plx::CTable_Square;
using plxtest::LogRecord;
using tabletest::MakeDescriptors;
using tabletest::ReadBytes;
using plxtest::TestLog;
using tabletest::WriteBytes;

namespace {

// NaN never equals itself, so results expected to be NaN have to be tested with std::isnan and not
// with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A refused table file's log: its reader's reasons, which name no file, then
// the line that names it.
std::vector<LogRecord> NotLoaded(std::vector<LogRecord> log, const std::wstring& path) {
  // The log is taken by value, so callers can write the reader's records in place and have the
  // closing line added to their copy.
  log.push_back({2, L"The class table file " + path + L" was not loaded."});
  return log;
}

std::vector<double> Cells(const CTable_Square& t) {
  // Starts at index 0 and not at the first class index, so a stray write to the cells below the
  // range, which read as -1, is noticed as well.
  std::vector<double> v;
  for (int i = 0; i < t.EndIndex(); ++i)
    for (int j = 0; j < t.EndIndex(); ++j) v.push_back(t.Get(i, j));
  return v;
}

// Installs a recording change tracker for the life of the object.
struct TrackerScope {
  // Must be declared before previous: members are initialised in order of declaration, and the
  // next line hands this pointer to SetChangeTracker.
  std::shared_ptr<plxtest::RecordingChangeTracker> tracker = std::make_shared<plxtest::RecordingChangeTracker>();
  std::shared_ptr<plx::IChangeTracker> previous = plx::SetChangeTracker(tracker);
  // Puts the earlier tracker back even when an ASSERT leaves the test early, which a plain call at
  // the end of the test would not do.
  ~TrackerScope() { plx::SetChangeTracker(previous); }
};

// Runs the process in another locale for the life of the object.
class LocaleScope {
 public:
  // setlocale with a null name only asks for the current locale. The string it returns may be
  // overwritten by the next call, so it is copied before the locale is changed.
  explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
    // A null result means that the system lacks the locale and nothing was changed. The
    // constructor does not fail on it, so the user has to ask active() and skip the test.
    active_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
  // Not copyable, because a second destructor would set the old locale again at a time nobody
  // expects.
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

// The comment block at the head of a table file is split in two because one line between the parts
// differs: square files speak of rows and column, linear ones of values.
const std::string kHeaderComments =
    "# comment lines start with # and are allowed anywhere in the table\r\n"
    "# literal class names cannot contain spaces\r\n";
const std::string kTrailerComments =
    "# two types of class lists are allowed CLASS_LIST_LITERAL() and CLASS_LIST_NUMERIC(), but only the first one "
    "encountered is considered\r\n"
    "# class names or ids will be compared with the class descriptors in the model and only the matches will be "
    "imported\r\n";

}  // namespace

TEST(TableSquare, NewStoresHoldTheirDefaults) {
  // The third argument is the default off the diagonal, the fourth the default on it. Both are
  // floats and are compared exactly as doubles, which works because 0.25 and 0.75 have exact
  // binary forms; 0.1f would not equal 0.1.
  CTable_Square sq(2, 5, 0.25f, 0.75f, plx::MakeValidator());
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      // Indexes 0 and 1 lie below the first class index. Reading them gives -1, the same answer as
      // for an index past the end.
      const double expected = (i < 2 || j < 2) ? -1.0 : (i == j ? 0.75 : 0.25);
      EXPECT_EQ(sq.Get(i, j), expected) << i << "," << j;
    }
  }
  // In the linear store the fourth argument is the default of the first index alone, here 0 at
  // index 2, and the third applies to the indexes after it.
  CTable_Linear lin(2, 5, 0.5f, 0.0f, plx::MakeValidator());
  EXPECT_EQ((std::vector<double>{lin.Get(0), lin.Get(1), lin.Get(2), lin.Get(3), lin.Get(4)}),
            (std::vector<double>{-1.0, -1.0, 0.0, 0.5, 0.5}));
}

TEST(TableSquare, CodesAreReadByMagnitudeAndOnlyTheFirstIndexMarksARow) {
  CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
  ASSERT_TRUE(sq.Set(-3, 4, 2.5));
  EXPECT_EQ(sq.Get(3, 4), 2.5);
  EXPECT_EQ(sq.Get(-3, -4), 2.5);
  // Records row 4, so that exactly one class of this table counts as set when FillUnset runs.
  ASSERT_TRUE(sq.Set(4, 3, 1.5));
  // Row -3 was recorded, not row 3: every cell of row and column 3 is filled.
  sq.FillUnset(9.0);
  EXPECT_EQ(sq.Get(3, 4), 9.0);
  EXPECT_EQ(sq.Get(4, 3), 9.0);
  // The one pair whose two classes are both recorded, so it keeps its default 0. The 1.5 stored at
  // (4, 3) is lost because its column, class 3, was not recorded.
  EXPECT_EQ(sq.Get(4, 4), 0.0);
}

// Every accepted Set notifies the tracker, also when the value stays the same; the flag tells
// which it was. Creating the stores adds no entry, since six calls give six flags.
TEST(TableSquare, SetTellsTheChangeTrackerWhetherTheValueChanged) {
  // Installed before the stores are made, so a notification from a constructor would show up too.
  TrackerScope scope;
  CTable_Square sq(2, 4, 0, 0, plx::MakeValidator());
  sq.Set(2, 3, 0.0);
  sq.Set(2, 3, 4.0);
  sq.Set(2, 3, kNaN);
  // NaN over NaN still reports a change, because the old and the new value compare unequal.
  sq.Set(2, 3, kNaN);
  CTable_Linear lin(2, 4, 0, 0, plx::MakeValidator());
  lin.Set(3, 0.0);
  lin.Set(3, 1.0);
  EXPECT_EQ(scope.tracker->notifications, (std::vector<bool>{false, true, true, true, false, true}));
}

TEST(TableSquare, IndexesOutsideTheTableAreRefused) {
  CTable_Square sq(2, 4, 0, 0, plx::MakeValidator());
  const auto before = Cells(sq);
  // The end index is one past the last class, so 4 is the first index refused.
  EXPECT_FALSE(sq.Set(4, 2, 1.0));
  // The smallest int, written as a difference because its positive counterpart does not fit an
  // int. Its magnitude cannot be taken without overflow, so this index has to be refused and not
  // turned into 2147483648.
  EXPECT_FALSE(sq.Set(2, -2147483647 - 1, 1.0));
  EXPECT_EQ(Cells(sq), before);
  // Reading outside the range answers -1. The messages checked below come from the three refused
  // Set calls alone.
  EXPECT_EQ(sq.Get(7, 2), -1.0);
  CTable_Linear lin(2, 4, 0, 0, plx::MakeValidator());
  EXPECT_FALSE(lin.Set(-4, 1.0));
  EXPECT_EQ(lin.Get(4), -1.0);
  // The index is reported as the caller gave it, sign included, in brackets for a pair and bare
  // for the linear store.
  EXPECT_EQ(TestLog().Texts(2), (std::vector<std::wstring>{L"Class index out of table range: (4, 2).",
                                                           L"Class index out of table range: (2, -2147483648).",
                                                           L"Class index out of table range: -4."}));
}

TEST(TableSquare, ChangedPercentAgainstTheDefaults) {
  // Three classes (indexes 2 to 4) of a fresh similarity matrix.
  CTable_Square sq(2, 5, 0.0f, 1.0f, plx::MakeSimilarityValidator());
  // Starting values no result can equal, so it shows that both outputs are written even when the
  // answer is false.
  double percent = -5, cells = -5;
  EXPECT_FALSE(sq.GetChangedPercent(&percent, &cells, true));
  EXPECT_EQ(percent, 0.0);
  EXPECT_EQ(cells, 9.0);
  // With the last argument false the diagonal counts as changed too: three cells hold 1, so 3 of 9
  // give 33.3 percent on an untouched matrix. With true the diagonal is held against its own
  // default and the result is 0.
  EXPECT_TRUE(sq.GetChangedPercent(&percent, &cells, false));
  EXPECT_DOUBLE_EQ(percent, 3.0 / 9.0 * 100.0);
  EXPECT_EQ(cells, 9.0);
  sq.Set(2, 3, 0.5);
  EXPECT_TRUE(sq.GetChangedPercent(&percent, &cells, true));
  // The one cell set off the diagonal, 1 of 9. The comparison allows for rounding because the
  // quotient has no exact binary form.
  EXPECT_DOUBLE_EQ(percent, 1.0 / 9.0 * 100.0);

  // A first index equal to the end index gives a table without classes. The percentage must then
  // be 0 and not the NaN of 0 divided by 0.
  CTable_Square empty(2, 2, 0, 0, plx::MakeValidator());
  EXPECT_FALSE(empty.GetChangedPercent(&percent, &cells, true));
  EXPECT_EQ(percent, 0.0);
  EXPECT_EQ(cells, 0.0);

  CTable_Linear lin(2, 5, 0, 0, plx::MakeValidator());
  lin.Set(3, 1.0);
  percent = 7, cells = 8;
  // The linear store does not answer this question: it returns false and leaves both outputs
  // alone, although a value was changed just above.
  EXPECT_FALSE(lin.GetChangedPercent(&percent, &cells, false));
  EXPECT_EQ(percent, 7.0);
  EXPECT_EQ(cells, 8.0);
}

// The same rule as for the resistance table, tested on the store itself: a pair survives when both
// of its classes were the first index of a Set.
TEST(TableSquare, FillUnsetKeepsOnlyPairsOfSetClasses) {
  CTable_Square a(2, 5, 0, 0, plx::MakeValidator());
  a.Set(3, 4, 2.0);
  a.Set(4, 3, 2.0);
  a.FillUnset(1.0);
  CTable_Square b(2, 5, 0, 0, plx::MakeValidator());
  b.Set(3, 4, 2.0);
  b.FillUnset(1.0);
  for (int i = 2; i < 5; ++i) {
    for (int j = 2; j < 5; ++j) {
      const bool keptA = (i == 3 || i == 4) && (j == 3 || j == 4);
      EXPECT_EQ(a.Get(i, j), keptA ? (i == j ? 0.0 : 2.0) : 1.0) << i << "," << j;
      // Only class 3 was a first index, so (3, 3) keeps its default while the explicitly set (3,
      // 4) is overwritten with 1.
      EXPECT_EQ(b.Get(i, j), (i == 3 && j == 3) ? 0.0 : 1.0) << i << "," << j;
    }
  }
  EXPECT_EQ(a.Get(1, 3), -1.0);  // below the first index: untouched
}

TEST(TableText, DataRowsReadNumbersUpToTheFirstNonNumber) {
  // Reading stops at the first entry that is no number, and what was read before it is kept: the x
  // in the first case also drops the 4 after it. Text after a number has the same effect, so "1 2,
  // 3" gives 1 and "2e, 3" gives 2. A number too large for a double, such as 1e999, counts as no
  // number, while the words nan and inf are numbers here; refusing them is left to the tables.
  const std::vector<std::pair<std::wstring, std::vector<double>>> cases = {
      {L"1, 2.5 ,-3e2, x, 4", {1, 2.5, -300}},
      {L"abc", {}},
      {L", 1, 2", {}},
      {L"5., .5,+7E+1", {5, 0.5, 70}},
      {L"1 2, 3", {1}},
      {L"4,", {4}},
      {L"2e, 3", {2}},
      {L"1e999, 2", {}},
      {L"nan, -inf, inf", {kNaN, -kInf, kInf}},
      {L"info, 1", {}},
      {L"-.", {}},
  };
  for (const auto& [line, expected] : cases) {
    // Narrowing character by character is enough for these lines because they hold plain ASCII.
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    const auto row = plx::ParseTableDataRow(line);
    // Stops the test on a wrong length, since the loop below indexes both vectors together.
    ASSERT_EQ(row.size(), expected.size());
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (std::isnan(expected[k])) EXPECT_TRUE(std::isnan(row[k]));
      else EXPECT_EQ(row[k], expected[k]);
    }
  }
}

TEST(TableText, NumbersAreWrittenWithSixSignificantDigits) {
  // The cases sit at the edges of the format. Six digits still fit for 123456, but 1234567 is
  // rounded and takes an exponent; 0.0001 is written out, while 0.00001 becomes 1e-05. A saved
  // table therefore holds rounded values.
  const std::vector<std::pair<double, std::wstring>> cases = {
      {0.1234567, L"0.123457"}, {1234567, L"1.23457e+06"}, {0.0001, L"0.0001"}, {0.00001, L"1e-05"},
      {123456, L"123456"},      {2.5, L"2.5"},             {-1, L"-1"},         {0, L"0"},
      {kNaN, L"nan"},           {-kInf, L"-inf"},          {kInf, L"inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(plx::FormatTableNumber(value), text) << value;
}

TEST(TableSquare, SaveWritesTheFileByteForByteInClassValueOrder) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({3, 1});  // 999 at 2, 3 at 3, 1 at 4
  CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
  // The file's order is class 1, 3, 999, which are the indexes 4, 3, 2. The first row is thus (4,
  // 4), (4, 3), (4, 2) or 0, 0.123457, -7; the second begins with (3, 4), which is 1.23457e+06;
  // the last ends with (2, 2), which is 1e-05.
  sq.Set(4, 3, 0.1234567);
  sq.Set(3, 4, 1234567);
  sq.Set(2, 2, 0.00001);
  sq.Set(4, 2, -7);
  const std::wstring path = dir.File(L"out.ksq");
  ASSERT_EQ(sq.Save(path, d.get()), 1);
  EXPECT_EQ(ReadBytes(path), "KSQ_TABLE\r\n" + kHeaderComments +
                                 "# the order of rows and column is the one specified in the CLASS_LIST_???????\r\n" +
                                 kTrailerComments +
                                 "CLASS_LIST_LITERAL(cls_1, cls_3, cls_999)\r\n"
                                 "CLASS_LIST_NUMERIC(1, 3, 999)\r\n"
                                 "0, 0.123457, -7\r\n"
                                 "1.23457e+06, 0, 0\r\n"
                                 "0, 0, 1e-05\r\n");

  CTable_Linear lin(2, 5, 0.5f, 0, plx::MakeValidator());
  lin.Set(3, 0.25);
  // Goes over the square file just written, so the comparison also shows that nothing of the
  // longer file is left behind. Index 4 still has the default 0.5, index 3 has 0.25 and the
  // background at index 2 has 0.
  ASSERT_EQ(lin.Save(path, d.get()), 1);
  EXPECT_EQ(ReadBytes(path), "KLN_TABLE\r\n" + kHeaderComments +
                                 "# the order of values is the one specified in the CLASS_LIST_???????\r\n" +
                                 kTrailerComments +
                                 "CLASS_LIST_LITERAL(cls_1, cls_3, cls_999)\r\n"
                                 "CLASS_LIST_NUMERIC(1, 3, 999)\r\n"
                                 "0.5, 0.25, 0\r\n");
}

TEST(TableSquare, SaveWithoutClassesWritesEmptyLists) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"empty.kln");
  const std::string lists = "CLASS_LIST_LITERAL()\r\nCLASS_LIST_NUMERIC()\r\n";
  CTable_Linear lin(2, 3, 0, 0, plx::MakeValidator());
  // A null descriptor table is allowed when saving and counts as having no classes. The linear
  // file still gets its one row of values, an empty line.
  ASSERT_EQ(lin.Save(path, nullptr), 1);
  EXPECT_EQ(ReadBytes(path), "KLN_TABLE\r\n" + kHeaderComments +
                                 "# the order of values is the one specified in the CLASS_LIST_???????\r\n" +
                                 kTrailerComments + lists + "\r\n");
  CTable_Square sq(2, 3, 0, 0, plx::MakeValidator());
  ASSERT_EQ(sq.Save(path, nullptr), 1);
  // With no classes there are no rows, so the square file ends right after the lists, without the
  // empty line of the linear one.
  EXPECT_EQ(ReadBytes(path), "KSQ_TABLE\r\n" + kHeaderComments +
                                 "# the order of rows and column is the one specified in the CLASS_LIST_???????\r\n" +
                                 kTrailerComments + lists);
}

TEST(TableSquare, SaveFailureIsReported) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1});
  CTable_Square sq(2, 4, 0, 0, plx::MakeValidator());
  // The folder does not exist, and saving does not create it.
  const std::wstring path = dir.File(L"missing/out.ksq");
  EXPECT_EQ(sq.Save(path, d.get()), 10);
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Cannot open file : " + path}}));
}

// A save that fails part-way (no file may grow past 64 bytes, as on a full
// disk) keeps the table saved before byte for byte and leaves no other file.
TEST(TableSquare, FailedSaveKeepsTheOldFileWhole) {
  auto d = MakeDescriptors({1, 3});
  CTable_Square sq(2, 5, 0.5f, 1, plx::MakeValidator());
  CTable_Linear lin(2, 5, 0.5f, 0, plx::MakeValidator());
  // Both stores go through the same steps by way of a common signature. The lambdas hold
  // references to the tables and the descriptors, which live until the end of the test.
  const std::vector<std::pair<std::wstring, std::function<int(const std::wstring&)>>> savers = {
      {L"old.ksq", [&](const std::wstring& p) { return sq.Save(p, d.get()); }},
      {L"old.kln", [&](const std::wstring& p) { return lin.Save(p, d.get()); }},
  };
  // Differs from the default 0.5 and grows on every pass. With a constant value the second pass
  // would store what the linear table already holds, and its last save would write the same bytes
  // as its first.
  double changed = 0.25;
  for (const auto& [name, save] : savers) {
    SCOPED_TRACE(NarrowString(name));
    plxtest::TempDir dir;
    const std::wstring path = dir.File(name);
    ASSERT_EQ(save(path), 1);
    const std::string before = ReadBytes(path);
    sq.Set(3, 4, changed);
    lin.Set(3, changed);
    changed += 1;
    TestLog().Clear();
    {
      // The limit has to end with this block, before the repeated save below. The first comment
      // line of the header alone is longer than 64 bytes, so the write must fail with the file
      // partly written.
      tabletest::FileSizeLimit limit(64);
      ASSERT_TRUE(limit.active());
      EXPECT_EQ(save(path), 10);
    }
    EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Cannot open file : " + path}}));
    EXPECT_EQ(ReadBytes(path), before);
    // The folder holds the old file and nothing else, so whatever the failed save had begun is
    // gone.
    EXPECT_EQ(tabletest::FolderNames(dir.path()), std::vector<std::string>{NarrowString(name)});
    // With room again the same save goes through and replaces the file.
    EXPECT_EQ(save(path), 1);
    EXPECT_NE(ReadBytes(path), before);
    EXPECT_EQ(tabletest::FolderNames(dir.path()), std::vector<std::string>{NarrowString(name)});
  }
}

// A link to a device names no table file to replace: the save fails and the
// link stays as it was, with nothing beside it or beside the device.
TEST(TableSquare, SaveOverALinkToADeviceFails) {
  // On Linux this device can be opened for writing, but each write fails as on a full disk.
  // Systems without it skip the test.
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1});
  CTable_Square sq(2, 4, 0, 0, plx::MakeValidator());
  const std::wstring path = dir.File(L"full.ksq");
  std::filesystem::create_symlink("/dev/full", dir.path() / "full.ksq");
  EXPECT_EQ(sq.Save(path, d.get()), 10);
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Cannot open file : " + path}}));
  // Reads the link itself and does not follow it, to show that the save did not put a regular file
  // in its place.
  EXPECT_EQ(std::filesystem::read_symlink(dir.path() / "full.ksq"), "/dev/full");
  EXPECT_EQ(tabletest::FolderNames(dir.path()), std::vector<std::string>{"full.ksq"});
  // The link resolves to a place in /dev, so the folder of the target is checked for a leftover as
  // well as that of the link.
  EXPECT_FALSE(std::filesystem::exists("/dev/full.~plx1"));
}

TEST(TableSquare, LoadTakesListedClassesFromCrLfAndLfFiles) {
  plxtest::TempDir dir;
  // The LF version is made from the same bytes by dropping the carriage returns, so both passes
  // must give identical cells.
  const std::string crlf = ReadBytes(tabletest::DataPath("table_contrast.ksq"));
  std::string lf;
  for (char c : crlf)
    if (c != '\r') lf.push_back(c);
  for (const std::string& bytes : {crlf, lf}) {
    TestLog().Clear();
    const std::wstring path = dir.File(L"in.ksq");
    WriteBytes(path, bytes);
    auto d = MakeDescriptors({1, 3, 5});  // indexes 3, 4, 5
    // A new store on each pass, so values from the first load cannot stand in for ones the second
    // failed to read.
    CTable_Square sq(2, 6, 0, 0, plx::MakeValidator());
    ASSERT_EQ(sq.Load(path, d.get()), 1);
    // The numeric list (5, 1, 42) counts, the literal list after it does not;
    // class 42 is not in the landscape and is passed over without a message.
    for (int i = 2; i < 6; ++i) {
      for (int j = 2; j < 6; ++j) {
        // Classes 5 and 1 have the indexes 5 and 3, so four cells take values from the file.
        // Everything in the rows and columns of 2 and 4 keeps the default 0.
        double expected = 0.0;
        if (i == 5 && j == 5) expected = 1.0;
        if (i == 5 && j == 3) expected = 0.5;
        if (i == 3 && j == 5) expected = 0.25;
        if (i == 3 && j == 3) expected = 2.0;
        EXPECT_EQ(sq.Get(i, j), expected) << i << "," << j;
      }
    }
    EXPECT_TRUE(TestLog().Records().empty());
  }
}

TEST(TableSquare, LoadPassesEveryCellThroughTheChangeTracker) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});  // indexes 3, 4
  const std::wstring path = dir.File(L"t.ksq");
  // A byte order mark before the signature is not part of it.
  WriteBytes(path, "\xEF\xBB\xBFKSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 2\n0, 0\n");
  // Installed before the load, whose calls it has to record.
  TrackerScope scope;
  CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
  ASSERT_EQ(sq.Load(path, d.get()), 1);
  // Nine cells (2..4 squared) in row order; only (3, 4) changes.
  std::vector<bool> expected(9, false);
  // Cell (3, 4) is in the second row and third column of the range, so its place is (3 - 2) * 3 +
  // (4 - 2) = 5. Cells of the unlisted background are reported as well, as unchanged.
  expected[5] = true;
  EXPECT_EQ(scope.tracker->notifications, expected);
}

TEST(TableSquare, LoadedFileReadsBackWhatWasSaved) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({5, 1, 3});
  CTable_Square sq(2, 6, 0, 0, plx::MakeValidator());
  double v = 0.1;
  // Sixteen different values with alternating signs, from -0.17 to about 487, so a swapped row and
  // column or a lost sign would be seen.
  for (int i = 2; i < 6; ++i)
    for (int j = 2; j < 6; ++j) sq.Set(i, j, v *= -1.7);
  const std::wstring path = dir.File(L"round.ksq");
  ASSERT_EQ(sq.Save(path, d.get()), 1);
  CTable_Square back(2, 6, 0, 0, plx::MakeValidator());
  ASSERT_EQ(back.Load(path, d.get()), 1);
  for (int i = 2; i < 6; ++i) {
    for (int j = 2; j < 6; ++j) {
      const double expected = sq.Get(i, j);
      // Six significant digits leave a relative error of at most 5e-6, reached when the leading
      // digits are near 1.00000. The tolerance therefore grows with the value.
      EXPECT_NEAR(back.Get(i, j), expected, std::abs(expected) * 5e-6) << i << "," << j;
    }
  }
  // Once read, the six digits survive another save unchanged.
  const std::wstring again = dir.File(L"again.ksq");
  ASSERT_EQ(back.Save(again, d.get()), 1);
  // Rounding happens once: a value read from six digits is written with the same six digits, so
  // repeated saving does not drift.
  EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST(TableSquare, MalformedFilesLeaveTheTableUnchanged) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  const std::string list = "CLASS_LIST_NUMERIC(1, 3)\r\n";
  // Each case lists its messages in the order they are logged. The signature must be the first
  // line that is neither blank nor comment, in capitals and of the right kind, and a wrong one
  // ends the reading with a single message. A file without any such line gets two, one for the
  // header and one for the classes.
  const std::vector<std::tuple<std::string, std::string, std::vector<LogRecord>>> cases = {
      {"signature in small letters", "ksq_table\r\n" + list + "1, 2\r\n3, 4\r\n",
       {{2, L"Table files require signature."}}},
      {"signature after a class list", list + "KSQ_TABLE\r\n", {{2, L"Table files require signature."}}},
      {"linear signature", "KLN_TABLE\r\n" + list + "1, 2\r\n3, 4\r\n", {{2, L"Table files require signature."}}},
      {"comments only", "# a\r\n  # b\r\n\r\n",
       {{2, L"Missing or invalid header."}, {2, L"No classes in table match current landscape."}}},
      {"empty file", "",
       {{2, L"Missing or invalid header."}, {2, L"No classes in table match current landscape."}}},
      {"short row", "KSQ_TABLE\n" + list + "1, 2\n3\n", {{2, L"Some data rows not matching table header size."}}},
      {"row missing", "KSQ_TABLE\n" + list + "1, 2\n",
       {{2, L"Data row count not matching table header size."}}},
  };
  // One store serves all the cases, so a value changed by any of them shows up at once or in the
  // next.
  CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
  sq.Set(3, 4, 6.5);
  const auto before = Cells(sq);
  for (const auto& [label, bytes, log] : cases) {
    SCOPED_TRACE(label);
    TestLog().Clear();
    const std::wstring path = dir.File(L"bad.ksq");
    WriteBytes(path, bytes);
    EXPECT_EQ(sq.Load(path, d.get()), 10);
    EXPECT_EQ(TestLog().Records(), NotLoaded(log, path));
    // Also covers the files whose first data row is good: nothing is stored until the whole file
    // has been accepted.
    EXPECT_EQ(Cells(sq), before);
  }
  TestLog().Clear();
  EXPECT_EQ(sq.Load(dir.File(L"none.ksq"), d.get()), 10);
  // A path that exists but is a folder gives the same message as a missing file.
  EXPECT_EQ(sq.Load(dir.path().wstring(), d.get()), 10);  // a folder
  std::vector<LogRecord> missing = NotLoaded({{2, L"Cannot open table file"}}, dir.File(L"none.ksq"));
  const std::vector<LogRecord> folder = NotLoaded({{2, L"Cannot open table file"}}, dir.path().wstring());
  missing.insert(missing.end(), folder.begin(), folder.end());
  EXPECT_EQ(TestLog().Records(), missing);
  EXPECT_EQ(Cells(sq), before);
}

// Paths that name no file are refused before anything is read: a device
// would read as an empty table (or, like /dev/zero, never end) and a pipe
// would block the run for good. A link to a table file still reads.
TEST(TableSquare, PathsNamingNoFileAreRefused) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  const std::wstring fifo = dir.File(L"pipe.ksq");
  // The pipe has no writer, so simply opening it for reading would wait for ever.
  ASSERT_EQ(::mkfifo(NarrowString(fifo).c_str(), 0600), 0);
  CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
  sq.Set(3, 4, 6.5);
  const auto before = Cells(sq);
  for (const std::wstring& path : {std::wstring(L"/dev/null"), fifo}) {
    SCOPED_TRACE(NarrowString(path));
    TestLog().Clear();
    EXPECT_EQ(sq.Load(path, d.get()), 10);
    EXPECT_EQ(TestLog().Records(), NotLoaded({{2, L"Cannot open table file"}}, path));
    EXPECT_EQ(Cells(sq), before);
  }
  const std::wstring file = dir.File(L"t.ksq");
  WriteBytes(file, "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 2\n0, 0\n");
  const std::wstring link = dir.File(L"link.ksq");
  // The target is relative and is resolved from the folder of the link, where t.ksq was just
  // written.
  std::filesystem::create_symlink("t.ksq", NarrowString(link));
  TestLog().Clear();
  EXPECT_EQ(sq.Load(link, d.get()), 1);
  // The value changes from 6.5 to 2, proof that the load went through the link and did not merely
  // return success.
  EXPECT_EQ(sq.Get(3, 4), 2.0);
  EXPECT_TRUE(TestLog().Records().empty());
}

// A path holding a NUL (a model file's text parameters can carry one) would
// reach the system cut short at the NUL and name another file: reading
// "a.ksq<NUL>other.ksq" would read a.ksq, saving "b.ksq<NUL>..." would create
// b.ksq. Both file kinds refuse such a path with their usual message; the
// tables stay as they were and no file in the folder is created or changed.
TEST(TableText, PathsHoldingANulAreRefusedForLoadAndSave) {
  const std::string ksq = "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 2\n0, 0\n";
  // Would rename class 1 to Field and disable it, so a load that wrongly reached this file shows
  // in the name and enabled checks below.
  const std::string kcd = "ID, Name, Enabled, IsBackground\n1, Field, f, f\n";
  using Run = std::function<int(CTable_Square&, plx::CTable_ClassDescriptors&, const std::wstring&)>;
  // The four operations share one signature, so both kinds of file can stand in one list of cases;
  // each lambda ignores what it does not need.
  const Run loadKsq = [](CTable_Square& sq, plx::CTable_ClassDescriptors& d, const std::wstring& p) {
    return sq.Load(p, &d);
  };
  const Run saveKsq = [](CTable_Square& sq, plx::CTable_ClassDescriptors& d, const std::wstring& p) {
    return sq.Save(p, &d);
  };
  const Run loadKcd = [](CTable_Square&, plx::CTable_ClassDescriptors& d, const std::wstring& p) {
    return d.Load(p);
  };
  const Run saveKcd = [](CTable_Square&, plx::CTable_ClassDescriptors& d, const std::wstring& p) {
    return d.Save(p);
  };
  struct Case {
    const char* label;
    std::wstring shorter;  // the name the system would see
    Run run;
    std::wstring message;
    // The descriptor table logs its message without the path, also when saving, and the square
    // store adds the path only when saving.
    bool namesPath;  // the message ends with the path
  };
  const std::vector<Case> cases = {
      {"load ksq", L"a.ksq", loadKsq, L"Cannot open table file", false},
      {"save ksq to a new name", L"b.ksq", saveKsq, L"Cannot open file : ", true},
      {"save ksq over an existing name", L"a.ksq", saveKsq, L"Cannot open file : ", true},
      {"load kcd", L"a.kcd", loadKcd, L"Cannot open class descriptor file", false},
      {"save kcd to a new name", L"b.kcd", saveKcd, L"Cannot open class descriptor file", false},
      {"save kcd over an existing name", L"a.kcd", saveKcd, L"Cannot open class descriptor file", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    plxtest::TempDir dir;
    WriteBytes(dir.File(L"a.ksq"), ksq);
    WriteBytes(dir.File(L"a.kcd"), kcd);
    auto d = MakeDescriptors({1, 3});
    CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
    sq.Set(3, 4, 6.5);
    const auto cellsBefore = Cells(sq);
    // The NUL is added as a string of length one, because appending a literal would stop at it.
    // For a.ksq the path ends in a.ksq, NUL, other.ksq, so both the full name and the shortened
    // one carry the right extension.
    const std::wstring path = dir.File(c.shorter) + std::wstring(1, L'\0') + L"other" + c.shorter.substr(1);
    TestLog().Clear();
    EXPECT_EQ(c.run(sq, *d, path), 10);
    const std::vector<LogRecord> log{{2, c.namesPath ? c.message + path : c.message}};
    // Only loading a square table adds the closing line that names the file.
    EXPECT_EQ(TestLog().Records(), std::string(c.label) == "load ksq" ? NotLoaded(log, path) : log);
    EXPECT_EQ(Cells(sq), cellsBefore);
    EXPECT_EQ(d->FindById(1)->GetName(), L"cls_1");
    EXPECT_TRUE(d->FindById(1)->IsEnabled());
    EXPECT_EQ(d->GetPath(), L"");
    // A save cut short at the NUL would leave b.ksq or b.kcd here. For the names that already
    // exist, the byte comparisons below do the same work.
    EXPECT_EQ(tabletest::FolderNames(dir.path()), (std::vector<std::string>{"a.kcd", "a.ksq"}));
    EXPECT_EQ(ReadBytes(dir.File(L"a.ksq")), ksq);
    EXPECT_EQ(ReadBytes(dir.File(L"a.kcd")), kcd);
  }
}

// A file picked by mistake (here four gigabytes that begin like a raster) is
// given up at its first line, not read whole: with little memory to spare
// the load still ends with the signature message.
TEST(TableSquare, AFileThatIsNoTableIsGivenUpAtItsFirstLine) {
  // The address sanitizer reserves a huge range of addresses for itself, which a limit on address
  // space would count.
  if (tabletest::kAddressSanitizer) GTEST_SKIP() << "the memory limit does not work under the address sanitizer";
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  const std::wstring path = dir.File(L"map.tif");
  // The file is sparse, so it has the length of four gigabytes but takes up little disk space. The
  // line break after the first bytes gives it a short first line. The shift is done in uintmax_t
  // because the result does not fit an int.
  tabletest::WriteSparseFile(path, "II*\n", std::uintmax_t{4} << 30);
  CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
  const auto before = Cells(sq);
  // Declared outside the block so that the checks run after the limit is lifted and the test
  // framework can allocate freely again.
  int status = 0;
  {
    // 256 MiB is far less than the file, so reading it whole could not succeed.
    tabletest::AddressSpaceLimit limit(std::size_t{256} << 20);
    ASSERT_TRUE(limit.active());
    status = sq.Load(path, d.get());
  }
  EXPECT_EQ(status, 10);
  EXPECT_EQ(TestLog().Records(), NotLoaded({{2, L"Table files require signature."}}, path));
  EXPECT_EQ(Cells(sq), before);
}

TEST(TableSquare, ClassListLinesByTheirRules) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({3, 5, 7});  // indexes 3, 4, 5
  struct Case {
    std::string label, lists, rows;
    double at33, at34;  // values of (index 3, index 3) and (index 3, index 4) after the load
  };
  // A list ends at its first bad entry, and the data must fit the shortened list: "3, a5, 7"
  // leaves class 3 alone and wants one value, while "3, 5b, 7" keeps the 5 and wants two by two.
  // In the case (5, 3) the second row belongs to class 3, so (3, 4) is 3 and (3, 3) is 4. An empty
  // list does not count as the first one, and a keyword repeated among the names is not taken for
  // a name.
  const std::vector<Case> cases = {
      {"small letters and blanks", " class_list_numeric ( 3 , 5 , 7 ) \n", "1, 2, 3\n4, 5, 6\n7, 8, 9\n", 1, 2},
      {"list ends at an entry that is no number", "CLASS_LIST_NUMERIC(3, a5, 7)\n", "1\n", 1, 0},
      {"list ends after the leading digits", "CLASS_LIST_NUMERIC(3, 5b, 7)\n", "1, 2\n3, 4\n", 1, 2},
      {"list ends beyond 32 bits", "CLASS_LIST_NUMERIC(3, 2147483648, 5)\n", "1\n", 1, 0},
      {"second list ignored", "CLASS_LIST_NUMERIC(5, 3)\nCLASS_LIST_LITERAL(cls_3, cls_5, cls_7)\n",
       "1, 2\n3, 4\n", 4, 3},
      {"empty list lets the next count", "CLASS_LIST_LITERAL()\nCLASS_LIST_NUMERIC(3)\n", "8\n", 8, 0},
      {"keyword repeated inside the line", "CLASS_LIST_LITERAL(cls_3 class_list_literal cls_5)\n", "1, 2\n3, 4\n",
       1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TestLog().Clear();
    const std::wstring path = dir.File(L"lists.ksq");
    WriteBytes(path, "KSQ_TABLE\n" + c.lists + c.rows);
    CTable_Square sq(2, 6, 0, 0, plx::MakeValidator());
    ASSERT_EQ(sq.Load(path, d.get()), 1);
    EXPECT_EQ(sq.Get(3, 3), c.at33);
    EXPECT_EQ(sq.Get(3, 4), c.at34);
    // Entries dropped from a list leave no message, so a shortened list loads as quietly as a
    // complete one.
    EXPECT_TRUE(TestLog().Records().empty());
  }
}

TEST(TableSquare, RefusedValuesDuringLoadKeepTheirCells) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  const std::wstring path = dir.File(L"sim.ksq");
  WriteBytes(path, "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 3)\r\n1, 1.5\r\n0.5, 1\r\n");
  // Here the validator sits in the plain store and works cell by cell: 1.5 is refused with a
  // message, its cell keeps the default 0, and the load still succeeds. CTable_Similarity refuses
  // such a file as a whole.
  CTable_Square sq(2, 5, 0.0f, 1.0f, plx::MakeSimilarityValidator());
  EXPECT_EQ(sq.Load(path, d.get()), 1);
  EXPECT_EQ(sq.Get(3, 4), 0.0);
  EXPECT_EQ(sq.Get(4, 3), 0.5);
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{2, L"Wrong value entered. Similarity values can only be between 0 and 1."}}));
}

// The writer puts the name into the literal list as it is, and the reader separates names at
// blanks, so the file does not load even with the descriptors it was saved with.
TEST(TableSquare, NameWithABlankIsWrittenButRefusedOnReading) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  d->FindById(3)->SetName(L"Old forest");
  CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
  const std::wstring path = dir.File(L"blank.ksq");
  ASSERT_EQ(sq.Save(path, d.get()), 1);
  EXPECT_NE(ReadBytes(path).find("CLASS_LIST_LITERAL(cls_1, Old forest, cls_999)\r\n"), std::string::npos);
  // Set after saving, so the cell differs from the 0 in the file and a partial load would be
  // noticed.
  sq.Set(3, 3, 4.0);
  EXPECT_EQ(sq.Load(path, d.get()), 10);
  // The name splits in two, so the list has four entries against three rows of three values: both
  // the row count and the row length are wrong. The two halves are then reported as unknown
  // classes, at level 4 and not 2.
  EXPECT_EQ(TestLog().Records(),
            NotLoaded({{2, L"Data row count not matching table header size."},
                       {2, L"Some data rows not matching table header size."},
                       {4, L"Mismatched classes found in imported table: Old, forest"}},
                      path));
  EXPECT_EQ(sq.Get(3, 3), 4.0);
}

// The graphical program runs in the user's locale, where the C library counts
// an ideographic or an em space as a space. A name holding one is written
// unchanged and must come back as one name, as it does in the C locale.
TEST(TableSquare, NameWithASpaceBeyondAsciiReadsBackInAUtf8Locale) {
  LocaleScope locale("C.UTF-8");
  // Without the locale the test would prove nothing, so it is skipped and not passed.
  if (!locale.active()) GTEST_SKIP() << "no C.UTF-8 locale";
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});  // 999 at 2, 1 at 3, 3 at 4
  d->FindById(1)->SetName(L"Old\u3000forest");
  d->FindById(3)->SetName(L"Wet\u2003meadow");
  CTable_Square sq(2, 5, 0, 0, plx::MakeValidator());
  sq.Set(3, 4, 2.5);
  sq.Set(4, 3, -1.5);
  const std::wstring path = dir.File(L"wide.ksq");
  ASSERT_EQ(sq.Save(path, d.get()), 1);
  // The literals are broken after the escapes because a hex escape takes in all hex digits that
  // follow, and the f of forest is one.
  EXPECT_NE(ReadBytes(path).find("CLASS_LIST_LITERAL(Old\xE3\x80\x80" "forest, Wet\xE2\x80\x83" "meadow, cls_999)\r\n"),
            std::string::npos);
  // The literal list comes first in the file, so the names are what the load
  // matches.
  CTable_Square back(2, 5, 0, 0, plx::MakeValidator());
  ASSERT_EQ(back.Load(path, d.get()), 1);
  EXPECT_EQ(back.Get(3, 4), 2.5);
  EXPECT_EQ(back.Get(4, 3), -1.5);
  EXPECT_TRUE(TestLog().Records().empty());
}

TEST(TableSquare, LoadMarksOnlyListedClassesSoFillUnsetReachesTheRest) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3, 5});  // indexes 3, 4, 5
  const std::wstring path = dir.File(L"res.ksq");
  WriteBytes(path, "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 3)\r\n0, 2\r\n3, 0\r\n");
  CTable_Square sq(2, 6, 0, 0, plx::MakeValidator());
  ASSERT_EQ(sq.Load(path, d.get()), 1);
  // Background index 2 and class 5 at index 5 are not in the file. The load passes their cells
  // through Set's notification but does not mark them, and that is what lets this call fill them.
  sq.FillUnset(1.0);
  for (int i = 2; i < 6; ++i) {
    for (int j = 2; j < 6; ++j) {
      double expected = 1.0;  // a pair the file gave no value
      if (i == 3 && j == 4) expected = 2.0;
      if (i == 4 && j == 3) expected = 3.0;
      // The file gives these diagonal cells an explicit 0, which must not be mistaken for a
      // missing value.
      if ((i == 3 || i == 4) && i == j) expected = 0.0;
      EXPECT_EQ(sq.Get(i, j), expected) << i << "," << j;
    }
  }
}

TEST(TableLinear, LoadTakesTheFirstRowOnly) {
  auto d = MakeDescriptors({1, 3});  // indexes 3, 4
  // The defaults, 0.5 for classes and 0 for the background, differ from the 0.25 and 0.75 expected
  // below, so those must have come from the file.
  CTable_Linear lin(2, 5, 0.5f, 0, plx::MakeValidator());
  ASSERT_EQ(lin.Load(tabletest::DataPath("table_probability.kln"), d.get()), 1);
  EXPECT_EQ(lin.Get(2), 0.0);
  EXPECT_EQ(lin.Get(3), 0.25);
  EXPECT_EQ(lin.Get(4), 0.75);
  EXPECT_TRUE(TestLog().Records().empty());

  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"wrong.kln");
  // A good square file in all but its kind: the linear store accepts its own signature only. The
  // 0.1 would replace the 0.25 of class 1 if the data were used.
  WriteBytes(path, "KSQ_TABLE\nCLASS_LIST_NUMERIC(1)\n0.1\n");
  EXPECT_EQ(lin.Load(path, d.get()), 10);
  EXPECT_EQ(TestLog().Texts(), (std::vector<std::wstring>{L"Table files require signature.",
                                                          L"The class table file " + path + L" was not loaded."}));
  EXPECT_EQ(lin.Get(3), 0.25);
}
