#include "analysis/engines/kernels/CEngine_XMWK.h"

#include "core/PlxConstants.h"

namespace plx {

CEngine_XMWK::CEngine_XMWK(std::shared_ptr<IModel_CAT> m, std::int32_t* counter)
    : CEngine_UNIK(std::move(m), counter, kType) {}

// All five metrics share the conductance's folder and prefix: a run's grids
// stay together.
std::int32_t CEngine_XMWK::AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) {
  BeginDataset(true, L"mwk_%d", L"Moving window with kernel weighting -");
  return ComputeCellMetrics(layer);
}

}  // namespace plx
