#include "model/SettingDeclaration.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>

#include "core/IModel_CAT.h"
#include "core/MessageText.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "model/AnalysisTypeTable.h"
#include "model/PlxIds.h"
#include "model/AnalysisNeeds.h"
#include "model/RunSettings.h"
#include "model/SettingFile.h"
#include "model/WindowRadius.h"

namespace plx {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNotSet = -1.0;  // a distance or count the user has not given yet
constexpr wchar_t kBadParameter[] = L"Bad parameter: ";

// A rule of a range only, texts given after it.
constexpr SettingRule Range(double low, bool lowIncluded, double high, bool highIncluded) {
  return SettingRule{low, lowIncluded, high, highIncluded, {0, 0, 0}, 0, SettingSpan::kNone, false, false, false,
                     L"",  L"",          L"",  L"",          0};
}

constexpr SettingRule WithTexts(SettingRule rule, const wchar_t* category, const wchar_t* badValue) {
  rule.category = category;
  rule.badValue = badValue;
  return rule;
}

constexpr SettingRule Checked(SettingRule rule) {
  rule.checked = true;
  return rule;
}

// A rule that takes only the codes listed, whatever its range: the pages
// write no other. A code is whole: 1.5 is neither 1 nor 2.
SettingRule Codes(SettingRule rule, std::initializer_list<double> codes) {
  rule.choiceCount = 0;
  for (double code : codes) rule.choices[rule.choiceCount++] = code;
  rule.whole = true;
  return rule;
}

// A count: a whole number.
constexpr SettingRule Whole(SettingRule rule) {
  rule.whole = true;
  return rule;
}

constexpr SettingRule Required(std::int32_t message) {
  SettingRule rule = Range(-kInf, true, kInf, true);
  rule.required = true;
  rule.refusalMessage = message;
  return rule;
}

// Neither the point and tile sources nor the class property tables are
// judged by an engine: only the consistency check refuses them (the tables'
// readers keep their values' rule as well).
const SettingRule kTileGridRule = [] {
  SettingRule rule = Checked(Required(39));
  rule.file = SettingFile::kGridLine;
  return rule;
}();
const SettingRule kPointGridRule = [] {
  SettingRule rule = Checked(Required(38));
  rule.file = SettingFile::kGridLine;
  return rule;
}();
const SettingRule kPointTableRule = [] {
  SettingRule rule = Checked(Required(37));
  rule.file = SettingFile::kPointTable;
  return rule;
}();

// A distance the metrics of proximity, similarity and connectance read in
// cells: a negative one is not given (the check names it where a selected
// metric needs it), an infinite one spans no whole number of cells.
const SettingRule kDistanceRule = [] {
  SettingRule rule = Checked(Range(0, true, kInf, false));
  rule.unsetBelowZero = true;
  return rule;
}();

// The relative patch richness divides by it: below one class, or between two
// whole numbers, it is no count of classes.
const SettingRule kClassCountRule = [] {
  SettingRule rule = Checked(Whole(Range(1, true, kInf, false)));
  rule.unsetBelowZero = true;
  return rule;
}();

// An option is set or not.
const SettingRule kOptionRule = Codes(Range(-kInf, true, kInf, true), {0, 1});

// The kernel metrics' tables and grids, which the check judges in the order
// the engine chooses its sources (KernelInputRefusals): the one of them that
// counts is judged there, not by the walk over the type's settings.
SettingRule KernelSource(SettingFile file, const SettingRule* values = nullptr) {
  SettingRule rule = Required(0);
  rule.file = file;
  rule.tableValues = values;
  return rule;
}
const SettingRule kProbabilityTableRule = KernelSource(SettingFile::kLinearTable, &kFractionRule);
const SettingRule kResistanceTableRule = KernelSource(SettingFile::kSquareTable);
const SettingRule kKernelGridRule = KernelSource(SettingFile::kGridLine);

// The class property tables of the patch, class and landscape metrics (and of
// the kernel metrics' contrast and similarity): a square table whose values
// keep the rule of what they mean, judged by the check wherever the selected
// metrics read it. Given, the class descriptor table is read for every map.
SettingRule PropertyTable(const SettingRule* values) {
  SettingRule rule = Checked(Required(0));
  rule.file = SettingFile::kSquareTable;
  rule.tableValues = values;
  return rule;
}
const SettingRule kEdgeDepthTableRule = PropertyTable(&kEdgeDepthRule);
const SettingRule kWeightTableRule = PropertyTable(&kFractionRule);
const SettingRule kClassDescriptorRule = [] {
  SettingRule rule = Checked(Range(-kInf, true, kInf, true));
  rule.file = SettingFile::kClassDescriptors;
  return rule;
}();

// The automatic save writes the result files under the base path: a base
// whose folder cannot take new files would lose the results of a whole run.
const SettingRule kResultBaseRule = [] {
  SettingRule rule = Checked(Required(0));
  rule.file = SettingFile::kResultBase;
  return rule;
}();

// The bindings: where a run's settings keep each value.
using Bind = void (*)(RunSettings&, const SettingValue&);
// A value as an int, truncated toward zero: the check has refused a code or
// count that is not whole, but a run's settings are read whatever the check
// said, and a plain cast of NaN or of a value beyond the int range is
// undefined. NaN reads as 0; beyond the range, the nearest limit.
std::int32_t Whole(const SettingValue& v) {
  using Limits = std::numeric_limits<std::int32_t>;
  if (std::isnan(v.number)) return 0;
  if (v.number >= Limits::max()) return Limits::max();
  if (v.number <= Limits::min()) return Limits::min();
  return static_cast<std::int32_t>(v.number);
}

// An option or a text that only its set registers: no rule, no run reads it
// through a binding.
constexpr SettingDeclaration Option(std::int32_t id, const wchar_t* name) {
  return SettingDeclaration{id, name, SettingKind::kOption, 0, 0, 0, nullptr, 0, 0, false, nullptr};
}
constexpr SettingDeclaration Text(std::int32_t id, const wchar_t* name, const wchar_t* label = nullptr) {
  return SettingDeclaration{id, name, SettingKind::kText, 0, 0, 0, nullptr, 0, 0, false, nullptr, label};
}

// A declaration that counts only while `when` holds of the model, which
// `text` says for the listing.
constexpr SettingDeclaration When(SettingDeclaration d, bool (*when)(IModel_CAT&), const wchar_t* text) {
  d.alsoWhen = when;
  d.alsoWhenText = text;
  return d;
}

// A declaration of codes, with what each means.
constexpr SettingDeclaration Meaning(SettingDeclaration d, const wchar_t* meaning) {
  d.meaning = meaning;
  return d;
}

// An option that a run reads, with how the page names it.
constexpr SettingDeclaration ReadOption(std::int32_t id, const wchar_t* name, const wchar_t* label) {
  return SettingDeclaration{id, name, SettingKind::kOption, 0, 0, 0, &kOptionRule, 0, 0, false, nullptr, label};
}

// A text naming a file that a run reads, with how the page names it, counted
// while `whenSetting` reads `whenValue` (0: always); `everyType` when every
// analysis type reads it.
constexpr SettingDeclaration FileText(std::int32_t id, const wchar_t* name, const SettingRule* rule,
                                      const wchar_t* label, bool everyType, std::int32_t whenSetting = 0,
                                      double whenValue = 0) {
  return SettingDeclaration{id, name, SettingKind::kText, 0, 0, 0, rule, whenSetting, whenValue, everyType, nullptr,
                            label};
}

// A declaration whose missing value the check refuses in the program's own
// words.
constexpr SettingDeclaration Missing(SettingDeclaration d, const wchar_t* text) {
  d.missing = text;
  return d;
}

// A table or grid of the kernel metrics, read while its option is set (and,
// for a grid, while the table's is not: the engine takes the table first).
constexpr SettingDeclaration KernelText(std::int32_t id, const wchar_t* name, const SettingRule* rule,
                                        std::int32_t option, const wchar_t* label) {
  return SettingDeclaration{id, name, SettingKind::kText, 0, 0, 0, rule, option, 1, false, nullptr, label};
}

// The conditions of the kernel metrics' settings, as the engine reads them.
bool Conductance(IModel_CAT& model) { return model.IsMetricSelected(metric::xCONDUCTANCE, 0); }
bool ProbabilityGridRead(IModel_CAT& model) {
  return Conductance(model) && !model.IsOptionSet(option::xUSE_SOURCE_PROBABILITY_TABLE, 0);
}
bool Resistant(IModel_CAT& model) { return model.GetNumericIntValue(numeric::UNIPOINTS_KERNEL_TYPE, 0) != 0; }
bool ResistanceGridRead(IModel_CAT& model) {
  return Resistant(model) && !model.IsOptionSet(option::xUSE_RESISTANCE_TABLE, 0);
}
constexpr wchar_t kWhenConductance[] = L"Conductance (xCONDUCTANCE) is selected";
constexpr wchar_t kWhenResistant[] = L"the kernel type (UNIPOINTS_KERNEL_TYPE) is not 0";

// The distances and the class count, read where a selected metric needs them.
bool NeedsSearchRadius(IModel_CAT& model) { return GetAnalysisNeeds(model).needsSearchRadius; }
bool NeedsThresholdDistance(IModel_CAT& model) { return GetAnalysisNeeds(model).needsThresholdDistance; }
bool NeedsMaxClassNumber(IModel_CAT& model) { return GetAnalysisNeeds(model).needsMaxClassNumber; }

// The class property tables and the fixed edge depth, read where a selected
// metric needs them.
bool NeedsCoreArea(IModel_CAT& model) { return GetAnalysisNeeds(model).needsEdgeDepthTable; }
bool NeedsEdgeContrast(IModel_CAT& model) { return GetAnalysisNeeds(model).needsEdgeContrastTable; }
bool NeedsSimilarity(IModel_CAT& model) { return GetAnalysisNeeds(model).needsSimilarityTable; }
constexpr wchar_t kWhenCoreArea[] = L"a selected metric measures core areas";
constexpr wchar_t kWhenContrast[] = L"a selected metric weighs edges by their contrast (CWED, TECI, ECON, xKCWEDI)";
constexpr wchar_t kWhenSimilarity[] = L"a selected metric weighs neighbours by their similarity (SIMI, xKSIMI)";

// The shape codes that choose a window's size setting.
constexpr double kSquare = 0, kCircle = 1, kHexagon = 2;
constexpr wchar_t kShapes[] = L"0 square, 1 round (circle); the hexagon (2) is not supported";

constexpr SettingDeclaration Shape(std::int32_t id, const wchar_t* name, const wchar_t* label) {
  return Meaning(SettingDeclaration{id, name, SettingKind::kWhole, 0, 0, 2, &kWindowShapeRule, 0, 0, false,
                                    [](RunSettings& s, const SettingValue& v) { s.window.shape = Whole(v); }, label},
                 kShapes);
}

const SettingDeclaration kSettings[] = {
    // The numerics, in registration order. The window sizes are whole metres, as the
    // stencil takes them; each counts while its shape is chosen. No run reads
    // a hexagon's radius: the shape's rule refuses the hexagon, which the
    // stencil does not lay; the radius keeps its rule for what the page shows.
    //  id, name, kind, default, listed min, max, rule, when setting, when value, every type, binding, label
    {numeric::clBGND_PART_EDGE_VAL, L"clBGND_PART_EDGE_VAL", SettingKind::kNumber, 0, 0, 100, &kEdgeShareRule, 0, 0,
     true, [](RunSettings& s, const SettingValue& v) { s.backgroundEdgeShare = v.number / 100; },
     L"The background / boundary edge proportion"},
    Missing(When({numeric::pclSEARCH_RADIUS, L"pclSEARCH_RADIUS", SettingKind::kNumber, kNotSet, 30, 3000,
                  &kDistanceRule, 0, 0, true,
                  [](RunSettings& s, const SettingValue& v) { s.searchRadius = v.number; }, L"The search radius"},
                 NeedsSearchRadius, L"a selected metric searches around its patches (proximity, similarity)"),
            kMissingSearchRadius),
    When({numeric::pclEDGE_DEPTH_FIXED_VAL, L"pclEDGE_DEPTH_FIXED_VAL", SettingKind::kNumber, kNotSet, 30, 1000,
          &kEdgeDepthRule, option::pclEDGE_DEPTH_FIXED_USE, 1, false, nullptr, L"The fixed edge depth"},
         NeedsCoreArea, kWhenCoreArea),
    Missing(When({numeric::clTHRESHOLD_DISTANCE, L"clTHRESHOLD_DISTANCE", SettingKind::kNumber, kNotSet, 30, 1000,
                  &kDistanceRule, 0, 0, true,
                  [](RunSettings& s, const SettingValue& v) { s.thresholdDistance = v.number; },
                  L"The threshold distance"},
                 NeedsThresholdDistance, L"a selected metric joins patches within it (connectance)"),
            kMissingThresholdDistance),
    Missing(When({numeric::lMAX_CLASS_NUMBER, L"lMAX_CLASS_NUMBER", SettingKind::kNumber, kNotSet, 1, 1000,
                  &kClassCountRule, 0, 0, true,
                  [](RunSettings& s, const SettingValue& v) { s.maxClassNumber = v.number; },
                  L"The maximum number of classes"},
                 NeedsMaxClassNumber, L"the relative patch richness (lRPR) is selected"),
            kMissingMaxClassNumber),
    Meaning({numeric::NEIGHBORHOOD_RULE, L"NEIGHBORHOOD_RULE", SettingKind::kWhole, 8, 4, 8, &kNeighbourRule, 0, 0,
             true, [](RunSettings& s, const SettingValue& v) { s.neighbourRule = Whole(v); },
             L"The cell neighbourhood rule"},
            L"4 cells sharing a side are neighbours, 8 corner cells as well"),
    {numeric::KERNEL_SHAPE, L"KERNEL_SHAPE", SettingKind::kWhole, 0, 0, 2, nullptr, 0, 0, false, nullptr},
    {numeric::KERNEL_SQUARE_SIDE, L"KERNEL_SQUARE_SIDE", SettingKind::kNumber, 100, 1, 1000, nullptr, 0, 0, false,
     nullptr},
    {numeric::KERNEL_CIRCLE_RADIUS, L"KERNEL_CIRCLE_RADIUS", SettingKind::kNumber, 100, 1, 1000, nullptr, 0, 0,
     false, nullptr},
    {numeric::KERNEL_HEXAGON_RADIUS, L"KERNEL_HEXAGON_RADIUS", SettingKind::kNumber, 100, 1, 1000, nullptr, 0, 0,
     false, nullptr},
    {numeric::ANALYSIS_TYPE, L"ANALYSIS_TYPE", SettingKind::kWhole, 1, 1, 10, nullptr, 0, 0, false, nullptr},
    Shape(numeric::KERNEL_SHAPE_XMWA, L"KERNEL_SHAPE_XMWA", L"The window shape of Moving window"),
    Shape(numeric::KERNEL_SHAPE_RNOV, L"KERNEL_SHAPE_RNOV", L"The window shape of Random points without overlap"),
    Shape(numeric::KERNEL_SHAPE_RWOV, L"KERNEL_SHAPE_RWOV", L"The window shape of Random points with overlap"),
    {numeric::TILE_SIZE_XUNI, L"TILE_SIZE_XUNI", SettingKind::kWhole, 100, 1, 1000, &kTileSideRule, 0, 0, false,
     [](RunSettings& s, const SettingValue& v) { s.tileSide = Whole(v); }, L"The tile side length of Uniform tiles"},
    {numeric::BORDER_PERCENT_XUNI, L"BORDER_PERCENT_XUNI", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0, 0,
     false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; },
     L"The border / nodata percentage of Uniform tiles"},
    {numeric::KERNEL_SQUARE_SIDE_XMWA, L"KERNEL_SQUARE_SIDE_XMWA", SettingKind::kWhole, 100, 1, 1000,
     &kWindowSideRule, numeric::KERNEL_SHAPE_XMWA, kSquare, false,
     [](RunSettings& s, const SettingValue& v) { s.window.squareSide = Whole(v); },
     L"The square side length of Moving window"},
    {numeric::KERNEL_CIRCLE_RADIUS_XMWA, L"KERNEL_CIRCLE_RADIUS_XMWA", SettingKind::kWhole, 100, 1, 1000,
     &kWindowRadiusRule, numeric::KERNEL_SHAPE_XMWA, kCircle, false,
     [](RunSettings& s, const SettingValue& v) { s.window.circleRadius = Whole(v); },
     L"The round radius of Moving window"},
    {numeric::KERNEL_HEXAGON_RADIUS_XMWA, L"KERNEL_HEXAGON_RADIUS_XMWA", SettingKind::kWhole, 100, 1, 1000,
     &kWindowRadiusRule, numeric::KERNEL_SHAPE_XMWA, kHexagon, false,
     nullptr,
     L"The hexagon radius of Moving window"},
    {numeric::KERNEL_SQUARE_SIDE_RNOV, L"KERNEL_SQUARE_SIDE_RNOV", SettingKind::kWhole, 100, 1, 1000,
     &kWindowSideRule, numeric::KERNEL_SHAPE_RNOV, kSquare, false,
     [](RunSettings& s, const SettingValue& v) { s.window.squareSide = Whole(v); },
     L"The square side length of Random points without overlap"},
    {numeric::KERNEL_CIRCLE_RADIUS_RNOV, L"KERNEL_CIRCLE_RADIUS_RNOV", SettingKind::kWhole, 100, 1, 1000,
     &kWindowRadiusRule, numeric::KERNEL_SHAPE_RNOV, kCircle, false,
     [](RunSettings& s, const SettingValue& v) { s.window.circleRadius = Whole(v); },
     L"The round radius of Random points without overlap"},
    {numeric::KERNEL_HEXAGON_RADIUS_RNOV, L"KERNEL_HEXAGON_RADIUS_RNOV", SettingKind::kWhole, 100, 1, 1000,
     &kWindowRadiusRule, numeric::KERNEL_SHAPE_RNOV, kHexagon, false,
     nullptr,
     L"The hexagon radius of Random points without overlap"},
    {numeric::KERNEL_SQUARE_SIDE_RWOV, L"KERNEL_SQUARE_SIDE_RWOV", SettingKind::kWhole, 100, 1, 1000,
     &kWindowSideRule, numeric::KERNEL_SHAPE_RWOV, kSquare, false,
     [](RunSettings& s, const SettingValue& v) { s.window.squareSide = Whole(v); },
     L"The square side length of Random points with overlap"},
    {numeric::KERNEL_CIRCLE_RADIUS_RWOV, L"KERNEL_CIRCLE_RADIUS_RWOV", SettingKind::kWhole, 100, 1, 1000,
     &kWindowRadiusRule, numeric::KERNEL_SHAPE_RWOV, kCircle, false,
     [](RunSettings& s, const SettingValue& v) { s.window.circleRadius = Whole(v); },
     L"The round radius of Random points with overlap"},
    {numeric::KERNEL_HEXAGON_RADIUS_RWOV, L"KERNEL_HEXAGON_RADIUS_RWOV", SettingKind::kWhole, 100, 1, 1000,
     &kWindowRadiusRule, numeric::KERNEL_SHAPE_RWOV, kHexagon, false,
     nullptr,
     L"The hexagon radius of Random points with overlap"},
    {numeric::SAMPLE_COUNT_RNOV, L"SAMPLE_COUNT_RNOV", SettingKind::kNumber, 100, 0, 0, &kSampleCountRule, 0, 0,
     false, [](RunSettings& s, const SettingValue& v) { s.sampleCount = v.number; },
     L"The sample count of Random points without overlap"},
    {numeric::SAMPLE_COUNT_RWOV, L"SAMPLE_COUNT_RWOV", SettingKind::kNumber, 100, 0, 0, &kSampleCountRule, 0, 0,
     false, [](RunSettings& s, const SettingValue& v) { s.sampleCount = v.number; },
     L"The sample count of Random points with overlap"},
    {numeric::KERNEL_CIRCLE_RADIUS_PUPP, L"KERNEL_CIRCLE_RADIUS_PUPP", SettingKind::kWhole, 100, 1, 1000,
     &kWindowRadiusRule, numeric::KERNEL_SHAPE_PUPP, kCircle, false,
     [](RunSettings& s, const SettingValue& v) { s.window.circleRadius = Whole(v); },
     L"The round radius of User provided points"},
    {numeric::KERNEL_HEXAGON_RADIUS_PUPP, L"KERNEL_HEXAGON_RADIUS_PUPP", SettingKind::kWhole, 100, 1, 1000,
     &kWindowRadiusRule, numeric::KERNEL_SHAPE_PUPP, kHexagon, false,
     nullptr,
     L"The hexagon radius of User provided points"},
    {numeric::KERNEL_SQUARE_SIDE_PUPP, L"KERNEL_SQUARE_SIDE_PUPP", SettingKind::kWhole, 100, 1, 1000,
     &kWindowSideRule, numeric::KERNEL_SHAPE_PUPP, kSquare, false,
     [](RunSettings& s, const SettingValue& v) { s.window.squareSide = Whole(v); },
     L"The square side length of User provided points"},
    {numeric::BORDER_PERCENT_PUPP, L"BORDER_PERCENT_PUPP", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0, 0,
     false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; },
     L"The border / nodata percentage of User provided points"},
    {numeric::BORDER_PERCENT_XMWA, L"BORDER_PERCENT_XMWA", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0, 0,
     false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; },
     L"The border / nodata percentage of Moving window"},
    {numeric::BORDER_PERCENT_RWOV, L"BORDER_PERCENT_RWOV", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0, 0,
     false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; },
     L"The border / nodata percentage of Random points with overlap"},
    {numeric::BORDER_PERCENT_RNOV, L"BORDER_PERCENT_RNOV", SettingKind::kNumber, 0, 0, 99, &kBorderPercentRule, 0, 0,
     false, [](RunSettings& s, const SettingValue& v) { s.borderPercent = v.number; },
     L"The border / nodata percentage of Random points without overlap"},
    Shape(numeric::KERNEL_SHAPE_PUPP, L"KERNEL_SHAPE_PUPP", L"The window shape of User provided points"),
    // The lattice of sample cells counts for conductance alone: every other
    // cell metric samples every cell.
    When({numeric::UNIPOINTS_PERCENTAGE, L"UNIPOINTS_PERCENTAGE", SettingKind::kNumber, 0, 0, 100,
          &kIntensityPercentRule, numeric::UNIPOINTS_INTENSITY_TYPE, 1, false,
          [](RunSettings& s, const SettingValue& v) { s.kernel.percentage = v.number; },
          L"The percentage of landscape sampled of Cell metrics"},
         Conductance, kWhenConductance),
    {numeric::UNIPOINTS_BANDWIDTH, L"UNIPOINTS_BANDWIDTH", SettingKind::kNumber, 0, 0, 1000, &kBandwidthRule, 0, 0,
     false, [](RunSettings& s, const SettingValue& v) { s.kernel.bandwidth = v.number; },
     L"The kernel radius (bandwidth) of Cell metrics"},
    When({numeric::UNIPOINTS_CELL_DISTANCE, L"UNIPOINTS_CELL_DISTANCE", SettingKind::kNumber, 0, 0, 0,
          &kCellDistanceRule, numeric::UNIPOINTS_INTENSITY_TYPE, 2, false,
          [](RunSettings& s, const SettingValue& v) { s.kernel.cellDistance = v.number; },
          L"The sampling distance of Cell metrics"},
         Conductance, kWhenConductance),
    {numeric::XMWKW_BANDWIDTH, L"XMWKW_BANDWIDTH", SettingKind::kNumber, 0, 0, 0, nullptr, 0, 0, false, nullptr},
    {numeric::XMWKW_KERNEL_SHAPE, L"XMWKW_KERNEL_SHAPE", SettingKind::kNumber, 100, 0, 0, nullptr, 0, 0, false,
     nullptr},
    Meaning({numeric::UNIPOINTS_KERNEL_FUNCTION, L"UNIPOINTS_KERNEL_FUNCTION", SettingKind::kWhole, 0, 0, 0,
             &kKernelFunctionRule, 0, 0, false,
             [](RunSettings& s, const SettingValue& v) { s.kernel.function = Whole(v); },
             L"The kernel shape of Cell metrics"},
            L"0 Gaussian, 1 linear, 2 negative exponential"),
    Meaning(When({numeric::UNIPOINTS_INTENSITY_TYPE, L"UNIPOINTS_INTENSITY_TYPE", SettingKind::kWhole, 1, 0, 100,
                  &kIntensityTypeRule, 0, 0, false,
                  [](RunSettings& s, const SettingValue& v) { s.kernel.intensityType = Whole(v); },
                  L"The sampling intensity of Cell metrics"},
                 Conductance, kWhenConductance),
            L"1 a percentage of the landscape (UNIPOINTS_PERCENTAGE), 2 a distance between sample cells "
            L"(UNIPOINTS_CELL_DISTANCE)"),
    Meaning({numeric::UNIPOINTS_KERNEL_TYPE, L"UNIPOINTS_KERNEL_TYPE", SettingKind::kWhole, 0, 0, 0, &kKernelTypeRule,
             0, 0, false, [](RunSettings& s, const SettingValue& v) { s.kernel.kernelType = Whole(v); },
             L"The kernel type of Cell metrics"},
            L"0 standard, 1 resistant"),
    // The options, in registration order (ascending id); every one starts false.
    Option(option::clBGND_NO_EDGE, L"clBGND_NO_EDGE"),
    Option(option::clBGND_ALL_EDGE, L"clBGND_ALL_EDGE"),
    Option(option::clBGND_PART_EDGE, L"clBGND_PART_EDGE"),
    Meaning(When(ReadOption(option::pclEDGE_DEPTH_FIXED_USE, L"pclEDGE_DEPTH_FIXED_USE", L"Use fixed depth"),
                 NeedsCoreArea, kWhenCoreArea),
            L"1 the fixed edge depth (pclEDGE_DEPTH_FIXED_VAL) for every pair of classes, 0 the edge depth table "
            L"(pclTABLE_PATH_EDGE_DEPTH)"),
    Option(option::DO_STD_CELL_LEVEL_STATS, L"DO_STD_CELL_LEVEL_STATS"),
    Option(option::DO_STD_PATCH_LEVEL_STATS, L"DO_STD_PATCH_LEVEL_STATS"),
    Option(option::DO_STD_CLASS_LEVEL_STATS, L"DO_STD_CLASS_LEVEL_STATS"),
    Option(option::DO_STD_LANDS_LEVEL_STATS, L"DO_STD_LANDS_LEVEL_STATS"),
    Option(option::DO_MWA_CELL_LEVEL_STATS, L"DO_MWA_CELL_LEVEL_STATS"),
    Option(option::DO_MWA_CLASS_LEVEL_STATS, L"DO_MWA_CLASS_LEVEL_STATS"),
    Option(option::DO_MWA_LANDS_LEVEL_STATS, L"DO_MWA_LANDS_LEVEL_STATS"),
    Meaning(ReadOption(option::AUTO_SAVE_RESULTS, L"AUTO_SAVE_RESULTS", L"Automatically save results"),
            L"1 the result files are written under the result base path (OUTPUT_FOLDER_PATH) when the run ends"),
    Meaning(ReadOption(option::GENERATE_PATCH_ID_FILE, L"GENERATE_PATCH_ID_FILE", L"Generate patch ID file"),
            L"1 each map's patch ID grid is written: with the result files when they are saved automatically "
            L"(AUTO_SAVE_RESULTS), else beside the map"),
    Option(option::DO_NSTD_CELL_LEVEL_STATS, L"DO_NSTD_CELL_LEVEL_STATS"),
    Option(option::DO_NSTD_PATCH_LEVEL_STATS, L"DO_NSTD_PATCH_LEVEL_STATS"),
    Option(option::DO_NSTD_CLASS_LEVEL_STATS, L"DO_NSTD_CLASS_LEVEL_STATS"),
    Option(option::DO_NSTD_LANDS_LEVEL_STATS, L"DO_NSTD_LANDS_LEVEL_STATS"),
    Option(option::DO_XUPT_CELL_LEVEL_STATS, L"DO_XUPT_CELL_LEVEL_STATS"),
    Option(option::DO_XUPT_PATCH_LEVEL_STATS, L"DO_XUPT_PATCH_LEVEL_STATS"),
    Option(option::DO_XUPT_CLASS_LEVEL_STATS, L"DO_XUPT_CLASS_LEVEL_STATS"),
    Option(option::DO_XUPT_LANDS_LEVEL_STATS, L"DO_XUPT_LANDS_LEVEL_STATS"),
    Option(option::DO_XUNI_CELL_LEVEL_STATS, L"DO_XUNI_CELL_LEVEL_STATS"),
    Option(option::DO_XUNI_PATCH_LEVEL_STATS, L"DO_XUNI_PATCH_LEVEL_STATS"),
    Option(option::DO_XUNI_CLASS_LEVEL_STATS, L"DO_XUNI_CLASS_LEVEL_STATS"),
    Option(option::DO_XUNI_LANDS_LEVEL_STATS, L"DO_XUNI_LANDS_LEVEL_STATS"),
    Option(option::DO_XMWA_CELL_LEVEL_STATS, L"DO_XMWA_CELL_LEVEL_STATS"),
    Option(option::DO_XMWA_CLASS_LEVEL_STATS, L"DO_XMWA_CLASS_LEVEL_STATS"),
    Option(option::DO_PUPP_CELL_LEVEL_STATS, L"DO_PUPP_CELL_LEVEL_STATS"),
    Option(option::DO_XMWA_LANDS_LEVEL_STATS, L"DO_XMWA_LANDS_LEVEL_STATS"),
    Option(option::DO_PUPP_PATCH_LEVEL_STATS, L"DO_PUPP_PATCH_LEVEL_STATS"),
    Option(option::DO_PUPP_CLASS_LEVEL_STATS, L"DO_PUPP_CLASS_LEVEL_STATS"),
    Option(option::DO_PUPP_LANDS_LEVEL_STATS, L"DO_PUPP_LANDS_LEVEL_STATS"),
    Option(option::DO_RNOV_CELL_LEVEL_STATS, L"DO_RNOV_CELL_LEVEL_STATS"),
    Option(option::DO_RNOV_PATCH_LEVEL_STATS, L"DO_RNOV_PATCH_LEVEL_STATS"),
    Option(option::DO_RNOV_CLASS_LEVEL_STATS, L"DO_RNOV_CLASS_LEVEL_STATS"),
    Option(option::DO_RNOV_LANDS_LEVEL_STATS, L"DO_RNOV_LANDS_LEVEL_STATS"),
    Option(option::DO_RWOV_CELL_LEVEL_STATS, L"DO_RWOV_CELL_LEVEL_STATS"),
    Option(option::DO_RWOV_PATCH_LEVEL_STATS, L"DO_RWOV_PATCH_LEVEL_STATS"),
    Option(option::DO_RWOV_CLASS_LEVEL_STATS, L"DO_RWOV_CLASS_LEVEL_STATS"),
    Option(option::DO_RWOV_LANDS_LEVEL_STATS, L"DO_RWOV_LANDS_LEVEL_STATS"),
    // The points come from a grid (set) or from a table.
    Meaning({option::PUPP_USE_GRID, L"PUPP_USE_GRID", SettingKind::kOption, 0, 0, 0, &kOptionRule, 0, 0, false,
             [](RunSettings& s, const SettingValue& v) { s.useGrid = v.number != 0; },
             L"The points source of User provided points"},
            L"1 the points grid (PUPP_GRID_INFO), 0 the points table (PUPP_TABLE_PATH)"),
    Option(option::UNAVAILABLE_LEVEL_STATS, L"UNAVAILABLE_LEVEL_STATS"),
    // The sources of the kernel metrics' probabilities and resistances: the
    // first option set is the source, table before grid before none.
    When(ReadOption(option::xUSE_SOURCE_PROBABILITY_TABLE, L"xUSE_SOURCE_PROBABILITY_TABLE",
                    L"Use source probability table (Cell metrics)"),
         Conductance, kWhenConductance),
    When(ReadOption(option::xUSE_SOURCE_PROBABILITY_GRID, L"xUSE_SOURCE_PROBABILITY_GRID",
                    L"Use source probability grid (Cell metrics)"),
         Conductance, kWhenConductance),
    When(ReadOption(option::xUSE_SOURCE_PROBABILITY_NONE, L"xUSE_SOURCE_PROBABILITY_NONE",
                    L"No source probabilities (Cell metrics)"),
         Conductance, kWhenConductance),
    When(ReadOption(option::xUSE_RESISTANCE_TABLE, L"xUSE_RESISTANCE_TABLE", L"Resistance table (Cell metrics)"),
         Resistant, kWhenResistant),
    When(ReadOption(option::xUSE_RESISTANCE_GRID, L"xUSE_RESISTANCE_GRID", L"Resistance grid (Cell metrics)"),
         Resistant, kWhenResistant),
    Option(option::DO_UNIK_CELL_LEVEL_STATS, L"DO_UNIK_CELL_LEVEL_STATS"),
    Option(option::DO_XMWK_CELL_LEVEL_STATS, L"DO_XMWK_CELL_LEVEL_STATS"),
    // The texts, in registration order (ascending id); every one starts empty.
    // The point grid or table counts as the option chooses.
    // The class property tables, each read where a selected metric needs it
    // (the edge depth table while no fixed depth is used), the class
    // descriptors for every map when given.
    Missing(When(FileText(text::pclTABLE_PATH_EDGE_DEPTH, L"pclTABLE_PATH_EDGE_DEPTH", &kEdgeDepthTableRule,
                          L"The edge depth table", false, option::pclEDGE_DEPTH_FIXED_USE, 0),
                 NeedsCoreArea, kWhenCoreArea),
            kMissingEdgeDepthTable),
    Missing(When(FileText(text::pclTABLE_PATH_EDGE_CONTRAST, L"pclTABLE_PATH_EDGE_CONTRAST", &kWeightTableRule,
                          L"The edge contrast table", true),
                 NeedsEdgeContrast, kWhenContrast),
            kMissingEdgeContrastTable),
    Missing(When(FileText(text::pclTABLE_PATH_SIMILARITY, L"pclTABLE_PATH_SIMILARITY", &kWeightTableRule,
                          L"The similarity table", true),
                 NeedsSimilarity, kWhenSimilarity),
            kMissingSimilarityTable),
    Text(text::pclTABLE_PATH_RESISTANCE, L"pclTABLE_PATH_RESISTANCE"),
    FileText(text::pclTABLE_PATH_CLASS_DESCRIPTORS, L"pclTABLE_PATH_CLASS_DESCRIPTORS", &kClassDescriptorRule,
             L"The class descriptors table", true),
    Missing(FileText(text::OUTPUT_FOLDER_PATH, L"OUTPUT_FOLDER_PATH", &kResultBaseRule, L"The result base path",
                     false, option::AUTO_SAVE_RESULTS, 1),
            L"Autosaving results requires a base file path."),
    {text::PUPP_GRID_INFO, L"PUPP_GRID_INFO", SettingKind::kText, 0, 0, 0, &kPointGridRule, option::PUPP_USE_GRID, 1,
     false, [](RunSettings& s, const SettingValue& v) { s.gridInfo = v.text; },
     L"The points grid of User provided points"},
    {text::PUPP_TABLE_PATH, L"PUPP_TABLE_PATH", SettingKind::kText, 0, 0, 0, &kPointTableRule, option::PUPP_USE_GRID,
     0, false, [](RunSettings& s, const SettingValue& v) { s.tablePath = v.text; },
     L"The points table of User provided points"},
    {text::XUPT_GRID_INFO, L"XUPT_GRID_INFO", SettingKind::kText, 0, 0, 0, &kTileGridRule, 0, 0, false,
     [](RunSettings& s, const SettingValue& v) { s.gridInfo = v.text; }, L"The tile grid of User provided tiles"},
    When(KernelText(text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, L"XCELL_CONNECTEDNESS_PROBABILITY_TABLE",
                    &kProbabilityTableRule, option::xUSE_SOURCE_PROBABILITY_TABLE,
                    L"The source probability table of Cell metrics"),
         Conductance, kWhenConductance),
    When(KernelText(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, L"XCELL_CONNECTEDNESS_PROBABILITY_GRID",
                    &kKernelGridRule, option::xUSE_SOURCE_PROBABILITY_GRID,
                    L"The source probability grid of Cell metrics"),
         ProbabilityGridRead, L"Conductance (xCONDUCTANCE) is selected and no source probability table is chosen"),
    When(KernelText(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, L"XCELL_CONNECTEDNESS_RESISTANCE_TABLE",
                    &kResistanceTableRule, option::xUSE_RESISTANCE_TABLE, L"The resistance table of Cell metrics"),
         Resistant, kWhenResistant),
    When(KernelText(text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, L"XCELL_CONNECTEDNESS_RESISTANCE_GRID",
                    &kKernelGridRule, option::xUSE_RESISTANCE_GRID, L"The resistance grid of Cell metrics"),
         ResistanceGridRead, L"the kernel type (UNIPOINTS_KERNEL_TYPE) is not 0 and no resistance table is chosen"),
};

