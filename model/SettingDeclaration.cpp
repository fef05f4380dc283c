#include "model/SettingDeclaration.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "core/IModel_CAT.h"
#include "core/MessageText.h"
#include "core/plx_exception.h"
#include "model/PlxIds.h"
#include "model/RunSettings.h"

namespace plx {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNotSet = -1.0;  // a distance or count the user has not given yet
constexpr wchar_t kBadParameter[] = L"Bad parameter: ";

// A rule of a range only, texts given after it.
constexpr SettingRule Range(double low, bool lowIncluded, double high, bool highIncluded) {
  return SettingRule{low, lowIncluded, high, highIncluded, {0, 0, 0}, 0, false, false, false,
                     L"",  L"",          L"",  L"",          L"",     0};
}

constexpr SettingRule WithTexts(SettingRule rule, const wchar_t* category, const wchar_t* badValue,
                                const wchar_t* refusal) {
  rule.category = category;
  rule.badValue = badValue;
  rule.refusal = refusal;
  return rule;
}

constexpr SettingRule Required(std::int32_t message) {
  SettingRule rule = Range(-kInf, true, kInf, true);
  rule.required = true;
  rule.refusalMessage = message;
  return rule;
}

// Neither the fixed edge depth nor the point and tile sources are judged by
// an engine: only the consistency check refuses them.
const SettingRule kEdgeDepthRule = WithTexts(
    Range(0, true, kInf, false), L"", L"",
    L"The fixed edge depth %s must be a finite number of 0 or more; it is %s.");
const SettingRule kTileGridRule = Required(39);
const SettingRule kPointGridRule = Required(38);
const SettingRule kPointTableRule = Required(37);

// The bindings: where a run's settings keep each value.
using Bind = void (*)(RunSettings&, const SettingValue&);
std::int32_t Whole(const SettingValue& v) { return static_cast<std::int32_t>(v.number); }

const SettingDeclaration kSettings[] = {
    // The numerics, in registration order. The window sizes are whole metres, as the
    // stencil takes them.
    //  id, name, kind, default, listed min, max, rule, when option, when set, every type, binding
    {numeric::clBGND_PART_EDGE_VAL, L"clBGND_PART_EDGE_VAL", SettingKind::kNumber, 0, 0, 100, nullptr, 0, false,
     true, [](RunSettings& s, const SettingValue& v) { s.backgroundEdgeShare = v.number / 100; }},
    {numeric::pclSEARCH_RADIUS, L"pclSEARCH_RADIUS", SettingKind::kNumber, kNotSet, 30, 3000, nullptr, 0, false,
     true, [](RunSettings& s, const SettingValue& v) { s.searchRadius = v.number; }},
    {numeric::pclEDGE_DEPTH_FIXED_VAL, L"pclEDGE_DEPTH_FIXED_VAL", SettingKind::kNumber, kNotSet, 30, 1000,
     &kEdgeDepthRule, option::pclEDGE_DEPTH_FIXED_USE, true, false, nullptr},
    {numeric::clTHRESHOLD_DISTANCE, L"clTHRESHOLD_DISTANCE", SettingKind::kNumber, kNotSet, 30, 1000, nullptr, 0,
     false, true, [](RunSettings& s, const SettingValue& v) { s.thresholdDistance = v.number; }},
    {numeric::lMAX_CLASS_NUMBER, L"lMAX_CLASS_NUMBER", SettingKind::kNumber, kNotSet, 1, 1000, nullptr, 0, false,
     true, [](RunSettings& s, const SettingValue& v) { s.maxClassNumber = v.number; }},
    {numeric::NEIGHBORHOOD_RULE, L"NEIGHBORHOOD_RULE", SettingKind::kWhole, 8, 4, 8, &kNeighbourRule, 0, false, true,
     [](RunSettings& s, const SettingValue& v) { s.neighbourRule = Whole(v); }},
    {numeric::KERNEL_SHAPE, L"KERNEL_SHAPE", SettingKind::kWhole, 0, 0, 2, nullptr, 0, false, false, nullptr},
    {numeric::KERNEL_SQUARE_SIDE, L"KERNEL_SQUARE_SIDE", SettingKind::kNumber, 100, 1, 1000, nullptr, 0, false,
     false, nullptr},
    {numeric::KERNEL_CIRCLE_RADIUS, L"KERNEL_CIRCLE_RADIUS", SettingKind::kNumber, 100, 1, 1000, nullptr, 0, false,
     false, nullptr},
    {numeric::KERNEL_HEXAGON_RADIUS, L"KERNEL_HEXAGON_RADIUS", SettingKind::kNumber, 100, 1, 1000, nullptr, 0, false,
     false, nullptr},
    {numeric::ANALYSIS_TYPE, L"ANALYSIS_TYPE", SettingKind::kWhole, 1, 1, 10, nullptr, 0, false, false, nullptr},
    {numeric::KERNEL_SHAPE_XMWA, L"KERNEL_SHAPE_XMWA", SettingKind::kWhole, 0, 0, 2, nullptr, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.window.shape = Whole(v); }},
    {numeric::KERNEL_SHAPE_RNOV, L"KERNEL_SHAPE_RNOV", SettingKind::kWhole, 0, 0, 2, nullptr, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.window.shape = Whole(v); }},
    {numeric::KERNEL_SHAPE_RWOV, L"KERNEL_SHAPE_RWOV", SettingKind::kWhole, 0, 0, 2, nullptr, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.window.shape = Whole(v); }},
    {numeric::TILE_SIZE_XUNI, L"TILE_SIZE_XUNI", SettingKind::kWhole, 100, 1, 1000, &kTileSideRule, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.tileSide = Whole(v); }},
    {numeric::BORDER_PERCENT_XUNI, L"BORDER_PERCENT_XUNI", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; }},
    {numeric::KERNEL_SQUARE_SIDE_XMWA, L"KERNEL_SQUARE_SIDE_XMWA", SettingKind::kWhole, 100, 1, 1000, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.window.squareSide = Whole(v); }},
    {numeric::KERNEL_CIRCLE_RADIUS_XMWA, L"KERNEL_CIRCLE_RADIUS_XMWA", SettingKind::kWhole, 100, 1, 1000, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.window.circleRadius = Whole(v); }},
    {numeric::KERNEL_HEXAGON_RADIUS_XMWA, L"KERNEL_HEXAGON_RADIUS_XMWA", SettingKind::kWhole, 100, 1, 1000, nullptr,
     0, false, false, [](RunSettings& s, const SettingValue& v) { s.window.hexagonRadius = Whole(v); }},
    {numeric::KERNEL_SQUARE_SIDE_RNOV, L"KERNEL_SQUARE_SIDE_RNOV", SettingKind::kWhole, 100, 1, 1000, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.window.squareSide = Whole(v); }},
    {numeric::KERNEL_CIRCLE_RADIUS_RNOV, L"KERNEL_CIRCLE_RADIUS_RNOV", SettingKind::kWhole, 100, 1, 1000, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.window.circleRadius = Whole(v); }},
    {numeric::KERNEL_HEXAGON_RADIUS_RNOV, L"KERNEL_HEXAGON_RADIUS_RNOV", SettingKind::kWhole, 100, 1, 1000, nullptr,
     0, false, false, [](RunSettings& s, const SettingValue& v) { s.window.hexagonRadius = Whole(v); }},
    {numeric::KERNEL_SQUARE_SIDE_RWOV, L"KERNEL_SQUARE_SIDE_RWOV", SettingKind::kWhole, 100, 1, 1000, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.window.squareSide = Whole(v); }},
    {numeric::KERNEL_CIRCLE_RADIUS_RWOV, L"KERNEL_CIRCLE_RADIUS_RWOV", SettingKind::kWhole, 100, 1, 1000, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.window.circleRadius = Whole(v); }},
    {numeric::KERNEL_HEXAGON_RADIUS_RWOV, L"KERNEL_HEXAGON_RADIUS_RWOV", SettingKind::kWhole, 100, 1, 1000, nullptr,
     0, false, false, [](RunSettings& s, const SettingValue& v) { s.window.hexagonRadius = Whole(v); }},
    {numeric::SAMPLE_COUNT_RNOV, L"SAMPLE_COUNT_RNOV", SettingKind::kNumber, 100, 0, 0, &kSampleCountRule, 0, false,
     false, [](RunSettings& s, const SettingValue& v) { s.sampleCount = v.number; }},
    {numeric::SAMPLE_COUNT_RWOV, L"SAMPLE_COUNT_RWOV", SettingKind::kNumber, 100, 0, 0, &kSampleCountRule, 0, false,
     false, [](RunSettings& s, const SettingValue& v) { s.sampleCount = v.number; }},
    {numeric::KERNEL_CIRCLE_RADIUS_PUPP, L"KERNEL_CIRCLE_RADIUS_PUPP", SettingKind::kWhole, 100, 1, 1000, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.window.circleRadius = Whole(v); }},
    {numeric::KERNEL_HEXAGON_RADIUS_PUPP, L"KERNEL_HEXAGON_RADIUS_PUPP", SettingKind::kWhole, 100, 1, 1000, nullptr,
     0, false, false, [](RunSettings& s, const SettingValue& v) { s.window.hexagonRadius = Whole(v); }},
    {numeric::KERNEL_SQUARE_SIDE_PUPP, L"KERNEL_SQUARE_SIDE_PUPP", SettingKind::kWhole, 100, 1, 1000, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.window.squareSide = Whole(v); }},
    {numeric::BORDER_PERCENT_PUPP, L"BORDER_PERCENT_PUPP", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; }},
    {numeric::BORDER_PERCENT_XMWA, L"BORDER_PERCENT_XMWA", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; }},
    {numeric::BORDER_PERCENT_RWOV, L"BORDER_PERCENT_RWOV", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; }},
    {numeric::BORDER_PERCENT_RNOV, L"BORDER_PERCENT_RNOV", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; }},
    {numeric::KERNEL_SHAPE_PUPP, L"KERNEL_SHAPE_PUPP", SettingKind::kWhole, 0, 0, 2, nullptr, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.window.shape = Whole(v); }},
    {numeric::UNIPOINTS_PERCENTAGE, L"UNIPOINTS_PERCENTAGE", SettingKind::kNumber, 0, 0, 100, &kIntensityPercentRule,
     0, false, false, [](RunSettings& s, const SettingValue& v) { s.kernel.percentage = v.number; }},
    {numeric::UNIPOINTS_BANDWIDTH, L"UNIPOINTS_BANDWIDTH", SettingKind::kNumber, 0, 0, 1000, &kBandwidthRule, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.kernel.bandwidth = v.number; }},
    {numeric::UNIPOINTS_CELL_DISTANCE, L"UNIPOINTS_CELL_DISTANCE", SettingKind::kNumber, 0, 0, 0, &kCellDistanceRule,
     0, false, false, [](RunSettings& s, const SettingValue& v) { s.kernel.cellDistance = v.number; }},
    {numeric::XMWKW_BANDWIDTH, L"XMWKW_BANDWIDTH", SettingKind::kNumber, 0, 0, 0, nullptr, 0, false, false, nullptr},
    {numeric::XMWKW_KERNEL_SHAPE, L"XMWKW_KERNEL_SHAPE", SettingKind::kNumber, 100, 0, 0, nullptr, 0, false, false,
     nullptr},
    {numeric::UNIPOINTS_KERNEL_FUNCTION, L"UNIPOINTS_KERNEL_FUNCTION", SettingKind::kWhole, 0, 0, 0,
     &kKernelFunctionRule, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.kernel.function = Whole(v); }},
    {numeric::UNIPOINTS_INTENSITY_TYPE, L"UNIPOINTS_INTENSITY_TYPE", SettingKind::kWhole, 1, 0, 100, nullptr, 0,
     false, false, [](RunSettings& s, const SettingValue& v) { s.kernel.intensityType = Whole(v); }},
    {numeric::UNIPOINTS_KERNEL_TYPE, L"UNIPOINTS_KERNEL_TYPE", SettingKind::kWhole, 0, 0, 0, nullptr, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.kernel.kernelType = Whole(v); }},
    // The options and texts the sampled types read: the point grid or table
    // (as the option chooses) and the tile grid.
    {option::PUPP_USE_GRID, L"PUPP_USE_GRID", SettingKind::kOption, 0, 0, 0, nullptr, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.useGrid = v.number != 0; }},
    {text::PUPP_GRID_INFO, L"PUPP_GRID_INFO", SettingKind::kText, 0, 0, 0, &kPointGridRule, option::PUPP_USE_GRID,
     true, false, [](RunSettings& s, const SettingValue& v) { s.gridInfo = v.text; }},
    {text::PUPP_TABLE_PATH, L"PUPP_TABLE_PATH", SettingKind::kText, 0, 0, 0, &kPointTableRule, option::PUPP_USE_GRID,
     false, false, [](RunSettings& s, const SettingValue& v) { s.tablePath = v.text; }},
    {text::XUPT_GRID_INFO, L"XUPT_GRID_INFO", SettingKind::kText, 0, 0, 0, &kTileGridRule, 0, false, false,
     [](RunSettings& s, const SettingValue& v) { s.gridInfo = v.text; }},
};

}  // namespace

