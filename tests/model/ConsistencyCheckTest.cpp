// The consistency check before a run: every reason in the log, in order, and
// one closing line, for every analysis type.

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/MessageText.h"
#include "core/PlxConstants.h"
#include "core/TempFolder.h"
#include "model/AnalysisTypeTable.h"
#include "model/CModel_CAT.h"
#include "ConsistencyTestSupport.h"
#include "ModelTestSupport.h"
#include "ParameterTestSupport.h"
#include "model/PlxIds.h"
#include "core/TextUtil.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace {

using plxtest::Err;
using plxtest::kNoCell;
using plxtest::kNoClass;
using plxtest::kNoLandscape;
using plxtest::kNoLevel;
using plxtest::kNoPatch;
using plxtest::Info;
using plxtest::Records;

// The lines that follow a refusal in the program's own words, naming the
// setting a user sets: the level that is on, the levels of the type, the
// base path of the automatic save, the tile grid and the points' sources.
std::wstring LevelOn(const std::wstring& level, const std::wstring& option, int type, const std::wstring& name) {
  return L"Setting: the " + level + L" level (" + option + L") of analysis type " + std::to_wstring(type) + L" (" +
         name + L") is on; select metrics of the level or switch it off.";
}
const std::wstring kNstdLevels =
    L"Settings: the levels of analysis type 1 (NSTD), DO_NSTD_PATCH_LEVEL_STATS, DO_NSTD_CLASS_LEVEL_STATS, "
    L"DO_NSTD_LANDS_LEVEL_STATS.";
const std::wstring kAutoSaveSetting =
    L"Setting: The result base path (OUTPUT_FOLDER_PATH), read while AUTO_SAVE_RESULTS is 1.";
const std::wstring kTileGridSetting = L"Setting: The tile grid of User provided tiles (XUPT_GRID_INFO), read always.";
const std::wstring kPointTableSetting =
    L"Setting: The points table of User provided points (PUPP_TABLE_PATH), read while PUPP_USE_GRID is 0.";
const std::wstring kPointGridSetting =
    L"Setting: The points grid of User provided points (PUPP_GRID_INFO), read while PUPP_USE_GRID is 1.";

struct Case {
  const char* name;
  std::function<std::shared_ptr<plx::IModel_CAT>()> make;
  bool result;
  Records log;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = c.make();
    const Records log = Check(*model, c.result);
    EXPECT_EQ(c.log, log) << plxtest::Show(log);
  }
}

TEST(ConsistencyCheckTest, MessageTextsAreTheNumberedOnes) {
  EXPECT_EQ(kChecking, plx::GetMessageText(35));
  EXPECT_EQ(kNoLevel, plx::GetMessageText(25));
  EXPECT_EQ(kNoCell, plx::GetMessageText(40));
  EXPECT_EQ(kSingle, plx::GetMessageText(36));
}

TEST(ConsistencyCheckTest, ReadyModelOfEveryTypePasses) {
  for (int type = 1; type <= 9; ++type) {
    SCOPED_TRACE(type);
    auto model = Ready(type);
    EXPECT_EQ((Records{Info(kChecking), Info(kOk)}), Check(*model, true));
  }
}

TEST(ConsistencyCheckTest, NewModel) {
  auto model = plxtest::NewModel();
  EXPECT_EQ((Records{Err(L"No input layers selected."), Info(kChecking), Err(kNoLevel), Err(kNstdLevels),
                     Info(kFailed)}),
            Check(*model, false));
}

