// Every analysis type's settings walked through valid, boundary and invalid
// values: what the consistency check logs for each, what the engines refuse
// it with, and that a run's settings hold what the model holds. The cases are
// written per setting by hand; a setting a type reads without cases here
// fails the walk, so a new setting comes with its cases.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsistencyTestSupport.h"
#include "core/MessageText.h"
#include "core/plx_exception.h"
#include "model/AnalysisTypeTable.h"
#include "model/IOptions.h"
#include "model/IStrings.h"
#include "model/ParameterIds.h"
#include "model/PlxIds.h"
#include "model/RunSettings.h"
#include "model/SettingDeclaration.h"
#include "support/TempDir.h"

namespace {

namespace numeric = plx::numeric;
using plxtest::Err;

const double kNaN = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();

// One value of a setting. `refusal` is the consistency check's line (empty:
// the check passes), with %n for the setting as the refusals name it;
// `engine` the refusal of
// the engine that uses the value, category included (empty: it takes it). The
// maps of the check are 2 rows by 3 columns of 10 m cells, so are the
// engines' cells.
struct ValueCase {
  double number;
  std::wstring text;
  std::wstring refusal;
  std::wstring engine;
  // The check's line after the refusal, when the refusal is in the
  // program's own words that name no setting: the line that names it.
  std::wstring then;
};

ValueCase Number(double value, std::wstring refusal = L"", std::wstring engine = L"") {
  return {value, L"", std::move(refusal), std::move(engine), L""};
}
ValueCase Text(std::wstring value, std::wstring refusal = L"") {
  return {0, std::move(value), std::move(refusal), L"", L""};
}
ValueCase Then(ValueCase c, std::wstring line) {
  c.then = std::move(line);
  return c;
}

const std::wstring kBorder = L"%n must be a number from 0 to 100; it is ";
const std::wstring kCount = L"%n must be a whole number of 1 or more; it is ";
const std::wstring kMap = L"the map /data/map0.asc";
const std::wstring kCountEngine = L"Bad parameter: the sample count is ";

std::vector<ValueCase> BorderCases() {
  return {Number(0),
          Number(99.5),
          Number(100),
          Number(-0.5, kBorder + L"-0.5."),
          Number(100.5, kBorder + L"100.5."),
          Number(kNaN, kBorder + L"nan."),
          Number(kInf, kBorder + L"inf.")};
}

// A count of samples is whole: 2.7 would draw 2.
std::vector<ValueCase> CountCases() {
  const auto refused = [](const std::wstring& shown) {
    return Number(0, kCount + shown + L".",
                  kCountEngine + shown + L"; a whole number of samples, at least 1, must be asked for.");
  };
  std::vector<ValueCase> cases = {Number(1), Number(2), Number(1e6)};
  for (const auto& [value, shown] : std::vector<std::pair<double, std::wstring>>{
           {0.999, L"0.999"}, {1.5, L"1.5"}, {2.7, L"2.7"}, {0, L"0"}, {-1, L"-1"}, {kNaN, L"nan"}, {kInf, L"inf"}}) {
    ValueCase c = refused(shown);
    c.number = value;
    cases.push_back(c);
  }
  return cases;
}

// A square side in use (the ready model's windows are squares of one cell):
// whole metres of one cell (10 m) at least, laid in whole cells about the
// centre, and no larger than the map's 2 rows. The engine judges the same by
// the same declaration when it lays the window.
std::vector<ValueCase> SideCases() {
  const std::wstring range = L"%n must be a number of 1 or more; it is ";
  return {Number(10),
          Number(19.9),  // read whole: 19, half of it below one cell: one cell across
          Number(20, L"%n is 20 m: the window, 3 cells across on cells of 10 m, is larger than " + kMap +
                         L" (2 rows, 3 columns): no window can be placed."),
          Number(5, L"%n is 5 m, shorter than one cell (10 m) of " + kMap + L"."),
          Number(0.5, range + L"0."),
          Number(-3, range + L"-3."),
          // NaN is refused as given, not as the 0 its truncation would be.
          Number(kNaN, range + L"nan.")};
}

// Radii: the ready model's windows are squares, so no radius counts.
std::vector<ValueCase> WindowCases() { return {Number(0), Number(1), Number(2), Number(5), Number(-3)}; }

// Shapes: a square or a circle (the ready model's radii give windows of one
// cell); the stencil lays no other, the hexagon (2) included, and a code is
// whole (1.5 is no circle). The engine judges the code by the same rule (the
// headless runs show it).
std::vector<ValueCase> ShapeCases() {
  const std::wstring codes = L"%n must be 0 or 1; it is ";
  return {Number(0), Number(1), Number(1.5, codes + L"1.5."), Number(2, codes + L"2."), Number(5, codes + L"5."),
          Number(-3, codes + L"-3.")};
}

// An option read by the kernel metrics only with a choice the ready model
// does not make (conductance, a resistant kernel): either value passes.
std::vector<ValueCase> UnreadOption() { return {Number(0), Number(1)}; }


std::map<std::int32_t, std::vector<ValueCase>> Cases() {
  std::map<std::int32_t, std::vector<ValueCase>> cases;
  for (std::int32_t id : {numeric::BORDER_PERCENT_XMWA, numeric::BORDER_PERCENT_XUNI, numeric::BORDER_PERCENT_PUPP,
                          numeric::BORDER_PERCENT_RWOV, numeric::BORDER_PERCENT_RNOV})
    cases[id] = BorderCases();
  cases[numeric::SAMPLE_COUNT_RWOV] = CountCases();
  cases[numeric::SAMPLE_COUNT_RNOV] = CountCases();
  for (std::int32_t id : {numeric::KERNEL_SQUARE_SIDE_XMWA, numeric::KERNEL_SQUARE_SIDE_PUPP,
                          numeric::KERNEL_SQUARE_SIDE_RWOV, numeric::KERNEL_SQUARE_SIDE_RNOV})
    cases[id] = SideCases();
  for (std::int32_t id : {numeric::KERNEL_CIRCLE_RADIUS_XMWA, numeric::KERNEL_CIRCLE_RADIUS_PUPP,
                          numeric::KERNEL_CIRCLE_RADIUS_RWOV, numeric::KERNEL_CIRCLE_RADIUS_RNOV})
    cases[id] = WindowCases();
  for (std::int32_t id : {numeric::KERNEL_SHAPE_XMWA, numeric::KERNEL_SHAPE_PUPP, numeric::KERNEL_SHAPE_RWOV,
                          numeric::KERNEL_SHAPE_RNOV})
    cases[id] = ShapeCases();
  // Whole metres of at least one cell (10 m), and no more than the map's 2
  // rows: a longer side lays no tile. The engine says the same of a side
  // below one cell in its own words.
  const std::wstring tileEngine = L"Bad parameter: the tile side (TILE_SIZE_XUNI) is ";
  const std::wstring tileRange = L"%n must be a number of 1 or more; it is 0.";
  cases[numeric::TILE_SIZE_XUNI] = {
      Number(10),
      Number(29.9),
      Number(9.9, L"%n is 9 m, shorter than one cell (10 m) of " + kMap + L".",
             tileEngine + L"9 m, shorter than one cell of 10 m."),
      Number(0, tileRange, tileEngine + L"0 m, shorter than one cell of 10 m."),
      Number(kNaN, L"%n must be a number of 1 or more; it is nan.",
             tileEngine + L"0 m, shorter than one cell of 10 m."),
      Number(30, L"%n is 30 m, 3 cells of 10 m, longer than " + kMap + L" (2 rows, 3 columns): no tile can be laid.")};
  const std::wstring noTileGrid = plx::GetMessageText(39);
  cases[plx::text::XUPT_GRID_INFO] = {Text(L"/in/tiles.asc"),
                                      Then(Text(L"", noTileGrid), L"Setting: %n, read always.")};
  // The points come from a grid when the option is set, else from the table:
  // the ready model names a table and no grid.
  cases[plx::option::PUPP_USE_GRID] = {
      Number(0), Then(Number(1, kNoPointGrid),
                      L"Setting: The points grid of User provided points (PUPP_GRID_INFO), read while PUPP_USE_GRID "
                      L"is 1.")};
  const std::wstring unsigned_ = WidenString(plxtest::DataFile("table_contrast.ksq"));
  cases[plx::text::PUPP_TABLE_PATH] = {
      Text(PointTableFile()), Then(Text(L"", kNoPointTable), L"Setting: %n, read while PUPP_USE_GRID is 0."),
      Text(L"/in/p.kpt", L"%n names no file that can be read: /in/p.kpt"),
      Text(unsigned_, L"%n must name a point table (KPT_TABLE, *.kpt); " + unsigned_ +
                          L" is not one: its first line that is no comment is not KPT_TABLE.")};
  cases[plx::text::PUPP_GRID_INFO] = {Text(L"/in/p.asc"), Text(L"")};  // not read while the table is used
  // The lattice of sample cells is read for conductance alone, which the
  // ready model does not select: the check leaves it, the engine that reads
  // it judges it.
  const std::wstring percent = L"Bad parameter: the sampling intensity percentage is ";
  const std::wstring percentRule = L"; it must be above 0 and at most 100.";
  cases[numeric::UNIPOINTS_PERCENTAGE] = {Number(100), Number(0.5),
                                          Number(100.5, L"", percent + L"100.5" + percentRule),
                                          Number(0, L"", percent + L"0" + percentRule),
                                          Number(kInf, L"", percent + L"inf" + percentRule)};
  // Every kernel metric spreads over the bandwidth: the check refuses it in
  // its words, the engine in its own.
  const std::wstring bandwidth = L"Bad parameter: kernel bandwidth ";
  const std::wstring above = L"%n must be a number above 0; it is ";
  // One cell (10 m) at least, as the other distances: a kernel shorter than
  // a cell reaches its centre alone and weighs every metric to 0.
  cases[numeric::UNIPOINTS_BANDWIDTH] = {Number(10), Number(1e9),
                                         Number(9.99, L"%n is 9.99 m, shorter than one cell (10 m) of " + kMap + L".",
                                                bandwidth + L"9.99 is below the cell size 10."),
                                         Number(0.001, L"%n is 0.001 m, shorter than one cell (10 m) of " + kMap + L".",
                                                bandwidth + L"0.001 is below the cell size 10."),
                                         Number(0, above + L"0.", bandwidth + L"0 is not above 0."),
                                         Number(-5, above + L"-5.", bandwidth + L"-5 is not above 0."),
                                         Number(kNaN, above + L"nan.", bandwidth + L"nan is not above 0."),
                                         Number(kInf, above + L"inf.", bandwidth + L"inf is not above 0.")};
  const std::wstring distance = L"Bad parameter: sample point distance ";  // with the map's cell size
  cases[numeric::UNIPOINTS_CELL_DISTANCE] = {Number(10), Number(1e6),
                                             Number(9.5, L"", distance + L"9.5 is below the cell size 10."),
                                             Number(0, L"", distance + L"0 is below the cell size 10."),
                                             Number(kNaN, L"", distance + L"nan is below the cell size 10.")};
  const std::wstring functions = L"%n must be 0, 1 or 2; it is ";
  // A code is whole: the check refuses 2.9, which the engine would be given
  // as 2.
  cases[numeric::UNIPOINTS_KERNEL_FUNCTION] = {
      Number(0), Number(2), Number(2.9, functions + L"2.9."),
      Number(3, functions + L"3.", L"Input error: unknown kernel type [3]"),
      Number(-1, functions + L"-1.", L"Input error: unknown kernel type [-1]")};
  // Read by every type. The distances and the class number are asked for
  // only by the metrics that need them (not those of the ready model).
  const std::wstring rule = L"Bad parameter: the neighbour rule (NEIGHBORHOOD_RULE) is ";
  const std::wstring fourOrEight = L"%n must be 4 or 8; it is ";
  cases[numeric::NEIGHBORHOOD_RULE] = {Number(4), Number(8),
                                       Number(4.5, fourOrEight + L"4.5.", rule + L"4.5; it must be 4 or 8."),
                                       Number(8.7, fourOrEight + L"8.7.", rule + L"8.7; it must be 4 or 8."),
                                       Number(6, fourOrEight + L"6.", rule + L"6; it must be 4 or 8."),
                                       Number(0, fourOrEight + L"0.", rule + L"0; it must be 4 or 8."),
                                       Number(kNaN, fourOrEight + L"nan.", rule + L"nan; it must be 4 or 8.")};
  // A percentage of the interface with the background or the boundary: the
  // check and the reading of a run's settings refuse any other.
  const std::wstring share = L"%n must be a number from 0 to 100; it is ";
  const std::wstring shareRead = L"Bad parameter: the background / boundary edge proportion (clBGND_PART_EDGE_VAL) is ";
  const std::wstring shareRule = L"; it must be from 0 to 100 (percent).";
  cases[numeric::clBGND_PART_EDGE_VAL] = {
      Number(0), Number(50), Number(100), Number(12.5),
      Number(150, share + L"150.", shareRead + L"150" + shareRule),
      Number(-50, share + L"-50.", shareRead + L"-50" + shareRule),
      Number(kNaN, share + L"nan.", shareRead + L"nan" + shareRule)};
  // Read only where a selected metric needs them, which the ready model's
  // do not (a table below judges them where one does).
  for (std::int32_t id : {numeric::pclSEARCH_RADIUS, numeric::clTHRESHOLD_DISTANCE, numeric::lMAX_CLASS_NUMBER})
    cases[id] = {Number(0), Number(1), Number(-1), Number(kInf)};
  const std::wstring intensity = L"Bad parameter: the sampling intensity type (UNIPOINTS_INTENSITY_TYPE) is ";
  const std::wstring intensityRule = L"; it must be 1 (a percentage of the landscape) or 2 (a distance between sample "
                                     L"cells).";
  cases[numeric::UNIPOINTS_INTENSITY_TYPE] = {Number(1), Number(2), Number(0, L"", intensity + L"0" + intensityRule),
                                              Number(7, L"", intensity + L"7" + intensityRule),
                                              Number(1.5, L"", L"")};  // read by conductance alone
  // The class property tables, read where a selected metric needs them,
  // which the ready model's do not (a table below judges them where one
  // does; the similarity table is read by the kernel types' xKSIMI). The
  // class descriptor table, when given, is read for every map.
  const std::wstring descriptors = DescriptorFile();
  cases[plx::text::pclTABLE_PATH_EDGE_CONTRAST] = {Text(L""), Text(L"/in/none.ksq"), Text(TableFile())};
  cases[plx::text::pclTABLE_PATH_SIMILARITY] = {Text(TableFile())};
  cases[plx::text::pclTABLE_PATH_EDGE_DEPTH] = {Text(L""), Text(L"/in/none.ksq")};
  cases[plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS] = {
      Text(L""), Text(descriptors), Text(L"/in/none.kcd", L"%n names no file that can be read: /in/none.kcd"),
      Text(TableFile(), L"%n must name a class descriptor table (header ID, Name, Enabled, IsBackground; *.kcd); " +
                            TableFile() + L" is not one: its first line that is no comment is not ID, Name, Enabled, "
                                          L"IsBackground.")};
  cases[plx::option::pclEDGE_DEPTH_FIXED_USE] = {Number(0), Number(1)};
  cases[numeric::pclEDGE_DEPTH_FIXED_VAL] = {Number(-1), Number(0), Number(30)};
  // The patch ID grid of a whole landscape, beside a map in no folder the
  // check can judge; the automatic save, whose base the ready model does not
  // give.
  cases[plx::option::GENERATE_PATCH_ID_FILE] = {Number(0), Number(1)};
  cases[plx::option::AUTO_SAVE_RESULTS] = {
      Number(0), Then(Number(1, kAutoSave),
                      L"Setting: The result base path (OUTPUT_FOLDER_PATH), read while AUTO_SAVE_RESULTS is 1.")};
  cases[plx::text::OUTPUT_FOLDER_PATH] = {Text(L""), Text(L"/no/such/folder/res")};
  for (std::int32_t id : {plx::option::xUSE_SOURCE_PROBABILITY_TABLE, plx::option::xUSE_SOURCE_PROBABILITY_GRID,
                          plx::option::xUSE_SOURCE_PROBABILITY_NONE, plx::option::xUSE_RESISTANCE_TABLE,
                          plx::option::xUSE_RESISTANCE_GRID})
    cases[id] = UnreadOption();
  // Judged where they count, with the choice of source, by the kernel inputs'
  // own check (the headless runs show it).
  for (std::int32_t id :
       {plx::text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, plx::text::XCELL_CONNECTEDNESS_PROBABILITY_GRID,
        plx::text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, plx::text::XCELL_CONNECTEDNESS_RESISTANCE_GRID})
    cases[id] = {Text(L""), Text(L"/in/none")};
  // A resistant kernel (any type but 0) needs a choice of resistances,
  // which the ready model does not make.
  const std::wstring noResistance =
      L"A resistant kernel (UNIPOINTS_KERNEL_TYPE) needs resistances and none are chosen: the resistance table "
      L"(xUSE_RESISTANCE_TABLE) or the resistance grid (xUSE_RESISTANCE_GRID).";
  const std::wstring kernelType = L"Bad parameter: the kernel type (UNIPOINTS_KERNEL_TYPE) is ";
  cases[numeric::UNIPOINTS_KERNEL_TYPE] = {
      Number(0), Number(1, noResistance),
      Number(2, L"%n must be 0 or 1; it is 2.", kernelType + L"2; it must be 0 (standard) or 1 (resistant)."),
      Number(-1, L"%n must be 0 or 1; it is -1.", kernelType + L"-1; it must be 0 (standard) or 1 (resistant).")};
  return cases;
}

void Put(plx::IModel_CAT& model, const plx::SettingDeclaration& setting, const ValueCase& c) {
  switch (setting.kind) {
    case plx::SettingKind::kText:
      ASSERT_EQ(model.SetString(setting.id, c.text), plx::STATUS_OK);
      break;
    case plx::SettingKind::kOption:
      ASSERT_EQ(model.SetOption(setting.id, c.number != 0), plx::STATUS_OK);
      break;
    default:
      ASSERT_EQ(model.SetNumeric(setting.id, c.number), plx::STATUS_OK);
  }
}

std::wstring WithName(std::wstring text, const plx::SettingDeclaration& setting) {
  const std::wstring name = plx::SettingTitle(setting);
  const std::size_t at = text.find(L"%n");
  if (at != std::wstring::npos) text.replace(at, 2, name);
  return text;
}

// What the engine that uses the value says of it, through the setting's rule.
std::wstring EngineVerdict(const plx::SettingDeclaration& setting, const plx::SettingValue& value, double cellSize) {
  if (!setting.rule) return L"";
  const plx::SettingRule& rule = *setting.rule;
  // A whole setting reaches the engine as an int (a code the check refuses
  // for not being whole, truncated); only it is shown as one.
  const bool whole = setting.kind == plx::SettingKind::kWhole;
  const double truncated = std::isnan(value.number) ? 0 : std::trunc(std::clamp(value.number, -2e9, 2e9));
  const std::int32_t asWhole = whole ? static_cast<std::int32_t>(truncated) : 0;
  // A window's size is judged by the engine as the check judges it (the
  // headless runs show both).
  if (rule.span == plx::SettingSpan::kWindowSide || rule.span == plx::SettingSpan::kWindowRadius) return L"";
  // The value's rule first, then what it spans, as the engines judge.
  const bool accepted = whole ? plx::Accepts(rule, asWhole) : plx::Accepts(rule, value.number);
  if (*rule.badValue != L'\0' && !accepted)
    return whole ? plx::BadValueText(rule, asWhole) : plx::BadValueText(rule, value.number);
  if (rule.span == plx::SettingSpan::kNone || plx::CoversACell(value.number, cellSize)) return L"";
  return whole ? plx::BelowOneCellText(rule, asWhole, cellSize) : plx::BelowOneCellText(rule, value.number, cellSize);
}

// The walk: every type, every setting its row names, every case of that
// setting; the check's log, the engine's verdict and the run's settings.
TEST(SettingDeclarations, EveryTypesSettingsThroughValidBoundaryAndInvalidValues) {
  const auto cases = Cases();
  for (const plx::AnalysisTypeEntry* entry = plx::AnalysisTypesBegin(); entry != plx::AnalysisTypesEnd(); ++entry) {
    std::vector<std::int32_t> ids;
    for (const plx::SettingDeclaration* d = plx::SettingsBegin(); d != plx::SettingsEnd(); ++d)
      if (d->everyType) ids.push_back(d->id);
    for (const std::int32_t id : entry->settings)
      if (id != 0) ids.push_back(id);
    for (const std::int32_t id : ids) {
      const plx::SettingDeclaration* setting = plx::FindSetting(id);
      ASSERT_NE(setting, nullptr) << id;
      EXPECT_NE(setting->rule, nullptr) << "a run reads " << NarrowString(setting->name) << " by no rule";
      // The numbers reach the run through its settings; the kernel metrics'
      // sources are read by the providers of the kernels, the fixed edge
      // depth by the edge depth table it stands for.
      if (setting->kind != plx::SettingKind::kText && setting->kind != plx::SettingKind::kOption &&
          id != numeric::pclEDGE_DEPTH_FIXED_VAL) {
        EXPECT_NE(setting->bind, nullptr) << "a run would not read " << NarrowString(setting->name);
      }
      const auto found = cases.find(id);
      ASSERT_NE(found, cases.end()) << "no cases for " << NarrowString(setting->name);
      for (const ValueCase& c : found->second) {
        SCOPED_TRACE(testing::Message() << NarrowString(entry->name) << " " << NarrowString(setting->name) << " = "
                                        << c.number << " '" << NarrowString(c.text) << "'");
        auto model = Ready(entry->type);
        Put(*model, *setting, c);
        const bool passes = c.refusal.empty();
        Records expected = passes ? Records{Info(kChecking), Info(kOk)}
                                  : Records{Info(kChecking), Err(WithName(c.refusal, *setting))};
        if (!c.then.empty()) expected.push_back(Err(WithName(c.then, *setting)));
        if (!passes) expected.push_back(Info(kFailed));
        const Records log = Check(*model, passes);
        EXPECT_EQ(expected, log) << plxtest::Show(log);
        // A rule that refuses a value as soon as a run reads it fails the
        // reading; every other value is read, and judged by its engine.
        std::wstring thrown;
        try {
          plx::ReadRunSettings(*model, entry->type, 10);
        } catch (const plx_exception& e) {
          thrown = e.wtext();
        }
        const bool atRead = setting->rule && setting->rule->refusedWhenRead;
        EXPECT_EQ(thrown, atRead ? c.engine : L"");
        if (!atRead) {
          EXPECT_EQ(EngineVerdict(*setting, plx::ReadSetting(*model, *setting), 10), c.engine);
        }
      }
    }
  }
}

// The distances, the class count and the class property tables that a
// selected metric needs: judged by their rule where one needs them (a value
// given, a table's kind and values; one not given is refused in the words
// the program has always used, then the setting named), left alone where
// none does. A table is named with the line and the rule its value breaks.
TEST(SettingDeclarations, DistancesTheClassCountAndTablesAreJudgedWhereAMetricNeedsThem) {
  plxtest::TempDir dir;
  const auto file = [&dir](const char* name, const std::string& bytes) {
    plxtest::WriteBytes(dir.path() / name, bytes);
    return WidenString((dir.path() / name).string());
  };
  const std::wstring weights = TableFile();
  const std::wstring percent =
      file("percent.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0, 50, 100\r\n50, 0, 25\r\n100, 25, 0\r\n");
  const std::wstring linear = file("linear.kln", "KLN_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0.5, 0.25, 1\r\n");
  const std::wstring above = file("above.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2)\r\n1, 1.5\r\n1.5, 1\r\n");
  const std::wstring depths = file("depths.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2)\r\n0, 30\r\n30, 0\r\n");
  const std::wstring negative = file("negative.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2)\r\n0, -10\r\n-10, 0\r\n");
  const std::wstring wide = file("wide.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2)\r\n0, 1e9\r\n1e9, 0\r\n");
  const std::wstring kindRefusal = L"%n must name a square class table (KSQ_TABLE, *.ksq); ";
  const struct {
    std::int32_t id;
    std::int32_t metric;  // that needs it
    double value;
    std::wstring text;     // for a table
    std::wstring refusal;  // %n: the setting's title
    std::wstring then;     // the line after it, naming the setting
  } cases[] = {
      {numeric::pclSEARCH_RADIUS, plx::metric::pPROX, 0, L"", L"", L""},
      {numeric::pclSEARCH_RADIUS, plx::metric::pPROX, 120, L"", L"", L""},
      {numeric::pclSEARCH_RADIUS, plx::metric::pPROX, kInf, L"", L"%n must be a number of 0 or more; it is inf.", L""},
      {numeric::pclSEARCH_RADIUS, plx::metric::pPROX, -1, L"", L"A search_radius is required but not set.",
       L"Setting: %n, read while a selected metric searches around its patches (proximity, similarity)."},
      {numeric::pclSEARCH_RADIUS, plx::metric::pAREA, kInf, L"", L"", L""},
      {numeric::clTHRESHOLD_DISTANCE, plx::metric::cCONNECT, 30, L"", L"", L""},
      {numeric::clTHRESHOLD_DISTANCE, plx::metric::cCONNECT, kInf, L"",
       L"%n must be a number of 0 or more; it is inf.", L""},
      {numeric::clTHRESHOLD_DISTANCE, plx::metric::cCONNECT, kNaN, L"", L"A threshold value is required but not set.",
       L"Setting: %n, read while a selected metric joins patches within it (connectance)."},
      {numeric::lMAX_CLASS_NUMBER, plx::metric::lRPR, 1, L"", L"", L""},
      {numeric::lMAX_CLASS_NUMBER, plx::metric::lRPR, 13, L"", L"", L""},
      {numeric::lMAX_CLASS_NUMBER, plx::metric::lRPR, 0.5, L"", L"%n must be a whole number of 1 or more; it is 0.5.",
       L""},
      {numeric::lMAX_CLASS_NUMBER, plx::metric::lRPR, 5.5, L"", L"%n must be a whole number of 1 or more; it is 5.5.",
       L""},
      {numeric::lMAX_CLASS_NUMBER, plx::metric::lRPR, -1, L"", L"A maximum number of classes is required but not set.",
       L"Setting: %n, read while the relative patch richness (lRPR) is selected."},
      // Contrast weights and similarities are fractions of 1, as source
      // probabilities are; an edge depth is 0 or more.
      {plx::text::pclTABLE_PATH_EDGE_CONTRAST, plx::metric::lCWED, 0, weights, L"", L""},
      {plx::text::pclTABLE_PATH_EDGE_CONTRAST, plx::metric::lCWED, 0, percent,
       L"%n holds 50 on line 3 of " + percent + L": each of its values must be a number from 0 to 1.", L""},
      {plx::text::pclTABLE_PATH_EDGE_CONTRAST, plx::metric::cTECI, 0, linear,
       kindRefusal + linear + L" is not one: its first line that is no comment does not begin with KSQ_TABLE.", L""},
      {plx::text::pclTABLE_PATH_EDGE_CONTRAST, plx::metric::pECON, 0, L"",
       L"The metric selection require the Edge Constrast table but the table is not loaded.",
       L"Setting: %n, read while a selected metric weighs edges by their contrast (CWED, TECI, ECON, xKCWEDI)."},
      {plx::text::pclTABLE_PATH_EDGE_CONTRAST, plx::metric::lCWED, 0, dir.File(L"none.ksq"),
       L"%n names no file that can be read: " + dir.File(L"none.ksq"), L""},
      {plx::text::pclTABLE_PATH_EDGE_CONTRAST, plx::metric::lTA, 0, percent, L"", L""},  // no metric reads it
      {plx::text::pclTABLE_PATH_SIMILARITY, plx::metric::pSIMI, 0, weights, L"", L""},
      {plx::text::pclTABLE_PATH_SIMILARITY, plx::metric::pSIMI, 0, above,
       L"%n holds 1.5 on line 3 of " + above + L": each of its values must be a number from 0 to 1.", L""},
      {plx::text::pclTABLE_PATH_SIMILARITY, plx::metric::cSIMI_MN, 0, L"",
       L"The metric selection require the Similarity table but the table is not loaded.",
       L"Setting: %n, read while a selected metric weighs neighbours by their similarity (SIMI, xKSIMI)."},
      {plx::text::pclTABLE_PATH_EDGE_DEPTH, plx::metric::pCORE, 0, depths, L"", L""},
      {plx::text::pclTABLE_PATH_EDGE_DEPTH, plx::metric::pCORE, 0, wide, L"", L""},
      {plx::text::pclTABLE_PATH_EDGE_DEPTH, plx::metric::cTCA, 0, negative,
       L"%n holds -10 on line 3 of " + negative + L": each of its values must be a number of 0 or more.", L""},
      {plx::text::pclTABLE_PATH_EDGE_DEPTH, plx::metric::lTCA, 0, L"",
       L"The metric selection require the Edge Depth table but the table is not loaded.",
       L"Setting: %n, read while pclEDGE_DEPTH_FIXED_USE is 0 and a selected metric measures core areas."},
  };
  for (const auto& c : cases) {
    const plx::SettingDeclaration& setting = *plx::FindSetting(c.id);
    SCOPED_TRACE(testing::Message() << NarrowString(setting.name) << " = " << c.value << " '" << NarrowString(c.text)
                                    << "' for " << c.metric);
    auto model = Ready(plx::ANALYSIS_NSTD);
    ASSERT_EQ(model->SetMetricSelected(c.metric, true), plx::STATUS_OK);
    if (setting.kind == plx::SettingKind::kText) {
      ASSERT_EQ(model->SetString(c.id, c.text), plx::STATUS_OK);
    } else {
      ASSERT_EQ(model->SetNumeric(c.id, c.value), plx::STATUS_OK);
    }
    // The other things the metric reads, given.
    model->SetNumeric(numeric::pclSEARCH_RADIUS, c.id == numeric::pclSEARCH_RADIUS ? c.value : 30);
    if (c.id != plx::text::pclTABLE_PATH_SIMILARITY) model->SetString(plx::text::pclTABLE_PATH_SIMILARITY, weights);
    const bool passes = c.refusal.empty();
    Records expected = passes ? Records{Info(kChecking), Info(kOk)}
                              : Records{Info(kChecking), Err(WithName(c.refusal, setting))};
    if (!c.then.empty()) expected.push_back(Err(WithName(c.then, setting)));
    if (!passes) expected.push_back(Info(kFailed));
    const Records log = Check(*model, passes);
    EXPECT_EQ(expected, log) << plxtest::Show(log);
  }
}

// The fixed edge depth counts in place of the table where core areas are
// measured and the option is set: a depth of 0 or more.
TEST(SettingDeclarations, TheFixedEdgeDepthIsJudgedInPlaceOfTheTable) {
  const struct {
    bool fixed;
    double depth;
    std::wstring refusal;
  } cases[] = {
      {true, 30, L""},
      {true, 0, L""},
      {true, -1, L"The fixed edge depth (pclEDGE_DEPTH_FIXED_VAL) must be a number of 0 or more; it is -1."},
      {true, kNaN, L"The fixed edge depth (pclEDGE_DEPTH_FIXED_VAL) must be a number of 0 or more; it is nan."},
      // Not used: the table is, and it is not given.
      {false, -1, L"The metric selection require the Edge Depth table but the table is not loaded."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fixed << " " << c.depth);
    auto model = Ready(plx::ANALYSIS_NSTD);
    model->SetMetricSelected(plx::metric::pCORE, true);
    model->SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, c.fixed);
    model->SetNumeric(numeric::pclEDGE_DEPTH_FIXED_VAL, c.depth);
    const Records log = Check(*model, c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_EQ(log, (Records{Info(kChecking), Info(kOk)})) << plxtest::Show(log);
    } else {
      ASSERT_GE(log.size(), 3u) << plxtest::Show(log);
      EXPECT_EQ(log[1], Err(c.refusal)) << plxtest::Show(log);
    }
  }
}