// Any count other than 4 or 8 would take an arbitrary part of the
// neighbourhood (5 to 7 join a cell to corner neighbours that do not join it
// back), so the rule is refused as soon as a run reads it.
const SettingRule kNeighbourRule = [] {
  SettingRule rule = WithTexts(Range(-kInf, true, kInf, true), kBadParameter,
                               L"the neighbour rule (NEIGHBORHOOD_RULE) is %d; it must be 4 or 8.", L"");
  rule.choices[0] = 4;
  rule.choices[1] = 8;
  rule.choiceCount = 2;
  rule.refusedWhenRead = true;
  return rule;
}();

// A share of a sample's cells that may lie outside the landscape: a negative
// one, or one that is no number, would accept no sample and leave every
// output without a value.
const SettingRule kBorderPercentRule = WithTexts(Range(0, true, 100, true), L"", L"",
                                                 L"The border percentage %s must be a number from 0 to 100; it is %s.");

// The random windows to draw: below 1 places none, no number or infinity
// never ends the drawing.
const SettingRule kSampleCountRule =
    WithTexts(Range(1, true, kInf, false), kBadParameter,
              L"the sample count is %s; at least 1 sample must be asked for.",
              L"The sample count %s must be a number of 1 or more; it is %s.");

// Tiles are laid in whole cells: a side shorter than one cell lays tiles of
// no cell.
const SettingRule kTileSideRule = [] {
  SettingRule rule = WithTexts(Range(-kInf, true, kInf, true), kBadParameter, L"", L"");
  rule.atLeastOneCell = true;
  rule.belowOneCell = L"the tile side (TILE_SIZE_XUNI) is %d m, shorter than one cell of %g m.";
  rule.noWholeCell = L"the tile side is %d cells; it must be at least 1.";
  return rule;
}();

