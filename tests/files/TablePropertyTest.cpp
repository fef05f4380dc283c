// The model's class property tables.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/IChangeTracker.h"
#include "files/CTable_EdgeContrast.h"
#include "files/CTable_EdgeDepthFIXED.h"
#include "files/CTable_EdgeDepthVARIABLE.h"
#include "files/CTable_Resistance.h"
#include "files/CTable_Similarity.h"
#include "files/CTable_SourceProbability.h"
#include "files/TableTestSupport.h"
#include "support/RecordingChangeTracker.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

using plxtest::LogRecord;
using tabletest::MakeDescriptors;
using tabletest::ReadBytes;
using plxtest::TestLog;
using tabletest::WriteBytes;

namespace {
// Compared whole against the log record, so a changed word in the validator's message fails the
// test below. TableSquareTest.cpp spells out the same sentence for the plain square store.
const std::wstring kSimilarityMessage = L"Wrong value entered. Similarity values can only be between 0 and 1.";
}

// Drives one table through its defaults, a good value, refused values and both ends of the range.
// The order matters: the 0.25 stored first is what shows that a refused Set leaves the old value
// in place.
TEST(TableProperty, SimilarityAcceptsOnlyZeroToOne) {
  plx::CTable_Similarity t(2, 5);
  // The range is half open: 2 is the first index, 5 is one past the last. A new table calls each
  // class fully similar to itself and not at all to the others.
  for (int i = 2; i < 5; ++i)
    for (int j = 2; j < 5; ++j) EXPECT_EQ(t.Get(i, j), i == j ? 1.0 : 0.0);
  EXPECT_TRUE(t.Set(3, 4, 0.25));
  // NaN is tried as well as numbers on either side because it compares false with everything: a
  // check written as v < 0 || v > 1 would let it through.
  for (double bad : {1.5, -0.1, std::numeric_limits<double>::quiet_NaN()}) {
    // Cleared on each pass so that the exact comparison below sees the one message of this value
    // and not those of earlier ones.
    TestLog().Clear();
    EXPECT_FALSE(t.Set(3, 4, bad)) << bad;
    EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, kSimilarityMessage}}));
    EXPECT_EQ(t.Get(3, 4), 0.25);
  }
  // The limits themselves belong to the range, so 0 and 1 are stored without complaint.
  EXPECT_TRUE(t.Set(3, 4, 0.0));
  EXPECT_TRUE(t.Set(4, 3, 1.0));
}

// Works through the common interface, so one loop covers four table types. The value rules tested
// further down belong to file loading: Set takes -250 here even for an edge depth, while a file
// holding -0.5 is refused.
TEST(TableProperty, OtherTablesAcceptAnyValue) {
  std::vector<std::shared_ptr<plx::ITable_SquarePLX>> tables = {
      std::make_shared<plx::CTable_EdgeContrast>(2, 6), std::make_shared<plx::CTable_EdgeDepthVARIABLE>(2, 6),
      std::make_shared<plx::CTable_Resistance>(2, 6), std::make_shared<plx::CTable_SourceProbability>(2, 6)};
  for (auto& t : tables) {
    EXPECT_EQ(t->FirstIndex(), 2);
    EXPECT_EQ(t->EndIndex(), 6);
    // Both a diagonal and an off-diagonal cell start at 0, unlike the similarity table with its
    // diagonal of 1.
    EXPECT_EQ(t->Get(3, 3), 0.0);
    EXPECT_EQ(t->Get(3, 4), 0.0);
    for (double v : {-250.0, 0.0, 1e9}) {
      // Index 5 is the last one inside the range 2 to 6. The source probability table passes the
      // same check because it looks at the first index alone.
      EXPECT_TRUE(t->Set(5, 3, v));
      EXPECT_EQ(t->Get(5, 3), v);
    }
  }
  // Looks at the whole log, so the log must be empty when the test begins.
  EXPECT_TRUE(TestLog().Records().empty());
  EXPECT_FALSE(plx::CTable_EdgeDepthVARIABLE(2, 6).IsFixed());
}

