// The check of an imported class table against the landscape's classes, with
// its messages in their order.

#include <gtest/gtest.h>

#include "files/CTable_Import.h"
#include "files/TableTestSupport.h"
#include "support/RecordingLog.h"

using plx::CTable_Import;
using plxtest::LogRecord;
using tabletest::MakeDescriptors;
using plxtest::TestLog;

namespace {

// These are the level 2 messages of a refused table. The tests compare whole records, so the level
// and the exact wording both count.
const LogRecord k12{2, L"Missing or invalid header."};
const LogRecord k13{2, L"Data row count not matching table header size."};
const LogRecord k14{2, L"Some data rows not matching table header size."};
const LogRecord k15{2, L"No classes in table match current landscape."};
const LogRecord k18{2, L"Multiple instances of the same class encountered in header."};

// The order of the rows matters, because row n holds the values of the nth class in the class
// list.
void AddRows(CTable_Import& import, const std::vector<std::wstring>& rows) {
  for (const auto& r : rows) import.AddDataRow(r);
}

}  // namespace

TEST(ImportCheck, NamesAreMatchedCaseSensitivelyAndAPassLogsNothing) {
  auto d = MakeDescriptors({1, 3});  // indexes 3, 4
  // The list below writes "Forest" with a capital, so class 1 finds no partner and only water,
  // index 4, matches.
  d->FindById(1)->SetName(L"forest");
  d->FindById(3)->SetName(L"water");
  CTable_Import import(d.get());
  import.AddLiteralClassList(L"CLASS_LIST_LITERAL(Forest, water)");
  AddRows(import, {L"1, 2", L"3, 4"});
  EXPECT_TRUE(import.CheckSquare());
  // The mismatch note about "Forest" is collected but not written on a pass.
  EXPECT_TRUE(TestLog().Records().empty());
  // Water is second in the list, so its own cell is row 2, column 2, which holds 4. Index 3 was
  // not matched and gives back the caller's default.
  EXPECT_EQ(import.GetSquareValue(4, 4, -9), 4.0);
  EXPECT_EQ(import.GetSquareValue(3, 4, -9), -9.0);
  EXPECT_EQ(import.GetListedIndexes(), std::vector<std::int32_t>{4});
}