// The share of the landscape's cells a uniform-point lattice samples. Its
// lower end depends on the map (a share that gives no sample cell) and on the
// metrics (0 with conductance): the engine judges those.
const SettingRule kIntensityPercentRule =
    WithTexts(Range(-kInf, true, 100, true), kBadParameter, L"sampling intensity percentage %s is above 100.", L"");

// The lattice step of a uniform-point run in metres, one cell at least.
const SettingRule kCellDistanceRule = [] {
  SettingRule rule = WithTexts(Range(-kInf, true, kInf, true), kBadParameter, L"", L"");
  rule.atLeastOneCell = true;
  rule.belowOneCell = L"sample point distance %s is below the cell size %s.";
  return rule;
}();

// A bandwidth of 0 weighs every cell 0/0; an infinite one spreads forever.
const SettingRule kBandwidthRule =
    WithTexts(Range(0, false, kInf, false), kBadParameter, L"kernel bandwidth %s is not above 0.", L"");

// Gaussian, linear and negative exponential.
const SettingRule kKernelFunctionRule = [] {
  SettingRule rule = WithTexts(Range(-kInf, true, kInf, true), L"Input error: ", L"unknown kernel type [%d]", L"");
  rule.choices[0] = 0;
  rule.choices[1] = 1;
  rule.choices[2] = 2;
  rule.choiceCount = 3;
  return rule;
}();