// A linear table behind the square interface: one value for each class, whatever is passed as
// second index.
TEST(TableProperty, SourceProbabilityIgnoresTheSecondIndex) {
  plx::CTable_SourceProbability t(2, 10);
  EXPECT_TRUE(t.Set(5, 9, 0.3));
  // Second index 1 lies below the table's first index and still reads the value stored with 9.
  EXPECT_EQ(t.Get(5, 1), 0.3);
  // The first index counts by magnitude, so -5 reads the value of class index 5.
  EXPECT_EQ(t.Get(-5, 7), 0.3);
  // Arbitrary starting values that the call must leave alone: the table returns false and writes
  // neither output, even though a value was set. A caller must check the result before using them.
  double percent = 3, cells = 4;
  EXPECT_FALSE(t.GetChangedPercent(&percent, &cells, true));
  EXPECT_EQ(percent, 3.0);
  EXPECT_EQ(cells, 4.0);
}

TEST(TableProperty, FixedEdgeDepthHoldsOneValueAndNoFile) {
  auto tracker = std::make_shared<plxtest::RecordingChangeTracker>();
  // The tracker is global to the process, so the previous one is kept and put back below. The
  // checks in between are EXPECT and not ASSERT, since an ASSERT would return early and leave the
  // recording tracker installed for later tests.
  auto previous = plx::SetChangeTracker(tracker);
  plx::CTable_EdgeDepthFIXED t(2, 9);
  EXPECT_TRUE(t.IsFixed());
  EXPECT_EQ(t.FirstIndex(), 2);
  EXPECT_EQ(t.EndIndex(), 9);
  // Index 0 is below the first index and (7, 12) reaches past the end, yet both address the same
  // single value: this table does no range check.
  EXPECT_TRUE(t.Set(0, 0, 60));
  EXPECT_EQ(t.Get(7, 12), 60.0);
  double percent = 0, cells = 0;
  // The table counts as one cell. A depth of 60 makes that cell changed, 1 of 1 or 100 percent; a
  // depth of 0 makes it 0 percent and the result false, with the cell count still 1.
  EXPECT_TRUE(t.GetChangedPercent(&percent, &cells, false));
  EXPECT_EQ(percent, 100.0);
  EXPECT_EQ(cells, 1.0);
  t.Set(0, 0, 0);
  EXPECT_FALSE(t.GetChangedPercent(&percent, &cells, false));
  EXPECT_EQ(percent, 0.0);
  EXPECT_EQ(cells, 1.0);
  // Two Set calls were made above, and neither reaches the change tracker, unlike those of the
  // square and linear stores.
  EXPECT_TRUE(tracker->notifications.empty());
  plx::SetChangeTracker(previous);

  plxtest::TempDir dir;
  auto d = MakeDescriptors({1});
  // In these tests 10 is the failing status and 1 the succeeding one. This table refuses to save
  // or load without writing a file or logging a message, so a caller learns of it from the status
  // alone.
  EXPECT_EQ(t.Save(dir.File(L"fixed.ksq"), d), 10);
  EXPECT_EQ(t.Load(dir.File(L"fixed.ksq"), d), 10);
  EXPECT_EQ(t.Reserved1(), 10);
  EXPECT_EQ(t.Reserved2(), 10);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(TestLog().Records().empty());
}

// FillUnset keeps a pair when both of its classes have been recorded, and Set records its first
// index. Two tables that differ by one Set call show the effect.
TEST(TableProperty, ResistanceFillUnset) {
  plx::CTable_Resistance both(2, 5);
  both.Set(3, 4, 2.0);
  both.Set(4, 3, 2.0);
  both.FillUnset(1.0);
  plx::CTable_Resistance one(2, 5);
  // Records class 3 but not class 4, so even the value set here, at (3, 4), is replaced by
  // FillUnset.
  one.Set(3, 4, 2.0);
  one.FillUnset(1.0);
  for (int i = 2; i < 5; ++i) {
    for (int j = 2; j < 5; ++j) {
      // The range ends at 5, so this means classes 3 and 4. Their diagonal cells were never set
      // but survive with the default 0.
      const bool kept = i >= 3 && j >= 3;
      EXPECT_EQ(both.Get(i, j), kept ? (i == j ? 0.0 : 2.0) : 1.0) << i << "," << j;
      EXPECT_EQ(one.Get(i, j), (i == 3 && j == 3) ? 0.0 : 1.0) << i << "," << j;
    }
  }
}

