#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/engines/ProgramAllocations.h"
#include "analysis/engines/results/ResultTestSets.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/ResultBatch.h"
#include "analysis/scan/IAdjMatrix.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "core/TextUtil.h"
#include "model/PlxIds.h"
#include "support/RecordingLog.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

namespace {

using resulttest::MakeSampleSet;

TEST(Resultset, StoresByKeyAndListsScopesRecordsAndMetrics) {
  auto set = MakeSampleSet(4, L"map.tif");
  EXPECT_EQ(set->GetRunId(), 4);
  EXPECT_EQ(set->GetName(), L"map.tif");
  EXPECT_EQ(set->GetNeighbourRule(), 8);
  EXPECT_EQ(set->GetScopes(), (std::vector<int>{3, 5}));  // -1 is never listed
  EXPECT_EQ(set->GetRecords(3), (std::vector<int>{-1, 1, 2}));
  EXPECT_EQ(set->GetRecords(-1), (std::vector<int>{-1}));
  EXPECT_TRUE(set->GetRecords(4).empty());
  EXPECT_EQ(set->GetMetricIds(5, 4), (std::vector<int>{plx::metric::pLID, plx::metric::pPID, plx::metric::pTYPE,
                                                       plx::metric::pAREA, plx::metric::pPERIM}));
  EXPECT_TRUE(set->GetMetricIds(5, 9).empty());
  EXPECT_EQ(set->GetPatchClassMap(), (std::map<int, int>{{-1, 5}, {1, 3}, {2, 3}, {4, 5}}));
}

TEST(Resultset, FormatsStoredValuesAndReportsMissingOnes) {
  auto set = MakeSampleSet(1, L"map.tif");
  EXPECT_EQ(set->FormatValue(3, 1, plx::metric::pLID), L"map.tif");
  EXPECT_EQ(set->FormatValue(3, 1, plx::metric::pTYPE), L"forest");
  EXPECT_EQ(set->FormatValue(3, 1, plx::metric::pPID), L"           1");
  EXPECT_EQ(set->FormatValue(-1, -1, plx::metric::lTA), L"      1.5000");
  EXPECT_EQ(set->FormatValue(3, -1, plx::metric::cPLAND), L"N/A");
  EXPECT_EQ(set->FormatValue(3, 1, plx::metric::cPLAND), L"R_ERR");
  EXPECT_EQ(set->FormatValue(9, 1, plx::metric::pAREA), L"R_ERR");
  EXPECT_EQ(set->FormatValue(3, 7, plx::metric::pAREA), L"R_ERR");
  // The lookup added nothing.
  EXPECT_EQ(set->GetMetricIds(3, 1), (std::vector<int>{plx::metric::pLID, plx::metric::pPID, plx::metric::pTYPE,
                                                       plx::metric::pAREA, plx::metric::pPERIM}));
  EXPECT_TRUE(set->GetRecords(9).empty());
  // A code without a string-table entry prints as an empty text.
  set->PutCode(3, 1, plx::metric::pPERIM_CSD, 99);
  EXPECT_EQ(set->FormatValue(3, 1, plx::metric::pPERIM_CSD), L"");
}

// A value whose text cannot be made (here for want of memory) reads "ERR",
// and the log says which value of which set failed and why; the value
// itself stays and formats once memory is there again.
TEST(Resultset, AValueThatCannotBeFormattedReadsErrAndTheLogSaysWhichAndWhy) {
  resulttest::EnsureCatalogue();  // the log names the metric by its acronym
  auto set = plx::MakeResultsetSTD(1, L"forest.asc");
  set->PutReal(3, 7, plx::metric::pAREA, 4000.17);
  std::wstring text;
  {
    plxtest::FailNextAllocation();  // the twelve characters of the value's field
    text = set->FormatValue(3, 7, plx::metric::pAREA);
  }
  EXPECT_EQ(text, L"ERR");
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR),
            std::vector<std::wstring>{L"Result set forest.asc: the value 4000.17 of AREA (scope 3, record 7) cannot be "
                                      L"written as text and reads \"ERR\": std::bad_alloc"});
  EXPECT_EQ(set->FormatValue(3, 7, plx::metric::pAREA), L"   4000.1700");
}

