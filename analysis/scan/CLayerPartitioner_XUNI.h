#pragma once
// Uniform square tiles: the landscape cut row by row into tiles of `side`
// cells from its first row and column. Only whole tiles are cut: the rows and
// columns left over at the bottom and right edge, fewer than a side, belong
// to no tile, so no tile reads beyond the landscape's grid.
//
// A tile is accepted when the share of its cells outside the landscape is at
// most the border percentage; a refused tile is a partition without a layer
// and with id -1, so the engine can go on with the next.

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/scan/ILayerPartitioner_INT32.h"
#include "analysis/scan/SamplePlace.h"

namespace plx {

class CStencil;
class ILayer_INT32;

class CLayerPartitioner_XUNI : public ILayerPartitioner_INT32 {
 public:
  struct Tile {
    std::int32_t id;
    std::int32_t firstRow;  // total-grid row and column of the tile's first cell
    std::int32_t firstCol;
    std::int32_t side;
  };

  // Throws plx_exception ("Bad parameter: ") for a side below one cell.
  CLayerPartitioner_XUNI(std::shared_ptr<ILayer_INT32> layer, std::int32_t side, double borderPercent);

  // The next tile "tile_%04d" (id from 1, row by row), a partition without a
  // layer and with id -1 when refused, null after the last.
  std::shared_ptr<ILayerPartition_INT32> Next() override;
  // "tiles%05d": every cell of every tile, refused ones included, holds the
  // tile's id.
  bool WriteIdGrid(std::int32_t unused) override;
  std::int32_t GetCount() const override { return static_cast<std::int32_t>(tiles_.size()); }
  std::int32_t GetCurrent() const override { return current_; }
  const std::vector<Tile>& GetTiles() const { return tiles_; }

 private:
  std::shared_ptr<ILayer_INT32> layer_;
  SampleFrame frame_;  // where the samples lie on the layer's map
  std::int32_t side_;
  std::int32_t current_ = -1;
  std::shared_ptr<CStencil> stencil_;  // made only when there is a tile
  double border_;
  std::vector<Tile> tiles_;
};

}  // namespace plx
