#pragma once
// Saving a grid the run writes beside its results (patch-ID grids, ID grids,
// the output grids of a moving-window analysis, cell-metric grids): a grid
// that cannot be written must not end the analysis.

#include <memory>
#include <string>

namespace plx {

class IIO_Services;
class ILayer_FLT32;
class ILayer_INT32;

// Saves the layer through the services (an empty path: the layer's own) and
// returns their status, 1 or 10. A writer that throws (a raw 8- or 16-bit
// format cannot hold every value, for instance) counts as a failed save whose
// text is put in `reason`; a stop request (user_interruption) passes on.
int SaveLayerCatching(IIO_Services& io, const std::shared_ptr<ILayer_INT32>& layer, const std::wstring& path,
                      std::wstring& reason);
int SaveLayerCatching(IIO_Services& io, const std::shared_ptr<ILayer_FLT32>& layer, const std::wstring& path,
                      std::wstring& reason);

}  // namespace plx