TEST(ConsistencyCheckTest, Nstd) {
  RunCases({
      {"three rasters",
       [] { return Ready(1, 3); },
       true,
       {Info(kChecking), Info(kOk)}},
      {"landscape level without landscape metric",
       [] {
         auto m = plxtest::NewModel();
         plxtest::AddRasters(*m, 1);
         m->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
         m->SetOption(plx::option::DO_NSTD_LANDS_LEVEL_STATS, true);
         m->SetMetricSelected(plx::metric::pAREA, true);
         return m;
       },
       false,
       {Info(kChecking), Err(kNoLandscape), Err(LevelOn(L"landscape", L"DO_NSTD_LANDS_LEVEL_STATS", 1, L"NSTD")),
        Info(kFailed)}},
      {"every level without metrics, in level order",
       [] {
         auto m = plxtest::NewModel();
         plxtest::AddRasters(*m, 1);
         m->SetOption(plx::option::DO_NSTD_LANDS_LEVEL_STATS, true);
         m->SetOption(plx::option::DO_NSTD_CLASS_LEVEL_STATS, true);
         m->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
         return m;
       },
       false,
       {Info(kChecking), Err(kNoPatch), Err(LevelOn(L"patch", L"DO_NSTD_PATCH_LEVEL_STATS", 1, L"NSTD")),
        Err(kNoClass), Err(LevelOn(L"class", L"DO_NSTD_CLASS_LEVEL_STATS", 1, L"NSTD")), Err(kNoLandscape),
        Err(LevelOn(L"landscape", L"DO_NSTD_LANDS_LEVEL_STATS", 1, L"NSTD")), Info(kFailed)}},
      // A landscape level whose only metrics no type computes would write
      // none; beside one the type computes, it runs and names them then.
      {"landscape level with only metrics no type computes",
       [] {
         auto m = Ready(1);
         m->SetMetricSelected(plx::metric::lTA, false);
         m->SetMetricSelected(plx::metric::lCPLAND, true);
         m->SetMetricSelected(plx::metric::lCONNECTEDNESS, true);
         return m;
       },
       false,
       {Info(kChecking),
        Err(L"Setting: the landscape level (DO_NSTD_LANDS_LEVEL_STATS) of analysis type 1 (NSTD) is on with only "
            L"metrics that no analysis type computes: lCPLAND, lCONNECTEDNESS. Select metrics the type computes or "
            L"switch the level off."),
        Info(kFailed)}},
      {"landscape level with one metric the type computes beside them",
       [] {
         auto m = Ready(1);
         m->SetMetricSelected(plx::metric::lCPLAND, true);
         return m;
       },
       true,
       {Info(kChecking), Info(kOk)}},
      // The whole landscape computes no cell metric: its cell level counts
      // as no level, and a cell metric selected while it is on would be
      // written nowhere.
      {"a cell metric the type never computes",
       [] {
         auto m = plxtest::NewModel();
         plxtest::AddRasters(*m, 1);
         m->SetOption(plx::option::DO_NSTD_CELL_LEVEL_STATS, true);
         m->SetMetricSelected(plx::metric::xKSIMI, true);
         return m;
       },
       false,
       {Info(kChecking), Err(kNoLevel), Err(kNstdLevels),
        Err(L"Analysis type 1 (NSTD) computes no cell metrics, yet its cell level (DO_NSTD_CELL_LEVEL_STATS) is on "
            L"with 1 selected: xKSIMI. Deselect them or switch the level off."),
        Info(kFailed)}},
      {"the cell level option without cell metrics plays no part",
       [] {
         auto m = Ready(1);
         m->SetOption(plx::option::DO_NSTD_CELL_LEVEL_STATS, true);
         return m;
       },
       true, {Info(kChecking), Info(kOk)}},
      {"auto-save without base path",
       [] {
         auto m = Ready(1);
         m->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
         return m;
       },
       false,
       {Info(kChecking), Err(kAutoSave), Err(kAutoSaveSetting), Info(kFailed)}},
      {"auto-save with a base path whose folder is missing",
       [] {
         auto m = Ready(1);
         m->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
         m->SetString(plx::text::OUTPUT_FOLDER_PATH, L"/no/such/folder/run");
         return m;
       },
       false,
       {Info(kChecking),
        Err(L"The results cannot be saved under the base file name /no/such/folder/run: the folder '/no/such/folder' "
            L"does not exist."),
        Err(kAutoSaveSetting), Info(kFailed)}},
      {"empty batch list with every level in order",
       [] { return Ready(1, 0); },
       false,
       {Err(L"No input layers selected."), Info(kChecking), Info(kFailed)}},
  });
}

// The automatic save writes beside its base path: a folder that cannot take
// the files is refused before anything runs, a bare name is a file of the
// current folder. Types without result files do not look at the base.
TEST(ConsistencyCheckTest, AutoSaveBaseMustLieInAFolderThatCanBeWritten) {
  plxtest::TempDir dir;
  const std::wstring folder = dir.path().wstring();
  plxtest::WriteBytes(dir.path() / "notes.txt", "a file");
  std::filesystem::create_directory(dir.path() / "locked");
  std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  const auto refused = [](const std::wstring& base, const std::wstring& folder, const std::wstring& why) {
    return L"The results cannot be saved under the base file name " + base + L": the folder '" + folder + L"' " +
           why + L".";
  };
  struct BaseCase {
    std::wstring base;
    std::wstring error;  // empty: the check passes
  };
  std::vector<BaseCase> cases = {
      {folder + L"/run", L""},
      {folder + L"/run.patch", L""},
      {L"run", L""},  // the current folder
      {folder + L"\\run", L""},  // a path stored on another system
      {folder + L"/missing/run", refused(folder + L"/missing/run", folder + L"/missing", L"does not exist")},
      {folder + L"/notes.txt/run", refused(folder + L"/notes.txt/run", folder + L"/notes.txt", L"is not a folder")},
  };
  // Whoever may write anywhere (root) is not held back by permissions.
  if (::geteuid() != 0)
    cases.push_back({folder + L"/locked/run",
                     refused(folder + L"/locked/run", folder + L"/locked", L"cannot be written (Permission denied)")});
  for (int type : {1, 3, 4, 5, 6, 7}) {
    for (const BaseCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", " << NarrowString(c.base));
      auto model = Ready(type);
      model->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
      model->SetString(plx::text::OUTPUT_FOLDER_PATH, c.base);
      const bool passes = c.error.empty();
      const Records expected = passes ? Records{Info(kChecking), Info(kOk)}
                                      : Records{Info(kChecking), Err(c.error), Err(kAutoSaveSetting), Info(kFailed)};
      const Records log = Check(*model, passes);
      EXPECT_EQ(expected, log) << plxtest::Show(log);
    }
  }
  for (int type : {2, 8, 9}) {
    auto model = Ready(type);
    model->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
    model->SetString(plx::text::OUTPUT_FOLDER_PATH, folder + L"/missing/run");
    EXPECT_EQ((Records{Info(kChecking), Info(kOk)}), Check(*model, true)) << type;
  }
  std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_all);
}

