#include "model/RunSettings.h"

#include "core/IModel_CAT.h"
#include "model/AnalysisTypeTable.h"
#include "model/SettingDeclaration.h"

namespace plx {

namespace {

// Reads one declared setting into the settings; a value its rule refuses as
// soon as it is read raises the rule's exception.
void ReadInto(IModel_CAT& model, const SettingDeclaration& setting, RunSettings& s) {
  if (!setting.bind) return;
  const SettingValue value = ReadSetting(model, setting);
  // The value as ReadSetting gives it: a code judged as the model holds it
  // (4.5 is no neighbour rule), whole metres already truncated.
  if (setting.rule && setting.rule->refusedWhenRead) RequireAccepted(*setting.rule, value.number);
  setting.bind(s, value);
}

}  // namespace

std::int32_t CheckedNeighbourRule(std::int32_t rule) {
  RequireAccepted(kNeighbourRule, rule);
  return rule;
}

RunSettings ReadRunSettings(IModel_CAT& model, std::int32_t analysisType, double cellSize) {
  RunSettings s;
  s.analysisType = analysisType;
  s.cellSize = cellSize;
  for (const SettingDeclaration* d = SettingsBegin(); d != SettingsEnd(); ++d)
    if (d->everyType) ReadInto(model, *d, s);
  const AnalysisTypeEntry* entry = FindAnalysisType(analysisType);
  if (!entry) return s;
  for (const std::int32_t id : entry->settings) {
    const SettingDeclaration* setting = FindSetting(id);
    if (setting) ReadInto(model, *setting, s);
  }
  return s;
}

}  // namespace plx