bool IsNumber(SettingKind kind) { return kind == SettingKind::kWhole || kind == SettingKind::kNumber; }

}  // namespace

// Any count other than 4 or 8 would take an arbitrary part of the
// neighbourhood (5 to 7 join a cell to corner neighbours that do not join it
// back), so the rule is refused as soon as a run reads it.
const SettingRule kNeighbourRule = [] {
  SettingRule rule = Codes(WithTexts(Range(-kInf, true, kInf, true), kBadParameter,
                                     L"the neighbour rule (NEIGHBORHOOD_RULE) is %s; it must be 4 or 8."),
                           {4, 8});
  rule.refusedWhenRead = true;
  rule.checked = true;
  return rule;
}();

// The share of the interface with the background or the landscape's
// boundary that counts as edge, in percent: beyond 0 to 100 an edge would
// count more than once, or against the rest.
const SettingRule kEdgeShareRule = [] {
  SettingRule rule = Checked(WithTexts(
      Range(0, true, 100, true), kBadParameter,
      L"the background / boundary edge proportion (clBGND_PART_EDGE_VAL) is %s; it must be from 0 to 100 (percent)."));
  rule.refusedWhenRead = true;
  return rule;
}();

// A depth of the edge effect, in metres: a negative one means nothing (it
// would erode no cell, as 0 does, and hide a mistake).
const SettingRule kEdgeDepthRule = Checked(Range(0, true, kInf, false));