TEST(ConsistencyCheckTest, Xmwa) {
  RunCases({
      {"no level", [] {
         auto m = plxtest::NewModel();
         m->SetAnalysisType(2);
         plxtest::AddRasters(*m, 1);
         OneCellWindows(*m);
         m->SetOption(plx::option::DO_XMWA_CELL_LEVEL_STATS, true);  // the patch-level option of another type
         return m;
       },
       false,
       {Info(kChecking), Err(kNoLevel),
        Err(L"Settings: the levels of analysis type 2 (XMWA), DO_XMWA_CLASS_LEVEL_STATS, DO_XMWA_LANDS_LEVEL_STATS."),
        Info(kFailed)}},
      {"class level without metric, two rasters", [] {
         auto m = plxtest::NewModel();
         m->SetAnalysisType(2);
         plxtest::AddRasters(*m, 2);
         OneCellWindows(*m);
         m->SetOption(plx::option::DO_XMWA_CLASS_LEVEL_STATS, true);
         return m;
       },
       false,
       {Info(kChecking), Err(kNoClass), Err(LevelOn(L"class", L"DO_XMWA_CLASS_LEVEL_STATS", 2, L"XMWA")), Err(kSingle),
        Info(kFailed)}},
      {"auto-save without base path is no reason", [] {
         auto m = Ready(2);
         m->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
         return m;
       },
       true, {Info(kChecking), Info(kOk)}},
  });
}

TEST(ConsistencyCheckTest, Xupt) {
  RunCases({
      {"no tile grid, three rasters", [] {
         auto m = Ready(3, 3);
         m->SetString(plx::text::XUPT_GRID_INFO, L"");
         return m;
       },
       false, {Info(kChecking), Err(kNoTileGrid), Err(kTileGridSetting), Info(kFailed)}},
      {"auto-save and tile grid missing", [] {
         auto m = Ready(3);
         m->SetString(plx::text::XUPT_GRID_INFO, L"");
         m->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
         return m;
       },
       false,
       {Info(kChecking), Err(kNoTileGrid), Err(kTileGridSetting), Err(kAutoSave), Err(kAutoSaveSetting),
        Info(kFailed)}},
      {"patch level without metric", [] {
         auto m = Ready(3);
         m->SetMetricSelected(plx::metric::pAREA, false);
         return m;
       },
       false,
       {Info(kChecking), Err(kNoPatch), Err(LevelOn(L"patch", L"DO_XUPT_PATCH_LEVEL_STATS", 3, L"XUPT")),
        Info(kFailed)}},
  });
}

TEST(ConsistencyCheckTest, Xuni) {
  RunCases({
      {"three rasters", [] { return Ready(4, 3); }, false, {Info(kChecking), Err(kSingle), Info(kFailed)}},
      {"auto-save and empty batch", [] {
         auto m = Ready(4, 0);
         m->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
         return m;
       },
       false,
       {Err(L"No input layers selected."), Info(kChecking), Err(kSingle), Err(kAutoSave), Err(kAutoSaveSetting),
        Info(kFailed)}},
  });
}

