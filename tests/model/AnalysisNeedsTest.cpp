// The level flags of GetAnalysisNeeds come from each analysis type's own level
// options. The hand-written record of the types names those options; their ids
// are looked up in the model's option set, so a wrong id in the code cannot be
// copied into the test.

#include <array>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "model/AnalysisNeeds.h"
#include "model/IOptions.h"
#include "support/AnalysisTypeRecord.h"
#include "support/FakeModel.h"

namespace {

std::int32_t OptionId(const std::wstring& name) {
  static const std::map<std::wstring, std::int32_t> ids = [] {
    std::map<std::wstring, std::int32_t> m;
    auto options = plx::CreateOptions();
    for (std::int32_t id : options->GetIds()) m[options->NameById(id)] = id;
    return m;
  }();
  const auto it = ids.find(name);
  EXPECT_NE(it, ids.end()) << std::string(name.begin(), name.end());
  return it == ids.end() ? 0 : it->second;
}

// The hand-written record of the types, in place of the table the code reads.
const auto& kTypes = plxtest::kAnalysisTypeRecords;

std::array<bool, 4> Levels(const plx::AnalysisNeeds& n) {
  return {n.cellLevel, n.patchLevel, n.classLevel, n.landscapeLevel};
}

}  // namespace

TEST(AnalysisNeeds, EachLevelFollowsOnlyItsOwnOptionOfTheAnalysisType) {
  for (const plxtest::AnalysisTypeRecord& t : kTypes) {
    for (int level = 0; level < 4; ++level) {
      const std::wstring name = t.options[level];
      if (name.empty()) continue;
      plxtest::FakeModel model;
      model.analysisType = t.type;
      model.options[OptionId(name)] = true;
      std::array<bool, 4> expected{};
      expected[level] = true;
      EXPECT_EQ(Levels(plx::GetAnalysisNeeds(model)), expected)
          << "type " << t.type << ", " << std::string(name.begin(), name.end());
    }
  }
}

TEST(AnalysisNeeds, LevelsATypeNeverReportsStayOffWithEveryOptionSet) {
  auto options = plx::CreateOptions();
  for (const plxtest::AnalysisTypeRecord& t : kTypes) {
    plxtest::FakeModel model;
    model.analysisType = t.type;
    for (std::int32_t id : options->GetIds()) model.options[id] = true;
    std::array<bool, 4> expected{};
    for (int level = 0; level < 4; ++level) {
      const std::wstring name = t.options[level];
      expected[level] = !name.empty();
    }
    EXPECT_EQ(Levels(plx::GetAnalysisNeeds(model)), expected) << "type " << t.type;
  }
  for (std::int32_t type : {0, 10, -1}) {
    plxtest::FakeModel model;
    model.analysisType = type;
    for (std::int32_t id : options->GetIds()) model.options[id] = true;
    EXPECT_EQ(Levels(plx::GetAnalysisNeeds(model)), (std::array<bool, 4>{})) << "type " << type;
  }
}

TEST(AnalysisNeeds, MetricNeedsAreAskedWithTheLevelFlags) {
  plxtest::FakeModel model;
  model.analysisType = 4;
  model.options[OptionId(L"DO_XUNI_CLASS_LEVEL_STATS")] = true;
  model.needsSimilarity = true;
  model.needsNearestNeighbour = true;
  const plx::AnalysisNeeds n = plx::GetAnalysisNeeds(model);
  EXPECT_TRUE(n.needsSimilarity);
  EXPECT_TRUE(n.needsNearestNeighbour);
  EXPECT_FALSE(n.needsCoreArea || n.needsEdgeContrast || n.needsGyration || n.needsProximity);
  EXPECT_FALSE(model.lastPatch);
  EXPECT_TRUE(model.lastClass);
  EXPECT_FALSE(model.lastLandscape);
  // No model: nothing is needed.
  EXPECT_EQ(Levels(plx::GetAnalysisNeeds(std::shared_ptr<plx::IModel_CAT>())), (std::array<bool, 4>{}));
}

TEST(AnalysisNeeds, LevelFlagsFollowTheAnalysisTypesOptions) {
  plxtest::FakeModel model;
  model.analysisType = 1;
  model.options[OptionId(L"DO_NSTD_PATCH_LEVEL_STATS")] = true;
  model.options[OptionId(L"DO_NSTD_LANDS_LEVEL_STATS")] = true;
  model.needsCoreArea = true;
  plx::AnalysisNeeds n = plx::GetAnalysisNeeds(model);
  EXPECT_FALSE(n.cellLevel);
  EXPECT_TRUE(n.patchLevel);
  EXPECT_FALSE(n.classLevel);
  EXPECT_TRUE(n.landscapeLevel);
  EXPECT_TRUE(n.needsCoreArea);
  EXPECT_TRUE(model.lastPatch && !model.lastClass && model.lastLandscape);
  // Moving window: no cell or patch level whatever the options say.
  model.analysisType = 2;
  model.options[OptionId(L"DO_XMWA_CLASS_LEVEL_STATS")] = true;
  n = plx::GetAnalysisNeeds(model);
  EXPECT_FALSE(n.patchLevel);
  EXPECT_TRUE(n.classLevel);
  EXPECT_FALSE(n.landscapeLevel);
  // Cell-level kernel types: only the cell level.
  model.analysisType = 9;
  model.options[OptionId(L"DO_XMWK_CELL_LEVEL_STATS")] = true;
  n = plx::GetAnalysisNeeds(std::make_shared<plxtest::FakeModel>(model));
  EXPECT_TRUE(n.cellLevel);
  EXPECT_FALSE(n.patchLevel || n.classLevel || n.landscapeLevel);
  model.analysisType = 12;
  n = plx::GetAnalysisNeeds(model);
  EXPECT_FALSE(n.cellLevel || n.patchLevel || n.classLevel || n.landscapeLevel);
}