const SettingDeclaration* FindSetting(std::int32_t id) {
  for (const SettingDeclaration& s : kSettings)
    if (s.id == id) return &s;
  return nullptr;
}

const SettingDeclaration* SettingsBegin() { return std::begin(kSettings); }
const SettingDeclaration* SettingsEnd() { return std::end(kSettings); }

bool Accepts(const SettingRule& rule, double value) {
  if (rule.choiceCount > 0) {
    for (int i = 0; i < rule.choiceCount; ++i)
      if (value == rule.choices[i]) return true;
    return false;
  }
  const bool aboveLow = rule.lowIncluded ? value >= rule.low : value > rule.low;
  const bool belowHigh = rule.highIncluded ? value <= rule.high : value < rule.high;
  return aboveLow && belowHigh;
}

bool CoversACell(double metres, double cellSize) { return metres / cellSize >= 1.0; }

SettingValue ReadSetting(IModel_CAT& model, const SettingDeclaration& setting) {
  SettingValue v;
  switch (setting.kind) {
    case SettingKind::kWhole:
      v.number = model.GetNumericIntValue(setting.id, 0);
      break;
    case SettingKind::kNumber:
      v.number = model.GetNumericValue(setting.id, 0);
      break;
    case SettingKind::kOption:
      v.number = model.IsOptionSet(setting.id, 0) ? 1 : 0;
      break;
    case SettingKind::kText:
      v.text = model.GetStringValue(setting.id, 0);
      break;
  }
  return v;
}

