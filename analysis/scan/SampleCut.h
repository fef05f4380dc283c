#pragma once
// What the tile, point and random-window partitioners share: cutting one
// sample out of the input layer where the stencil has been placed, and the
// range of centres at which a centred window lies wholly within the
// landscape's rows and columns.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

struct RunSettings;

class CStencil;
class ILayer_INT32;

// A new sample layer named `name` of the stencil's size less its buffer ring,
// holding the cells the stencil marks at its position in `input` (cells
// beyond the input's total grid read as outside cells). Null when the share
// of the window's cells that lie outside the input's landscape exceeds
// borderPercent (a window without any cell of its own is refused too).
// Throws std::bad_alloc when the layer cannot be made. Reads `input` only, so several
// threads may cut from one input, each with its own stencil.
std::shared_ptr<ILayer_INT32> CutSample(ILayer_INT32& input, const CStencil& stencil, const std::wstring& name,
                                        double borderPercent);

// Centres (total-grid rows and columns) at which a window of the radius lies
// within the landscape: first row + radius to end row - radius - 1, and the
// same for columns. Empty when the window is wider or taller than the
// landscape.
struct CentreLimits {
  CentreLimits(const ILayer_INT32& layer, std::int32_t radius);
  bool Empty() const { return firstRow > lastRow || firstCol > lastCol; }
  bool Contains(std::int64_t row, std::int64_t col) const {
    return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
  }
  std::int32_t firstRow, lastRow, firstCol, lastCol;
};

// Whether a window of the radius (2 * radius + 1 cells across) is wider or
// taller than the layer's landscape, so that no cell can be its centre.
// Counted in 64 bits: any radius up to the largest int32 is answered.
bool WindowExceedsLandscape(const ILayer_INT32& layer, std::int32_t radius);

// Logs at level 2 that a window of the radius does not fit in the layer's
// landscape, so that no sample can be placed.
void LogWindowTooLarge(const ILayer_INT32& layer, std::int32_t radius);

// For the engines, before they build a window's stencil: a square or circle
// (shape 0 or 1) of the radius that does not fit in the layer's landscape is
// logged as LogWindowTooLarge does and true is returned, so the raster is
// refused without the stencil, which for a size typed in the wrong unit would
// take gigabytes for nothing. False for a window that fits, a negative radius
// and other shapes (the stencil names what is wrong with those).
bool RefuseWindowBeyondLandscape(const ILayer_INT32& layer, std::int32_t shape, std::int32_t radius);

// For the engines, before they lay a window: the window shape and the size
// that the run's settings read for their type and shape
// (model/SettingDeclaration), judged by their declared rules as the
// consistency check judges them. A shape other than a square or a circle, a size out of its
// range, or one that spans less than one cell of the layer (the window would
// be its centre cell alone whatever was asked), is logged, naming the setting
// and the map, and true is returned so the raster is refused.
bool RefuseWindowSize(ILayer_INT32& layer, const RunSettings& settings);

}  // namespace plx
