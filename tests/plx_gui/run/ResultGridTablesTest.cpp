// The three read-only tables over a stored result set, on a set built by
// hand: rows by class code and patch id, columns of the first row headed by
// acronyms, the cell texts of each value type, a missing value, a metric id
// the catalogue lacks, edits refused, and reading every cell leaving the
// set (and so its saved text) exactly as it was.

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/IChangeTracker.h"
#include "model/CModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/wxGTable_Resultset.h"
#include "files/CreateModel.h"

namespace {

using namespace plx::metric;
constexpr int kUnknownMetric = 19999;

// Two classes (7 and 3) of three patches each, stored out of order; patch 6
// lacks PERIM, which its class's first patch has.
std::shared_ptr<plx::IResultsetSTD> HandSet() {
  auto set = plx::MakeResultsetSTD(1, L"hand.asc", 8);
  for (int pid : {5, 2, 9}) {
    set->PutCount(7, pid, pPID, pid);
    set->PutReal(7, pid, pAREA, pid * 0.25);
    set->PutReal(7, pid, pPERIM, pid * 10.0);
  }
  for (int pid : {4, 1, 6}) {
    set->PutCount(3, pid, pPID, pid);
    set->PutReal(3, pid, pAREA, pid * 0.25);
    if (pid != 6) set->PutReal(3, pid, pPERIM, pid * 10.0);
  }
  set->PutText(3, -1, cPLAND, L"forest");
  set->PutNoValue(3, -1, cNP);
  set->PutReal(7, -1, cPLAND, 62.5);
  set->PutCount(7, -1, cNP, 3);
  set->PutReal(-1, -1, lTA, 1.5);
  set->PutReal(-1, -1, kUnknownMetric, 2.0);
  return set;
}

// The column labels come from the process-wide acronym map, which the first
// model fills (in the program, the document's).
class ResultGridTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto previous = plx::SetChangeTracker(std::make_shared<CChangeTracker_NULL>());
    plx::CreateModel(1);
    plx::SetChangeTracker(previous);
  }
};

std::vector<std::wstring> Row(wxGridTableBase& table, int row) {
  std::vector<std::wstring> cells;
  for (int c = 0; c < table.GetNumberCols(); ++c) cells.push_back(table.GetValue(row, c).ToStdWstring());
  return cells;
}

std::vector<std::wstring> Labels(wxGridTableBase& table) {
  std::vector<std::wstring> labels;
  for (int c = 0; c < table.GetNumberCols(); ++c) labels.push_back(table.GetColLabelValue(c).ToStdWstring());
  return labels;
}

std::wstring SavedText(const plx::IResultsetSTD& set) {
  std::wostringstream adj, patch, cls, land;
  for (int level = 2; level <= 4; ++level) set.WriteHeader(level == 2 ? patch : level == 3 ? cls : land, level);
  set.WriteRows(adj, patch, cls, land);
  return patch.str() + L"|" + cls.str() + L"|" + land.str();
}

TEST_F(ResultGridTables, PatchRowsByClassThenPatchWithTheFirstRowsColumns) {
  plx::wxGTable_ResultsetPATCH table(HandSet());
  ASSERT_EQ(6, table.GetNumberRows());
  EXPECT_EQ((std::vector<std::wstring>{L"PID", L"AREA", L"PERIM"}), Labels(table));
  // (class 3: patches 1, 4, 6), (class 7: patches 2, 5, 9); counts in 12
  // characters, reals with four decimals in 12.
  EXPECT_EQ((std::vector<std::wstring>{L"           1", L"      0.2500", L"     10.0000"}), Row(table, 0));
  EXPECT_EQ((std::vector<std::wstring>{L"           4", L"      1.0000", L"     40.0000"}), Row(table, 1));
  EXPECT_EQ((std::vector<std::wstring>{L"           6", L"      1.5000", L"R_ERR"}), Row(table, 2));
  EXPECT_EQ((std::vector<std::wstring>{L"           2", L"      0.5000", L"     20.0000"}), Row(table, 3));
  EXPECT_EQ((std::vector<std::wstring>{L"           9", L"      2.2500", L"     90.0000"}), Row(table, 5));
  EXPECT_EQ("1", table.GetRowLabelValue(0));
  EXPECT_EQ("6", table.GetRowLabelValue(5));
}