TEST(ConsistencyCheckTest, Pupp) {
  RunCases({
      {"two rasters and no point table", [] {
         auto m = Ready(5, 2);
         m->SetString(plx::text::PUPP_TABLE_PATH, L"");
         return m;
       },
       false, {Info(kChecking), Err(kSingle), Err(kNoPointTable), Err(kPointTableSetting), Info(kFailed)}},
      {"point grid chosen but missing", [] {
         auto m = Ready(5);
         m->SetOption(plx::option::PUPP_USE_GRID, true);
         return m;
       },
       false, {Info(kChecking), Err(kNoPointGrid), Err(kPointGridSetting), Info(kFailed)}},
      {"point grid given, no table needed", [] {
         auto m = Ready(5);
         m->SetOption(plx::option::PUPP_USE_GRID, true);
         m->SetString(plx::text::PUPP_GRID_INFO, L"/in/points.asc");
         m->SetString(plx::text::PUPP_TABLE_PATH, L"");
         return m;
       },
       true, {Info(kChecking), Info(kOk)}},
      {"no level and auto-save", [] {
         auto m = plxtest::NewModel();
         m->SetAnalysisType(5);
         plxtest::AddRasters(*m, 1);
         OneCellWindows(*m);
         m->SetString(plx::text::PUPP_TABLE_PATH, PointTableFile());
         m->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
         return m;
       },
       false,
       {Info(kChecking), Err(kNoLevel),
        Err(L"Settings: the levels of analysis type 5 (PUPP), DO_PUPP_PATCH_LEVEL_STATS, DO_PUPP_CLASS_LEVEL_STATS, "
            L"DO_PUPP_LANDS_LEVEL_STATS."),
        Err(kAutoSave), Err(kAutoSaveSetting), Info(kFailed)}},
  });
}

TEST(ConsistencyCheckTest, RandomWindows) {
  for (int type : {6, 7}) {
    SCOPED_TRACE(type);
    const std::wstring name = type == 6 ? L"RWOV" : L"RNOV";
    RunCases({
        {"two rasters", [type] { return Ready(type, 2); }, false, {Info(kChecking), Err(kSingle), Info(kFailed)}},
        {"class level without metric and auto-save", [type] {
           auto m = Ready(type);
           m->SetMetricSelected(plx::metric::cPLAND, false);
           m->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
           return m;
         },
         false,
         {Info(kChecking), Err(kNoClass), Err(LevelOn(L"class", L"DO_" + name + L"_CLASS_LEVEL_STATS", type, name)),
          Err(kAutoSave), Err(kAutoSaveSetting), Info(kFailed)}},
    });
  }
}

TEST(ConsistencyCheckTest, CellTypes) {
  for (int type : {8, 9}) {
    SCOPED_TRACE(type);
    const std::int32_t cellOption = plx::LevelOption(*plx::FindAnalysisType(type), plx::LEVEL_CELL);
    const std::wstring name = type == 8 ? L"UNIK" : L"XMWK";
    const std::wstring levels = L"Settings: the levels of analysis type " + std::to_wstring(type) + L" (" + name +
                                L"), DO_" + name + L"_CELL_LEVEL_STATS.";
    const std::wstring cellOn = LevelOn(L"cell", L"DO_" + name + L"_CELL_LEVEL_STATS", type, name);
    RunCases({
        {"cell level off", [type] {
           auto m = plxtest::NewModel();
           m->SetAnalysisType(type);
           plxtest::AddRasters(*m, 1);
           OneCellWindows(*m);
           m->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
           m->SetMetricSelected(plx::metric::pAREA, true);
           return m;
         },
         false, {Info(kChecking), Err(kNoLevel), Err(levels), Info(kFailed)}},
        {"cell metric selected only by the other source", [type, cellOption] {
           auto m = plxtest::NewModel();
           m->SetAnalysisType(type);
           plxtest::AddRasters(*m, 1);
           OneCellWindows(*m);
           m->SetOption(cellOption, true);
           m->GetCurrentScenario()->GetMetrics()->GetMetric(plx::metric::xKSIMI)->SetSelected(true, false);
           return m;
         },
         false, {Info(kChecking), Err(kNoCell), Err(cellOn), Info(kFailed)}},
        // A selection of a metric no type computes, alone, is none the
        // kernel engine writes: refused by name, and asks for no kernel
        // input (a resistant kernel without resistances is not judged).
        {"only a cell metric no type computes", [type] {
           auto m = Ready(type);
           m->SetMetricSelected(plx::metric::xKSIMI, false);
           m->SetMetricSelected(plx::metric::xTRAVERSABILITY, true);
           m->SetNumeric(plx::numeric::UNIPOINTS_KERNEL_TYPE, 1);
           return m;
         },
         false, {Info(kChecking), Err(L"Setting: the cell level (DO_" + name + L"_CELL_LEVEL_STATS) of analysis type " +
                                      std::to_wstring(type) + L" (" + name + L") is on with only metrics that no "
                                      L"analysis type computes: xTRAVERSABILITY. Select metrics the type computes or "
                                      L"switch the level off."),
                 Info(kFailed)}},
        {"a computed cell metric beside it runs", [type] {
           auto m = Ready(type);
           m->SetMetricSelected(plx::metric::xTRAVERSABILITY, true);
           return m;
         },
         true, {Info(kChecking), Info(kOk)}},
        {"two rasters, auto-save is no reason", [type] {
           auto m = Ready(type, 2);
           m->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
           return m;
         },
         false, {Info(kChecking), Err(kSingle), Info(kFailed)}},
    });
  }
}

