#include "core/io/GridGeometryCheck.h"

#include <cmath>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/io/CIODrv_GDAL.h"

namespace plx_io {

namespace {

// True when a rotation term moves some corner of the grid by a thousandth of
// a cell or more: gt[2] shifts each row east by its value, gt[4] each column
// north or south.
bool IsRotated(const double gt[6], int rows, int cols) {
  const double width = std::fabs(gt[1]);
  const double height = std::fabs(gt[5]);
  return !(std::fabs(gt[2]) * rows < width / 1000) || !(std::fabs(gt[4]) * cols < height / 1000);
}

}  // namespace

MessageList CheckGridGeometry(GDALDatasetH dataset, const std::wstring& path) {
  MessageList list;
  double gt[6] = {0, 0, 0, 0, 0, 0};
  if (GDALGetGeoTransform(dataset, gt) != CE_None) return list;
  if (IsRotated(gt, GDALGetRasterYSize(dataset), GDALGetRasterXSize(dataset))) {
    list.AddIf(plx::LOG_ERROR,
               plx::FormatText(L"The raster %s is rotated or sheared (its geotransform has the rotation terms %s and "
                               L"%s): its cells do not lie north-up, and their areas and distances would be taken "
                               L"wrongly. Resample the raster to a north-up grid and analyse the resampled raster.",
                               path, gt[2], gt[4]));
    return list;
  }
  list.AddIf(plx::LOG_ERROR, L"Patchlens cannot process landscapes with non-square cells.",
             !IsSquareCell(gt[1], gt[5], 1000));
  return list;
}

}  // namespace plx_io