// A share of one: a source probability, an edge contrast weight, a
// similarity. 50 meant as 50 % would weigh a class fifty times over.
const SettingRule kFractionRule = Range(0, true, 1, true);

// The windows are squares or circles: the stencil lays no other shape.
const SettingRule kWindowShapeRule = Codes(Checked(Range(-kInf, true, kInf, true)), {0, 1});

// A share of a sample's cells that may lie outside the landscape: a negative
// one, or one that is no number, would accept no sample and leave every
// output without a value.
const SettingRule kBorderPercentRule = Checked(Range(0, true, 100, true));

// The random windows to draw, a whole number of them: below 1 places none,
// no number or infinity never ends the drawing, 2.7 would draw 2.
const SettingRule kSampleCountRule = Checked(Whole(WithTexts(
    Range(1, true, kInf, false), kBadParameter, L"the sample count is %s; a whole number of samples, at least 1, "
                                                L"must be asked for.")));

// Tiles are laid in whole cells from whole metres: a side shorter than one
// cell lays tiles of no cell, one below a metre is read as 0.
const SettingRule kTileSideRule = [] {
  SettingRule rule = Checked(WithTexts(Range(1, true, kInf, false), kBadParameter, L""));
  rule.span = SettingSpan::kTileSide;
  rule.belowOneCell = L"the tile side (TILE_SIZE_XUNI) is %d m, shorter than one cell of %g m.";
  rule.noWholeCell = L"the tile side is %d cells; it must be at least 1.";
  return rule;
}();

