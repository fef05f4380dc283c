#pragma once
// Converts between one integer layer description and one batch line:
//   path, cell size, background, rows, columns, band, nodata, format id
// with "x" for each value the line's driver reads from the dataset itself.

#include <memory>
#include <string>

#include "core/ILayer_INFO.h"

namespace plx {

class CBatchEntry;

class IBatchLiner {
 public:
  // A new description, or empty when no registered driver has the format id.
  virtual std::shared_ptr<ILayer_INFO<int>> LayerInfoFromLine(const CBatchEntry& entry) = 0;
  // The line, or empty when the description's driver is not registered.
  virtual std::wstring LineFromLayerInfo(std::shared_ptr<ILayer_INFO<int>> info) = 0;
  virtual ~IBatchLiner() = default;
};

}  // namespace plx
