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

  // 1 when a tile with a landscape was analysed; kNoSamplePlaced when none
  // was (no tile fits in the landscape, said at level 2, or none held a
  // landscape), and then no tile ID grid is written; 10, after "Bad
  // parameter: ..." at level 2, when the tile side is shorter than one cell.
  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;
};

}  // namespace plx