// A window is laid in whole cells about its centre: a side (or twice a
// radius) shorter than one cell gives a window of the centre cell alone,
// whatever the size asked for, and so does a size below one whole metre.
const SettingRule kWindowSideRule = [] {
  SettingRule rule = Checked(WithTexts(Range(1, true, kInf, false), kBadParameter, L""));
  rule.span = SettingSpan::kWindowSide;
  return rule;
}();
const SettingRule kWindowRadiusRule = [] {
  SettingRule rule = kWindowSideRule;
  rule.span = SettingSpan::kWindowRadius;
  return rule;
}();

// The share of the landscape's cells a uniform-point lattice samples, read
// by conductance alone. A share that gives no sample cell on a map is judged
// by the engine, which knows the map's landscape.
const SettingRule kIntensityPercentRule = Checked(WithTexts(
    Range(0, false, 100, true), kBadParameter, L"the sampling intensity percentage is %s; it must be above 0 and "
                                               L"at most 100."));

// How conductance's lattice of sample cells is laid: by a share of the
// landscape or by a distance. Any other code was taken for a distance.
const SettingRule kIntensityTypeRule =
    Codes(Checked(WithTexts(Range(-kInf, true, kInf, true), kBadParameter,
                            L"the sampling intensity type (UNIPOINTS_INTENSITY_TYPE) is %d; it must be 1 (a percentage "
                            L"of the landscape) or 2 (a distance between sample cells).")),
          {1, 2});