TEST(Resultset, ReplacesValuesUnderOneKeyAndKeepsLevelFlags) {
  auto set = plx::MakeResultsetSTD(1, L"x");
  for (int level = 1; level <= 5; ++level) EXPECT_FALSE(set->HasLevel(level));
  set->PutReal(3, -1, plx::metric::cCA, 1.0);
  set->PutCount(3, -1, plx::metric::cCA, 2);
  EXPECT_EQ(set->FormatValue(3, -1, plx::metric::cCA), L"           2");
  EXPECT_FALSE(set->HasLevel(1));
  EXPECT_FALSE(set->HasLevel(2));
  EXPECT_TRUE(set->HasLevel(3));
  EXPECT_FALSE(set->HasLevel(4));
  set->PutNoValue(-1, -1, plx::metric::lTA);
  set->PutReal(7, 12, plx::metric::pAREA, 1.0);
  EXPECT_TRUE(set->HasLevel(2));
  EXPECT_TRUE(set->HasLevel(4));
  EXPECT_FALSE(set->HasLevel(1));
}

TEST(Resultset, KeepsIdOrderWhateverTheOrderOfPuts) {
  // Writers put a record's metrics mostly but not wholly in id order, and may
  // come back to a record after writing others.
  auto set = plx::MakeResultsetSTD(1, L"x");
  for (int id : {plx::metric::pAREA, plx::metric::pPERIM, plx::metric::pENN, plx::metric::pSIMI, plx::metric::pAREA_CSD,
                 plx::metric::pPID, plx::metric::pECON})
    set->PutReal(3, 1, id, id - 10000);
  for (int id : {plx::metric::pPERIM, plx::metric::pAREA}) set->PutReal(3, 2, id, 1.0);
  set->PutReal(-1, -1, plx::metric::lTA, 2.0);
  set->PutCount(3, 1, plx::metric::pTYPE, 77);    // back to patch 1, into the middle
  set->PutReal(3, 1, plx::metric::pSIMI, -0.5);   // replaces a middle value
  set->PutReal(3, 1, plx::metric::pLID, 0.25);    // a new first value
  set->PutReal(3, 2, plx::metric::pGYRATE, 3.0);  // back to patch 2, at the end
  EXPECT_EQ(set->GetMetricIds(3, 1), (std::vector<int>{plx::metric::pLID, plx::metric::pPID, plx::metric::pTYPE,
                                                       plx::metric::pAREA, plx::metric::pAREA_CSD, plx::metric::pPERIM,
                                                       plx::metric::pSIMI, plx::metric::pENN, plx::metric::pECON}));
  EXPECT_EQ(set->GetMetricIds(3, 2), (std::vector<int>{plx::metric::pAREA, plx::metric::pPERIM, plx::metric::pGYRATE}));
  EXPECT_EQ(set->FormatValue(3, 1, plx::metric::pSIMI), L"     -0.5000");
  EXPECT_EQ(set->FormatValue(3, 1, plx::metric::pTYPE), L"          77");
  EXPECT_EQ(set->FormatValue(3, 1, plx::metric::pENN), L"     84.0000");
  EXPECT_EQ(set->FormatValue(3, 2, plx::metric::pGYRATE), L"      3.0000");
  EXPECT_EQ(set->GetMetricValues(false, plx::metric::pPERIM), (std::map<int, double>{{1, 9.0}, {2, 1.0}}));

  std::wostringstream adj, patch, cls, land;
  ASSERT_TRUE(set->WriteRows(adj, patch, cls, land));
  EXPECT_EQ(patch.str(),
            L"      0.2500 ,       2.0000 ,           77 ,       4.0000 ,       5.0000 ,       9.0000 ,"
            L"      -0.5000 ,      84.0000 ,      94.0000\r\n"
            L"      1.0000 ,       1.0000 ,       3.0000\r\n");
  EXPECT_EQ(land.str(), L"      2.0000\r\n");
  EXPECT_EQ(cls.str(), L"");
}

