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
#include "core/OutputFolder.h"
#include "core/PlxConstants.h"
#include "model/AnalysisNeeds.h"
#include "model/AnalysisTypeTable.h"
#include "model/CModel_CAT.h"
#include "model/PlxIds.h"
#include "model/RunInputRefusals.h"
#include "model/SettingDeclaration.h"

namespace plx {

namespace {

void Append(std::vector<std::wstring>& to, const std::vector<std::wstring>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Logs the refusal of each setting a run of the type reads (those of every
// type, then the type's row) that counts in the model as it stands and whose
// rule refuses its value; false when there is one.
bool CheckTypeSettings(IModel_CAT& model, const AnalysisTypeEntry& entry) {
  bool ok = true;
  for (const SettingDeclaration* setting : SettingsOfType(entry.type)) {
    if (!SettingApplies(model, *setting)) continue;
    const std::wstring refusal = RefusalOf(*setting, ReadSetting(model, *setting));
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

// The automatic save writes under the base path: a base whose folder cannot
// take new files would lose the results of a whole run. Logs and returns
// false then.
bool CheckResultDestination(const std::wstring& base) {
  const std::wstring folder = OutputFolderOf(base);
  const std::wstring why = WhyFolderCannotBeWritten(folder);
  if (why.empty()) return true;
  LogError(FormatText(L"The results cannot be saved under the base file name %s: the folder '%s' %s.", base, folder,
                      why));
  return false;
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
  Log(LOG_INFO, GetMessageText(35));
  const std::int32_t type = GetAnalysisType();
  if (FindAnalysisType(type)) {
    result = CheckAnalysisType(type, result);
  } else {
    Log(LOG_INFO, L"Unknown or unsupported analysis type.");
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
  if (!CheckLevelMetrics(cell, levels.patchLevel, levels.classLevel, levels.landscapeLevel)) result = false;
  if (!CheckLevelsComputed(*this, entry)) result = false;
  // Only result sets are saved automatically; grids are written as they are made.
  if (entry.output == AnalysisOutput::kResultSets && IsOptionSet(option::AUTO_SAVE_RESULTS, 0)) {
    const std::wstring base = ResolveOutputBase(GetStringValue(text::OUTPUT_FOLDER_PATH, 0));
    if (base.empty()) {
      LogError(L"Autosaving results requires a base file path.");
      result = false;
    } else if (!CheckResultDestination(base)) {
      result = false;
    }
  }
  if (!entry.severalRasters) {
    std::shared_ptr<IGrd_Batch> batch = GetBatch();
    if (batch->Count() - batch->FirstIndex() != 1) fail(36);
  }
  if (!CheckTypeSettings(*this, entry)) result = false;
  // A table or parameter the computed metrics need and the model lacks would
  // fail every raster with the same message: it is refused here, before any
  // raster is read. Metrics of levels the type never computes ask for none.
  for (const std::wstring& text : MissingTableFiles(*this, levels)) {
    LogError(text);
    result = false;
  }
  for (const std::wstring& text : MissingParameters(*this, levels)) {
    LogError(text);
    result = false;
  }
  // The one depth of every class pair, when core areas need it and the fixed
  // depth is used.
  const SettingDeclaration& depth = *FindSetting(numeric::pclEDGE_DEPTH_FIXED_VAL);
  if (levels.needsCoreArea && SettingApplies(*this, depth)) {
    const std::wstring refusal = RefusalOf(depth, ReadSetting(*this, depth));
    if (!refusal.empty()) {
      LogError(refusal);
      result = false;
    }
  }
  // What the maps of the batch list tell of the settings before any is read.
  std::vector<std::wstring> refusals = SpanRefusals(*this, entry, *GetBatch());
  if (type == ANALYSIS_XUPT) Append(refusals, TileGridRefusals(*this, *GetBatch()));
  Append(refusals, KernelInputRefusals(*this, levels, *GetBatch()));
  Append(refusals, GridFolderRefusals(*this, entry, *GetBatch()));
  for (const std::wstring& text : refusals) LogError(text);
  if (!refusals.empty()) result = false;
  return result;
}

bool CModel_CAT::CheckLevelMetrics(bool cell, bool patch, bool cls, bool landscape) {
  if (!cell && !patch && !cls && !landscape) {
    LogError(GetMessageText(25));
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
      ok = false;
    }
  }
  return ok;
}

}  // namespace plx
