#pragma once
// The step every sampled engine takes for one sample: scan it into patches,
// complete the patch, class and landscape records and write the metrics of
// the levels asked for into a new standard result set. Samples get no class
// adjacency table and no patch-ID grid.

#include <cstdint>
#include <memory>

namespace plx {

class ILayer_INT32;
class IModel_CAT;
class IResultsetSTD;
class IScanner;
struct RunSettings;

struct SampleLevels {
  bool patch = false;
  bool cls = false;
  bool landscape = false;
};

// The sample's result set, named after the sample layer's file path and
// stamped with the run id and the neighbour rule of `settings`; null, with nothing logged, when the sample holds
// no landscape. Throws whatever the scanner, the phases and the analyst
// throw. Samples may be analysed on several threads at once, each with its
// own scanner, while nobody changes the model.
std::shared_ptr<IResultsetSTD> AnalyseSample(std::int32_t runId, const std::shared_ptr<IModel_CAT>& model,
                                             const RunSettings& settings, const SampleLevels& levels, const std::shared_ptr<ILayer_INT32>& sample,
                                             IScanner& scanner);

}  // namespace plx
