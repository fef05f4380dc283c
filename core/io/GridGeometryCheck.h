#pragma once
// Whether a dataset's cells lie as the analysis takes them: squares of the
// pixel width, in rows running east and columns running south. Areas, edge
// lengths and distances are counted in such cells; the cells of a rotated or
// sheared grid (rotation terms in its geotransform) have another size and
// shape on the ground, and cells that are not square have no one size, so
// such a raster would give numbers off without a word and is refused.

#include <string>

#include <gdal.h>

#include "core/MessageList.h"

namespace plx_io {

// Nothing for a dataset without a geotransform or whose cells are north-up
// squares. For a rotated or sheared grid one line at level 2 naming `path`
// and saying to resample it north-up; otherwise, for cells that are not
// square, "Patchlens cannot process landscapes with non-square cells." at
// level 2. A rotation term so small that it moves no corner of the grid by a
// thousandth of a cell is taken as rounding of a north-up grid.
MessageList CheckGridGeometry(GDALDatasetH dataset, const std::wstring& path);

}  // namespace plx_io