TEST(ImportCheck, RefusalsLogTheirMessagesInOrder) {
  auto d = MakeDescriptors({1, 3, 7});
  struct Case {
    std::string label;
    std::wstring list;  // empty: no class list line
    std::vector<std::wstring> rows;
    std::vector<LogRecord> log;
  };
  // Structure messages come before class messages. Without a class list the expected size is 0, so
  // rows holding numbers give k14, while "x" yields no number and fits. One repeated class logs
  // k18 twice and also ends in k15, although 3 and 7 occur once.
  const std::vector<Case> cases = {
      {"repeated class, rows fit", L"CLASS_LIST_NUMERIC(1, 3, 1, 7)",
       {L"1,2,3,4", L"1,2,3,4", L"1,2,3,4", L"1,2,3,4"}, {k18, k18, k15}},
      {"repeated class, rows missing", L"CLASS_LIST_NUMERIC(1, 3, 1, 7)", {L"1,2,3,4"}, {k13, k18, k18, k15}},
      {"no class list", L"", {L"1, 2", L"3"}, {k12, k13, k14, k15}},
      {"no class list, empty row", L"", {L"x"}, {k12, k13, k15}},
      {"no class matches", L"CLASS_LIST_NUMERIC(2, 4)", {L"1, 2", L"3, 4"}, {k15}},
      {"mismatch reported with a failed structure", L"CLASS_LIST_LITERAL(cls_1, Cls_3, x7)", {L"1, 2, 3"},
       {k13, {4, L"Mismatched classes found in imported table: Cls_3, x7"}}},
      {"numeric labels", L"CLASS_LIST_NUMERIC(-1, 3, 12)", {L"1, 2", L"3, 4", L"5, 6"},
       {k14, {4, L"Mismatched classes found in imported table: -1, 12"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The log is shared by the cases, so records left by one would count against the next.
    TestLog().Clear();
    CTable_Import import(d.get());
    if (!c.list.empty()) {
      if (c.list.find(L"LITERAL") != std::wstring::npos) import.AddLiteralClassList(c.list);
      else import.AddNumericClassList(c.list);
    }
    AddRows(import, c.rows);
    EXPECT_FALSE(import.CheckSquare());
    EXPECT_EQ(TestLog().Records(), c.log);
    // A refused table gives out no values, not even for index 3, whose class 1 several of the
    // lists name.
    EXPECT_EQ(import.GetSquareValue(3, 3, -9), -9.0);
    EXPECT_TRUE(import.GetListedIndexes().empty());
  }
}

TEST(ImportCheck, OnlyMatchedClassesReceiveValues) {
  auto d = MakeDescriptors({20});  // index 3
  CTable_Import import(d.get());
  EXPECT_EQ(import.GetSquareValue(3, 3, -9), -9.0);  // nothing checked yet
  EXPECT_TRUE(import.AddNumericClassList(L"CLASS_LIST_NUMERIC(10, 20, 30)"));
  // A second class list is refused and the first stays in force, so the three rows below still
  // fit.
  EXPECT_FALSE(import.AddNumericClassList(L"CLASS_LIST_NUMERIC(20)"));
  AddRows(import, {L"1, 2, 3", L"4, 5, 6", L"7, 8, 9"});
  ASSERT_TRUE(import.CheckSquare());
  EXPECT_TRUE(TestLog().Records().empty());
  // Class 20 is second of three, so its cell is row 2, column 2, the 5. Classes 10 and 30 have no
  // descriptor and drop out without failing the check.
  EXPECT_EQ(import.GetSquareValue(3, 3, -9), 5.0);
  EXPECT_EQ(import.GetSquareValue(2, 3, -9), -9.0);
  EXPECT_EQ(import.GetSquareValue(3, 2, -9), -9.0);
}

TEST(ImportCheck, LinearCheckLooksAtTheFirstRowOnly) {
  auto d = MakeDescriptors({1, 3, 7});  // indexes 3, 4, 5
  struct Case {
    std::string label;
    std::vector<std::wstring> rows;
    bool passes;
  };
  // Three classes are listed, and the length of the first row alone decides: a short second row
  // passes, while a short first row fails even with a full one after it.
  const std::vector<Case> cases = {
      {"three values then two", {L"0.1, 0.2, 0.3", L"1, 2"}, true},
      {"first row of two", {L"0.1, 0.2", L"1, 2, 3"}, false},
      {"no row", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TestLog().Clear();
    CTable_Import import(d.get());
    import.AddNumericClassList(L"CLASS_LIST_NUMERIC(7, 1, 3)");
    AddRows(import, c.rows);
    EXPECT_EQ(import.CheckLinear(), c.passes);
    if (c.passes) {
      EXPECT_TRUE(TestLog().Records().empty());
      // The list order 7, 1, 3 stands for indexes 5, 3, 4, so the first value belongs to index 5
      // and the second to index 3.
      EXPECT_EQ(import.GetLinearValue(5, -9), 0.1);
      EXPECT_EQ(import.GetLinearValue(3, -9), 0.2);
      EXPECT_EQ(import.GetLinearValue(2, -9), -9.0);
    } else {
      EXPECT_EQ(TestLog().Records(), std::vector<LogRecord>{k13});
      EXPECT_EQ(import.GetLinearValue(5, -9), -9.0);
    }
  }
}

TEST(ImportCheck, WithoutDescriptorsNothingMatches) {
  CTable_Import import(nullptr);
  import.AddLiteralClassList(L"CLASS_LIST_LITERAL(a)");
  import.AddDataRow(L"1");
  // One class with one row of one value is square, so k15 is the only message. Null descriptors
  // are accepted and match nothing.
  EXPECT_FALSE(import.CheckSquare());
  EXPECT_EQ(TestLog().Records(), std::vector<LogRecord>{k15});
}

TEST(ImportCheck, StripRemovesKeywordParenthesesAndCommas) {
  // The keyword is found whatever its case. A comma becomes a space and existing spaces stay, so
  // the ", " before the 3 leaves two.
  EXPECT_EQ(CTable_Import::StripClassListLine(L"class_List_Numeric(1,2, 3)", L"CLASS_LIST_NUMERIC"), L"1 2  3");
}