TEST_F(ResultGridTables, ClassRowsAndTheOneLandscapeRow) {
  auto set = HandSet();
  plx::wxGTable_ResultsetCLASS classes(set);
  ASSERT_EQ(2, classes.GetNumberRows());
  EXPECT_EQ((std::vector<std::wstring>{L"PLAND", L"NP"}), Labels(classes));
  EXPECT_EQ((std::vector<std::wstring>{L"forest", L"N/A"}), Row(classes, 0));
  EXPECT_EQ((std::vector<std::wstring>{L"     62.5000", L"           3"}), Row(classes, 1));

  plx::wxGTable_ResultsetLANDS land(set);
  ASSERT_EQ(1, land.GetNumberRows());
  EXPECT_EQ((std::vector<std::wstring>{L"TA", L"BAD_ID_VALUE"}), Labels(land));
  EXPECT_EQ((std::vector<std::wstring>{L"      1.5000", L"      2.0000"}), Row(land, 0));
}

TEST_F(ResultGridTables, SetWithoutClassesOrLandscapeGivesEmptyTables) {
  auto empty = plx::MakeResultsetSTD(1, L"empty", 8);
  plx::wxGTable_ResultsetPATCH patches(empty);
  plx::wxGTable_ResultsetCLASS classes(empty);
  plx::wxGTable_ResultsetLANDS land(empty);
  EXPECT_EQ(0, patches.GetNumberRows());
  EXPECT_EQ(0, patches.GetNumberCols());
  EXPECT_EQ(0, classes.GetNumberRows());
  EXPECT_EQ(0, classes.GetNumberCols());
  EXPECT_EQ(1, land.GetNumberRows());
  EXPECT_EQ(0, land.GetNumberCols());
}

TEST_F(ResultGridTables, ReadingEveryCellLeavesTheSetAndItsSavedTextAsTheyWere) {
  auto set = HandSet();
  const std::wstring before = SavedText(*set);
  const auto recordsBefore = set->GetRecords(3);
  plx::wxGTable_ResultsetPATCH patches(set);
  plx::wxGTable_ResultsetCLASS classes(set);
  plx::wxGTable_ResultsetLANDS land(set);
  for (wxGridTableBase* table : {static_cast<wxGridTableBase*>(&patches), static_cast<wxGridTableBase*>(&classes),
                                 static_cast<wxGridTableBase*>(&land)})
    for (int r = 0; r < table->GetNumberRows(); ++r) Row(*table, r);
  EXPECT_EQ(before, SavedText(*set));
  EXPECT_EQ(recordsBefore, set->GetRecords(3));
  EXPECT_EQ((std::vector<int>{pPID, pAREA}), set->GetMetricIds(3, 6));
}

TEST_F(ResultGridTables, EditsAreRefusedAndTheTableKeepsItsSet) {
  std::weak_ptr<plx::IResultsetSTD> watch;
  std::unique_ptr<plx::wxGTable_ResultsetPATCH> table;
  {
    auto set = HandSet();
    watch = set;
    table = std::make_unique<plx::wxGTable_ResultsetPATCH>(set);
  }
  // The store may drop the set while a grid still shows it.
  EXPECT_FALSE(watch.expired());
  EXPECT_FALSE(table->CanSetValueAs(0, 1, wxGRID_VALUE_STRING));
  table->SetValue(0, 1, "99");
  EXPECT_EQ(L"      0.2500", table->GetValue(0, 1).ToStdWstring());
  EXPECT_EQ(-1, table->GetValueAsLong(0, 1));
  EXPECT_EQ(-1.0, table->GetValueAsDouble(0, 1));
  EXPECT_FALSE(table->IsEmptyCell(0, 1));
  table.reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
