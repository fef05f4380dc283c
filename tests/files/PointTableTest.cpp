// The point table file: the grammar of the reader (comments, blank lines,
// free spacing, numbers broken over lines), the filter of repeated ids and
// positions, the lines that are not points (named and skipped), the failures
// with their messages, and the byte layout written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/IPointTable.h"
#include "support/FileBytes.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

using plxtest::LogRecord;
using plxtest::ReadBytes;
using plxtest::TestLog;
using plxtest::WriteBytes;

namespace {

using Points = std::vector<std::vector<int>>;

// Flattens the table into {id, row, col} triples in the table's own order, so one EXPECT_EQ checks
// content and order together. Count() is used as the index just past the last point, with
// FirstIndex() as the start.
Points Read(const plx::IPointTable& t) {
  Points out;
  for (int i = t.FirstIndex(); i < t.Count(); ++i) out.push_back({t.At(i).id, t.At(i).row, t.At(i).col});
  return out;
}

// The exact bytes Save writes before the first point: the signature, four comment lines and an
// empty line, each ended by CR LF. The save tests compare whole files against it, so a change of
// wording or of a line end in the writer has to be made here too.
const std::string kHead =
    "KPT_TABLE\r\n"
    "# contains point coordinates of the following form: [id : row : column] or [id:row:column]\r\n"
    "# id values must be unique integer values, duplicates will be ignored,\r\n"
    "# row and column values must be integer values within the ranges specific to the target dataset,\r\n"
    "# out of range and duplicate coordinates will be ignored\r\n"
    "\r\n";

// One row of the load test: a file's text and what must come of loading it into an empty table.
// Cases without warnings leave the last member out, and the test then requires that nothing at all
// was logged.
struct LoadCase {
  const char* name;
  std::string text;
  // Load's return value. In these cases 1 goes with at least one point kept, and 10 with none.
  int status;
  Points points;
  // Level 3 lines; "%f" stands for the file's path.
  std::vector<std::wstring> warnings = {};
};

// "%f, line <n>: "<text>" is not ...": a line named and skipped.
std::wstring Skipped(int line, const std::wstring& text) {
  return L"Point table file %f, line " + std::to_wstring(line) + L": \"" + text +
         L"\" is not a list of points [id : row : column]; the line is skipped.";
}

// Holds no state. Each case makes its own folder and table, so no case sees the points of another.
class PointTableLoad : public ::testing::TestWithParam<LoadCase> {};

// Loads the case's text from a real file and compares the status, the points and the complete log.
// Because the whole list of records is compared, a missing, extra or reordered warning fails the
// case as surely as a wrong text does.
TEST_P(PointTableLoad, ReadsWhatTheGrammarAllowsAndSkipsTheLinesItDoesNot) {
  const LoadCase& c = GetParam();
  plxtest::TempDir dir;
  WriteBytes(dir.path() / "t.kpt", c.text);
  auto table = plx::CreatePointTable();
  EXPECT_EQ(table->Load(dir.File(L"t.kpt")), c.status);
  EXPECT_EQ(Read(*table), c.points);
  std::vector<LogRecord> expected;
  // Taken by value, since the placeholder is replaced in the text and the parameter is const.
  for (std::wstring text : c.warnings) {
    const std::size_t at = text.find(L"%f");
    // The folder is made only when the test runs, so the cases cannot spell out the path. The 2 is
    // the length of "%f", and just the first one in a text is replaced.
    if (at != std::wstring::npos) text.replace(at, 2, dir.File(L"t.kpt"));
    // Every record expected is of level 3, also where the status is 10: a file refused for want of
    // points is told by its skipped lines alone, and OnlyTheSignature is refused without a word in
    // the log.
    expected.push_back({3, text});
  }
  // Order counts: the skipped lines come first, in file order, and the summary last.
  EXPECT_EQ(TestLog().Records(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointTableLoad,
    ::testing::Values(LoadCase{"PointsRunOverLineBreaks",
                               "KPT_TABLE\n[1:2:3][4 : 5 : 6]\n[7\n:8:9]\n",
                               1,
                               {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
                      // Lines are joined without a separator: 12 and 3 make 123.
                      LoadCase{"NumberBrokenOverLines", "KPT_TABLE\r\n[1 : 12\r\n3 : 4]\r\n", 1, {{1, 123, 4}}},
                      LoadCase{"CommentsBeforeTheSignatureAndBlankFirstLine",
                               "\n# a note\r\n  KPT_TABLE  \n# more\n\n[ +1 :-2: 003 ]  \n",
                               1,
                               {{1, -2, 3}}},
                      LoadCase{"RepeatedIdIsDropped",
                               "KPT_TABLE\n[1 : 2 : 3][1 : 4 : 5]\n",
                               1,
                               {{1, 2, 3}},
                               {L"Point table file %f: 1 point kept; dropped 1 point repeating an id."}},
                      LoadCase{"RepeatedPositionIsDropped",
                               "KPT_TABLE\n[1 : 2 : 3][2 : 2 : 3]\n",
                               1,
                               {{1, 2, 3}},
                               {L"Point table file %f: 1 point kept; dropped 1 point repeating a position."}},
                      // The second goes by id first, so the third keeps a position no longer held.
                      LoadCase{"IdsAreFilteredBeforePositions",
                               "KPT_TABLE\n[1 : 2 : 3][1 : 2 : 4][2 : 2 : 4]\n",
                               1,
                               {{1, 2, 3}, {2, 2, 4}},
                               {L"Point table file %f: 2 points kept; dropped 1 point repeating an id."}},
                      LoadCase{
                          "ExtremeValues", "KPT_TABLE\n[2147483647:-2147483648:0]", 1, {{2147483647, -2147483648, 0}}},
                      // A line with text that is not a point goes whole, its good points too.
                      LoadCase{"StrayCharacterAfterTheLastPoint",
                               "KPT_TABLE\n[1 : 2 : 3]x\n",
                               10,
                               {},
                               {Skipped(2, L"[1 : 2 : 3]x"),
                                L"Point table file %f: 0 points kept; dropped 1 line that is not points."}},
                      LoadCase{"NumberBeyond32Bits",
                               "KPT_TABLE\n[1 : 2 : 3][2 : 2147483648 : 1]\n",
                               10,
                               {},
                               {Skipped(2, L"[1 : 2 : 3][2 : 2147483648 : 1]"),
                                L"Point table file %f: 0 points kept; dropped 1 line that is not points."}},
                      // An unfinished point condemns the lines it runs over, to the end.
                      LoadCase{"MissingBracket",
                               "KPT_TABLE\n[1 : 2 : 3\n\n# a note\n: 4\n",
                               10,
                               {},
                               {Skipped(2, L"[1 : 2 : 3"), Skipped(5, L": 4"),
                                L"Point table file %f: 0 points kept; dropped 2 lines that are not points."}},
                      // The good lines around a bad one are read; the numbers are the file's.
                      LoadCase{"BadLineAmongGoodOnes",
                               "KPT_TABLE\r\n# points\r\n[1 : 1 : 1]\r\n[2 : x : 2][3 : 3 : 3]\r\n\r\n[4 : 4 : 4]\r\n",
                               1,
                               {{1, 1, 1}, {4, 4, 4}},
                               {Skipped(4, L"[2 : x : 2][3 : 3 : 3]"),
                                L"Point table file %f: 2 points kept; dropped 1 line that is not points."}},
                      // A point that runs on into a bad line goes with it; the line before stays.
                      LoadCase{"PointRunningIntoABadLine",
                               "KPT_TABLE\n[1 : 1 : 1][2 : 2\n: 2]x\n[3 : 3 : 3]\n",
                               1,
                               {{1, 1, 1}, {3, 3, 3}},
                               {Skipped(3, L": 2]x"),
                                L"Point table file %f: 2 points kept; dropped 1 line that is not points."}},
                      // A bad point that starts on one line and breaks on the next takes both.
                      LoadCase{"BadPointOverTwoLines",
                               "KPT_TABLE\n[1 : 1 : 1]\n[2 : 2\n; 2][3 : 3 : 3]\n[4 : 4 : 4]\n",
                               1,
                               {{1, 1, 1}, {4, 4, 4}},
                               {Skipped(3, L"[2 : 2"), Skipped(4, L"; 2][3 : 3 : 3]"),
                                L"Point table file %f: 2 points kept; dropped 2 lines that are not points."}},
                      LoadCase{"BadLineAndRepeats",
                               "KPT_TABLE\n[1 : 1 : 1][1 : 5 : 5]\n[2 :: 2]\n[3 : 1 : 1]\n",
                               1,
                               {{1, 1, 1}},
                               {Skipped(3, L"[2 :: 2]"),
                                L"Point table file %f: 1 point kept; dropped 1 line that is not points, 1 point "
                                L"repeating an id, 1 point repeating a position."}},
                      LoadCase{"OnlyTheSignature", "KPT_TABLE\r\n# nothing else\r\n\r\n", 10, {}},
                      LoadCase{"OnlyComments", "# KPT_TABLE\n\n", 10, {}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// A file none of whose points can be read is refused; the table keeps what
// it held.
TEST(PointTable, LoadsAccumulateAndAreFilteredTogetherAndAFileWithoutAPointLeavesTheTable) {
  plxtest::TempDir dir;
  WriteBytes(dir.path() / "a.kpt", "KPT_TABLE\n[1 : 2 : 3][2 : 4 : 5]\n");
  WriteBytes(dir.path() / "b.kpt", "KPT_TABLE\n[2 : 9 : 9][3 : 4 : 5][4 : 6 : 6]\n");
  // The unfinished second point condemns its whole line, so the well-formed [5 : 1 : 1] goes with
  // it and the file is left without a point.
  WriteBytes(dir.path() / "bad.kpt", "KPT_TABLE\n[5 : 1 : 1][6 : 1\n");
  auto table = plx::CreatePointTable();
  ASSERT_EQ(table->Load(dir.File(L"a.kpt")), 1);
  // A load adds to the table instead of replacing it. One of b's three points survives the filter,
  // which is enough for status 1.
  ASSERT_EQ(table->Load(dir.File(L"b.kpt")), 1);
  // b's id 2 repeats a's; b's id 3 sits where a's id 2 is.
  EXPECT_EQ(Read(*table), (Points{{1, 2, 3}, {2, 4, 5}, {4, 6, 6}}));
  // The same three points are expected before and after, so the refused load may neither clear the
  // table nor leave id 5 in it.
  EXPECT_EQ(table->Load(dir.File(L"bad.kpt")), 10);
  EXPECT_EQ(Read(*table), (Points{{1, 2, 3}, {2, 4, 5}, {4, 6, 6}}));
}

// A file of many lines that are not points names the first twenty and counts
// the rest.
TEST(PointTable, ManyBadLinesAreNamedUpToTwentyAndCounted) {
  plxtest::TempDir dir;
  std::string text = "KPT_TABLE\n[1 : 1 : 1]\n";
  for (int k = 0; k < 25; ++k) text += "[" + std::to_string(k + 2) + " : x]\n";
  WriteBytes(dir.path() / "many.kpt", text);
  auto table = plx::CreatePointTable();
  EXPECT_EQ(table->Load(dir.File(L"many.kpt")), 1);
  EXPECT_EQ(Read(*table), (Points{{1, 1, 1}}));
  const std::vector<std::wstring> warnings = TestLog().Texts(3);
  // Twenty named lines, one record for the remaining five, and the summary.
  ASSERT_EQ(warnings.size(), 22u);
  EXPECT_EQ(warnings[19], L"Point table file " + dir.File(L"many.kpt") +
                              L", line 22: \"[21 : x]\" is not a list of points [id : row : column]; the line is "
                              L"skipped.");
  EXPECT_EQ(warnings[20], L"Point table file " + dir.File(L"many.kpt") + L": 5 more lines are skipped.");
  // The summary counts all 25 bad lines, not just the twenty that were named.
  EXPECT_EQ(warnings[21], L"Point table file " + dir.File(L"many.kpt") +
                              L": 1 point kept; dropped 25 lines that are not points.");
}

// The table gets one point before the failures, so that a load which emptied it on the way out
// would be noticed.
TEST(PointTable, FailuresAreLoggedAndLeaveTheTable) {
  plxtest::TempDir dir;
  // Here "unsigned" means without the right signature: the first line that is not a comment holds
  // another word. The point below it is well formed, so the signature alone is what refuses the
  // file.
  WriteBytes(dir.path() / "unsigned.kpt", "# points\nKSQ_TABLE\n[1 : 2 : 3]\n");
  WriteBytes(dir.path() / "good.kpt", "KPT_TABLE\n[1 : 2 : 3]\n");
  auto table = plx::CreatePointTable();
  ASSERT_EQ(table->Load(dir.File(L"good.kpt")), 1);
  struct Case {
    std::wstring path;
    std::wstring message;
  } cases[] = {
      {dir.File(L"missing.kpt"), L"Point table file cannot be opened for loading."},
      {dir.path().wstring(), L"Point table file cannot be opened for loading."},  // a folder
      {dir.File(L"unsigned.kpt"), L"Table files require signature."},
  };
  for (const auto& c : cases) {
    // The log gathers records over the loop; without this the second case would also find the
    // first one's message.
    TestLog().Clear();
    EXPECT_EQ(table->Load(c.path), 10);
    // A file that cannot be read at all gives a single record of level 2, where skipped lines give
    // level 3.
    EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, c.message}}));
    EXPECT_EQ(Read(*table), (Points{{1, 2, 3}}));  // nothing added, nothing dropped
  }
}

TEST(PointTable, SavesSevenPointsALineWithoutAnEndAfterTheLast) {
  plxtest::TempDir dir;
  std::string points;
  // Eight points are one more than a line takes, so the output has both a full line and a last
  // line that is not full.
  for (int i = 1; i <= 8; ++i)
    points += "[" + std::to_string(i) + ":" + std::to_string(10 * i) + ":" + std::to_string(-i) + "]";
  WriteBytes(dir.path() / "in.kpt", "KPT_TABLE\n" + points + "\n");
  auto table = plx::CreatePointTable();
  ASSERT_EQ(table->Load(dir.File(L"in.kpt")), 1);
  ASSERT_EQ(table->Save(dir.File(L"out.kpt")), 1);
  EXPECT_EQ(ReadBytes(dir.path() / "out.kpt"),
            kHead +
                "[1 : 10 : -1][2 : 20 : -2][3 : 30 : -3][4 : 40 : -4][5 : 50 : -5][6 : 60 : -6][7 : 70 : -7]\r\n"
                "[8 : 80 : -8]");
  // What was written reads back as the same table.
  auto again = plx::CreatePointTable();
  // Reading the output back also shows that the loader passes over the written comments and takes
  // a last line without a line end.
  ASSERT_EQ(again->Load(dir.File(L"out.kpt")), 1);
  EXPECT_EQ(Read(*again), Read(*table));
}

// The line end belongs to the seventh point and does not wait for an eighth: a full last line ends
// in CR LF, while a shorter one, as in the test above, ends at its bracket.
TEST(PointTable, SevenPointsEndTheirLineAndAnEmptyTableEndsAfterTheEmptyLine) {
  plxtest::TempDir dir;
  // The columns run from 0 to 6 because all rows are 0; with equal positions the filter would
  // leave fewer than seven points.
  WriteBytes(dir.path() / "seven.kpt", "KPT_TABLE\n[1:0:0][2:0:1][3:0:2][4:0:3][5:0:4][6:0:5][7:0:6]\n");
  auto seven = plx::CreatePointTable();
  ASSERT_EQ(seven->Load(dir.File(L"seven.kpt")), 1);
  ASSERT_EQ(seven->Save(dir.File(L"seven_out.kpt")), 1);
  EXPECT_EQ(ReadBytes(dir.path() / "seven_out.kpt"),
            kHead + "[1 : 0 : 0][2 : 0 : 1][3 : 0 : 2][4 : 0 : 3][5 : 0 : 4][6 : 0 : 5][7 : 0 : 6]\r\n");
  // Saving an empty table succeeds, although a file with just the signature and comments is
  // refused by Load, as the OnlyTheSignature case shows.
  ASSERT_EQ(plx::CreatePointTable()->Save(dir.File(L"empty.kpt")), 1);
  EXPECT_EQ(ReadBytes(dir.path() / "empty.kpt"), kHead);
}

TEST(PointTable, AFailedSaveIsLoggedAndKeepsTheStoredFile) {
  plxtest::TempDir dir;
  WriteBytes(dir.path() / "t.kpt", "KPT_TABLE\n[1 : 2 : 3]\n");
  auto table = plx::CreatePointTable();
  ASSERT_EQ(table->Load(dir.File(L"t.kpt")), 1);
  // Drops whatever came before, so the comparison below sees only the record of the failed save.
  TestLog().Clear();
  EXPECT_EQ(table->Save(dir.File(L"no_folder/t.kpt")), 10);
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{2, L"Point table file cannot be opened for saving."}}));
  // A folder in the file's place is not replaced.
  std::filesystem::create_directory(dir.path() / "taken.kpt");
  // The name is taken by a folder, so the save must fail and the folder must still be there
  // afterwards.
  EXPECT_EQ(table->Save(dir.File(L"taken.kpt")), 10);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken.kpt"));
}

}  // namespace
