#pragma once
// Whether a dataset's cells are measured in metres. Every area, edge length
// and distance the metrics give takes the cell size as metres: a raster in
// degrees (a geographic coordinate system) or in feet would give numbers off
// by orders of magnitude without a word, so such a raster is refused. The unit
// comes from the dataset's coordinate system, not from the band (whose unit
// describes the cell values, not their size).

#include <string>

#include <gdal.h>

#include "core/MessageList.h"

namespace plx_io {

// Nothing for a coordinate system in metres (a projected or local one whose
// linear unit is the metre). For a dataset without a coordinate system one
// warning (level 3): "Units not specified, meters assumed.". For any other
// (geographic, or projected in another unit): "Patchlens does not support
// non-meter units." and a line naming the coordinate system of `path` and
// what to do, both at level 2 (the raster cannot be analysed).
MessageList CheckMetricCoordinateSystem(GDALDatasetH dataset, const std::wstring& path);

// True when the list holds an error (level 2 or below).
bool RefusesRaster(const MessageList& list);

}  // namespace plx_io