TEST(Resultset, EveryTypeAndBoundaryFormatsAndCountsAsStored) {
  auto set = plx::MakeResultsetSTD(1, L"x");
  set->AddString(L"layer");
  set->AddString(L"forest");
  struct Case {
    void (*put)(plx::IResultsetSTD&, int);
    std::wstring text;
    double numeric;
  };
  const Case cases[] = {
      {[](plx::IResultsetSTD& s, int id) { s.PutCount(4, 9, id, 2147483647); }, L"  2147483647", 2147483647.0},
      {[](plx::IResultsetSTD& s, int id) { s.PutCount(4, 9, id, -2147483647 - 1); }, L" -2147483648",
       -2147483648.0},
      {[](plx::IResultsetSTD& s, int id) { s.PutCode(4, 9, id, 1); }, L"forest", -999.0},
      {[](plx::IResultsetSTD& s, int id) { s.PutCode(4, 9, id, 0); }, L"layer", -999.0},
      {[](plx::IResultsetSTD& s, int id) { s.PutCode(4, 9, id, -1); }, L"", -999.0},
      {[](plx::IResultsetSTD& s, int id) { s.PutCode(4, 9, id, 2147483647); }, L"", -999.0},
      {[](plx::IResultsetSTD& s, int id) { s.PutNoValue(4, 9, id); }, L"N/A", -999.0},
      {[](plx::IResultsetSTD& s, int id) { s.PutReal(4, 9, id, 123456789.5); }, L"123456789.5000", 123456789.5},
      {[](plx::IResultsetSTD& s, int id) { s.PutReal(4, 9, id, -1e-5); }, L"     -0.0000", -1e-5},
  };
  int id = plx::metric::pAREA;
  for (const Case& c : cases) {
    c.put(*set, id);
    EXPECT_EQ(set->FormatValue(4, 9, id), c.text) << id;
    EXPECT_EQ(set->GetMetricValues(false, id), (std::map<int, double>{{9, c.numeric}})) << id;
    ++id;
  }
}

TEST(Resultset, OddKeysSetNoFlag) {
  auto set = plx::MakeResultsetSTD(1, L"x");
  set->PutReal(0, 5, plx::metric::pAREA, 1.0);
  set->PutReal(-1, 0, plx::metric::pAREA, 1.0);
  set->PutReal(-3, 2, plx::metric::pAREA, 1.0);
  for (int level = 2; level <= 4; ++level) EXPECT_FALSE(set->HasLevel(level));
  EXPECT_TRUE(set->GetScopes().empty());
  EXPECT_EQ(set->GetRecords(0), (std::vector<int>{5}));
  EXPECT_EQ(set->GetMetricIds(0, 5), (std::vector<int>{plx::metric::pAREA}));
}

TEST(Resultset, StringCodesCountFromZeroAndTextsAreKept) {
  auto set = plx::MakeResultsetSTD(1, L"x");
  EXPECT_EQ(set->AddString(L"layer"), 0);
  EXPECT_EQ(set->AddString(L"a"), 1);
  EXPECT_EQ(set->AddString(L"a"), 2);
  set->PutText(3, -1, plx::metric::cTYPE, L"typed text");
  EXPECT_EQ(set->FormatValue(3, -1, plx::metric::cTYPE), L"typed text");
  EXPECT_TRUE(set->HasLevel(3));
}

