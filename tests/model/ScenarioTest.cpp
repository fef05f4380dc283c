// The scenario and its table set: defaults, shared parameter sets, the edge
// depth choice and the table rebuild.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/CTable_EdgeContrast.h"
#include "files/CTable_EdgeDepthFIXED.h"
#include "files/CTable_EdgeDepthVARIABLE.h"
#include "files/CTable_Resistance.h"
#include "files/CTable_Similarity.h"
#include "files/CTable_SourceProbability.h"
#include "model/IScenario.h"
#include "model/ITable_Factory.h"
#include "ModelTestSupport.h"
#include "ParameterTestSupport.h"

namespace {

// A factory that records what it was asked for and makes default tables over
// classes 2 to 5; it can be told to throw at one call.
class RecordingFactory : public plx::ITable_Factory {
 public:
  // One entry for each request, made of the kind, a space and the path, such as "contrast c.ksq".
  // Entries pile up over the life of the factory, so a test that compares the whole list needs a
  // new one.
  std::vector<std::wstring> calls;
  // Start of the entry at which to throw; empty means no call fails.
  std::wstring throwAt;
  // Null unless a test sets it, and handed out whatever path is asked for.
  std::shared_ptr<plx::ITable_ClassDescriptors> descriptors = std::shared_ptr<plx::ITable_ClassDescriptors>();

  std::shared_ptr<plx::ITable_SquarePLX> CreateEdgeDepthTable(std::wstring path, bool fixed) override {
    Record(fixed ? L"fixed depth " + path : L"depth " + path);
    // The fixed table needs no file: it is made even for an empty path, and the path is not stored
    // in it.
    if (fixed) return std::make_shared<plx::CTable_EdgeDepthFIXED>(2, 6);
    return Loaded<plx::CTable_EdgeDepthVARIABLE>(path);
  }
  std::shared_ptr<plx::ITable_SquarePLX> CreateEdgeContrastTable(std::wstring path) override {
    Record(L"contrast " + path);
    return Loaded<plx::CTable_EdgeContrast>(path);
  }
  std::shared_ptr<plx::ITable_SquarePLX> CreateResistanceTable(std::wstring path) override {
    Record(L"resistance " + path);
    return Loaded<plx::CTable_Resistance>(path);
  }
  std::shared_ptr<plx::ITable_SquarePLX> CreateSimilarityTable(std::wstring path) override {
    Record(L"similarity " + path);
    return Loaded<plx::CTable_Similarity>(path);
  }
  std::shared_ptr<plx::ITable_ClassDescriptors> GetClassDescriptors(std::wstring path) override {
    Record(L"descriptors " + path);
    return descriptors;
  }
  std::shared_ptr<plx::ITable_SquarePLX> CreateSourceProbabilityTable(std::wstring path) override {
    Record(L"probability " + path);
    return Loaded<plx::CTable_SourceProbability>(path);
  }

