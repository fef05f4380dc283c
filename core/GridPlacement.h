#pragma once
// Where a grid lies on the ground, as its file says: the corner its first
// cell starts at and the coordinate system of those coordinates. A grid read
// over a map (a tile grid, a point grid, a probability or resistance grid)
// must lie where the map lies, not only have its rows and columns: one of the
// map's size 30 km away would otherwise cut the map where the user never
// drew.

#include <string>

namespace plx {

struct GridPlacement {
  // The top-left corner of the first cell (north-up grids).
  double left = 0;
  double top = 0;
  // The coordinate system as the file gives it (WKT); empty when it gives none.
  std::string coordinateSystem;
};

}  // namespace plx