TEST(Resultset, ItemListsSkipTheLayerIdAndReportAbsentRecords) {
  auto set = MakeSampleSet(1, L"map.tif");
  const auto items = set->GetPatchItems(4);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].metricId, plx::metric::pPID);
  EXPECT_EQ(items[0].acronym, L"PID");
  EXPECT_EQ(items[0].value, L"           4");
  EXPECT_EQ(items[1].value, L"water");
  EXPECT_EQ(items[2].acronym, L"AREA");
  EXPECT_EQ(items[2].value, L"      0.0200");

  const auto cls = set->GetClassItems(3);
  ASSERT_EQ(cls.size(), 3u);
  EXPECT_EQ(cls[0].metricId, plx::metric::cTYPE);
  EXPECT_EQ(cls[0].acronym, L"TYPE");
  EXPECT_EQ(cls[2].acronym, L"PLAND");
  EXPECT_EQ(cls[2].value, L"N/A");

  for (const auto& none : {set->GetPatchItems(8), set->GetClassItems(4)}) {
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].metricId, -1);
    EXPECT_EQ(none[0].value, L"NO VALUE");
    EXPECT_EQ(none[0].acronym, L"NO METRIC");
  }
  // A patch holding only its layer id has an empty list, not the NO VALUE item.
  set->PutCode(3, 6, plx::metric::pLID, 0);
  EXPECT_TRUE(set->GetPatchItems(6).empty());
  // A class scope without its class record.
  auto onlyPatches = plx::MakeResultsetSTD(1, L"y");
  onlyPatches->PutReal(3, 1, plx::metric::pAREA, 1.0);
  EXPECT_EQ(onlyPatches->GetClassItems(3)[0].value, L"NO VALUE");
}

TEST(Resultset, MetricValuesOfPatchAndClassMetrics) {
  auto set = MakeSampleSet(1, L"map.tif");
  EXPECT_EQ(set->GetMetricValues(false, plx::metric::pAREA), (std::map<int, double>{{1, 0.03}, {2, 0.01}, {4, 0.02}}));
  // Codes give -999 as their number.
  EXPECT_EQ(set->GetMetricValues(false, plx::metric::pTYPE), (std::map<int, double>{{1, -999}, {2, -999}, {4, -999}}));
  // A class metric spreads over the patches of its class. Class 7 has no CA
  // value: its patch 9 has none either (not 0), and class records are no
  // patches.
  set->PutReal(7, -1, plx::metric::cLID, 0.0);
  set->PutReal(7, 9, plx::metric::pAREA, 0.5);
  const auto values = set->GetMetricValues(true, plx::metric::cCA);
  EXPECT_EQ(values, (std::map<int, double>{{1, 0.04}, {2, 0.04}, {4, 0.02}}));
}

TEST(Resultset, AdjacencyTableIsKept) {
  auto set = plx::MakeResultsetSTD(1, L"x");
  EXPECT_EQ(set->GetAdjacency(), nullptr);
  set->SetAdjacency(plx::MakeAdjMatrix(3, L"table"));
  ASSERT_NE(set->GetAdjacency(), nullptr);
  EXPECT_EQ(set->GetAdjacency()->GetId(), 3);
  EXPECT_EQ(set->GetAdjacency()->GetText(), L"table");
}

