#pragma once
// The mask of one user tile: the cells of its regions as the user tile
// scanner hands them out, and the sample they cut from the input.
//
// A tile is cut into a layer of its own, as large as the tile's bounding box,
// rather than by masking the whole input: tiles can then be analysed side by
// side, and no tile costs the work of the whole map.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/scan/CCell_Visitor.h"

namespace plx {
class ILayer_INT32;
class SampleFrame;
struct SamplePlace;
}

class CAOI_Mask : public plx::CCell_Visitor {
 public:
  // A cell of the tile (total-grid row and column of the tile grid, which
  // lies over the input cell for cell).
  void Visit(std::int32_t row, std::int32_t col) override;

  // A new layer named `name` over the tile's bounding box, with a border of
  // one cell: the input's codes at the tile's cells, -2 (outside) at every
  // other cell, the input's census recounted over the tile. Null for a tile
  // without a cell. Throws std::bad_alloc when the layer cannot be made and
  // plx_exception for an input without a class census.
  std::shared_ptr<plx::ILayer_INT32> Cut(plx::ILayer_INT32& input, const std::wstring& name) const;
  // Where the tile lies on the input's map: its bounding box, and the box's
  // middle cell (upper left of the middle for an even side) for its centre.
  // Null for a tile without a cell.
  std::shared_ptr<const plx::SamplePlace> Place(const plx::SampleFrame& frame) const;

 private:
  std::vector<std::int32_t> cells_;  // row, column, row, column, ...
  std::int32_t top_ = 0, bottom_ = -1, left_ = 0, right_ = -1;
};
