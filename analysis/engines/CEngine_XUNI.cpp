/*
 * Cuts one raster into square tiles of whole cells, has the base class draw and analyse them one
 * after another, then logs a summary and writes the tile ID grid. The partitioner lives through
 * the whole dataset, because it both supplies the tiles and is needed again for the ID grid.
 */
#include "analysis/engines/CEngine_XUNI.h"

#include "analysis/scan/CLayerPartitioner_XUNI.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/PlxConstants.h"
#include "core/IModel_CAT.h"
#include "model/SettingDeclaration.h"

namespace plx {

CEngine_XUNI::CEngine_XUNI(std::shared_ptr<IModel_CAT> m, std::int32_t* counter)
    : CEngine_SAMPLED(std::move(m), counter, kType) {
  progress = CreateProgressReporter(false);
}

std::int32_t CEngine_XUNI::AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) {
  const std::int32_t side = settings.tileSide;
  const double cellSize = settings.cellSize;
  if (!CoversACell(side, cellSize)) {
    LogError(BelowOneCellText(kTileSideRule, side, cellSize));
    return STATUS_FAILED;
  }
  // Partial cells are dropped: a side of 100 with cells of 30 gives 3 cells, so the tile really
  // covers 90.
  const std::int32_t tileCells = TruncateToInt32(side / cellSize);
  const double border = settings.borderPercent;

  CLayerPartitioner_XUNI partitioner(layer, tileCells, border);
  const std::int32_t total = partitioner.GetCount();
  // Only logs: the sampling below still runs with a total of 0, and PlacedStatus settles the
  // return value.
  if (total == 0) {
    LogError(FormatText(L"The tile (%d cells a side) is larger than the landscape (%d rows, %d columns): no tile "
                        L"can be laid.",
                        tileCells, layer->GetEndRow() - layer->GetFirstRow(),
                        layer->GetEndCol() - layer->GetFirstCol()));
  }
  // A stop before the tile ID grid is written drops the tiles' sets.
  const SampleCounts counts = SampleDataset(true, [&] {
    const SampleCounts c =
        AnalyseSamples(total, [&](Draw& d) { return DrawNext(partitioner, L"Processing tile %d of %d.", total, d); });
    // With 20 tiles, 18 analysed and 3 of those empty, 15 are valid and 5 skipped.
    const std::int32_t valid = c.analysed - c.empty;
    LogInfo(FormatText(L"SUMMARY: %d total number of tiles, %d valid tiles processed, and %d skipped.", total, valid,
                       total - valid));
    WriteIdGrid(partitioner, c, RunOutcome::kTileIdGrid, side);
    return c;
  });
  return PlacedStatus(counts);
}

}  // namespace plx