TEST(Resultset, PatchIdFileDescribesTheGridAndGoesWithTheSet) {
  plxtest::TempDir dir;
  const std::wstring grid = dir.File(L"~pid_tmp1v");
  { std::ofstream(NarrowString(grid)) << "1 2\n"; }
  auto info = plx::CreateLayerInfoINT32(L"ASCII", L"text grid");
  info->SetNameExternal(dir.File(L"input.asc").c_str());
  info->SetRowCount(2);
  info->SetColCount(3);
  info->SetCellSize(25.0);
  auto layer = std::make_shared<plx::CLayer_INT32MEM>(info, 1, 0);
  {
    auto set = plx::MakeResultsetSTD(1, L"x");
    EXPECT_EQ(set->GetPatchIdInfo(), nullptr);
    set->SetPatchIdFile(grid, layer);
    auto pid = set->GetPatchIdInfo();
    ASSERT_NE(pid, nullptr);
    EXPECT_EQ(std::wstring(pid->GetNameExternal()), grid);
    EXPECT_EQ(pid->GetRowCount(), 2);
    EXPECT_EQ(pid->GetColCount(), 3);
    EXPECT_EQ(pid->GetCellSize(), 25.0);
    EXPECT_EQ(std::wstring(pid->GetDriverId()), L"ASCII");
    // The layer's own description keeps its path.
    EXPECT_EQ(std::wstring(layer->GetInfo()->GetNameExternal()), dir.File(L"input.asc"));
    EXPECT_TRUE(std::filesystem::exists(NarrowString(grid)));
  }
  EXPECT_FALSE(std::filesystem::exists(NarrowString(grid)));
  // A grid already removed by someone else: nothing happens.
  auto set = plx::MakeResultsetSTD(1, L"x");
  set->SetPatchIdFile(dir.File(L"gone"), layer);
  set.reset();
}

// Values handed over in batches (as the metric writers on the worker threads
// hand them) leave a set as the same puts made one by one do: a record new
// to its scope is taken over whole, a record already there or before the
// scope's last one takes its values one by one, and of two values of one id
// the later counts.
TEST(Resultset, BatchesLeaveTheSetThatTheSamePutsMadeOneByOneLeave) {
  struct Put {
    int scope, record, id;
    double value;
    int type;  // 1 real, 2 code, 3 count, 4 no value
  };
  const std::vector<std::vector<Put>> batches = {
      {{3, 1, plx::metric::pAREA, 2.5, 1}, {3, 1, plx::metric::pLID, 0, 2}, {3, 1, plx::metric::pAREA, 4.5, 1},
       {3, 2, plx::metric::pPID, 2, 3}, {3, 2, plx::metric::pENN, 0, 4}},
      // A record already in the set, and one before the scope's last.
      {{3, 2, plx::metric::pAREA, 1.25, 1}, {3, 1, plx::metric::pPERIM, 40, 1}, {5, 7, plx::metric::pPID, 7, 3}},
      {{-1, -1, plx::metric::lTA, 9, 1}, {5, -1, plx::metric::cCA, 3, 1}, {5, 9, plx::metric::pAREA, 0.5, 1}},
  };
  auto byPuts = plx::MakeResultsetSTD(1, L"m");
  auto byBatches = plx::MakeResultsetSTD(1, L"m");
  for (auto set : {byPuts, byBatches}) set->AddString(L"m");
  auto put = [](plx::IResultSink& sink, const Put& p) {
    switch (p.type) {
      case 1: sink.PutReal(p.scope, p.record, p.id, p.value); break;
      case 2: sink.PutCode(p.scope, p.record, p.id, static_cast<int>(p.value)); break;
      case 3: sink.PutCount(p.scope, p.record, p.id, static_cast<int>(p.value)); break;
      default: sink.PutNoValue(p.scope, p.record, p.id); break;
    }
  };
  for (const auto& puts : batches) {
    plx::ResultBatch batch;
    for (const Put& p : puts) {
      put(*byPuts, p);
      put(batch, p);
    }
    batch.Close();
    byBatches->PutBatch(batch);
  }
  auto text = [](const plx::IResultsetSTD& set) {
    std::wostringstream adj, patch, cls, land;
    set.WriteRows(adj, patch, cls, land);
    return patch.str() + L"|" + cls.str() + L"|" + land.str();
  };
  EXPECT_EQ(text(*byBatches), text(*byPuts));
  EXPECT_EQ(byBatches->FormatValue(3, 1, plx::metric::pAREA), L"      4.5000");
  EXPECT_EQ(byBatches->GetMetricIds(3, 2), byPuts->GetMetricIds(3, 2));
  for (int level : {2, 3, 4}) EXPECT_EQ(byBatches->HasLevel(level), byPuts->HasLevel(level)) << level;
}

}  // namespace