// The option and text sets hold exactly the declared options and texts, in
// declaration order, each under its declared name, and every id declared has
// its slot: nothing registers them a second time by number.
TEST(SettingDeclarations, OptionsAndTextsAreRegisteredFromTheirDeclarations) {
  auto options = plx::CreateOptions();
  auto texts = plx::CreateStrings();
  std::vector<std::int32_t> optionIds, textIds;
  for (const plx::SettingDeclaration* d = plx::SettingsBegin(); d != plx::SettingsEnd(); ++d) {
    SCOPED_TRACE(NarrowString(d->name));
    if (d->kind == plx::SettingKind::kOption) {
      optionIds.push_back(d->id);
      EXPECT_EQ(options->NameById(d->id), d->name);
      EXPECT_EQ(options->Set(d->id, true), plx::STATUS_OK);
      EXPECT_TRUE(options->GetValue(d->id));
    } else if (d->kind == plx::SettingKind::kText) {
      textIds.push_back(d->id);
      EXPECT_EQ(texts->NameById(d->id), d->name);
      EXPECT_EQ(texts->Set(d->id, L"x"), plx::STATUS_OK);
      EXPECT_EQ(texts->GetValue(d->id), L"x");
    }
  }
  EXPECT_EQ(options->GetIds(), optionIds);
  EXPECT_EQ(texts->GetIds(), textIds);
  EXPECT_EQ(optionIds.size(), 49u);
  EXPECT_EQ(textIds.size(), 13u);
  // One past the last declared id has no slot.
  EXPECT_EQ(plx::SettingSlots(plx::SettingKind::kOption, plx::OPTION_ID_BASE), 55u);
  EXPECT_EQ(plx::SettingSlots(plx::SettingKind::kText, plx::STRING_ID_BASE), 14u);
  EXPECT_EQ(texts->Set(plx::STRING_ID_BASE + 14, L"x"), plx::STATUS_BAD_ID);
}

