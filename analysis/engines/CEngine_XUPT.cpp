#include "analysis/engines/CEngine_XUPT.h"

#include "analysis/engines/CAOI_Mask.h"
#include "analysis/scan/AuxiliaryGrid.h"
#include "analysis/scan/CAOI_Scanner.h"
#include "analysis/scan/SamplePlace.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/PlxConstants.h"
#include "core/IModel_CAT.h"

namespace plx {

CEngine_XUPT::CEngine_XUPT(std::shared_ptr<IModel_CAT> m, std::int32_t* counter)
    : CEngine_SAMPLED(std::move(m), counter, kType) {
  progress = CreateProgressReporter(false);
}

std::int32_t CEngine_XUPT::AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) {
  const std::wstring name = layer->GetInfo()->GetNameExternal();
  const std::wstring& spec = settings.gridInfo;
  const AuxiliaryGridTexts texts{L"Invalid tile grid specification: %s", L"Cannot load user tile layer: ",
                                 L"user tile grid"};
  std::shared_ptr<ILayer_INT32> tileLayer = LoadAuxiliaryGrid(spec, *layer, texts);
  if (!tileLayer) return STATUS_FAILED;
  std::shared_ptr<IAOI_Group> group;
  CAOI_Scanner().Scan(group, tileLayer);
  tileLayer.reset();  // the tiles' cells are in the group's file now

  const IAOI_Group::IdMap& tiles = group->GetIdMap();
  const std::int32_t total = static_cast<std::int32_t>(tiles.size());
  auto tile = tiles.begin();
  std::int32_t position = 0;
  const SampleFrame frame(*layer);
  auto draw = [&](Draw& d) {
    if (tile == tiles.end()) return false;
    CAOI_Mask mask;
    for (const std::shared_ptr<IAOI_Patch>& patch : tile->second) patch->Visit(mask);
    d.layer = mask.Cut(*layer, FormatText(L"%s\\%04d", name, tile->first));
    d.place = mask.Place(frame);
    d.text = FormatText(L"Processing tile %d of %d.", ++position, total);
    ++tile;
    return true;
  };
  // The user's tiles place the samples: a stop keeps their sets.
  const SampleCounts counts = SampleDataset(false, [&] { return AnalyseSamples(total, draw); });
  // Tiles without a landscape are a property of the tile grid, not a fault
  // of the run: they are counted in the summary, as uniform tiles are.
  const std::int32_t valid = counts.analysed - counts.empty;
  LogInfo(FormatText(L"SUMMARY: %d total number of tiles, %d valid tiles processed, and %d skipped.", total, valid,
                     total - valid));
  return PlacedStatus(counts);
}

}  // namespace plx