namespace {

// Writers that go metric by metric across every record, ids falling, and a
// second round that replaces some values: each record keeps all its values
// in id order, and what records leave behind when they grow elsewhere is
// given back, so the set stays near the size of its values.
TEST(Resultset, PutsAcrossRecordsKeepEveryRecordWholeAndTheSetSmall) {
  constexpr int kRecords = 3000;
  const std::vector<int> ids = {180, 170, 150, 140, 120, 110, 105, 101};
  auto set = plx::MakeResultsetSTD(1, L"m");
  for (int id : ids)
    for (int r = 1; r <= kRecords; ++r) set->PutReal(3, r, id, r * 1000.0 + id);
  for (int r = 1; r <= kRecords; r += 2) set->PutCount(3, r, 140, -r);
  for (int id : ids) {
    const std::map<int, double> values = set->GetMetricValues(false, id);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kRecords)) << id;
    for (int r = 1; r <= kRecords; ++r) {
      const double expected = id == 140 && r % 2 == 1 ? -r : r * 1000.0 + id;
      ASSERT_EQ(values.at(r), expected) << id << " " << r;
    }
  }
  const std::vector<int> sorted(ids.rbegin(), ids.rend());
  for (int r : {1, 2, 1499, kRecords}) EXPECT_EQ(set->GetMetricIds(3, r), sorted) << r;
  // 16 bytes a value; the map of records and the chunks' slack stay well
  // below as much again per record.
  const std::size_t valueBytes = kRecords * ids.size() * 16;
  EXPECT_LT(set->MemoryBytes(), 2 * valueBytes + kRecords * 100);
}

// Batches whose records come back to a record the set has, or repeat an id
// within a record, leave what the same puts one by one leave.
TEST(Resultset, BatchesThatComeBackToARecordOrRepeatAnId) {
  auto byPuts = plx::MakeResultsetSTD(1, L"m");
  auto byBatch = plx::MakeResultsetSTD(1, L"m");
  plx::ResultBatch batch;
  const std::vector<std::array<int, 4>> puts = {{3, 1, 120, 1}, {3, 1, 110, 2}, {3, 1, 120, 3}, {3, 2, 110, 4},
                                                {3, 1, 105, 5}, {3, 2, 130, 6}, {5, 7, 101, 7}, {3, 1, 130, 8}};
  for (int round = 0; round < 2; ++round) {
    batch.Clear();
    for (const auto& p : puts) {
      const double v = p[3] + 10.0 * round;
      byPuts->PutReal(p[0], p[1], p[2], v);
      batch.PutReal(p[0], p[1], p[2], v);
    }
    batch.Close();
    byBatch->PutBatch(batch);
  }
  for (int record : {1, 2}) EXPECT_EQ(byBatch->GetMetricIds(3, record), byPuts->GetMetricIds(3, record));
  EXPECT_EQ(byBatch->GetMetricIds(3, 1), (std::vector<int>{105, 110, 120, 130}));
  for (int id : {101, 105, 110, 120, 130})
    EXPECT_EQ(byBatch->GetMetricValues(false, id), byPuts->GetMetricValues(false, id)) << id;
  EXPECT_EQ(byBatch->GetMetricValues(false, 120), (std::map<int, double>{{1, 13.0}}));
}

}  // namespace