TEST(TableProperty, ResistanceFromAFileFillsThePairsTheFileLeftOut) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3, 5});  // indexes 3, 4, 5
  const std::wstring path = dir.File(L"res.ksq");
  // The file's own order decides the cells: cls_5 is index 5 and cls_1 is index 3. The first row
  // therefore gives (5, 5) = 0.5 and (5, 3) = 4, the second (3, 5) = 6 and (3, 3) = 0.25.
  WriteBytes(path, "KSQ_TABLE\nCLASS_LIST_LITERAL(cls_5, cls_1)\n0.5, 4\n6, 0.25\n");
  plx::CTable_Resistance t(2, 6);
  ASSERT_EQ(t.Load(path, d), 1);
  // Has to follow the load, which marks the listed classes as set. Filling first would find no
  // class recorded.
  t.FillUnset(10.0);
  EXPECT_EQ(t.Get(5, 5), 0.5);
  EXPECT_EQ(t.Get(5, 3), 4.0);
  EXPECT_EQ(t.Get(3, 5), 6.0);
  EXPECT_EQ(t.Get(3, 3), 0.25);
  // Class 3 (index 4) and the background were not in the file.
  for (int k = 2; k < 6; ++k) {
    // Row and column 4 are both checked because one unlisted class in a pair is enough for the
    // pair to be filled.
    EXPECT_EQ(t.Get(4, k), 10.0);
    EXPECT_EQ(t.Get(k, 4), 10.0);
    EXPECT_EQ(t.Get(2, k), 10.0);
  }
}

TEST(TableProperty, PathFollowsSuccessfulLoadsOnly) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  const std::wstring good = dir.File(L"c.ksq");
  // Class 3 is the second descriptor and so has index 4, which is why the value turns up at (4,
  // 4).
  WriteBytes(good, "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(3)\r\n0.75\r\n");
  const std::wstring bad = dir.File(L"bad.ksq");
  // A signature without a class list is refused, which gives a file that exists but does not load.
  WriteBytes(bad, "KSQ_TABLE\r\n");
  plx::CTable_EdgeContrast t(2, 5);
  EXPECT_EQ(t.Load(bad, d), 10);
  EXPECT_EQ(t.GetPath(), L"");
  EXPECT_EQ(t.Load(good, d), 1);
  EXPECT_EQ(t.GetPath(), good);
  EXPECT_EQ(t.Get(4, 4), 0.75);
  // A failed load after a good one must not clear or replace the path, whether the file is
  // malformed or absent.
  EXPECT_EQ(t.Load(bad, d), 10);
  EXPECT_EQ(t.Load(dir.File(L"none.ksq"), d), 10);
  EXPECT_EQ(t.GetPath(), good);
  // Saving a copy does not move the table to the new file: the path still names the file the
  // values came from.
  EXPECT_EQ(t.Save(dir.File(L"copy.ksq"), d), 1);
  EXPECT_EQ(t.GetPath(), good);
  EXPECT_EQ(t.Reserved1(), 10);
}