// What a value editor refuses as it is typed: the declared range of the
// setting, named as the page names it, with the value and the rule; what the
// value spans in a map is left to the check.
TEST(SettingDeclarations, AnEntryIsRefusedByTheDeclaredRange) {
  const struct {
    std::int32_t id;
    double value;
    std::wstring refusal;
  } cases[] = {
      {numeric::KERNEL_CIRCLE_RADIUS_XMWA, -5,
       L"The round radius of Moving window (KERNEL_CIRCLE_RADIUS_XMWA) must be a number of 1 or more; it is -5."},
      {numeric::KERNEL_SQUARE_SIDE_RWOV, 0.5,
       L"The square side length of Random points with overlap (KERNEL_SQUARE_SIDE_RWOV) must be a number of 1 or more; "
       L"it is 0.5."},
      {numeric::KERNEL_SQUARE_SIDE_RWOV, 1, L""},  // below one cell of most maps: the check judges that
      {numeric::TILE_SIZE_XUNI, 0,
       L"The tile side length of Uniform tiles (TILE_SIZE_XUNI) must be a number of 1 or more; it is 0."},
      {numeric::BORDER_PERCENT_PUPP, 100.5,
       L"The border / nodata percentage of User provided points (BORDER_PERCENT_PUPP) must be a number from 0 to 100; "
       L"it is 100.5."},
      {numeric::BORDER_PERCENT_PUPP, 100, L""},
      {numeric::SAMPLE_COUNT_RNOV, 0,
       L"The sample count of Random points without overlap (SAMPLE_COUNT_RNOV) must be a whole number of 1 or more; "
       L"it is 0."},
      // Codes and counts are whole numbers.
      {numeric::SAMPLE_COUNT_RWOV, 2.7,
       L"The sample count of Random points with overlap (SAMPLE_COUNT_RWOV) must be a whole number of 1 or more; it "
       L"is 2.7."},
      {numeric::SAMPLE_COUNT_RWOV, 3, L""},
      {numeric::NEIGHBORHOOD_RULE, 4.5, L"The cell neighbourhood rule (NEIGHBORHOOD_RULE) must be 4 or 8; it is 4.5."},
      {numeric::KERNEL_SHAPE_XMWA, 0.5, L"The window shape of Moving window (KERNEL_SHAPE_XMWA) must be 0 or 1; it is "
                                        L"0.5."},
      {numeric::lMAX_CLASS_NUMBER, 5.5,
       L"The maximum number of classes (lMAX_CLASS_NUMBER) must be a whole number of 1 or more; it is 5.5."},
      // Whether a bandwidth reaches one cell the check judges with the map.
      {numeric::UNIPOINTS_BANDWIDTH, 0.001, L""},
      {numeric::UNIPOINTS_BANDWIDTH, 0,
       L"The kernel radius (bandwidth) of Cell metrics (UNIPOINTS_BANDWIDTH) must be a number above 0; it is 0."},
      {numeric::UNIPOINTS_PERCENTAGE, 150,
       L"The percentage of landscape sampled of Cell metrics (UNIPOINTS_PERCENTAGE) must be a number above 0 and at "
       L"most 100; it is 150."},
      {numeric::UNIPOINTS_PERCENTAGE, 0,
       L"The percentage of landscape sampled of Cell metrics (UNIPOINTS_PERCENTAGE) must be a number above 0 and at "
       L"most 100; it is 0."},
      {numeric::UNIPOINTS_PERCENTAGE, 0.01, L""},  // whether it gives a sample cell, the engine judges with the map
      {numeric::pclEDGE_DEPTH_FIXED_VAL, -1,
       L"The fixed edge depth (pclEDGE_DEPTH_FIXED_VAL) must be a number of 0 or more; it is -1."},
      // A negative distance or count typed clears it, as the pages say
      // ("Search radius is unknown."); a given one keeps the rule.
      {numeric::pclSEARCH_RADIUS, -7, L""},
      {numeric::pclSEARCH_RADIUS, 0, L""},
      {numeric::lMAX_CLASS_NUMBER, -3, L""},
      {numeric::lMAX_CLASS_NUMBER, 0,
       L"The maximum number of classes (lMAX_CLASS_NUMBER) must be a whole number of 1 or more; it is 0."},
      {numeric::clBGND_PART_EDGE_VAL, 101,
       L"The background / boundary edge proportion (clBGND_PART_EDGE_VAL) must be a number from 0 to 100; it is 101."},
      {numeric::UNIPOINTS_CELL_DISTANCE, 0,
       L"The sampling distance of Cell metrics (UNIPOINTS_CELL_DISTANCE) must be a number above 0; it is 0."},
      {numeric::UNIPOINTS_CELL_DISTANCE, 1, L""},  // below one cell of most maps: the check judges that
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NarrowString(plx::FindSetting(c.id)->name));
    EXPECT_EQ(plx::EntryRefusal(c.id, c.value), c.refusal);
  }
  EXPECT_EQ(plx::RangeText(plx::kNeighbourRule), L"4 or 8");
  EXPECT_EQ(plx::RangeText(plx::kKernelFunctionRule), L"0, 1 or 2");
}

}  // namespace