// The lattice step of a uniform-point run in metres, one cell at least. Only
// conductance reads it, in the lattice of a distance.
const SettingRule kCellDistanceRule = [] {
  SettingRule rule = Checked(WithTexts(Range(0, false, kInf, false), kBadParameter, L""));
  rule.span = SettingSpan::kLength;
  rule.belowOneCell = L"sample point distance %s is below the cell size %s.";
  return rule;
}();

// A standard kernel, or one spread through the resistances. Any other code
// was taken for a resistant one.
const SettingRule kKernelTypeRule =
    Codes(Checked(WithTexts(Range(-kInf, true, kInf, true), kBadParameter,
                            L"the kernel type (UNIPOINTS_KERNEL_TYPE) is %d; it must be 0 (standard) or 1 "
                            L"(resistant).")),
          {0, 1});

// A bandwidth of 0 weighs every cell 0/0; an infinite one spreads forever;
// one shorter than a cell reaches no cell but the centre, and the metrics
// come out as a grid of zeros. Every kernel metric spreads over it.
const SettingRule kBandwidthRule = [] {
  SettingRule rule =
      Checked(WithTexts(Range(0, false, kInf, false), kBadParameter, L"kernel bandwidth %s is not above 0."));
  rule.span = SettingSpan::kDistance;
  rule.belowOneCell = L"kernel bandwidth %s is below the cell size %s.";
  return rule;
}();

