#pragma once
// Analysis type 3: the tiles of a user tile grid (XUPT_GRID_INFO, a batch
// line), each region of one tile value a part of its tile; every tile with a
// landscape is analysed as a sample named after the input and the tile id.

#include "analysis/engines/CEngine_SAMPLED.h"
#include "model/PlxIds.h"

namespace plx {

class CEngine_XUPT : public CEngine_SAMPLED {
 public:
  CEngine_XUPT(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter);

  // 1 when a tile with a landscape was analysed; kNoSamplePlaced when none
  // was (the grid holds no tile, or no tile a landscape); 10,
  // with the reason at level 2, when the tile grid's line is unusable, the
  // grid cannot be loaded, or it does not lie over the input cell for cell.
  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;
};

}  // namespace plx
