#pragma once
// Analysis type 4: each raster cut into uniform square tiles of
// TILE_SIZE_XUNI metres, every tile with a landscape analysed as a sample,
// then the tile ID grid written beside the input.

#include "analysis/engines/CEngine_SAMPLED.h"
#include "model/PlxIds.h"

namespace plx {

class CEngine_XUNI : public CEngine_SAMPLED {
 public:
  CEngine_XUNI(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter);

  // 1 when the raster was tiled (whatever number of tiles held a landscape);
  // 10, after "Bad parameter: ..." at level 2, when the tile side is shorter
  // than one cell.
  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;
};

}  // namespace plx
