// The analysis model: identity, change notification of every setter,
// forwarding to the current scenario, the batch list and the class names.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLayer_INT32MEM.h"
#include "model/CModel_CAT.h"
#include "model/IScenario.h"
#include "ModelTestSupport.h"
#include "ParameterTestSupport.h"
#include "model/PlxIds.h"
#include "files/CGrd_Batch.h"
#include "files/CTable_Factory.h"
#include "files/CreateModel.h"

namespace {

using plxtest::NewModel;
using plxtest::TrackerScope;

TEST(ModelTest, NewModelHoldsItsDefaults) {
  // The argument comes back as the model type; the analysis type is independent of it and starts
  // at 1.
  auto model = plx::CreateModel(7);
  EXPECT_EQ(L"default", model->GetName());
  EXPECT_EQ(L"", model->GetDescription());
  EXPECT_EQ(L"4.2", model->GetVersion());
  EXPECT_EQ(0, model->GetModelId());
  EXPECT_EQ(7, model->GetModelType());
  EXPECT_EQ(1, model->GetAnalysisType());
  EXPECT_FALSE(model->GetFlag());
  EXPECT_FALSE(model->GetReservedFlag());

  auto scenarios = model->GetScenarios();
  ASSERT_EQ(1u, scenarios.size());
  EXPECT_EQ(L"default", scenarios.front()->GetName());
  EXPECT_EQ(scenarios.front(), model->GetCurrentScenario());

  // Starts with a real layer so that the null below shows that GetDataset overwrites the pointer.
  // Having no dataset still counts as success, status 1.
  std::shared_ptr<plx::ILayer_INT32> dataset = plxtest::ThreeClassMap();
  EXPECT_EQ(1, model->GetDataset(dataset));
  EXPECT_FALSE(dataset);

  auto batch = model->GetBatch();
  ASSERT_TRUE(batch);
  EXPECT_EQ(0, batch->Count());
  // Asking twice gives the same list object, not a new empty one.
  EXPECT_EQ(batch, model->GetBatch());

  EXPECT_TRUE(model->GetClassNames().empty());
  EXPECT_EQ(nullptr, model->GetEdgeDepthTable(0));
  EXPECT_EQ(nullptr, model->GetEdgeContrastTable());
  EXPECT_EQ(nullptr, model->GetSimilarityTable());
  EXPECT_EQ(nullptr, model->GetResistanceTable());
  EXPECT_EQ(nullptr, model->GetSourceProbabilityTable());
  EXPECT_FALSE(model->GetClassDescriptors());
}

TEST(ModelTest, FlagReportsWhetherItChangedWithoutNotifying) {
  TrackerScope tracker;
  auto model = NewModel();
  // The return value tells whether the flag changed, and that is the only signal: no notification
  // goes out, unlike with the name, description and model id.
  EXPECT_TRUE(model->SetFlag(true));
  EXPECT_FALSE(model->SetFlag(true));
  EXPECT_TRUE(model->GetFlag());
  EXPECT_TRUE(model->SetFlag(false));
  EXPECT_TRUE(tracker->notifications.empty());
}

TEST(ModelTest, ReservedOperationsDoNothing) {
  TrackerScope tracker;
  auto model = NewModel();
  // Both operations answer 10 whatever they are given, and leave the flag and the tracker
  // untouched.
  EXPECT_EQ(10, model->ReservedTextOperation(L"x"));
  EXPECT_EQ(10, model->ReservedOperation());
  EXPECT_FALSE(model->GetReservedFlag());
  EXPECT_TRUE(tracker->notifications.empty());
}

// The identity setters notify on every call, with whether the value changed,
// and store the value passed.
TEST(ModelTest, IdentitySettersNotifyOnEveryCall) {
  // For one setter: same writes the value a new model already holds, other writes a different one,
  // and holdsOther tells whether that one was stored.
  struct Case {
    const char* name;
    std::function<void(plx::IModel_CAT&)> same, other;
    std::function<bool(plx::IModel_CAT&)> holdsOther;
  };
  // The new name differs from the default only in the case of its last letter, so a comparison
  // that ignores case would report false and fail.
  const std::vector<Case> cases = {
      {"name", [](plx::IModel_CAT& m) { m.SetName(L"default"); }, [](plx::IModel_CAT& m) { m.SetName(L"defaulT"); },
       [](plx::IModel_CAT& m) { return m.GetName() == L"defaulT"; }},
      {"description", [](plx::IModel_CAT& m) { m.SetDescription(L""); },
       [](plx::IModel_CAT& m) { m.SetDescription(L"forest plots"); },
       [](plx::IModel_CAT& m) { return m.GetDescription() == L"forest plots"; }},
      {"model id", [](plx::IModel_CAT& m) { m.SetModelId(0); }, [](plx::IModel_CAT& m) { m.SetModelId(12); },
       [](plx::IModel_CAT& m) { return m.GetModelId() == 12; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackerScope tracker;
    auto model = NewModel();
    c.same(*model);
    EXPECT_EQ(std::vector<bool>{false}, tracker->notifications);
    tracker->Clear();
    c.other(*model);
    EXPECT_EQ(std::vector<bool>{true}, tracker->notifications);
    EXPECT_TRUE(c.holdsOther(*model));
    tracker->Clear();
    // The value is now the stored one, so the same call that reported true must report false. This
    // shows that the comparison is with the current value, not with the default.
    c.other(*model);
    EXPECT_EQ(std::vector<bool>{false}, tracker->notifications);
  }
}

TEST(ModelTest, NameOfSameLengthButOtherCharactersIsAChange) {
  TrackerScope tracker;
  auto model = NewModel();
  model->SetName(L"abc");
  tracker->Clear();
  // Only the last character differs, so comparing lengths alone would miss the change.
  model->SetName(L"abd");
  EXPECT_EQ(std::vector<bool>{true}, tracker->notifications);
}

TEST(ModelTest, AnalysisTypeNotifiesAndStoresTheNumeric) {
  TrackerScope tracker;
  auto model = NewModel();
  // The type goes from 1 to 5 in two places, the model's own value and the ANALYSIS_TYPE numeric,
  // and each reports its change.
  EXPECT_EQ(1, model->SetAnalysisType(5));
  // The model's own notice, then the numeric parameter's.
  EXPECT_EQ((std::vector<bool>{true, true}), tracker->notifications);
  EXPECT_EQ(5, model->GetAnalysisType());
  EXPECT_EQ(5, model->GetNumericIntValue(plx::numeric::ANALYSIS_TYPE, 0));

  tracker->Clear();
  EXPECT_EQ(1, model->SetAnalysisType(5));
  // The model's own notice comes on every call, here with false. The numeric is silent because
  // parameters notify only on a real change, so one entry remains instead of two.
  EXPECT_EQ(std::vector<bool>{false}, tracker->notifications);
}

TEST(ModelTest, AnalysisTypeIsStoredWithoutRangeTest) {
  auto model = NewModel();
  EXPECT_EQ(1, model->SetAnalysisType(10));
  EXPECT_EQ(10, model->GetAnalysisType());
}

TEST(ModelTest, AnalysisTypeFollowsTheNumericParameter) {
  TrackerScope tracker;
  auto model = NewModel();
  // The numeric can be written without SetAnalysisType, so the model's own value has to follow it.
  // A stale 1 would make the later set of 3 look like a change.
  model->SetNumericInt(plx::numeric::ANALYSIS_TYPE, 3);
  EXPECT_EQ(3, model->GetAnalysisType());
  // The cache now holds 3, so setting 3 is no change.
  tracker->Clear();
  model->SetAnalysisType(3);
  EXPECT_EQ(std::vector<bool>{false}, tracker->notifications);
}

TEST(ModelTest, ScenarioSelection) {
  TrackerScope tracker;
  auto model = NewModel();
  auto scenario = model->GetCurrentScenario();
  // The model has one scenario, at index 0, so -1 and 1 are out of range. Those calls and the
  // unknown names are ignored without a notification; "Default" shows that names are matched with
  // their case.
  model->SelectScenario(-1);
  model->SelectScenario(1);
  model->SelectScenarioByName(L"other");
  model->SelectScenarioByName(L"Default");
  EXPECT_TRUE(tracker->notifications.empty());
  EXPECT_EQ(scenario, model->GetCurrentScenario());

  model->SelectScenario(0);
  // Selecting the scenario that is already current does notify, with false, whereas the failed
  // selections above said nothing.
  EXPECT_EQ(std::vector<bool>{false}, tracker->notifications);
  tracker->Clear();
  model->SelectScenarioByName(L"default");
  EXPECT_EQ(std::vector<bool>{false}, tracker->notifications);
  EXPECT_EQ(scenario, model->GetCurrentScenario());
}

// A set through the model notifies once, with true, and only on a real
// change; an id that names no parameter changes nothing and returns the set's
// status.
TEST(ModelTest, ParameterSettersNotifyOnlyRealChanges) {
  // For one kind of parameter: a set that changes a new model's value, a set on an id without a
  // parameter, and the status the latter must return.
  struct Case {
    const char* name;
    std::function<int(plx::IModel_CAT&)> set;
    std::function<int(plx::IModel_CAT&)> setBadId;
    int badStatus;
  };
  // The failing status depends on the kind: 4 for options and texts, 5 for numerics, 3 for
  // metrics. The metric's bad id, 10001 + 382, is 10383, the first past the metric table.
  const std::vector<Case> cases = {
      {"option", [](plx::IModel_CAT& m) { return m.SetOption(plx::option::AUTO_SAVE_RESULTS, true); },
       [](plx::IModel_CAT& m) { return m.SetOption(50001, true); }, 4},
      {"put option", [](plx::IModel_CAT& m) { return m.PutOption(plx::option::AUTO_SAVE_RESULTS, true); },
       [](plx::IModel_CAT& m) { return m.PutOption(50006, true); }, 4},
      {"numeric", [](plx::IModel_CAT& m) { return m.SetNumeric(plx::numeric::pclSEARCH_RADIUS, 250.0); },
       [](plx::IModel_CAT& m) { return m.SetNumeric(30001, 1.0); }, 5},
      {"numeric int", [](plx::IModel_CAT& m) { return m.PutNumericInt(plx::numeric::lMAX_CLASS_NUMBER, 12); },
       [](plx::IModel_CAT& m) { return m.SetNumericInt(30002, 1); }, 5},
      {"text", [](plx::IModel_CAT& m) { return m.SetString(plx::text::OUTPUT_FOLDER_PATH, L"/out/run"); },
       [](plx::IModel_CAT& m) { return m.SetString(60000, L"x"); }, 4},
      {"metric", [](plx::IModel_CAT& m) { return m.SetMetricSelected(plx::metric::pAREA, true); },
       [](plx::IModel_CAT& m) { return m.SetMetricSelected(10001 + 382, true); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackerScope tracker;
    auto model = NewModel();
    EXPECT_EQ(1, c.set(*model));
    // The call passes through the model to the scenario's parameter set, yet only one notice may
    // arrive, so the layers must not each send their own.
    EXPECT_EQ(std::vector<bool>{true}, tracker->notifications);
    tracker->Clear();
    // Setting the same value again still succeeds with 1 but is silent, in contrast to the
    // identity setters, which would report false.
    EXPECT_EQ(1, c.set(*model));
    EXPECT_TRUE(tracker->notifications.empty());
    EXPECT_EQ(c.badStatus, c.setBadId(*model));
    EXPECT_TRUE(tracker->notifications.empty());
  }
}

TEST(ModelTest, PutStringStoresTheText) {
  TrackerScope tracker;
  auto model = NewModel();
  model->PutString(plx::text::pclTABLE_PATH_EDGE_DEPTH, L"/tables/depth.ksq");
  EXPECT_EQ(L"/tables/depth.ksq", model->GetStringValue(plx::text::pclTABLE_PATH_EDGE_DEPTH, 0));
  EXPECT_EQ(std::vector<bool>{true}, tracker->notifications);
}

TEST(ModelTest, ValueReadersTurnFailuresIntoDefaults) {
  auto model = NewModel();
  model->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
  model->SetNumeric(plx::numeric::pclSEARCH_RADIUS, 12.5);
  model->SetString(plx::text::OUTPUT_FOLDER_PATH, L"/out");
  // The second argument, 99 in these calls, leaves no trace in the result when the id is good.
  EXPECT_TRUE(model->IsOptionSet(plx::option::AUTO_SAVE_RESULTS, 99));
  EXPECT_DOUBLE_EQ(12.5, model->GetNumericValue(plx::numeric::pclSEARCH_RADIUS, 99));
  // The stored 12.5 is cut to 12 for the int reading, not rounded.
  EXPECT_EQ(12, model->GetNumericIntValue(plx::numeric::pclSEARCH_RADIUS, 99));
  EXPECT_EQ(L"/out", model->GetStringValue(plx::text::OUTPUT_FOLDER_PATH, 99));

  // These readers have no status to return, so a bad id reads as false, zero or empty text and
  // cannot be told from a real value of that kind. Callers that need the difference use the
  // readers with a status, such as GetOption below.
  EXPECT_FALSE(model->IsOptionSet(50001, 0));
  EXPECT_EQ(0.0, model->GetNumericValue(30001, 0));
  EXPECT_EQ(0, model->GetNumericIntValue(30001, 0));
  EXPECT_EQ(L"", model->GetStringValue(60000, 0));
  // 10000 lies in the id range but its slot holds no metric, so it reads as not selected.
  EXPECT_FALSE(model->IsMetricSelected(10000, 0));

  bool value = true;
  EXPECT_EQ(4, model->GetOption(50001, value));
  EXPECT_TRUE(value);  // left as it was
}

TEST(ModelTest, OperationsReachTheCurrentScenario) {
  auto model = NewModel();
  // The scenario is fetched before the writes, so finding the values in it afterwards shows that
  // the model forwards to this very object.
  auto scenario = model->GetCurrentScenario();
  model->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
  model->SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 60.0);
  model->SetString(plx::text::pclTABLE_PATH_EDGE_CONTRAST, L"/t/contrast.ksq");
  model->SetMetricSelected(plx::metric::pAREA, true);
  EXPECT_TRUE(scenario->GetOptions()->GetValue(plx::option::DO_NSTD_PATCH_LEVEL_STATS));
  EXPECT_EQ(60.0, scenario->GetNumerics()->GetDoubleValue(plx::numeric::pclEDGE_DEPTH_FIXED_VAL));
  EXPECT_EQ(L"/t/contrast.ksq", scenario->GetStrings()->GetValue(plx::text::pclTABLE_PATH_EDGE_CONTRAST));
  EXPECT_TRUE(scenario->GetMetrics()->IsSelectedByUser(plx::metric::pAREA));
  EXPECT_EQ(1, model->CountSelectedMetrics(plx::LEVEL_PATCH, true));
  EXPECT_EQ(1, scenario->CountSelectedMetrics(plx::LEVEL_PATCH, true));
}

TEST(ModelTest, RuntimeSelectionTellsTheSources) {
  auto created = NewModel();
  // The runtime interface is reached by a cast from the created model, so the concrete class has
  // to implement it. The assertion ends the test before a null pointer could be used.
  auto* model = dynamic_cast<plx::IModelRuntime_CAT*>(created.get());
  ASSERT_NE(nullptr, model);
  // Selects for the other source through the entry itself; SetMetricSelected below acts for the
  // user.
  model->GetCurrentScenario()->GetMetrics()->GetMetric(plx::metric::pGYRATE)->SetSelected(true, false);
  EXPECT_TRUE(model->IsMetricActive(plx::metric::pGYRATE));
  EXPECT_FALSE(model->IsMetricSelectedByUser(plx::metric::pGYRATE));
  // IsMetricSelected follows the user's selection, so it is false here although the metric is
  // active.
  EXPECT_FALSE(model->IsMetricSelected(plx::metric::pGYRATE, 0));
  model->SetMetricSelected(plx::metric::pGYRATE, true);
  EXPECT_TRUE(model->IsMetricSelectedByUser(plx::metric::pGYRATE));
  // The metric is selected by both sources by now but does not belong to the class level, so that
  // count stays 0.
  EXPECT_EQ(0, model->CountSelectedMetrics(plx::LEVEL_CLASS, false));
}

TEST(ModelTest, NumericRangesForward) {
  auto model = NewModel();
  std::int32_t lo = 0, hi = 0;
  EXPECT_EQ(1, model->GetNumericIntRange(plx::numeric::ANALYSIS_TYPE, lo, hi));
  EXPECT_EQ(1, lo);
  EXPECT_EQ(10, hi);
  double dlo = 0, dhi = 0;
  EXPECT_EQ(1, model->GetNumericRange(plx::numeric::pclSEARCH_RADIUS, dlo, dhi));
  EXPECT_EQ(30.0, dlo);
  EXPECT_EQ(3000.0, dhi);
  bool in = true;
  // The status says only that the id has a range; the answer is in the bool. 10.0 is below the
  // minimum of 30, so the call succeeds with false.
  EXPECT_EQ(1, model->IsNumericInRange(plx::numeric::pclSEARCH_RADIUS, 10.0, in));
  EXPECT_FALSE(in);
  EXPECT_EQ(1, model->IsNumericIntInRange(plx::numeric::ANALYSIS_TYPE, 9, in));
  EXPECT_TRUE(in);
  // A range query on an id without a numeric answers 10, while setting the same id answers 5.
  EXPECT_EQ(10, model->GetNumericRange(30001, dlo, dhi));
}

TEST(ModelTest, MetricAcronymsAreTheCatalogues) {
  auto model = NewModel();
  auto acronyms = model->GetMetricAcronyms();
  EXPECT_EQ(313u, acronyms.size());
  // Indexing a map with a missing id would add an entry, so the size is checked first.
  EXPECT_EQ(L"AREA", acronyms[plx::metric::pAREA]);
  EXPECT_EQ(L"KSIMI", acronyms[plx::metric::xKSIMI]);
}

TEST(ModelTest, BatchListIsSharedByEveryHolder) {
  auto model = NewModel();
  // Taken before the rasters are added, this handle still sees both of them, and a removal through
  // it shows in the list the model returns, leaving 1.
  auto first = model->GetBatch();
  plxtest::AddRasters(*model, 2);
  EXPECT_EQ(2, first->Count());
  first->RemoveAt(0);
  EXPECT_EQ(1, model->GetBatch()->Count());
}

// The model's batch list and property tables come from the makers it was
// handed: one batch list for the model's life, one table factory for each
// dataset bound with a reload, made for that layer and descriptor path.
TEST(ModelTest, BatchListAndTablesComeFromTheMakersTheModelWasHanded) {
  int batches = 0;
  std::vector<std::pair<std::shared_ptr<plx::ILayer_INT32>, std::wstring>> factories;
  plx::ModelMakers makers;
  // Both makers record the call and then hand over to the real creators, so the model works on
  // genuine objects. They capture locals by reference, which are declared before the model and so
  // outlive it.
  makers.batch = [&] {
    ++batches;
    return plx::CreateGrd_Batch();
  };
  makers.tableFactory = [&](std::shared_ptr<plx::ILayer_INT32> layer, std::wstring path, bool alwaysCreate) {
    factories.emplace_back(layer, path);
    return plx::CreateTableFactory(layer, path, alwaysCreate);
  };
  plx::CModel_CAT model(1, makers);
  EXPECT_EQ(model.GetBatch(), model.GetBatch());
  // The two GetBatch calls above needed one call of the maker.
  EXPECT_EQ(1, batches);

  // The path has to be set before the dataset is bound, because the factory is made during the
  // reload with the path known at that moment.
  model.SetString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, L"/nowhere/names.kcd");
  auto layer = plxtest::MakeMap({{5, 7}});
  model.SetDataset(layer, true);
  model.SetDataset(plxtest::MakeMap({{1, 2}}), false);
  // The second SetDataset passes false for the reload, so only the first one asks for a factory.
  ASSERT_EQ(1u, factories.size());
  EXPECT_EQ(layer, factories[0].first);
  EXPECT_EQ(L"/nowhere/names.kcd", factories[0].second);
}

TEST(ModelTest, ClassNamesFollowTheDatasetClasses) {
  auto model = NewModel();
  auto layer = plxtest::MakeMap({{5, 7}, {7, 12}});
  EXPECT_EQ(1, model->SetDataset(layer, true));
  // Keys are census indexes, not class values: 5, 7 and 12 get 3, 4 and 5 in the order met, and
  // the repeated 7 adds nothing. Index 2 stands for the background, whose value in these maps is
  // 999. Without a descriptor file the names are built from the class values.
  const std::map<int, std::wstring> expected = {{2, L"cls_999"}, {3, L"cls_5"}, {4, L"cls_7"}, {5, L"cls_12"}};
  EXPECT_EQ(expected, model->GetClassNames());
  std::shared_ptr<plx::ILayer_INT32> dataset;
  model->GetDataset(dataset);
  EXPECT_EQ(layer, dataset);
  model->ReleaseDataset();
  // The variable still holds the layer from the earlier call, so the null afterwards comes from
  // GetDataset.
  model->GetDataset(dataset);
  EXPECT_FALSE(dataset);
  // The tables of the last dataset stay until the next rebuild.
  EXPECT_EQ(4u, model->GetClassNames().size());
}

TEST(ModelTest, SetDatasetWithoutReloadKeepsTheTables) {
  auto model = NewModel();
  model->SetDataset(plxtest::MakeMap({{5, 7}}), true);
  auto descriptors = model->GetClassDescriptors();
  auto other = plxtest::MakeMap({{1, 2, 3, 4}});
  EXPECT_EQ(1, model->SetDataset(other, false));
  // The same descriptor object is kept, so the tables go on describing classes 5 and 7 while the
  // dataset is already the other map. A caller that needs matching tables has to bind with a
  // reload.
  EXPECT_EQ(descriptors, model->GetClassDescriptors());
  std::shared_ptr<plx::ILayer_INT32> dataset;
  model->GetDataset(dataset);
  EXPECT_EQ(other, dataset);
}

TEST(ModelTest, ClassNamesComeFromTheDescriptorFile) {
  plxtest::TempDir dir;
  const std::wstring kcd = dir.File(L"names.kcd");
  // The file lists 7 before 5, the reverse of their order in the map, so the right result needs
  // matching by ID: 5 at index 3 becomes Water and 7 at index 4 becomes Forest. The background 999
  // is not listed and keeps its built name.
  plxtest::WriteText(kcd, "ID, Name, Enabled, IsBackground\r\n7, Forest, true, false\r\n5, Water, true, false\r\n");
  auto model = NewModel();
  model->SetString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, kcd);
  model->SetDataset(plxtest::MakeMap({{5, 7}}), true);
  const std::map<int, std::wstring> expected = {{2, L"cls_999"}, {3, L"Water"}, {4, L"Forest"}};
  EXPECT_EQ(expected, model->GetClassNames());
}

}  // namespace