TEST(TableProperty, SourceProbabilityFileRoundTrip) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});  // indexes 3, 4
  plx::CTable_SourceProbability t(2, 5);
  const std::wstring fixture = tabletest::DataPath("table_probability.kln");
  ASSERT_EQ(t.Load(fixture, d), 1);
  EXPECT_EQ(t.GetPath(), fixture);
  EXPECT_EQ(t.Load(dir.File(L"none.kln"), d), 10);
  EXPECT_EQ(t.GetPath(), fixture);
  EXPECT_EQ(t.Get(3, 0), 0.25);
  const std::wstring out = dir.File(L"p.kln");
  ASSERT_EQ(t.Save(out, d), 1);
  const std::string bytes = ReadBytes(out);
  // Classes are written in order of their value, so the background, class 999 at index 2, comes
  // last although its index is the lowest.
  const std::string tail = "CLASS_LIST_LITERAL(cls_1, cls_3, cls_999)\r\nCLASS_LIST_NUMERIC(1, 3, 999)\r\n0.25, 0.75, 0\r\n";
  // Stops the test on a short file, where the subtraction below would wrap round and substr would
  // throw.
  ASSERT_GE(bytes.size(), tail.size());
  // Eleven bytes are the nine letters of the signature with its carriage return and line feed.
  EXPECT_EQ(bytes.substr(0, 11), "KLN_TABLE\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

namespace {

// Every cell of the class range, to tell that a refused load changed nothing.
std::vector<double> Cells(const plx::ITable_SquarePLX& t) {
  // Row order, nine values for the range 2 to 5. A linear table gives each of its values three
  // times, once for each second index.
  std::vector<double> cells;
  for (int i = t.FirstIndex(); i < t.EndIndex(); ++i)
    for (int j = t.FirstIndex(); j < t.EndIndex(); ++j) cells.push_back(t.Get(i, j));
  return cells;
}

// A kind that is not listed falls through to the source probability table, so a misspelt one would
// quietly test the wrong type. The range 2 to 5 fits two classes and the background.
std::shared_ptr<plx::ITable_SquarePLX> MakeTable(const std::string& kind) {
  if (kind == "depth") return std::make_shared<plx::CTable_EdgeDepthVARIABLE>(2, 5);
  if (kind == "contrast") return std::make_shared<plx::CTable_EdgeContrast>(2, 5);
  if (kind == "similarity") return std::make_shared<plx::CTable_Similarity>(2, 5);
  if (kind == "resistance") return std::make_shared<plx::CTable_Resistance>(2, 5);
  return std::make_shared<plx::CTable_SourceProbability>(2, 5);
}

}  // namespace

// A value that is no finite number, anywhere a table would take it from, is
// refused with the file, its row and column among the data and its line; the
// table keeps every cell and its path. Classes 1 and 3 are indexes 3 and 4.
TEST(TableProperty, ValuesThatAreNoFiniteNumbersAreRefusedWithTheirPlace) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  const struct {
    std::string kind, file;
    std::wstring name, at, text;
  } cases[] = {
      {"depth", "KSQ_TABLE\n# depths\nCLASS_LIST_NUMERIC(1, 3)\n0, 30\n\n60, nan\n", L"Edge depth table",
       L"row 2, column 2 (line 6)", L"nan"},
      {"contrast", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 3)\r\ninf, 0.5\r\n0.5, 0\r\n", L"Edge contrast table",
       L"row 1, column 1 (line 3)", L"inf"},
      {"similarity", "KSQ_TABLE\nCLASS_LIST_LITERAL(cls_3, cls_1)\n1, 0.5\n-Infinity, 1\n", L"Similarity table",
       L"row 2, column 1 (line 4)", L"-inf"},
      {"resistance", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3, 42)\n1, 2, 3\n4, 5, NaN\n7, 8, 9\n", L"Resistance table",
       L"row 2, column 3 (line 4)", L"nan"},
      {"probability", "KLN_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0.5, INF\n", L"Source probability table",
       L"row 1, column 2 (line 3)", L"inf"},
  };
  for (const auto& c : cases) {
    TestLog().Clear();
    const std::wstring path = dir.File(L"t.tab");
    WriteBytes(path, c.file);
    auto table = MakeTable(c.kind);
    // Taken from a fresh table, so these are the defaults. Should a NaN get into a cell, the
    // comparison below fails, since NaN equals nothing.
    const std::vector<double> before = Cells(*table);
    EXPECT_EQ(table->Load(path, d), 10) << c.kind;
    EXPECT_EQ(Cells(*table), before) << c.kind;
    EXPECT_EQ(table->GetPath(), L"") << c.kind;
    EXPECT_EQ(TestLog().Records(),
              (std::vector<LogRecord>{{2, c.name + L" file '" + path + L"': the value in " + c.at +
                                              L" is not a finite number (" + c.text + L"); the table is not loaded."}}))
        << c.kind;
  }
}

// Rows a linear table never reads are not looked at: a second row of NaN
// changes nothing.
TEST(TableProperty, LinearTablesCheckTheFirstRowOnly) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  const std::wstring path = dir.File(L"p.kln");
  // The values in the first row are good, so the load can fail only if the second row is looked
  // at.
  WriteBytes(path, "KLN_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0.25, 0.75\nnan, nan\n");
  plx::CTable_SourceProbability t(2, 5);
  EXPECT_EQ(t.Load(path, d), 1);
  EXPECT_EQ(t.Get(3, 0), 0.25);
  EXPECT_TRUE(TestLog().Records().empty());
}

