#pragma once
// A metric surface: one metric of a result set spread over the set's
// patch-ID grid, as a one-band float raster that the metric surface viewer
// reads. Every cell of a patch holds the patch's value (a patch metric) or
// the value of the patch's class (a class metric); -999 marks every other
// cell: outside all patches, or a patch without a value for the metric.
// The surface has the patch-ID grid's rows, columns and georeferencing and is
// written by the float writer of the grid's format (an LZW-compressed
// GeoTIFF for a GeoTIFF grid); the file declares no nodata value.

#include <string>

namespace plx {

class IResultsetSTD;

// The value of cells without one.
constexpr float METRIC_SURFACE_NO_VALUE = -999.0f;

// Builds the surface of `metricId` (a class metric when `classLevel`, else a
// patch metric) and writes it to `path`; a writer that adds its format's
// extension to a path without it (GeoTIFF: ".tif") does so here too. On
// success it logs "Metric surface for <metricName> exported to file: <path>"
// at level 4 and returns true. It returns false, with the reason logged at
// level 2, when the target is refused (see RefusedSurfaceTarget), when the
// set has no readable patch-ID grid, or when the surface cannot be made or
// written; then nothing has been written, and a file stored under the target
// before is left as it was.
bool ExportMetricSurface(bool classLevel, const IResultsetSTD& set, int metricId, const std::wstring& metricName,
                         const std::wstring& path);

// Why a surface of the set must not be written to `path` (as given or with
// the extension its writer would add): the file exists and is one the
// analysis reads, a file of the set's patch-ID grid, of the set's own input
// or of an input of the active model's batch list. Empty when the target is
// allowed. Reads the file system only.
std::wstring RefusedSurfaceTarget(const IResultsetSTD& set, const std::wstring& path);

}  // namespace plx