// The fixed edge depth, when core areas need it, must be a finite number of 0
// or more; -1 is the value a new model starts with. Depths far beyond any map
// are numbers like others. With the option off, or without a core-area
// metric, the value is not looked at.
TEST(ConsistencyCheckTest, FixedEdgeDepthMustBeAFiniteNumberNotBelowZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double depth;
    const wchar_t* shown;  // empty: the check passes
  } cases[] = {{60, L""},   {0, L""},         {1e20, L""},        {-1, L"-1"},
               {-0.5, L"-0.5"}, {inf, L"inf"}, {-inf, L"-inf"}, {std::nan(""), L"nan"}};
  for (int type : {1, 3}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", depth " << c.depth);
      auto model = Ready(type);
      model->SetMetricSelected(plx::metric::pCORE, true);
      model->SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, true);
      model->SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, c.depth);
      const bool passes = std::wstring(c.shown).empty();
      const Records expected =
          passes ? Records{Info(kChecking), Info(kOk)}
                 : Records{Info(kChecking),
                           Err(std::wstring(L"The fixed edge depth (pclEDGE_DEPTH_FIXED_VAL) must be a number of 0 or "
                                            L"more; it is ") +
                               c.shown + L"."),
                           Info(kFailed)};
      const Records log = Check(*model, passes);
      EXPECT_EQ(expected, log) << plxtest::Show(log);
    }
  }
  auto optionOff = Ready(1);
  optionOff->SetMetricSelected(plx::metric::pCORE, true);
  optionOff->SetString(plx::text::pclTABLE_PATH_EDGE_DEPTH, TableFile());
  optionOff->SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, inf);
  EXPECT_EQ((Records{Info(kChecking), Info(kOk)}), Check(*optionOff, true));
  auto noCoreMetric = Ready(1);
  noCoreMetric->SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, true);
  noCoreMetric->SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, inf);
  EXPECT_EQ((Records{Info(kChecking), Info(kOk)}), Check(*noCoreMetric, true));
}

// A numeric parameter of one analysis type, and a value to set it to.
struct TypeParameter {
  int type;
  std::int32_t id;
  const wchar_t* name;
};
struct ParameterValue {
  double value;
  const wchar_t* shown;  // empty: the check passes
};

// Each type's parameter set to each value: the check passes where the value
// shows nothing, and otherwise refuses it with "<before><name><after><shown>.".
// Then each type of `others` passes with every parameter of `types` but its
// own set to `foreign`: a type reads only its own.
void ExpectParameterRule(const std::vector<TypeParameter>& types, const std::vector<ParameterValue>& values,
                         const std::wstring& before, const std::wstring& after, const std::vector<int>& others,
                         double foreign) {
  for (const auto& t : types) {
    for (const auto& v : values) {
      SCOPED_TRACE(testing::Message() << "type " << t.type << ", value " << v.value);
      auto model = Ready(t.type);
      model->SetNumeric(t.id, v.value);
      const bool passes = std::wstring(v.shown).empty();
      const Records expected =
          passes ? Records{Info(kChecking), Info(kOk)}
                 : Records{Info(kChecking), Err(before + t.name + after + v.shown + L"."), Info(kFailed)};
      const Records log = Check(*model, passes);
      EXPECT_EQ(expected, log) << plxtest::Show(log);
    }
  }
  for (int type : others) {
    SCOPED_TRACE(type);
    auto model = Ready(type);
    for (const auto& t : types)
      if (t.type != type) model->SetNumeric(t.id, foreign);
    EXPECT_EQ((Records{Info(kChecking), Info(kOk)}), Check(*model, true));
  }
}

// Each sampled type's border percent is a share of a sample's cells: a value
// that is negative or no number would accept no sample, and is refused naming
// the parameter. Other types' border percents are not looked at.
TEST(ConsistencyCheckTest, BorderPercentMustBeAShare) {
  const double inf = std::numeric_limits<double>::infinity();
  ExpectParameterRule({{2, plx::numeric::BORDER_PERCENT_XMWA, L"Moving window (BORDER_PERCENT_XMWA)"},
                       {4, plx::numeric::BORDER_PERCENT_XUNI, L"Uniform tiles (BORDER_PERCENT_XUNI)"},
                       {5, plx::numeric::BORDER_PERCENT_PUPP, L"User provided points (BORDER_PERCENT_PUPP)"},
                       {6, plx::numeric::BORDER_PERCENT_RWOV, L"Random points with overlap (BORDER_PERCENT_RWOV)"},
                       {7, plx::numeric::BORDER_PERCENT_RNOV, L"Random points without overlap (BORDER_PERCENT_RNOV)"}},
                      {{0, L""},
                       {99, L""},
                       {100, L""},
                       {-1, L"-1"},
                       {-0.5, L"-0.5"},
                       {100.5, L"100.5"},
                       {std::nan(""), L"nan"},
                       {inf, L"inf"},
                       {-inf, L"-inf"}},
                      L"The border / nodata percentage of ", L" must be a number from 0 to 100; it is ", {1, 3, 8, 9, 4}, -5);
}