// Gaussian, linear and negative exponential.
const SettingRule kKernelFunctionRule =
    Codes(Checked(WithTexts(Range(-kInf, true, kInf, true), L"Input error: ", L"unknown kernel type [%d]")), {0, 1, 2});

const SettingDeclaration* FindSetting(std::int32_t id) {
  for (const SettingDeclaration& s : kSettings)
    if (s.id == id) return &s;
  return nullptr;
}

const SettingDeclaration* SettingsBegin() { return std::begin(kSettings); }
const SettingDeclaration* SettingsEnd() { return std::end(kSettings); }

std::size_t SettingSlots(SettingKind kind, std::int32_t base) {
  const bool numbers = IsNumber(kind);
  std::size_t slots = 0;
  for (const SettingDeclaration& s : kSettings) {
    if (numbers ? !IsNumber(s.kind) : s.kind != kind) continue;
    slots = std::max(slots, static_cast<std::size_t>(s.id - base) + 1);
  }
  return slots;
}

std::wstring Shown(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
    return FormatText(L"%d", static_cast<std::int64_t>(value));
  return FormatText(L"%s", value);
}

std::wstring SettingTitle(const SettingDeclaration& setting) {
  if (!setting.label) return setting.name;
  return FormatText(L"%s (%s)", setting.label, setting.name);
}

