#include "model/RunInputRefusals.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>

#include "core/CBatchEntry.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IBatchLiner.h"
#include "core/ILayer_INFO.h"
#include "core/IModel_CAT.h"
#include "core/ISession.h"
#include "core/OutputFolder.h"
#include "core/PlxConstants.h"
#include "model/AnalysisNeeds.h"
#include "model/AnalysisTypeTable.h"
#include "model/IGrd_Batch.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"
#include "model/SettingFile.h"

namespace plx {

namespace {

// A map of the batch list as far as the list knows it: a cell size of 0 or
// rows and columns of 0 are left to the file, which only the run reads.
struct KnownMap {
  std::wstring name;
  double cellSize = 0;
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  bool CellKnown() const { return cellSize > 0; }
  bool SizeKnown() const { return CellKnown() && rows > 0 && cols > 0; }
};

std::vector<KnownMap> Maps(IGrd_Batch& batch) {
  std::vector<KnownMap> maps;
  for (std::int32_t i = batch.FirstIndex(); i < batch.Count(); ++i) {
    std::shared_ptr<ILayer_INFO<int>> info = batch.At(i);
    if (!info) continue;
    maps.push_back({info->GetNameExternal(), info->GetCellSize(), info->GetRowCount(), info->GetColCount()});
  }
  return maps;
}

// The line that refuses a tile or window of `across` cells on the map.
std::wstring TooLarge(const SettingDeclaration& setting, double metres, std::int64_t across, const KnownMap& map) {
  if (setting.rule->span == SettingSpan::kTileSide)
    return FormatText(L"%s is %s m, %d cells of %s m, longer than the map %s (%d rows, %d columns): no tile can "
                      L"be laid.",
                      SettingTitle(setting), Shown(metres), across, Shown(map.cellSize), map.name, map.rows, map.cols);
  return FormatText(L"%s is %s m: the window, %d cells across on cells of %s m, is larger than the map %s (%d rows, "
                    L"%d columns): no window can be placed.",
                    SettingTitle(setting), Shown(metres), across, Shown(map.cellSize), map.name, map.rows,
                    map.cols);
}

void SpanRefusalsOf(const SettingDeclaration& setting, double metres, const std::vector<KnownMap>& maps,
                    std::vector<std::wstring>& refusals) {
  std::vector<std::wstring> tooLarge;
  bool fitsSomewhere = false;
  for (const KnownMap& map : maps) {
    if (!map.CellKnown()) {
      fitsSomewhere = true;  // the run judges it
      continue;
    }
    const std::wstring below = BelowOneCellRefusal(setting, metres, map.cellSize, map.name);
    if (!below.empty()) {
      refusals.push_back(below);
      continue;
    }
    const std::int64_t across = CellsAcross(setting, metres, map.cellSize);
    if (!map.SizeKnown() || (across <= map.rows && across <= map.cols)) {
      fitsSomewhere = true;
      continue;
    }
    tooLarge.push_back(TooLarge(setting, metres, across, map));
  }
  if (!fitsSomewhere) refusals.insert(refusals.end(), tooLarge.begin(), tooLarge.end());
}

// Empty when the chosen table file can be read and is of the kind, and holds
// the values, its declaration asks for; else why not, naming it.
std::wstring TableFileRefusal(IModel_CAT& model, std::int32_t textId) {
  const SettingDeclaration& setting = *FindSetting(textId);
  const std::wstring path = model.GetStringValue(textId, 0);
  if (path.empty()) return FormatText(L"%s is not given.", SettingTitle(setting));
  return SettingFileRefusal(setting, path);
}

std::wstring GridLineRefusal(IModel_CAT& model, std::int32_t textId) {
  if (!model.GetStringValue(textId, 0).empty()) return std::wstring();
  return FormatText(L"%s is not given.", SettingTitle(*FindSetting(textId)));
}

// WhyFolderCannotBeWritten's answer for a folder that is not there.
constexpr wchar_t kNoFolder[] = L"does not exist";

// What of a run of the type goes into a folder beside each map, or null.
const wchar_t* GridsBesideMaps(IModel_CAT& model, const AnalysisTypeEntry& entry) {
  switch (entry.type) {
    case ANALYSIS_NSTD:
      // Saved automatically, the grids go with the results, not beside the map.
      return model.IsOptionSet(option::GENERATE_PATCH_ID_FILE, 0) && !model.IsOptionSet(option::AUTO_SAVE_RESULTS, 0)
                 ? L"patch ID grid"
                 : nullptr;
    case ANALYSIS_XMWA:
      return L"moving-window grids";
    case ANALYSIS_XUNI:
      return L"tile ID grid";
    case ANALYSIS_RWOV:
    case ANALYSIS_RNOV:
      return L"sample ID grid";
    default:
      return ComputesKernelMetrics(entry) ? L"cell metric grids" : nullptr;
  }
}

}  // namespace

std::vector<std::wstring> SpanRefusals(IModel_CAT& model, const AnalysisTypeEntry& entry, IGrd_Batch& batch) {
  std::vector<std::wstring> refusals;
  const std::vector<KnownMap> maps = Maps(batch);
  for (const std::int32_t id : entry.settings) {
    const SettingDeclaration* setting = FindSetting(id);
    if (!setting || !setting->rule || !setting->rule->checked || !SettingApplies(model, *setting)) continue;
    const SettingSpan span = setting->rule->span;
    if (span == SettingSpan::kNone) continue;
    const double metres = ReadSetting(model, *setting).number;
    if (!Accepts(*setting->rule, metres)) continue;  // its range refuses it already
    SpanRefusalsOf(*setting, metres, maps, refusals);
  }
  return refusals;
}

std::vector<std::wstring> TileGridRefusals(IModel_CAT& model, IGrd_Batch& batch) {
  const std::wstring line = model.GetStringValue(text::XUPT_GRID_INFO, 0);
  const CBatchEntry entry(line.c_str());
  std::shared_ptr<ISession> session = GetSession();
  if (!entry.valid || !session || !plx_io::IsRegularFile(entry.path)) return {};
  std::shared_ptr<ILayer_INFO<int>> grid = session->GetBatchLiner().LayerInfoFromLine(entry);
  if (!grid || !(grid->GetCellSize() > 0) || grid->GetRowCount() <= 0 || grid->GetColCount() <= 0) return {};
  std::vector<std::wstring> refusals;
  for (const KnownMap& map : Maps(batch)) {
    if (!map.SizeKnown()) continue;
    // Cell sizes read from the same georeferencing are equal; a relative
    // difference of 1e-9 leaves room for a size written out in text.
    const bool sameCells = std::fabs(grid->GetCellSize() - map.cellSize) <= 1e-9 * map.cellSize;
    if (grid->GetRowCount() == map.rows && grid->GetColCount() == map.cols && sameCells) continue;
    refusals.push_back(FormatText(L"%s does not lie over the map %s cell for cell: %d rows, %d columns of %s m "
                                  L"against %d rows, %d columns of %s m: %s",
                                  SettingTitle(*FindSetting(text::XUPT_GRID_INFO)), map.name, grid->GetRowCount(),
                                  grid->GetColCount(), Shown(grid->GetCellSize()), map.rows, map.cols,
                                  Shown(map.cellSize), line));
  }
  return refusals;
}

std::vector<std::wstring> KernelInputRefusals(IModel_CAT& model, const AnalysisNeeds& needs) {
  std::vector<std::wstring> refusals;
  if (!needs.kernelMetrics) return refusals;
  const auto add = [&refusals](const std::wstring& text) {
    if (!text.empty()) refusals.push_back(text);
  };
  // The first option set wins, table before grid before none, as the engine
  // chooses.
  if (model.IsMetricSelected(metric::xCONDUCTANCE, 0)) {
    if (model.IsOptionSet(option::xUSE_SOURCE_PROBABILITY_TABLE, 0))
      add(TableFileRefusal(model, text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE));
    else if (model.IsOptionSet(option::xUSE_SOURCE_PROBABILITY_GRID, 0))
      add(GridLineRefusal(model, text::XCELL_CONNECTEDNESS_PROBABILITY_GRID));
    else if (!model.IsOptionSet(option::xUSE_SOURCE_PROBABILITY_NONE, 0))
      add(L"Conductance (xCONDUCTANCE) needs a source of probabilities and none is chosen: a table "
          L"(xUSE_SOURCE_PROBABILITY_TABLE), a grid (xUSE_SOURCE_PROBABILITY_GRID) or none "
          L"(xUSE_SOURCE_PROBABILITY_NONE).");
  }
  // A kernel type its rule refuses is refused as such: its resistances are
  // not asked for.
  const std::int32_t kernelType = model.GetNumericIntValue(numeric::UNIPOINTS_KERNEL_TYPE, 0);
  if (kernelType != 0 && Accepts(kKernelTypeRule, kernelType)) {
    if (model.IsOptionSet(option::xUSE_RESISTANCE_TABLE, 0))
      add(TableFileRefusal(model, text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE));
    else if (model.IsOptionSet(option::xUSE_RESISTANCE_GRID, 0))
      add(GridLineRefusal(model, text::XCELL_CONNECTEDNESS_RESISTANCE_GRID));
    else
      add(L"A resistant kernel (UNIPOINTS_KERNEL_TYPE) needs resistances and none are chosen: the resistance table "
          L"(xUSE_RESISTANCE_TABLE) or the resistance grid (xUSE_RESISTANCE_GRID).");
  }
  return refusals;
}

std::vector<std::wstring> GridFolderRefusals(IModel_CAT& model, const AnalysisTypeEntry& entry, IGrd_Batch& batch) {
  std::vector<std::wstring> refusals;
  const wchar_t* what = GridsBesideMaps(model, entry);
  if (!what) return refusals;
  for (const KnownMap& map : Maps(batch)) {
    std::wstring folder = OutputFolderOf(map.name);
    // The kernel metrics write into a folder of their own beside the map,
    // made there unless it exists already.
    if (ComputesKernelMetrics(entry)) {
      const std::wstring out = folder + L"/_out";
      if (WhyFolderCannotBeWritten(out) != kNoFolder) folder = out;
    }
    const std::wstring why = WhyFolderCannotBeWritten(folder);
    // A map in no folder is no map: its loading refuses it.
    if (!why.empty() && why != kNoFolder)
      refusals.push_back(FormatText(L"The %s of the map %s cannot be written: the folder '%s' %s.", what, map.name,
                                    folder, why));
  }
  return refusals;
}

}  // namespace plx
