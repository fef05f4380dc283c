#pragma once
// The cell-level kernel engine of analysis type 9 (XMWK): the kernel metrics
// of CEngine_UNIK with every class cell of the landscape as a sample cell, a
// moving window weighted by the resistant kernel. Its grids go into a new
// folder "_out/mwk_N" beside the input, logged with the prefix "Moving window
// with kernel weighting -".

#include <cstdint>
#include <memory>

#include "analysis/engines/kernels/CEngine_UNIK.h"
#include "core/PlxConstants.h"

namespace plx {

class CEngine_XMWK : public CEngine_UNIK {
 public:
  static constexpr std::int32_t kType = ANALYSIS_XMWK;  // the analysis type this engine runs
  CEngine_XMWK(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter);

  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;
};

}  // namespace plx