std::wstring RangeText(const SettingRule& rule) {
  if (rule.choiceCount > 0) {
    std::wstring text = Shown(rule.choices[0]);
    for (int i = 1; i < rule.choiceCount; ++i)
      text += (i + 1 == rule.choiceCount ? L" or " : L", ") + Shown(rule.choices[i]);
    return text;
  }
  const bool low = std::isfinite(rule.low), high = std::isfinite(rule.high);
  const std::wstring number = rule.whole ? L"a whole number" : L"a number";
  if (low && high && rule.lowIncluded && rule.highIncluded)
    return FormatText(L"%s from %s to %s", number, Shown(rule.low), Shown(rule.high));
  if (low && high)
    return FormatText(rule.lowIncluded ? L"%s of %s or more" : L"%s above %s", number, Shown(rule.low)) +
           FormatText(rule.highIncluded ? L" and at most %s" : L" and below %s", Shown(rule.high));
  std::wstring text;
  if (low) text = FormatText(rule.lowIncluded ? L"%s of %s or more" : L"%s above %s", number, Shown(rule.low));
  if (high) {
    text += text.empty() ? number + L" " : L" and ";
    text += FormatText(rule.highIncluded ? L"of %s or less" : L"below %s", Shown(rule.high));
  }
  return text;
}

std::wstring EntryRefusal(std::int32_t id, double value) {
  const SettingDeclaration* setting = FindSetting(id);
  if (!setting || !setting->rule || RangeText(*setting->rule).empty() || Accepts(*setting->rule, value))
    return std::wstring();
  // A negative distance or count typed means "not given", as the pages say.
  if (setting->rule->unsetBelowZero && value < 0) return std::wstring();
  return FormatText(L"%s must be %s; it is %s.", SettingTitle(*setting), RangeText(*setting->rule), Shown(value));
}

std::wstring BelowOneCellRefusal(const SettingDeclaration& setting, double metres, double cellSize,
                                 const std::wstring& map) {
  const SettingSpan span = setting.rule ? setting.rule->span : SettingSpan::kNone;
  if (span == SettingSpan::kNone) return std::wstring();
  const bool radius = span == SettingSpan::kWindowRadius;
  const double across = radius ? 2 * metres : metres;
  if (CoversACell(across, cellSize)) return std::wstring();
  if (radius)
    return FormatText(L"%s is %s m: the window, %s m across, is smaller than one cell (%s m) of the map %s.",
                      SettingTitle(setting), Shown(metres), Shown(across), Shown(cellSize), map);
  return FormatText(L"%s is %s m, shorter than one cell (%s m) of the map %s.", SettingTitle(setting), Shown(metres),
                    Shown(cellSize), map);
}

std::int64_t CellsAcross(const SettingDeclaration& setting, double metres, double cellSize) {
  const SettingSpan span = setting.rule ? setting.rule->span : SettingSpan::kNone;
  const auto whole = static_cast<std::int32_t>(std::clamp(metres, 0.0, 2147483647.0));
  switch (span) {
    case SettingSpan::kTileSide:
      return static_cast<std::int64_t>(std::floor(std::min(metres / cellSize, 9.2e18)));
    case SettingSpan::kWindowSide:
      return 2 * static_cast<std::int64_t>(WindowRadius(0, whole, 0, 0, cellSize)) + 1;
    case SettingSpan::kWindowRadius:
      return 2 * static_cast<std::int64_t>(WindowRadius(1, 0, whole, 0, cellSize)) + 1;
    default:
      return 0;
  }
}

const SettingDeclaration* WindowSizeSetting(std::int32_t analysisType, std::int32_t shape) {
  const AnalysisTypeEntry* entry = FindAnalysisType(analysisType);
  if (!entry) return nullptr;
  for (const std::int32_t id : entry->settings) {
    const SettingDeclaration* setting = FindSetting(id);
    if (!setting || !setting->rule || setting->whenValue != shape) continue;
    const SettingSpan span = setting->rule->span;
    if (span == SettingSpan::kWindowSide || span == SettingSpan::kWindowRadius) return setting;
  }
  return nullptr;
}

const SettingDeclaration* WindowShapeSetting(std::int32_t analysisType) {
  const AnalysisTypeEntry* entry = FindAnalysisType(analysisType);
  if (!entry) return nullptr;
  for (const std::int32_t id : entry->settings) {
    const SettingDeclaration* setting = FindSetting(id);
    if (setting && setting->rule == &kWindowShapeRule) return setting;
  }
  return nullptr;
}

