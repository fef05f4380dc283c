#include "analysis/engines/CEngine_RAND.h"

#include "analysis/scan/CLayerPartitioner_RAND.h"
#include "analysis/scan/SampleCut.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/PlxConstants.h"
#include "core/IModel_CAT.h"
#include "model/SettingDeclaration.h"

namespace plx {

CEngine_RAND::CEngine_RAND(std::shared_ptr<IModel_CAT> m, std::int32_t* counter, std::int32_t analysisType,
                           const Parameters& parameters)
    : CEngine_SAMPLED(std::move(m), counter, analysisType), parameters_(parameters) {
  progress = CreateProgressReporter(false);
}

std::int32_t CEngine_RAND::AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) {
  const Parameters& p = parameters_;
  const std::int32_t radius = WindowRadius();
  const std::int32_t shape = settings.window.shape;
  // No window can be placed, or one of the centre cell alone: the raster is
  // refused before the stencil is made.
  if (RefuseWindowSize(*layer, settings) || RefuseWindowBeyondLandscape(*layer, shape, radius)) return STATUS_FAILED;
  std::shared_ptr<CStencil> stencil = MakeStencil(0, shape, radius, 1);
  // A count the rule refuses draws nothing: the raster then placed no sample.
  const bool counted = Accepts(kSampleCountRule, settings.sampleCount);
  if (!counted) LogError(BadValueText(kSampleCountRule, settings.sampleCount));
  const std::int32_t n = counted ? TruncateToInt32(settings.sampleCount) : 0;
  CLayerPartitioner_RAND partitioner(layer, stencil, n, settings.borderPercent, p.overlap);
  partitioner.SetProgress(progress);
  const std::int32_t planned = partitioner.GetCount();
  // A stop before the ID grid is written drops the windows' sets.
  const SampleCounts counts = SampleDataset(true, [&] {
    const SampleCounts c = AnalyseSamples(
        planned, [&](Draw& d) { return DrawNext(partitioner, L"Processing sample %d of %d(max).", planned, d); });
    LogInfo(FormatText(p.countMessage, c.analysed));
    // The windows drawn beyond those kept (in flight when the drawing ended
    // for memory) have no sets: the ID grid does not show them.
    partitioner.KeepFirst(c.kept);
    WriteIdGrid(partitioner, c, RunOutcome::kSampleIdGrid, radius);
    return c;
  });
  if (counts.empty > 0) {
    LogError(
        FormatText(L"%d samples contained no landscape, please review the file content and the "
                   L"border allowance.",
                   counts.empty));
  }
  return PlacedStatus(counts);
}

}  // namespace plx
