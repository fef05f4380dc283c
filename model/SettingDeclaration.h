#pragma once
// Every setting of an analysis model, declared once: its id and name, how it
// is stored, its default, what a valid value is, the texts that refuse an
// invalid one, when it counts at all, and where a run's settings keep it.
// The numeric set registers its numerics from these declarations, each
// analysis type's row (model/AnalysisTypeTable) names the ones it reads,
// ReadRunSettings reads them through their bindings, and the consistency check
// and the engines judge a value by the same rule, so what a valid value is
// stays written in one place.
//
// A rule is shared by the settings that mean the same thing for different
// analysis types (the border percentages, the sample counts); the engines,
// which know the meaning and not the id, judge by the rule.

#include <cstdint>
#include <string>

#include "core/Format.h"

namespace plx {

class IModel_CAT;
struct RunSettings;

// How a setting is stored in the model and read from it.
enum class SettingKind {
  kWhole,   // a numeric read as a whole number (truncated toward zero)
  kNumber,  // a numeric read as it is
  kOption,  // an option, read as 1 (set) or 0
  kText,    // a text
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
  // A length in metres that must cover one cell of the map at least.
  bool atLeastOneCell;
  // A text that must not be empty.
  bool required;
  // A value outside the rule fails the reading of a run's settings, whatever
  // the run would do with it.
  bool refusedWhenRead;
  // The category and text of the engines' refusal: the text takes the value.
  const wchar_t* category;
  const wchar_t* badValue;
  // The texts of the unit rule: the value and the cell size, and the length
  // in whole cells.
  const wchar_t* belowOneCell;
  const wchar_t* noWholeCell;
  // The consistency check's refusal: the setting's name and the value; or,
  // when refusalMessage is above 0, that message of the message list.
  const wchar_t* refusal;
  std::int32_t refusalMessage;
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
  // Null: any value is taken here (the window sizes are judged in cells by
  // the window's stencil, the choices of a shape by the stencil too).
  const SettingRule* rule;
  // The setting counts only while the option `whenOption` is `whenSet`
  // (0: always), such as the point grid only when points come from a grid.
  std::int32_t whenOption;
  bool whenSet;
  // Read for every analysis type, not only those whose row names it.
  bool everyType;
  // Where a run's settings keep the value; null for a setting no run reads.
  void (*bind)(RunSettings&, const SettingValue&);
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

// The declaration of the setting, or nullptr for an id no setting has.
const SettingDeclaration* FindSetting(std::int32_t id);

// The declarations: the numerics in the order the numeric set registers
// them, then the options and texts that analysis types read.
const SettingDeclaration* SettingsBegin();
const SettingDeclaration* SettingsEnd();

// Whether the number keeps the rule's choices or range. The unit rule and
// `required` are not judged here.
bool Accepts(const SettingRule& rule, double value);

// Whether `metres` covers one cell of `cellSize` at least (false for NaN).
bool CoversACell(double metres, double cellSize);

// The setting's value in the model.
SettingValue ReadSetting(IModel_CAT& model, const SettingDeclaration& setting);

// Whether the setting counts in the model as it stands (its option, if any).
bool SettingApplies(IModel_CAT& model, const SettingDeclaration& setting);

// The consistency check's verdict on the value: empty when the rule keeps it
// (or the setting has no rule), else the line that refuses it.
std::wstring RefusalOf(const SettingDeclaration& setting, const SettingValue& value);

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