bool Accepts(const SettingRule& rule, double value) {
  if (rule.whole && !(value == std::trunc(value))) return false;  // NaN too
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
    case SettingKind::kWhole: {
      // NaN is no number to truncate: it stays NaN, which every rule
      // refuses, so a refusal shows the value given and not the 0 that
      // truncating makes of it.
      const double held = model.GetNumericValue(setting.id, 0);
      const bool asHeld = setting.rule && (setting.rule->whole || std::isnan(held));
      v.number = asHeld ? held : model.GetNumericIntValue(setting.id, 0);
      break;
    }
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
  if (setting.whenSetting != 0) {
    const SettingDeclaration* governing = FindSetting(setting.whenSetting);
    if (!governing || ReadSetting(model, *governing).number != setting.whenValue) return false;
  }
  return !setting.alsoWhen || setting.alsoWhen(model);
}

namespace {

// What the check says of the setting not given where it counts.
std::wstring NotGiven(const SettingDeclaration& setting) {
  if (setting.missing) return setting.missing;
  if (setting.rule && setting.rule->refusalMessage != 0) return GetMessageText(setting.rule->refusalMessage);
  return FormatText(L"%s is not given.", SettingTitle(setting));
}

}  // namespace

std::wstring RefusalOf(const SettingDeclaration& setting, const SettingValue& value) {
  if (!setting.rule || !setting.rule->checked) return std::wstring();
  const SettingRule& rule = *setting.rule;
  if (rule.required && value.text.empty()) return NotGiven(setting);
  if (setting.kind == SettingKind::kText) return SettingFileRefusal(setting, value.text);
  if (rule.unsetBelowZero && !(value.number >= 0)) return NotGiven(setting);
  if (Accepts(rule, value.number)) return std::wstring();
  return FormatText(L"%s must be %s; it is %s.", SettingTitle(setting), RangeText(rule), Shown(value.number));
}

std::wstring SettingLine(const SettingDeclaration& setting) {
  return FormatText(L"Setting: %s, read %s.", SettingTitle(setting), WhenText(setting));
}

std::vector<std::wstring> CheckRefusalLines(const SettingDeclaration& setting, const SettingValue& value) {
  std::vector<std::wstring> lines;
  const std::wstring refusal = RefusalOf(setting, value);
  if (refusal.empty()) return lines;
  lines.push_back(refusal);
  if (refusal.find(FormatText(L"(%s)", setting.name)) == std::wstring::npos) lines.push_back(SettingLine(setting));
  return lines;
}

const SettingDeclaration* FindSettingByName(const std::wstring& name) {
  for (const SettingDeclaration& s : kSettings)
    if (name == s.name) return &s;
  return nullptr;
}

bool ReadByType(std::int32_t analysisType, std::int32_t id) {
  const AnalysisTypeEntry* entry = FindAnalysisType(analysisType);
  if (!entry) return false;
  if (id == numeric::ANALYSIS_TYPE) return true;
  for (std::int32_t level = LEVEL_CELL; level <= LEVEL_LANDSCAPE; ++level)
    if (HasLevel(*entry, level) && LevelOption(*entry, level) == id) return true;
  for (const SettingDeclaration* setting : SettingsOfType(analysisType))
    if (setting->id == id) return true;
  return false;
}

std::vector<const SettingDeclaration*> SettingsOfType(std::int32_t analysisType) {
  std::vector<const SettingDeclaration*> settings;
  const AnalysisTypeEntry* entry = FindAnalysisType(analysisType);
  if (!entry) return settings;
  for (const SettingDeclaration& s : kSettings)
    if (s.everyType) settings.push_back(&s);
  for (const std::int32_t id : entry->settings)
    if (const SettingDeclaration* s = FindSetting(id)) settings.push_back(s);
  return settings;
}

std::wstring RuleText(const SettingDeclaration& setting) {
  if (!setting.rule) return L"any value";
  const SettingRule& rule = *setting.rule;
  std::wstring text;
  const auto add = [&text](const std::wstring& part) {
    if (part.empty()) return;
    if (!text.empty()) text += L"; ";
    text += part;
  };
  if (setting.kind == SettingKind::kText) {
    add(FileKindText(rule.file));
    if (rule.tableValues) add(L"each value " + RangeText(*rule.tableValues));
    if (rule.required) add(L"must be given");
    return text.empty() ? std::wstring(L"any text") : text;
  }
  add(RangeText(rule));
  if (setting.meaning) add(setting.meaning);
  if (setting.kind == SettingKind::kWhole && !rule.whole) add(L"read as a whole number");
  switch (rule.span) {
    case SettingSpan::kLength:
      add(L"metres, one cell of the map at least; laid in whole cells, the rest dropped (4500 m on cells of 3000 m: "
          L"1 cell, 3000 m), which the log says");
      break;
    case SettingSpan::kDistance:
      add(L"metres, one cell of the map at least");
      break;
    case SettingSpan::kTileSide:
      add(L"metres, one cell of the map at least and no longer than the map; laid in whole cells, the rest dropped "
          L"(5999 m on cells of 3000 m: 1 cell, 3000 m), which the log says");
      break;
    case SettingSpan::kWindowSide:
      add(L"metres, the window one cell across at least and no larger than the map; laid as its centre cell and half "
          L"the side in whole cells on each side, the rest dropped: an odd number of cells across (12000 m on cells "
          L"of 3000 m: 5 x 5 cells, 15000 m), which the log says");
      break;
    case SettingSpan::kWindowRadius:
      add(L"metres, the window (twice the radius across) one cell across at least and no larger than the map; the "
          L"radius laid in whole cells about the centre cell, the rest dropped (5000 m on cells of 3000 m: 1 cell, "
          L"3000 m, 3 cells across), which the log says");
      break;
    default:
      break;
  }
  if (rule.unsetBelowZero) add(L"below 0: not given");
  return text.empty() ? std::wstring(L"any number") : text;
}

std::wstring WhenText(const SettingDeclaration& setting) {
  std::wstring text;
  if (setting.whenSetting != 0) {
    const SettingDeclaration* governing = FindSetting(setting.whenSetting);
    text = FormatText(L"while %s is %s", governing ? std::wstring(governing->name) : std::wstring(L"?"),
                      Shown(setting.whenValue));
  }
  if (setting.alsoWhenText) text += (text.empty() ? L"while " : L" and ") + std::wstring(setting.alsoWhenText);
  return text.empty() ? std::wstring(L"always") : text;
}

std::wstring DefaultText(const SettingDeclaration& setting) {
  switch (setting.kind) {
    case SettingKind::kOption:
      return L"0 (off)";
    case SettingKind::kText:
      return L"empty";
    default:
      return Shown(setting.defaultValue);
  }
}

std::wstring SettingHelp(const SettingDeclaration& setting) {
  std::wstring text = FormatText(L"  %s (%d)", setting.name, setting.id);
  if (setting.label) text += FormatText(L": %s", setting.label);
  text += FormatText(L"\n      rule: %s\n      default: %s\n      read: %s\n", RuleText(setting), DefaultText(setting),
                     WhenText(setting));
  return text;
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
