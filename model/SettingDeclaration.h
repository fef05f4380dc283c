#pragma once
// Every setting of an analysis model, declared once: its id and name, how the
// page names it, how it is stored, its default, what a valid value is, the
// texts that refuse an invalid one, when it counts at all, and where a run's
// settings keep it. The option, numeric and text sets register their
// parameters from these declarations (their tables are as long as the ids
// declared need), each analysis type's row (model/AnalysisTypeTable) names
// the ones it reads, ReadRunSettings reads them through their bindings, and
// the consistency check, the engines and the page's value editors judge a
// value by the same rule, so what a valid value is stays written in one
// place.
//
// A rule is shared by the settings that mean the same thing for different
// analysis types (the border percentages, the sample counts); the engines,
// which know the meaning and not the id, judge by the rule. The same
// declarations give the headless driver's listing of what each analysis type
// reads (SettingHelp), so the help says what the check judges.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Format.h"

namespace plx {

class IModel_CAT;
struct RunSettings;

// How a setting is stored in the model and read from it.
enum class SettingKind {
  kWhole,   // a numeric read as a whole number (truncated toward zero, unless its rule asks for one)
  kNumber,  // a numeric read as it is
  kOption,  // an option, read as 1 (set) or 0
  kText,    // a text
};

// What a length in metres spans in the cells of a map, for the rules that
// need the map: its cell size, and (tiles and windows) its rows and columns.
enum class SettingSpan {
  kNone,
  // A distance of one cell at least, laid in whole cells (the lattice step
  // of uniform points).
  kLength,
  // A distance of one cell at least that weighs cells by how far they lie,
  // not laid in whole cells (the kernel bandwidth).
  kDistance,
  // A uniform tile's side: one cell at least, laid in whole cells, no longer
  // than the map.
  kTileSide,
  // A square window's side, and a round window's radius (the window spans
  // twice it): one cell across at least, and the window in whole cells, as
  // the engines lay it (WindowRadius), no larger than the map.
  kWindowSide,
  kWindowRadius,
};

// The kind of file a text setting names (model/SettingFile judges it).
enum class SettingFile {
  kNone,
  kSquareTable,  // a class table of one value per pair of classes (KSQ_TABLE, *.ksq)
  kLinearTable,  // a class table of one value per class (KLN_TABLE, *.kln)
  kPointTable,   // a table of sample points (KPT_TABLE, *.kpt)
  kGridLine,     // a raster: a grid's path, or one line of a batch file
  // A class descriptor table (*.kcd): its first line the header "ID, Name,
  // Enabled, IsBackground".
  kClassDescriptors,
  // The base path the result files are written under: its folder must take
  // new files.
  kResultBase,
};

// What a valid value is, and the texts that refuse any other.
struct SettingRule {
  // The valid range of a number, each end included or not; an open side is
  // an infinite end left out. NaN is never in a range.
  double low;
  bool lowIncluded;
  double high;
  bool highIncluded;
  // When choiceCount is above 0 the value must be one of the choices instead.
  double choices[3];
  int choiceCount;
  // What the length spans in a map's cells (kNone: not a length).
  SettingSpan span;
  // A text that must not be empty.
  bool required;
  // A value outside the rule fails the reading of a run's settings, whatever
  // the run would do with it.
  bool refusedWhenRead;
  // The consistency check judges the value (its range, and what it spans in
  // the maps whose cell size it can see) whenever the setting counts. The
  // others are judged by the engine that uses them, which knows what the
  // check cannot (the metrics that read a value, the map).
  bool checked;
  // The category and text of the engines' refusal: the text takes the value.
  const wchar_t* category;
  const wchar_t* badValue;
  // The engines' texts of the unit rule: the value and the cell size, and
  // the length in whole cells.
  const wchar_t* belowOneCell;
  const wchar_t* noWholeCell;
  // The consistency check's refusal of an empty required text: that message
  // of the message list (0: "... is not given.").
  std::int32_t refusalMessage;
  // The kind of file a text names, judged with the file (kNone: not a file).
  SettingFile file = SettingFile::kNone;
  // The rule every value of the named table keeps (null: any value).
  const SettingRule* tableValues = nullptr;
  // A negative number (or NaN) means the value is not given: the rule judges
  // given values only, and the check refuses a missing one where the setting
  // counts (the selected metrics need it), in the declaration's `missing`
  // words.
  bool unsetBelowZero = false;
  // The value must be a whole number: a code (a neighbour rule, a shape) or
  // a count (of samples, of classes). Such a setting is judged as the model
  // holds it, not truncated first: 4.5 is no neighbour rule, 2.7 no count.
  bool whole = false;
};

// A value as read from the model: numbers and options in `number`, texts in
// `text`.
struct SettingValue {
  double number = 0;
  std::wstring text;
};

struct SettingDeclaration {
  std::int32_t id;
  const wchar_t* name;
  SettingKind kind;
  // The value a new model holds (numerics only).
  double defaultValue;
  // The range the numeric set's range queries answer. It is the range the
  // numerics have always listed, not the valid one: for the window sizes it
  // is a hint, for the sample counts (0, 0). A valid value is the rule's.
  double listedMinimum;
  double listedMaximum;
  // Null: any value is taken here (the choices of a shape are judged by the
  // window's stencil).
  const SettingRule* rule;
  // The setting counts only while the setting `whenSetting` reads
  // `whenValue` (0: always), such as the point grid only when points come
  // from a grid (option 1), or a window's radius only when its shape is the
  // circle (1).
  std::int32_t whenSetting;
  double whenValue;
  // Read for every analysis type, not only those whose row names it.
  bool everyType;
  // Where a run's settings keep the value; null for a setting no run reads.
  void (*bind)(RunSettings&, const SettingValue&);
  // How the page names the setting, for the texts that refuse a value
  // (null: the setting is named by its id alone).
  const wchar_t* label = nullptr;
  // A further condition on the model under which the setting counts (null:
  // none), such as the selection of the one metric that reads it, and the
  // words that say it in the listing ("while Conductance (xCONDUCTANCE) is
  // selected").
  bool (*alsoWhen)(IModel_CAT&) = nullptr;
  const wchar_t* alsoWhenText = nullptr;
  // What the values of a setting of codes mean ("0 square, 1 circle"), for
  // the listing; null for a setting of no codes.
  const wchar_t* meaning = nullptr;
  // What the check says of a setting not given (an empty required text, a
  // distance or count not set) where it counts, in the words the program has
  // always used ("A search_radius is required but not set."); null: the
  // rule's message, or "... is not given.".
  const wchar_t* missing = nullptr;
};

// The rules the engines judge their settings by.
extern const SettingRule kNeighbourRule;
extern const SettingRule kBorderPercentRule;
extern const SettingRule kSampleCountRule;
extern const SettingRule kTileSideRule;
extern const SettingRule kIntensityPercentRule;
extern const SettingRule kCellDistanceRule;
extern const SettingRule kBandwidthRule;
extern const SettingRule kKernelFunctionRule;
extern const SettingRule kWindowSideRule;
extern const SettingRule kWindowRadiusRule;
extern const SettingRule kWindowShapeRule;
extern const SettingRule kEdgeShareRule;
extern const SettingRule kIntensityTypeRule;
extern const SettingRule kKernelTypeRule;
// The values of the class property tables: a depth of 0 or more (the fixed
// edge depth and every depth of the edge depth table), a weight from 0 to 1
// (edge contrasts, similarities, source probabilities).
extern const SettingRule kEdgeDepthRule;
extern const SettingRule kFractionRule;

// The declaration of the setting, or nullptr for an id no setting has.
const SettingDeclaration* FindSetting(std::int32_t id);

// The declarations: the numerics, the options and the texts, each in the
// order their set registers them.
const SettingDeclaration* SettingsBegin();
const SettingDeclaration* SettingsEnd();

// The number of table slots a set whose ids start at `base` needs for every
// setting of `kind` declared (a whole or a plain number both count as
// numerics): one past the highest id less the base.
std::size_t SettingSlots(SettingKind kind, std::int32_t base);

// A value as the refusals show it: a whole number in full ("2147483647"),
// any other as a stream shows it ("0.5", "1e+20", "nan", "inf").
std::wstring Shown(double value);

// How refusals name the setting: as the page does, its id in brackets
// ("The tile side length of Uniform tiles (TILE_SIZE_XUNI)"); the id alone for a
// setting the page does not show.
std::wstring SettingTitle(const SettingDeclaration& setting);

// What the rule's range or choices ask for, as the refusals say it ("a number
// from 0 to 100", "a number above 0", "4 or 8"); empty for a rule without
// one.
std::wstring RangeText(const SettingRule& rule);

// The refusal of a number typed for the setting, as a value editor judges it
// before storing it: empty when the declared range (or choices) keep it or
// the setting has none, else the line that says why ("... must be a number
// above 0; it is -5."). A negative value of a rule whose negative values
// mean "not given" is kept: typed, it clears the setting. What the value
// spans in the map's cells is left to the consistency check, which knows the
// maps.
std::wstring EntryRefusal(std::int32_t id, double value);

// For the consistency check and the engines: the refusal of a length of the
// setting (of span kLength, kTileSide, kWindowSide or kWindowRadius) that
// spans less than one cell of `cellSize` in the map `map`; empty when it
// spans one cell at least or is not a length.
std::wstring BelowOneCellRefusal(const SettingDeclaration& setting, double metres, double cellSize,
                                 const std::wstring& map);

// The cells across that a tile or window of the setting's length takes on
// cells of `cellSize`, as the engines lay it (whole cells; a window of
// WindowRadius cells about its centre); 0 for a setting that is neither.
std::int64_t CellsAcross(const SettingDeclaration& setting, double metres, double cellSize);

// The declaration of the window size that a run of `analysisType` reads for
// a window of `shape` (its square side or its radius), or nullptr when the
// type lays no such window.
const SettingDeclaration* WindowSizeSetting(std::int32_t analysisType, std::int32_t shape);

// The declaration of the window shape that a run of `analysisType` reads,
// or nullptr when the type lays no window.
const SettingDeclaration* WindowShapeSetting(std::int32_t analysisType);

// Whether the number keeps the rule's choices or range, and is whole where
// the rule asks for it. The unit rule and `required` are not judged here.
bool Accepts(const SettingRule& rule, double value);

// Whether `metres` covers one cell of `cellSize` at least (false for NaN).
bool CoversACell(double metres, double cellSize);

// The setting's value in the model: a whole setting (kWhole) truncated to an
// int, unless its rule asks for a whole number, which is judged as the model
// holds it (4.5 stays 4.5 and is refused); NaN stays NaN where a rule judges
// it, so the refusal shows "nan", not 0.
SettingValue ReadSetting(IModel_CAT& model, const SettingDeclaration& setting);

// Whether the setting counts in the model as it stands (its option, if any).
bool SettingApplies(IModel_CAT& model, const SettingDeclaration& setting);

// The consistency check's verdict on the value: empty when the rule keeps it
// (or the setting has no rule the check judges), else the line that refuses
// it, naming the setting as SettingTitle does. A text that names a file is
// judged with its file (SettingFileRefusal). A value not given (an empty
// required text, a distance or count below 0) is refused in the words of
// the declaration's `missing`, where the check calls it: where the setting
// counts.
std::wstring RefusalOf(const SettingDeclaration& setting, const SettingValue& value);

// The line that names the setting a user sets, its id in brackets, and when
// a run reads it ("Setting: The search radius (pclSEARCH_RADIUS), read while
// ..."), for a refusal in the program's own words that names none.
std::wstring SettingLine(const SettingDeclaration& setting);

// The check's lines refusing the value: RefusalOf's line and, when that line
// does not name the setting by its id, the setting's SettingLine after it;
// empty when the rule keeps the value.
std::vector<std::wstring> CheckRefusalLines(const SettingDeclaration& setting, const SettingValue& value);

// The declaration of the setting of that name ("NEIGHBORHOOD_RULE"), or
// nullptr.
const SettingDeclaration* FindSettingByName(const std::wstring& name);

// Whether a run of the analysis type reads the setting at all: one of the
// type's settings (SettingsOfType), its level options, or the analysis type
// itself. A setting of another type, or one no run reads, is not.
bool ReadByType(std::int32_t analysisType, std::int32_t id);

// The settings a run of the analysis type reads: those every type reads,
// then those of the type's row of the analysis type table, in the order the
// check judges them. Empty for a number that is no type.
std::vector<const SettingDeclaration*> SettingsOfType(std::int32_t analysisType);

// The rule as the listing says it, whole: the range or the codes (with what
// they mean), what a length spans, the file a text names, whether it must be
// given; "any value" for a setting without a rule.
std::wstring RuleText(const SettingDeclaration& setting);

// When a run reads the setting, as the listing says it: "always", or the
// settings and selections it depends on.
std::wstring WhenText(const SettingDeclaration& setting);

// The value a new model holds, as the listing shows it ("100", "0 (off)",
// "empty").
std::wstring DefaultText(const SettingDeclaration& setting);

// The listing of one setting: its id and how the page names it, then its
// rule, its default and when it is read, one line each, indented.
std::wstring SettingHelp(const SettingDeclaration& setting);

// The engines' refusal of a value outside the rule, category included
// ("Bad parameter: the sample count is 0; ...").
template <typename Value>
std::wstring BadValueText(const SettingRule& rule, const Value& value) {
  return std::wstring(rule.category) + FormatText(rule.badValue, value);
}

// The same for a length below one cell, with the cell size.
template <typename Value>
std::wstring BelowOneCellText(const SettingRule& rule, const Value& metres, double cellSize) {
  return std::wstring(rule.category) + FormatText(rule.belowOneCell, metres, cellSize);
}

// Throws plx_exception (category, text) for a value outside the rule.
void RequireAccepted(const SettingRule& rule, double value);
void RequireAccepted(const SettingRule& rule, std::int32_t value);

// Throws plx_exception (category, belowOneCell text) when `metres` does not
// cover one cell of `cellSize`.
void RequireCoversACell(const SettingRule& rule, double metres, double cellSize);

// Throws plx_exception (category, noWholeCell text) when a length already
// counted in whole cells is below one.
void RequireWholeCell(const SettingRule& rule, std::int32_t cells);

}  // namespace plx