namespace {

// Patch records mostly share one layout of ids and types, kept once: a
// record whose value of an id has another type (no value, a count), from its
// batch or from a later put, keeps its own types and numbers while the
// records around it keep theirs; and the set costs about its numbers.
TEST(Resultset, RecordsThatShareALayoutKeepTheirOwnTypesAndNumbers) {
  constexpr int kRecords = 4000;
  const std::vector<int> ids = {101, 105, 110, 120, 130, 140, 150, 170};
  auto set = plx::MakeResultsetSTD(1, L"m");
  plx::ResultBatch batch;
  for (int r = 1; r <= kRecords; ++r) {
    for (int id : ids) {
      if (id == 120 && r % 7 == 0)
        batch.PutNoValue(3, r, id);
      else if (id == 150 && r % 11 == 0)
        batch.PutCount(3, r, id, -r);
      else
        batch.PutReal(3, r, id, r + id / 1000.0);
    }
    batch.Close();
    if (r % 256 == 0 || r == kRecords) {
      set->PutBatch(batch);
      batch.Clear();
    }
  }
  // Later puts: a real in place of a record's no value, no value in place of
  // a real, and an id of its own for one record.
  set->PutReal(3, 14, 120, 0.25);
  set->PutNoValue(3, 15, 130);
  set->PutReal(3, 16, 125, 9.5);
  struct Case {
    int record, id;
    std::wstring text;
  };
  const Case cases[] = {
      {7, 120, L"N/A"},           {8, 120, L"      8.1200"},  {14, 120, L"      0.2500"},
      {21, 120, L"N/A"},          {11, 150, L"         -11"}, {12, 150, L"     12.1500"},
      {15, 130, L"N/A"},          {16, 130, L"     16.1300"}, {16, 125, L"      9.5000"},
      {17, 125, L"R_ERR"},        {kRecords, 170, L"   4000.1700"},
  };
  for (const Case& c : cases) EXPECT_EQ(set->FormatValue(3, c.record, c.id), c.text) << c.record << " " << c.id;
  EXPECT_EQ(set->GetMetricIds(3, 16), (std::vector<int>{101, 105, 110, 120, 125, 130, 140, 150, 170}));
  EXPECT_EQ(set->GetMetricIds(3, 17), ids);
  EXPECT_EQ(set->GetMetricValues(false, 120).at(7), -999.0);
  EXPECT_EQ(set->GetMetricValues(false, 150).at(33), -33.0);
  // 8 bytes a number, the map of records and the chunks' slack well below
  // 100 bytes a record.
  EXPECT_LT(set->MemoryBytes(), kRecords * ids.size() * 8 + kRecords * 100);
}

}  // namespace

namespace {

// A set counts what it takes from the heap, the allocator's share of every
// block included: a sampled run keeps tens of thousands of small sets, whose
// map nodes and texts cost much more than the values they hold, and sets
// counted short filled the memory the save needed.
TEST(Resultset, MemoryBytesIsWhatTheSetsTakeFromTheHeap) {
  if (plxtest::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer's allocator keeps no heap statistics";
  constexpr int kSets = 3000;
  const std::vector<int> ids = {10002, 10003, 10010, 10020, 10031};
  std::vector<std::shared_ptr<plx::IResultsetSTD>> sets;
  sets.reserve(kSets);
  const std::size_t before = mallinfo2().uordblks;
  std::size_t counted = 0;
  for (int i = 0; i < kSets; ++i) {
    auto set = plx::MakeResultsetSTD(1, L"/maps/region/landcover_2024.asc\\" + std::to_wstring(i));
    set->AddString(L"landcover_2024");
    for (int patch = 1; patch <= 9; ++patch)
      for (int id : ids) set->PutReal(3 + patch % 3, patch, id, patch * 1.5 + id);
    for (int cls = 3; cls <= 5; ++cls)
      for (int id : ids) set->PutReal(cls, -1, id + 100, cls * 2.0);
    for (int id : ids) set->PutReal(-1, -1, id + 200, 1.0);
    set->SetClassLabels({{3, {1, L"forest"}}, {4, {2, L"open water and wetlands"}}, {5, {7, L"urban"}}});
    counted += set->MemoryBytes();
    sets.push_back(std::move(set));
  }
  const double taken = static_cast<double>(mallinfo2().uordblks - before);
  EXPECT_GT(static_cast<double>(counted), 0.9 * taken);
  EXPECT_LT(static_cast<double>(counted), 1.1 * taken);
}

}  // namespace
