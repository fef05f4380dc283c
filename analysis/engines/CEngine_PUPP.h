#pragma once
// Analysis type 5: windows centred on the user's points, read from a point
// grid (PUPP_USE_GRID, PUPP_GRID_INFO) or a point table (PUPP_TABLE_PATH).
// No sample ID grid is written: the points are the user's own.

#include "analysis/engines/CEngine_SAMPLED.h"
#include "model/PlxIds.h"

namespace plx {

class CEngine_PUPP : public CEngine_SAMPLED {
 public:
  CEngine_PUPP(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter);

  // 1: a window with a landscape was analysed; kNoSamplePlaced: none was
  // (no valid point at all is logged by the partitioner).
  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;
};

}  // namespace plx
