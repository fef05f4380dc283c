#include "analysis/engines/CEngine_PUPP.h"

#include "analysis/scan/CLayerPartitioner_PUPP.h"
#include "analysis/scan/SampleCut.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/PlxConstants.h"
#include "core/IModel_CAT.h"

namespace plx {

CEngine_PUPP::CEngine_PUPP(std::shared_ptr<IModel_CAT> m, std::int32_t* counter)
    : CEngine_SAMPLED(std::move(m), counter, kType) {
  progress = CreateProgressReporter(false);
}

std::int32_t CEngine_PUPP::AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) {
  const std::int32_t radius = WindowRadius();
  const std::int32_t shape = settings.window.shape;
  // No window can be placed, or one of the centre cell alone: the raster is
  // refused before the stencil is made.
  if (RefuseWindowSize(*layer, settings) || RefuseWindowBeyondLandscape(*layer, shape, radius)) return STATUS_FAILED;
  std::shared_ptr<CStencil> stencil = MakeStencil(0, shape, radius, 1);
  CLayerPartitioner_PUPP partitioner(layer, stencil, settings.useGrid, settings.gridInfo, settings.tablePath,
                                     settings.borderPercent);
  const std::int32_t count = partitioner.GetCount();
  std::int32_t drawn = 0;
  // The user's points place the windows: a stop keeps their sets.
  const SampleCounts counts = SampleDataset(false, [&] { return AnalyseSamples(count, [&](Draw& d) {
    if (drawn >= count) return false;
    ++drawn;
    // A refused window is null; it is drawn all the same and not analysed.
    if (std::shared_ptr<ILayerPartition_INT32> partition = partitioner.Next()) {
      d.layer = partition->GetLayer();
      d.place = partition->GetPlace();
      d.text = FormatText(L"Processing sample %d of %d(max).", partitioner.GetCurrent() + 1, count);
    }
    return true;
  }); });
  const std::int32_t valid = counts.analysed - counts.empty;
  LogInfo(FormatText(L"SUMMARY: %d total number of windows, %d valid windows processed, and %d skipped.", count, valid,
                     count - valid));
  return PlacedStatus(counts);
}

}  // namespace plx
