#pragma once
// The viewer's data layer: one metric surface in memory, its loader and the
// two-colour ramp rendering.

#include <cstdint>
#include <vector>

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

// Largest surface the viewer accepts, in cells. Values and rendered picture
// together take 8 bytes a cell, so this keeps a surface near half a gigabyte;
// larger rasters are refused instead of exhausting memory.
constexpr std::uint64_t kMaxSurfaceCells = std::uint64_t(1) << 26;

// One band of a raster as 32-bit floats, row by row from the top row, plus the
// range of its counted values.
struct MetricSurface {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::vector<float> values;
  float no_data_value = 0.0f;
  bool has_no_data = false;
  float minimum = 0.0f;
  float maximum = 0.0f;
};

// True when v enters the value range and the colour ramp: it is finite, its
// absolute value is not 999 (exported surfaces mark "no value" with -999 and
// carry no nodata value) and it is not the band's nodata value.
bool IsCountedValue(const MetricSurface& surface, float v);

// Reads band 1 of any raster GDAL opens into target, converted to float.
// Returns true when the file was read and at least one value was counted; on
// false the target is left as it was.
bool LoadSurface(MetricSurface& target, const wxString& path);

// One pixel per cell: counted values on the linear ramp from low (low colour)
// to high (high colour), clamped at both ends, fully opaque; every other cell
// fully transparent so the background shows through. Invalid image when the
// surface has no values.
wxImage RenderSurfaceImage(const MetricSurface& surface, float low, float high,
                           const wxColour& low_colour, const wxColour& high_colour);
