#pragma once
// Finds the tiles of a user tile grid: regions of equal tile value connected
// under the 8-neighbour rule.

#include <memory>

#include "analysis/scan/IAOI_Group.h"

namespace plx {

class ILayer_INT32;

class IAOI_Scanner {
 public:
  // A new group holding every region of the layer's landscape cells (cells
  // with a negative code, nodata among them, belong to no tile; background
  // cells are a tile of the background value). Throws std::bad_alloc (logged
  // "AOI scanner failed to allocate memory" at level 2) and plx_exception
  // ("IO error: ") when the cell file cannot be made or written.
  virtual void Scan(std::shared_ptr<IAOI_Group>& group, std::shared_ptr<ILayer_INT32> tileLayer) = 0;
  virtual ~IAOI_Scanner() = default;
};

}  // namespace plx
