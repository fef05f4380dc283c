#include "model/RunInputRefusals.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>

#include "core/CBatchEntry.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IBatchLiner.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INFO.h"
#include "core/IModel_CAT.h"
#include "core/ISession.h"
#include "core/OutputFolder.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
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
  std::shared_ptr<ILayer_INFO<int>> info;
  bool CellKnown() const { return cellSize > 0; }
  bool SizeKnown() const { return CellKnown() && rows > 0 && cols > 0; }
};

std::vector<KnownMap> Maps(IGrd_Batch& batch) {
  std::vector<KnownMap> maps;
  for (std::int32_t i = batch.FirstIndex(); i < batch.Count(); ++i) {
    std::shared_ptr<ILayer_INFO<int>> info = batch.At(i);
    if (!info) continue;
    maps.push_back({info->GetNameExternal(), info->GetCellSize(), info->GetRowCount(), info->GetColCount(), info});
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

// The file a grid setting names: the path of its batch line, or the text
// itself as a path.
std::wstring GridFileOf(const std::wstring& text) {
  const CBatchEntry entry(text.c_str());
  return entry.valid ? entry.path : TrimSpace(text);
}

// The refusal of a text that names a file but neither is a batch line of a
// registered format nor the path of a grid whose file gives its size.
std::wstring GridFormRefusal(const SettingDeclaration& setting, const std::wstring& text) {
  return FormatText(L"%s takes a batch line (path, cell size, background, rows, columns, band, nodata, format id) or "
                    L"the path of a grid whose file gives its cell size, rows and columns (a GDAL format such as "
                    L"GeoTIFF): %s",
                    SettingTitle(setting), text);
}

// The lines refusing the grid for each map of the batch list whose size is
// known and over which it does not lie cell for cell.
void MismatchRefusals(const SettingDeclaration& setting, const std::wstring& text, const ILayer_INFO<int>& grid,
                      IGrd_Batch& batch, ISession& session, std::vector<std::wstring>& refusals) {
  for (const KnownMap& map : Maps(batch)) {
    if (!map.SizeKnown()) continue;
    const std::wstring mismatch = session.GetIOServices().GridMapMismatch(grid, *map.info);
    if (!mismatch.empty())
      refusals.push_back(FormatText(L"%s does not lie over the map %s cell for cell: %s: %s", SettingTitle(setting),
                                    map.name, mismatch, text));
  }
}

// A grid the kernel metrics read: given, a file that can be read, of a form
// the setting takes, a raster its driver does not refuse, over every map.
void GridRefusals(IModel_CAT& model, std::int32_t textId, IGrd_Batch& batch, std::vector<std::wstring>& refusals) {
  const SettingDeclaration& setting = *FindSetting(textId);
  const std::wstring text = model.GetStringValue(textId, 0);
  if (text.empty()) {
    refusals.push_back(FormatText(L"%s is not given.", SettingTitle(setting)));
    return;
  }
  std::shared_ptr<ISession> session = GetSession();
  if (!session) return;
  const std::wstring path = GridFileOf(text);
  if (!plx_io::IsRegularFile(path) || !std::ifstream(plx_io::FsPath(path)).good()) {
    refusals.push_back(FormatText(L"%s names no file that can be read: %s", SettingTitle(setting), path));
    return;
  }
  std::shared_ptr<ILayer_INFO<int>> grid = session->GetBatchLiner().LayerInfoFromSetting(text);
  if (!grid) {
    refusals.push_back(GridFormRefusal(setting, text));
    return;
  }
  const MessageList unreadable = session->GetIOServices().LayerRefusals(*grid);
  if (!unreadable.empty()) {
    refusals.push_back(FormatText(L"%s names a grid that cannot be read: %s", SettingTitle(setting), text));
    for (const MessageList::Entry& e : unreadable.Entries()) refusals.push_back(e.text);
    return;
  }
  MismatchRefusals(setting, text, *grid, batch, *session, refusals);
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
  const std::wstring text = model.GetStringValue(text::XUPT_GRID_INFO, 0);
  std::shared_ptr<ISession> session = GetSession();
  if (text.empty() || !session || !plx_io::IsRegularFile(GridFileOf(text))) return {};
  const SettingDeclaration& setting = *FindSetting(text::XUPT_GRID_INFO);
  std::shared_ptr<ILayer_INFO<int>> grid = session->GetBatchLiner().LayerInfoFromSetting(text);
  if (!grid) return {GridFormRefusal(setting, text)};
  if (!(grid->GetCellSize() > 0) || grid->GetRowCount() <= 0 || grid->GetColCount() <= 0) return {};
  std::vector<std::wstring> refusals;
  MismatchRefusals(setting, text, *grid, batch, *session, refusals);
  return refusals;
}

std::vector<std::wstring> KernelInputRefusals(IModel_CAT& model, const AnalysisNeeds& needs, IGrd_Batch& batch) {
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
      GridRefusals(model, text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, batch, refusals);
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
      GridRefusals(model, text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, batch, refusals);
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
