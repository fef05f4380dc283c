#pragma once
// Whether a grid read over a map (the user tile grid, the point grid, the
// source probability and resistance grids) lies over it cell for cell. Each
// of the grid's cells is taken for the map's cell at the same row and column:
// the grid needs the map's rows, columns and cell size, and, where both files
// say where they lie, the map's coordinate system and a top-left corner
// within half a cell of the map's (a grid of the map's size elsewhere would
// give tiles, points or values the user put somewhere else, with no sign of
// it). A grid or map without georeferencing (a text or raw grid, a file
// without a geotransform) is judged by its size alone. The consistency check
// and the loaders of these grids judge by this one rule. Declared here for
// the I/O services; made in core/io beside the drivers.

#include <string>

#include "core/ILayer_INFO.h"

namespace plx_io {

class IIODrv;

// Empty when the grid lies over the map; otherwise what differs, the grid's
// side first and the map's after "against": "3 rows, 4 columns of 10 m
// against 36 rows, 45 columns of 10 m", "the coordinate system A against B",
// or "a top-left corner at (530000, 4000000) against (500000, 4000000)". A
// null driver reads no georeferencing. Reads the two files' georeferencing
// only; logs nothing.
std::wstring GridMapMismatch(IIODrv* gridDriver, const plx::ILayer_INFO<int>& grid, IIODrv* mapDriver,
                             const plx::ILayer_INFO<int>& map);

}  // namespace plx_io