 private:
  void Record(const std::wstring& call) {
    // Recorded before the throw, so the failing request is in the list too.
    calls.push_back(call);
    // With position 0, rfind can match only at the start, so "depth" would stop "depth d.ksq" but
    // not "fixed depth d.ksq". An empty text matches at the start of any entry, hence the first
    // test.
    if (!throwAt.empty() && call.rfind(throwAt, 0) == 0) throw std::runtime_error("factory failed");
  }
  // A table stands for a loaded file when a path is given, as with a factory
  // that does not always create.
  template <typename T>
  std::shared_ptr<plx::ITable_SquarePLX> Loaded(const std::wstring& path) {
    // No path means no table, which the table set's getters then report as null.
    if (path.empty()) return nullptr;
    // The end is exclusive: 2 and 6 cover classes 2, 3, 4 and 5.
    auto table = std::make_shared<T>(2, 6);
    table->SetPath(path);
    return table;
  }
};

// Gives each path its own text, so a table loaded from the wrong parameter shows. Ids 60004 and
// 60012 differ on purpose: the resistance table must come from the second.
void SetAllPaths(plx::IScenario& s) {
  auto strings = s.GetStrings();
  strings->Set(60001, L"d.ksq");
  strings->Set(60002, L"c.ksq");
  strings->Set(60003, L"s.ksq");
  strings->Set(60004, L"old_r.ksq");
  strings->Set(60005, L"n.kcd");
  strings->Set(60010, L"p.kln");
  strings->Set(60012, L"r.ksq");
}

TEST(ScenarioTest, NewScenarioHasDefaultsAndNoTables) {
  auto scenario = plx::CreateScenario(L"wet years");
  EXPECT_EQ(L"wet years", scenario->GetName());
  EXPECT_EQ(L"", scenario->GetDescription());
  ASSERT_TRUE(scenario->GetMetrics());
  ASSERT_TRUE(scenario->GetOptions());
  ASSERT_TRUE(scenario->GetNumerics());
  ASSERT_TRUE(scenario->GetStrings());
  ASSERT_TRUE(scenario->GetTables());
  EXPECT_EQ(0, scenario->CountSelectedMetrics(plx::LEVEL_PATCH, false));
  EXPECT_FALSE(scenario->GetOptions()->GetValue(50009));
  EXPECT_EQ(1, scenario->GetNumerics()->GetIntValue(30015));
  EXPECT_EQ(-1.0, scenario->GetNumerics()->GetDoubleValue(30005));
  EXPECT_EQ(L"", scenario->GetStrings()->GetValue(60001));

  auto tables = scenario->GetTables();
  EXPECT_FALSE(tables->IsModified());
  EXPECT_EQ(nullptr, tables->GetEdgeDepthTable(0));
  EXPECT_EQ(nullptr, tables->GetEdgeContrastTable());
  EXPECT_EQ(nullptr, tables->GetSimilarityTable());
  EXPECT_EQ(nullptr, tables->GetResistanceTable());
  EXPECT_EQ(nullptr, tables->GetSourceProbabilityTable());
  EXPECT_FALSE(tables->GetClassDescriptors());
  // Whatever the option says before the first rebuild.
  scenario->GetOptions()->Set(50009, true);
  EXPECT_EQ(nullptr, tables->GetEdgeDepthTable(0));
}

TEST(ScenarioTest, NameAndDescriptionDoNotMarkTheModel) {
  // Installed before the scenario is made, so a notice sent during creation would be caught as
  // well.
  plxtest::TrackerScope tracker;
  auto scenario = plx::CreateScenario(L"a");
  scenario->SetName(L"b");
  scenario->SetDescription(L"dry years");
  EXPECT_EQ(L"b", scenario->GetName());
  EXPECT_EQ(L"dry years", scenario->GetDescription());
  EXPECT_TRUE(tracker->notifications.empty());
}

TEST(ScenarioTest, SetsAreSharedNotCopied) {
  auto scenario = plx::CreateScenario(L"a");
  EXPECT_EQ(scenario->GetOptions(), scenario->GetOptions());
  scenario->GetMetrics()->SetSelected(10004, true);
  // The selection was made through the set returned by GetMetrics; the scenario counts it, so both
  // work on the same object.
  EXPECT_EQ(1, scenario->CountSelectedMetrics(plx::LEVEL_PATCH, true));
}

TEST(ScenarioTest, RebuildAsksTheFactoryInOrderWithTheScenarioPaths) {
  auto scenario = plx::CreateScenario(L"a");
  SetAllPaths(*scenario);
  auto factory = std::make_shared<RecordingFactory>();
  scenario->GetTables()->LoadTables(factory);
  // Both depth tables are requested with the same path although option 50009 is off, since the
  // choice between them is made later by the getter. The path of 60004, "old_r.ksq", must not
  // appear.
  const std::vector<std::wstring> expected = {L"fixed depth d.ksq", L"depth d.ksq",   L"contrast c.ksq",
                                              L"similarity s.ksq",  L"descriptors n.kcd", L"resistance r.ksq",
                                              L"probability p.kln"};
  EXPECT_EQ(expected, factory->calls);
  auto tables = scenario->GetTables();
  EXPECT_EQ(L"c.ksq", tables->GetEdgeContrastTable()->GetPath());
  EXPECT_EQ(L"s.ksq", tables->GetSimilarityTable()->GetPath());
  EXPECT_EQ(L"r.ksq", tables->GetResistanceTable()->GetPath());
  EXPECT_EQ(L"p.kln", tables->GetSourceProbabilityTable()->GetPath());
  // With option 50009 off this is the variable table; the fixed one made by this factory has no
  // path set.
  EXPECT_EQ(L"d.ksq", tables->GetEdgeDepthTable(0)->GetPath());
}

TEST(ScenarioTest, ResistanceComesFromTheConnectednessPath) {
  auto scenario = plx::CreateScenario(L"a");
  SetAllPaths(*scenario);
  auto tables = scenario->GetTables();
  tables->LoadTables(std::make_shared<RecordingFactory>());
  // Kept only for the null check at the end; it is not dereferenced after the reloads, which may
  // replace the table.
  plx::ITable_SquarePLX* before = tables->GetResistanceTable();
  // Changing 60004 alone must leave "r.ksq" in place after a reload.
  scenario->GetStrings()->Set(60004, L"another.ksq");
  tables->LoadTables(std::make_shared<RecordingFactory>());
  EXPECT_EQ(L"r.ksq", tables->GetResistanceTable()->GetPath());
  scenario->GetStrings()->Set(60012, L"r2.ksq");
  tables->LoadTables(std::make_shared<RecordingFactory>());
  EXPECT_EQ(L"r2.ksq", tables->GetResistanceTable()->GetPath());
  EXPECT_NE(nullptr, before);
}

TEST(ScenarioTest, FixedEdgeDepthFollowsTheNumericParameter) {
  auto scenario = plx::CreateScenario(L"a");
  auto tables = scenario->GetTables();
  // All paths are empty here, so the fixed depth table is the only one the factory returns.
  tables->LoadTables(std::make_shared<RecordingFactory>());
  // Option and depth are set after the load and no second load follows, so the getter has to take
  // both into account when it is called.
  scenario->GetOptions()->Set(50009, true);
  scenario->GetNumerics()->SetDouble(30005, 60);
  plx::ITable_SquarePLX* table = tables->GetEdgeDepthTable(0);
  ASSERT_NE(nullptr, table);
  EXPECT_TRUE(dynamic_cast<plx::ITable_EdgeDepth*>(table)->IsFixed());
  EXPECT_EQ(60.0, table->Get(4, 5));
  scenario->GetNumerics()->SetDouble(30005, 90);
  // The same object is expected back with the new depth in it: a pointer obtained at 60 reads 90
  // once the getter has been asked again.
  EXPECT_EQ(table, tables->GetEdgeDepthTable(0));
  EXPECT_EQ(90.0, table->Get(2, 3));
}

TEST(ScenarioTest, WithoutTheOptionTheVariableTableOrNothing) {
  auto scenario = plx::CreateScenario(L"a");
  auto tables = scenario->GetTables();
  tables->LoadTables(std::make_shared<RecordingFactory>());
  // The fixed table was loaded, but the getter does not fall back on it while the option is off.
  EXPECT_EQ(nullptr, tables->GetEdgeDepthTable(0));  // no edge depth file
  scenario->GetStrings()->Set(60001, L"d.ksq");
  tables->LoadTables(std::make_shared<RecordingFactory>());
  plx::ITable_SquarePLX* table = tables->GetEdgeDepthTable(0);
  ASSERT_NE(nullptr, table);
  EXPECT_FALSE(dynamic_cast<plx::ITable_EdgeDepth*>(table)->IsFixed());
}

TEST(ScenarioTest, SelectedEdgeDepthKindDoesNotDecide) {
  auto scenario = plx::CreateScenario(L"a");
  scenario->GetStrings()->Set(60001, L"d.ksq");
  auto tables = scenario->GetTables();
  tables->LoadTables(std::make_shared<RecordingFactory>());
  scenario->GetOptions()->Set(50009, true);
  // Kinds 1 and 2 are accepted with status 1; 0 and 3, just outside, are answered with 10.
  EXPECT_EQ(1, tables->SelectEdgeDepthTable(2));
  EXPECT_TRUE(dynamic_cast<plx::ITable_EdgeDepth*>(tables->GetEdgeDepthTable(0))->IsFixed());
  EXPECT_EQ(1, tables->SelectEdgeDepthTable(1));
  EXPECT_EQ(10, tables->SelectEdgeDepthTable(3));
  EXPECT_EQ(10, tables->SelectEdgeDepthTable(0));
  scenario->GetOptions()->Set(50009, false);
  // Switching the option alone changes the table returned, with no reload and no new selection in
  // between.
  EXPECT_FALSE(dynamic_cast<plx::ITable_EdgeDepth*>(tables->GetEdgeDepthTable(0))->IsFixed());
}

// A factory that fails halfway must not leave the set with tables of two
// datasets: the tables of the last complete rebuild stay.
TEST(ScenarioTest, FailedRebuildKeepsThePreviousTables) {
  auto scenario = plx::CreateScenario(L"a");
  SetAllPaths(*scenario);
  auto tables = scenario->GetTables();
  tables->LoadTables(std::make_shared<RecordingFactory>());
  plx::ITable_SquarePLX* contrast = tables->GetEdgeContrastTable();
  plx::ITable_SquarePLX* depth = tables->GetEdgeDepthTable(0);
  plx::ITable_SquarePLX* resistance = tables->GetResistanceTable();

  auto failing = std::make_shared<RecordingFactory>();
  // Similarity is the fourth request, so the new fixed depth, depth and contrast tables already
  // exist when the factory throws. They must be dropped, not put in place one by one.
  failing->throwAt = L"similarity";
  EXPECT_THROW(tables->LoadTables(failing), std::runtime_error);
  EXPECT_EQ(contrast, tables->GetEdgeContrastTable());
  EXPECT_EQ(depth, tables->GetEdgeDepthTable(0));
  // Contrast and depth are requested before the failure, resistance after it; comparing pointers
  // on both sides shows that nothing was swapped.
  EXPECT_EQ(resistance, tables->GetResistanceTable());
}

TEST(ScenarioTest, ModelRebuildsTheTablesFromItsDataset) {
  auto model = plxtest::NewModel();
  // Taken before the dataset is set: the tables must appear in this existing scenario.
  auto scenario = model->GetCurrentScenario();
  model->SetDataset(plxtest::ThreeClassMap(), true);
  auto descriptors = scenario->GetTables()->GetClassDescriptors();
  ASSERT_TRUE(descriptors);
  EXPECT_EQ(descriptors, model->GetClassDescriptors());
  EXPECT_EQ(6, descriptors->EndIndex());
  // Fixed edge depth exists for every dataset; the others need their files.
  model->SetOption(50009, true);
  // The option is set after the dataset, with no explicit reload. The assertion stops the test
  // before the next line would dereference a null table.
  ASSERT_NE(nullptr, model->GetEdgeDepthTable(0));
  EXPECT_EQ(6, model->GetEdgeDepthTable(0)->EndIndex());
  // No similarity path was set in the strings, so this table stays null even with a dataset.
  EXPECT_EQ(nullptr, model->GetSimilarityTable());
}

}  // namespace
