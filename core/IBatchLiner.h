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
  // The description of the grid a setting names (the user tile grid, the
  // point grid, the source probability and resistance grids): a whole batch
  // line, the form models store, as LayerInfoFromLine gives it; or else the
  // path of a grid whose file gives its cell size, rows and columns (the
  // GDAL formats), described as its line with "x" in those fields and the
  // nodata field would describe it (band 1, the driver's default
  // background), the format being the one whose extension the path has, in
  // any case. Empty when the text is neither (a text or raw grid is named by
  // its whole line: its file does not give its size).
  virtual std::shared_ptr<ILayer_INFO<int>> LayerInfoFromSetting(const std::wstring& text) = 0;
  virtual ~IBatchLiner() = default;
};

}  // namespace plx