// The random windows' sample count asks for one window at least: a count
// below 1, or no number, would place none (or never end the drawing).
// A count of samples: a whole number, 1 or more (2.7 would draw 2).
TEST(ConsistencyCheckTest, SampleCountMustBeOneOrMore) {
  const double inf = std::numeric_limits<double>::infinity();
  ExpectParameterRule({{6, plx::numeric::SAMPLE_COUNT_RWOV, L"Random points with overlap (SAMPLE_COUNT_RWOV)"},
                       {7, plx::numeric::SAMPLE_COUNT_RNOV, L"Random points without overlap (SAMPLE_COUNT_RNOV)"}},
                      {{1, L""},
                       {100, L""},
                       {1.5, L"1.5"},
                       {2.7, L"2.7"},
                       {0, L"0"},
                       {-1, L"-1"},
                       {0.5, L"0.5"},
                       {std::nan(""), L"nan"},
                       {inf, L"inf"},
                       {-inf, L"-inf"}},
                      L"The sample count of ", L" must be a whole number of 1 or more; it is ", {1, 2, 4, 5, 6, 7},
                      0);
}

// Uniform tiles are laid whole: a side longer than the rows or the columns of
// the map lays none, and is refused when the batch list gives the map's size.
// A map whose size is left to its file is not judged.
TEST(ConsistencyCheckTest, TileSideLargerThanTheMapIsRefused) {
  const struct {
    double side;
    const wchar_t* error;  // empty: the check passes
  } cases[] = {
      {20, L""},
      {29.9, L""},  // two cells, as the run counts it
      {30, L"The tile side length of Uniform tiles (TILE_SIZE_XUNI) is 30 m, 3 cells of 10 m, longer than the map "
           L"/data/map0.asc (2 rows, 3 columns): no tile can be laid."},
      {1000, L"The tile side length of Uniform tiles (TILE_SIZE_XUNI) is 1000 m, 100 cells of 10 m, longer than the "
             L"map /data/map0.asc (2 rows, 3 columns): no tile can be laid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    auto model = Ready(4);
    model->SetNumeric(plx::numeric::TILE_SIZE_XUNI, c.side);
    const bool passes = std::wstring(c.error).empty();
    const Records expected =
        passes ? Records{Info(kChecking), Info(kOk)} : Records{Info(kChecking), Err(c.error), Info(kFailed)};
    const Records log = Check(*model, passes);
    EXPECT_EQ(expected, log) << plxtest::Show(log);
  }
  auto unknownSize = plxtest::NewModel();
  unknownSize->SetAnalysisType(4);
  unknownSize->GetBatch()->Add(plxtest::MapInfo(0, 0, 0.0, L"/data/map.tif"));
  unknownSize->SetOption(plx::option::DO_XUNI_LANDS_LEVEL_STATS, true);
  unknownSize->SetMetricSelected(plx::metric::lTA, true);
  unknownSize->SetNumeric(plx::numeric::TILE_SIZE_XUNI, 1000);
  EXPECT_EQ((Records{Info(kChecking), Info(kOk)}), Check(*unknownSize, true));
  // Another type's run lays no tile.
  auto movingWindow = Ready(2);
  movingWindow->SetNumeric(plx::numeric::TILE_SIZE_XUNI, 1000);
  EXPECT_EQ((Records{Info(kChecking), Info(kOk)}), Check(*movingWindow, true));
}

// With no logger installed the check gives the same answer and writes nothing.
TEST(ConsistencyCheckTest, RunsWithoutALogger) {
  auto ready = Ready(2);
  auto empty = plxtest::NewModel();
  auto unknown = Ready(1);
  unknown->SetAnalysisType(10);
  plxtest::TestLog().Clear();
  {
    plxtest::NoLoggerScope none;
    EXPECT_TRUE(ready->CheckConsistency());
    EXPECT_FALSE(empty->CheckConsistency());
    EXPECT_FALSE(unknown->CheckConsistency());
  }
  EXPECT_TRUE(plxtest::TestLog().Records().empty());
}

TEST(ConsistencyCheckTest, UnknownAnalysisType) {
  // The type as the model holds it: NaN is shown as nan, not as the 0 it
  // reads as.
  for (const auto& [type, shown] : std::vector<std::pair<double, std::wstring>>{
           {0, L"0"}, {10, L"10"}, {-3, L"-3"}, {10.5, L"10.5"}, {std::nan(""), L"nan"}}) {
    SCOPED_TRACE(type);
    auto model = Ready(1);
    model->SetOption(plx::option::AUTO_SAVE_RESULTS, true);  // a type-1 reason that must not show
    ASSERT_EQ(model->SetNumeric(plx::numeric::ANALYSIS_TYPE, type), plx::STATUS_OK);
    EXPECT_EQ((Records{Info(kChecking), Info(L"Unknown or unsupported analysis type."),
                       Info(L"Setting: the analysis type (ANALYSIS_TYPE) is " + shown + L"; it must be 1 to 9."),
                       Info(kFailed)}),
              Check(*model, false));
  }
}

TEST(ConsistencyCheckTest, ChangesNothingButTheLog) {
  plxtest::TrackerScope tracker;
  auto model = Ready(4, 3);
  tracker->Clear();
  model->CheckConsistency();
  EXPECT_TRUE(tracker->notifications.empty());
  EXPECT_EQ(3, model->GetBatch()->Count());
}

// A model whose run would fail every raster for want of a table or a
// parameter is refused by the check with the message the run would give,
// then the setting a user sets named on the next line, so nothing is read.
// Metrics the analysis type never computes (kernel metrics left over when a
// moving window runs, patch metrics of a moving window, a landscape metric
// with its level off) ask for nothing.
TEST(ConsistencyCheckTest, MissingTablesAndParametersOfComputedMetricsAreRefused) {
  using Lines = std::vector<std::wstring>;
  const Lines kSimilarity = {
      L"The metric selection require the Similarity table but the table is not loaded.",
      L"Setting: The similarity table (pclTABLE_PATH_SIMILARITY), read while a selected metric weighs neighbours by "
      L"their similarity (SIMI, xKSIMI)."};
  const Lines kContrast = {
      L"The metric selection require the Edge Constrast table but the table is not loaded.",
      L"Setting: The edge contrast table (pclTABLE_PATH_EDGE_CONTRAST), read while a selected metric weighs edges by "
      L"their contrast (CWED, TECI, ECON, xKCWEDI)."};
  const Lines kDepth = {L"The metric selection require the Edge Depth table but the table is not loaded.",
                        L"Setting: The edge depth table (pclTABLE_PATH_EDGE_DEPTH), read while pclEDGE_DEPTH_FIXED_USE "
                        L"is 0 and a selected metric measures core areas."};
  const Lines kRadius = {L"A search_radius is required but not set.",
                         L"Setting: The search radius (pclSEARCH_RADIUS), read while a selected metric searches "
                         L"around its patches (proximity, similarity)."};
  const Lines kThreshold = {L"A threshold value is required but not set.",
                            L"Setting: The threshold distance (clTHRESHOLD_DISTANCE), read while a selected metric "
                            L"joins patches within it (connectance)."};
  const Lines kMaxClasses = {L"A maximum number of classes is required but not set.",
                             L"Setting: The maximum number of classes (lMAX_CLASS_NUMBER), read while the relative "
                             L"patch richness (lRPR) is selected."};
  const auto both = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    const char* name;
    int type;
    std::vector<std::int32_t> metrics;
    std::vector<std::pair<std::int32_t, double>> numerics;
    std::vector<std::pair<std::int32_t, std::wstring>> texts;
    std::vector<std::pair<std::int32_t, bool>> options;
    Lines errors;  // empty: the check passes
  } cases[] = {
      // Refused: what the computed metrics need is missing.
      {"patch similarity, no table, no radius", 1, {plx::metric::pSIMI}, {}, {}, {}, both(kRadius, kSimilarity)},
      {"class similarity, radius given", 1, {plx::metric::cSIMI_MN}, {{plx::numeric::pclSEARCH_RADIUS, 100}}, {}, {},
       {kSimilarity}},
      {"landscape proximity, no radius", 4, {plx::metric::lPROX_MN}, {}, {}, {}, {kRadius}},
      {"class connectance, no threshold", 1, {plx::metric::cCONNECT}, {}, {}, {}, {kThreshold}},
      {"landscape connectance in a moving window", 2, {plx::metric::lCONNECT}, {}, {}, {}, {kThreshold}},
      {"relative richness, no maximum", 1, {plx::metric::lRPR}, {}, {}, {}, {kMaxClasses}},
      {"contrast, no table", 1, {plx::metric::cCWED}, {}, {}, {}, {kContrast}},
      {"core area, variable depth, no table", 3, {plx::metric::pCORE}, {}, {}, {}, {kDepth}},
      {"kernel similarity, no table", 8, {plx::metric::xKSIMI}, {}, {{plx::text::pclTABLE_PATH_SIMILARITY, L""}}, {},
       {kSimilarity}},
      {"kernel contrast edges, no table", 9, {plx::metric::xKCWEDI}, {}, {}, {}, {kContrast}},
      {"contrast table named but not there", 1, {plx::metric::lCWED}, {},
       {{plx::text::pclTABLE_PATH_EDGE_CONTRAST, L"/no such folder/contrast.ksq"}}, {},
       {L"The edge contrast table (pclTABLE_PATH_EDGE_CONTRAST) names no file that can be read: /no such "
        L"folder/contrast.ksq"}},
      // Passes: everything given.
      {"similarity with table and radius", 1, {plx::metric::pSIMI, plx::metric::lSIMI_MN},
       {{plx::numeric::pclSEARCH_RADIUS, 100}}, {{plx::text::pclTABLE_PATH_SIMILARITY, TableFile()}}, {}, {}},
      {"connectance and richness given", 1, {plx::metric::cCONNECT, plx::metric::lRPR},
       {{plx::numeric::clTHRESHOLD_DISTANCE, 50}, {plx::numeric::lMAX_CLASS_NUMBER, 4}}, {}, {}, {}},
      {"core area with the fixed depth", 1, {plx::metric::pCORE}, {{plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 10}}, {},
       {{plx::option::pclEDGE_DEPTH_FIXED_USE, true}}, {}},
      // Passes: left-over selections the type never computes.
      {"kernel similarity and contrast in a moving window", 2, {plx::metric::xKSIMI, plx::metric::xKCWEDI}, {}, {}, {},
       {}},
      {"patch similarity and proximity in a moving window", 2, {plx::metric::pSIMI, plx::metric::pPROX}, {}, {}, {},
       {}},
      {"kernel similarity in a whole-landscape run", 1, {plx::metric::xKSIMI}, {}, {}, {}, {}},
      {"richness with the landscape level off", 1, {plx::metric::lRPR}, {}, {}, {{plx::option::DO_NSTD_LANDS_LEVEL_STATS, false}},
       {}},
      {"class similarity with the class level off", 4, {plx::metric::cSIMI_MN}, {}, {},
       {{plx::option::DO_XUNI_CLASS_LEVEL_STATS, false}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = Ready(c.type);
    for (std::int32_t id : c.metrics) model->SetMetricSelected(id, true);
    for (const auto& [id, value] : c.numerics) model->SetNumeric(id, value);
    for (const auto& [id, value] : c.texts) model->SetString(id, value);
    for (const auto& [id, on] : c.options) model->SetOption(id, on);
    Records expected{Info(kChecking)};
    for (const auto& e : c.errors) expected.push_back(Err(e));
    expected.push_back(Info(c.errors.empty() ? kOk : kFailed));
    const Records log = Check(*model, c.errors.empty());
    EXPECT_EQ(expected, log) << plxtest::Show(log);
  }
}

}  // namespace

namespace {

// The check the program runs before every run (the Run command of the window
// program as well as the headless driver): a type that keeps temporary files
// (1, the patch-ID grids; 3, the tiles' cells) is refused when neither the
// folder TMPDIR names nor the system's temporary folder can be written, with
// a line naming TMPDIR; a TMPDIR that names no folder alone refuses nothing.
// The other types write nothing there.
TEST(ConsistencyCheckTest, ATypeWithTemporaryFilesNeedsATemporaryFolderThatCanBeWritten) {
  plxtest::TempDir dir;
  const std::filesystem::path gone = dir.path() / "gone";
  const std::filesystem::path system = dir.path() / "system";
  const char* before = std::getenv("TMPDIR");
  const std::string previous = before ? before : "";
  setenv("TMPDIR", gone.c_str(), 1);
  const std::wstring refusal = L"No folder for temporary files can be written: TMPDIR names " + gone.wstring() +
                               L", and the system's temporary folder " + system.wstring() +
                               L" cannot be written either. Set TMPDIR to a folder this program can write.";
  for (const bool systemUsable : {true, false}) {
    if (systemUsable) std::filesystem::create_directory(system);
    plx::SetSystemTempFolder(system);
    for (int type = 1; type <= 9; ++type) {
      SCOPED_TRACE(testing::Message() << "type " << type << (systemUsable ? "" : ", no system folder"));
      auto model = Ready(type);
      const bool passes = systemUsable || (type != 1 && type != 3);
      const Records expected =
          passes ? Records{Info(kChecking), Info(kOk)} : Records{Info(kChecking), Err(refusal), Info(kFailed)};
      const Records log = Check(*model, passes);
      EXPECT_EQ(expected, log) << plxtest::Show(log);
    }
    std::filesystem::remove(system);
  }
  plx::SetSystemTempFolder({});
  if (before) {
    setenv("TMPDIR", previous.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
