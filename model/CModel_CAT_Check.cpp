// The consistency check that precedes a run: it logs every reason why the
// model cannot run, then one closing line.

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INFO.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/MessageText.h"
#include "core/PlxConstants.h"
#include "core/TempFolder.h"
#include "model/AnalysisNeeds.h"
#include "model/AnalysisTypeTable.h"
#include "model/CModel_CAT.h"
#include "model/PlxIds.h"
#include "model/RunInputRefusals.h"
#include "model/SettingDeclaration.h"
#include "model/SettingFile.h"

namespace plx {

namespace {

void Append(std::vector<std::wstring>& to, const std::vector<std::wstring>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The option's name as --set and the model file know it.
std::wstring OptionName(std::int32_t option) {
  const SettingDeclaration* setting = FindSetting(option);
  return setting ? std::wstring(setting->name) : std::to_wstring(option);
}

// Logs the refusal of each setting a run of the type reads (those of every
// type, then the type's row) that counts in the model as it stands and whose
// rule refuses its value (or that is not given where it counts: a table or a
// distance a selected metric needs, the base path of an automatic save), each
// naming the setting; false when there is one.
bool CheckTypeSettings(IModel_CAT& model, const AnalysisTypeEntry& entry) {
  bool ok = true;
  for (const SettingDeclaration* setting : SettingsOfType(entry.type)) {
    if (!SettingApplies(model, *setting)) continue;
    const std::vector<std::wstring> lines = CheckRefusalLines(*setting, ReadSetting(model, *setting));
    for (const std::wstring& line : lines) LogError(line);
    if (!lines.empty()) ok = false;
  }
  return ok;
}

// The class descriptor table a layer of the batch list names itself (a model
// file keeps it with the layer), judged as the one the setting names: a
// file of that kind that can be read. False, logged, when one is not.
bool CheckLayerDescriptorTables(IGrd_Batch& batch) {
  bool ok = true;
  for (std::int32_t i = batch.FirstIndex(); i < batch.Count(); ++i) {
    const std::shared_ptr<ILayer_INFO<int>> info = batch.At(i);
    const std::wstring cpf = info && info->GetNameCpf() ? info->GetNameCpf() : L"";
    const std::wstring title = FormatText(L"The class descriptor file of input layer %d of the batch list (%s)",
                                          i - batch.FirstIndex() + 1,
                                          info ? std::wstring(info->GetNameExternal()) : std::wstring());
    const std::wstring refusal = TableFileRefusal(title, SettingFile::kClassDescriptors, nullptr, cpf);
    if (refusal.empty()) continue;
    LogError(refusal);
    ok = false;
  }
  return ok;
}

// Logs, for each level the type has an option for that is on while the type
// computes no metric of it (the cell level of the types that are not kernel
// types), the metrics selected there: a run would write none of them and
// say nothing. False when there is one.
bool CheckLevelsComputed(IModel_CAT& model, const AnalysisTypeEntry& entry) {
  static const wchar_t* const kLevelNames[] = {L"cell", L"patch", L"class", L"landscape"};
  bool ok = true;
  for (std::int32_t level = LEVEL_CELL; level <= LEVEL_LANDSCAPE; ++level) {
    const std::int32_t option = LevelOption(entry, level);
    if (!HasLevel(entry, level) || ComputesLevel(entry, level) || !model.IsOptionSet(option, 0)) continue;
    const std::vector<std::wstring> names = SelectedMetricNames(model, level, [](std::int32_t) { return true; });
    if (names.empty()) continue;
    std::wstring listed;
    for (const std::wstring& name : names) listed += (listed.empty() ? L"" : L", ") + name;
    const SettingDeclaration* levelSetting = FindSetting(option);
    LogError(FormatText(L"Analysis type %d (%s) computes no %s metrics, yet its %s level (%s) is on with %d selected: "
                        L"%s. Deselect them or switch the level off.",
                        entry.type, std::wstring(entry.name), kLevelNames[level - LEVEL_CELL],
                        kLevelNames[level - LEVEL_CELL],
                        levelSetting ? std::wstring(levelSetting->name) : std::to_wstring(option), names.size(),
                        listed));
    ok = false;
  }
  return ok;
}

// Logs, for each input layer that loading would refuse (a missing or
// unreadable file, a size of no cells, a background its nodata value
// swallows, a file not of the format named, a coordinate system not in
// metres, cells that are not north-up squares), which one it is and why;
// false when there is one. Found now, not after the layers before it were
// analysed.
bool CheckLayersAnalysable(IGrd_Batch& batch) {
  std::shared_ptr<ISession> session = GetSession();
  if (!session) return true;
  bool ok = true;
  for (std::int32_t i = batch.FirstIndex(); i < batch.Count(); ++i) {
    const std::shared_ptr<ILayer_INFO<int>> info = batch.At(i);
    const MessageList refusals = session->GetIOServices().LayerRefusals(*info);
    if (refusals.empty()) continue;
    LogError(FormatText(L"Input layer %d of the batch list cannot be analysed: %s", i - batch.FirstIndex() + 1,
                        std::wstring(info->GetNameExternal())));
    refusals.FlushToLog();
    ok = false;
  }
  return ok;
}

}  // namespace

bool CModel_CAT::CheckConsistency() {
  bool result = true;
  std::shared_ptr<IGrd_Batch> batch = GetBatch();
  if (batch->Count() == batch->FirstIndex()) {
    LogError(L"No input layers selected.");
    result = false;
  }
  if (!CheckLayersAnalysable(*batch)) result = false;
  if (!CheckLayerDescriptorTables(*batch)) result = false;
  Log(LOG_INFO, GetMessageText(35));
  const std::int32_t type = GetAnalysisType();
  if (FindAnalysisType(type)) {
    result = CheckAnalysisType(type, result);
  } else {
    Log(LOG_INFO, L"Unknown or unsupported analysis type.");
    // As the model holds it: a NaN is said as such, not as the 0 it reads as.
    Log(LOG_INFO, FormatText(L"Setting: the analysis type (ANALYSIS_TYPE) is %s; it must be 1 to %d.",
                             Shown(GetNumericValue(numeric::ANALYSIS_TYPE, 0)),
                             static_cast<int>(AnalysisTypesEnd() - AnalysisTypesBegin())));
    result = false;
  }
  if (result) {
    Log(LOG_INFO, L"Model consistency check: OK");
    return true;
  }
  Log(LOG_INFO, L"Model cannot run in current configuration.");
  return false;
}

bool CModel_CAT::CheckAnalysisType(std::int32_t type, bool result) {
  const AnalysisTypeEntry& entry = *FindAnalysisType(type);
  auto fail = [&result](std::int32_t messageId) {
    LogError(GetMessageText(messageId));
    result = false;
  };

  // The other types' cell options play no part in the check: only the kernel
  // types compute cell metrics.
  const AnalysisNeeds levels = GetAnalysisNeeds(*this);
  const bool cell = ComputesKernelMetrics(entry) && levels.cellLevel;
  if (!CheckLevelMetrics(cell, levels.patchLevel, levels.classLevel, levels.landscapeLevel, true)) result = false;
  if (!CheckLevelsComputed(*this, entry)) result = false;
  if (!entry.severalRasters) {
    std::shared_ptr<IGrd_Batch> batch = GetBatch();
    if (batch->Count() - batch->FirstIndex() != 1) fail(36);
  }
  // Every setting the run reads, by its declared rule: a table, a distance
  // or the fixed edge depth the computed metrics need and the model lacks
  // would fail every raster with the same message, a base path whose folder
  // cannot be written would lose the results of the whole run (only result
  // sets are saved automatically; grids are written as they are made). All
  // are refused here, before any raster is read. Metrics of levels the type
  // never computes ask for none.
  if (!CheckTypeSettings(*this, entry)) result = false;
  // What the maps of the batch list tell of the settings before any is read.
  std::vector<std::wstring> refusals = SpanRefusals(*this, entry, *GetBatch());
  if (type == ANALYSIS_XUPT) Append(refusals, TileGridRefusals(*this, *GetBatch()));
  Append(refusals, KernelInputRefusals(*this, levels, *GetBatch()));
  Append(refusals, GridFolderRefusals(*this, entry, *GetBatch()));
  // A whole-landscape run keeps each set's patch-ID grid in a temporary
  // folder, a run over a user tile grid each group's cells: without one it
  // would fail at its first raster.
  std::wstring passedOver;
  if ((type == ANALYSIS_NSTD || type == ANALYSIS_XUPT) && !ChooseTempFolder(passedOver))
    refusals.push_back(NoTempFolderText());
  for (const std::wstring& text : refusals) LogError(text);
  if (!refusals.empty()) result = false;
  return result;
}

bool CModel_CAT::CheckLevelMetrics(bool cell, bool patch, bool cls, bool landscape, bool nameOptions) {
  static const wchar_t* const kLevelNames[] = {L"cell", L"patch", L"class", L"landscape"};
  const AnalysisTypeEntry* entry = nameOptions ? FindAnalysisType(GetAnalysisType()) : nullptr;
  if (!cell && !patch && !cls && !landscape) {
    LogError(GetMessageText(25));
    if (entry) {
      // The options that switch the type's levels on.
      std::wstring options;
      for (std::int32_t level = LEVEL_CELL; level <= LEVEL_LANDSCAPE; ++level)
        if (ComputesLevel(*entry, level))
          options += (options.empty() ? L"" : L", ") + OptionName(LevelOption(*entry, level));
      LogError(FormatText(L"Settings: the levels of analysis type %d (%s), %s.", entry->type,
                          std::wstring(entry->name), options));
    }
    return false;
  }
  bool ok = true;
  const struct {
    bool on;
    std::int32_t level;
    std::int32_t messageId;
  } levels[] = {{cell, LEVEL_CELL, 40}, {patch, LEVEL_PATCH, 26}, {cls, LEVEL_CLASS, 27},
                {landscape, LEVEL_LANDSCAPE, 28}};
  for (const auto& l : levels) {
    if (l.on && CountSelectedMetrics(l.level, true) == 0) {
      LogError(GetMessageText(l.messageId));
      if (entry)
        LogError(FormatText(L"Setting: the %s level (%s) of analysis type %d (%s) is on; select metrics of the level "
                            L"or switch it off.",
                            kLevelNames[l.level - LEVEL_CELL], OptionName(LevelOption(*entry, l.level)), entry->type,
                            std::wstring(entry->name)));
      ok = false;
    } else if (l.on && entry && ComputesLevel(*entry, l.level)) {
      // A level whose selected metrics are all ones no analysis type computes
      // (the catalogue keeps their slots) would write nothing: the kernel
      // engine, which has no other metric to write, halted on it mid-run.
      const std::vector<std::wstring> selected =
          SelectedMetricNames(*this, l.level, [](std::int32_t) { return true; });
      const std::vector<std::wstring> computable =
          SelectedMetricNames(*this, l.level, [](std::int32_t id) { return !NeverComputed(id); });
      if (selected.empty() || !computable.empty()) continue;
      std::wstring listed;
      for (const std::wstring& name : selected) listed += (listed.empty() ? L"" : L", ") + name;
      LogError(FormatText(L"Setting: the %s level (%s) of analysis type %d (%s) is on with only metrics that no "
                          L"analysis type computes: %s. Select metrics the type computes or switch the level off.",
                          kLevelNames[l.level - LEVEL_CELL], OptionName(LevelOption(*entry, l.level)), entry->type,
                          std::wstring(entry->name), listed));
      ok = false;
    }
  }
  return ok;
}

}  // namespace plx
