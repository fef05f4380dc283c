#include "analysis/scan/SamplePlace.h"

#include "core/ILayer_INT32.h"

namespace plx {

SampleFrame::SampleFrame(ILayer_INT32& map)
    : firstRow_(map.GetFirstRow()), firstCol_(map.GetFirstCol()), rows_(map.GetEndRow() - map.GetFirstRow()) {
  const std::shared_ptr<ILayer_INFO<int>> info = map.GetInfo();
  map_ = std::make_shared<const std::wstring>(info->GetNameExternal());
  cell_ = info->GetCellSize();
  xll_ = info->GetXll();
  yll_ = info->GetYll();
  // The program's own text and raw grids carry no georeferencing: their
  // description keeps its unset corners (every one -1, which no grid of a
  // cell or more has, as its right edge lies beyond its left). Such a map
  // lies at 0, 0, as a GDAL grid without a geotransform does.
  if (xll_ == -1.0 && yll_ == -1.0 && info->GetXur() == -1.0 && info->GetYur() == -1.0) xll_ = yll_ = 0.0;
}

std::shared_ptr<const SamplePlace> SampleFrame::Place(std::int32_t centreRow, std::int32_t centreCol,
                                                      std::int32_t top, std::int32_t bottom, std::int32_t left,
                                                      std::int32_t right) const {
  // Rows run down from the map's top edge, `rows_` cells above its
  // lower-left corner.
  auto xOf = [this](double col) { return xll_ + col * cell_; };
  auto yOf = [this](double row) { return yll_ + (rows_ - row) * cell_; };
  auto place = std::make_shared<SamplePlace>();
  place->map = map_;
  place->centreRow = centreRow - firstRow_;
  place->centreCol = centreCol - firstCol_;
  place->x = xOf(place->centreCol + 0.5);
  place->y = yOf(place->centreRow + 0.5);
  place->firstRow = top - firstRow_;
  place->lastRow = bottom - firstRow_;
  place->firstCol = left - firstCol_;
  place->lastCol = right - firstCol_;
  place->xMin = xOf(place->firstCol);
  place->xMax = xOf(place->lastCol + 1.0);
  place->yMin = yOf(place->lastRow + 1.0);
  place->yMax = yOf(place->firstRow);
  return place;
}

}  // namespace plx