// Each table's values keep the rule of what they mean, as the declaration of
// the setting that names the table says: a source probability, an edge
// contrast weight and a similarity are fractions of 1 (a percentage typed for
// a fraction is the likely slip), an edge depth is 0 or more. A value outside
// refuses the whole file, naming the file, the value's row and column, its
// line and the rule; the table keeps its values and its path. Resistances
// take any finite number. Classes 1 and 3 are indexes 3 and 4.
TEST(TableProperty, FileValuesOutsideTheirTablesRuleAreRefused) {
  plxtest::TempDir dir;
  auto d = MakeDescriptors({1, 3});
  const std::wstring fraction = L"a number from 0 to 1 (a fraction: 0.5, not 50)";
  const struct {
    std::string kind;
    std::string file;
    // The value is shown as the table formats it, so 1e100 appears as 1e+100. Where a file breaks
    // the rule twice, the first in reading order is named: the depth case has -0.5 and -60 in its
    // second row and reports column 1.
    std::wstring table, at, text, rule;
  } cases[] = {
      {"probability", "KLN_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0.5, 50\n", L"Source probability table",
       L"row 1, column 2 (line 3)", L"50", fraction},
      {"probability", "KLN_TABLE\n# a comment\nCLASS_LIST_NUMERIC(1, 3)\n1e100, 0.5\n", L"Source probability table",
       L"row 1, column 1 (line 4)", L"1e+100", fraction},
      {"probability", "KLN_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n-0.25, 0.5\n", L"Source probability table",
       L"row 1, column 1 (line 3)", L"-0.25", fraction},
      {"probability", "KLN_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0.5, 1.0001\n", L"Source probability table",
       L"row 1, column 2 (line 3)", L"1.0001", fraction},
      {"contrast", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 50\n50, 0\n", L"Edge contrast table",
       L"row 1, column 2 (line 3)", L"50", fraction},
      {"contrast", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 1\n-2, 1\n", L"Edge contrast table",
       L"row 2, column 1 (line 4)", L"-2", fraction},
      {"similarity", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n1, 0.4\n1.5, 1\n", L"Similarity table",
       L"row 2, column 1 (line 4)", L"1.5", fraction},
      {"depth", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 30\n-0.5, -60\n", L"Edge depth table",
       L"row 2, column 1 (line 4)", L"-0.5", L"a number of 0 or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TestLog().Clear();
    const std::wstring path = dir.File(L"t.txt");
    WriteBytes(path, c.file);
    const std::shared_ptr<plx::ITable_SquarePLX> t = MakeTable(c.kind);
    const std::vector<double> before = Cells(*t);
    EXPECT_EQ(t->Load(path, d), 10);
    EXPECT_EQ(Cells(*t), before);
    EXPECT_EQ(t->GetPath(), L"");
    // The whole log is compared, so a second message for the same file would fail the check too.
    EXPECT_EQ(TestLog().Records(),
              (std::vector<LogRecord>{{2, c.table + L" file '" + path + L"': the value in " + c.at + L" is " + c.text +
                                              L"; each value must be " + c.rule + L", the table is not loaded."}}));
  }
  // Both ends of a fraction's range, depths far beyond any map (the erosion
  // takes them as the map's extent) and resistances of any sign load
  // without a word.
  const struct {
    std::string kind;
    std::string file;
    // Table indexes, not places in the file. In the resistance case -2 is in the second row and
    // first column, classes 3 and 1, and so is read at (4, 3). The probability case passes 0 for j
    // because that table ignores it.
    int i, j;
    double value;
  } taken[] = {
      {"probability", "KLN_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 1\n", 4, 0, 1.0},
      {"contrast", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 1\n1, 0\n", 3, 4, 1.0},
      {"similarity", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n1, 0\n0, 1\n", 4, 4, 1.0},
      {"depth", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 30\n0, 1e308\n", 4, 4, 1e308},
      {"resistance", "KSQ_TABLE\nCLASS_LIST_NUMERIC(1, 3)\n0, 1.5\n-2, 1\n", 4, 3, -2.0},
  };
  for (const auto& c : taken) {
    SCOPED_TRACE(c.file);
    TestLog().Clear();
    const std::wstring path = dir.File(L"t.txt");
    WriteBytes(path, c.file);
    const std::shared_ptr<plx::ITable_SquarePLX> t = MakeTable(c.kind);
    EXPECT_EQ(t->Load(path, d), 1);
    EXPECT_EQ(t->Get(c.i, c.j), c.value);
    // The path is set on success, the counterpart of the empty path after each refusal above.
    EXPECT_EQ(t->GetPath(), path);
    EXPECT_TRUE(TestLog().Records().empty());
  }
}