bool SettingApplies(IModel_CAT& model, const SettingDeclaration& setting) {
  return setting.whenOption == 0 || model.IsOptionSet(setting.whenOption, 0) == setting.whenSet;
}

std::wstring RefusalOf(const SettingDeclaration& setting, const SettingValue& value) {
  if (!setting.rule) return std::wstring();
  const SettingRule& rule = *setting.rule;
  if (rule.required) return value.text.empty() ? GetMessageText(rule.refusalMessage) : std::wstring();
  if (*rule.refusal == L'\0' || Accepts(rule, value.number)) return std::wstring();
  return FormatText(rule.refusal, setting.name, value.number);
}

void RequireAccepted(const SettingRule& rule, double value) {
  if (!Accepts(rule, value)) throw plx_exception(rule.category, FormatText(rule.badValue, value));
}

void RequireAccepted(const SettingRule& rule, std::int32_t value) {
  if (!Accepts(rule, value)) throw plx_exception(rule.category, FormatText(rule.badValue, value));
}

void RequireCoversACell(const SettingRule& rule, double metres, double cellSize) {
  if (!CoversACell(metres, cellSize))
    throw plx_exception(rule.category, FormatText(rule.belowOneCell, metres, cellSize));
}

void RequireWholeCell(const SettingRule& rule, std::int32_t cells) {
  if (cells < 1) throw plx_exception(rule.category, FormatText(rule.noWholeCell, cells));
}

}  // namespace plx
