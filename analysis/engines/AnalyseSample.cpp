/*
 * Turns one sample layer into a filled result set. The scan yields a landscape, whose patch
 * records and then class and landscape records are completed from the sample before the analyst
 * gets them together with the set.
 */
#include "analysis/engines/AnalyseSample.h"

#include "analysis/engines/metrics/ClassLabels.h"
#include "analysis/engines/metrics/IPLX_Analyst.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/IScanner.h"
#include "core/ILayer_INT32.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "model/RunSettings.h"

namespace plx {

std::shared_ptr<IResultsetSTD> AnalyseSample(std::int32_t runId, const std::shared_ptr<IModel_CAT>& model,
                                             const RunSettings& settings, const SampleLevels& levels, const std::shared_ptr<ILayer_INT32>& sample,
                                             IScanner& scanner) {
  std::shared_ptr<CLandscape> landscape;
  scanner.Scan(landscape, sample, nullptr);
  // Leaving here, before a set is made, means the caller must check for null.
  if (!landscape) return nullptr;
  const std::wstring name = sample->GetInfo()->GetNameExternal();
  std::shared_ptr<IResultsetSTD> resultSet =
      MakeResultsetSTD(runId, name, settings.neighbourRule);
  landscape->ProcessPatchLevel(sample);
  landscape->ProcessClassAndLandscapeLevels(sample);
  MakeAnalyst(name, sample, resultSet, model, landscape)->Analyse(levels.patch, levels.cls, levels.landscape);
  // The labels are made from the set itself, so this follows the analyst.
  resultSet->SetClassLabels(MakeClassLabels(*resultSet, *sample, *model));
  return resultSet;
}

}  // namespace plx
