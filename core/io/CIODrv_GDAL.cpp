#include "core/io/CIODrv_GDAL.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_frmts.h>

#include "core/CCheckPointHistory.h"
#include "core/CLayer_INT32MEM.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IUI.h"
#include "core/TextUtil.h"
#include "core/ThreadStopReporter.h"
#include "core/io/CoordinateSystemCheck.h"
#include "core/io/GdalMessageRoute.h"
#include "core/io/GdalUtil.h"
#include "core/io/GridGeometryCheck.h"
#include "core/io/ValidateLayerInfo.h"
#include "core/plx_exception.h"

namespace plx_io {

namespace {

using plx::LogError;

const DriverIdentity kBase = {
    GEOTIFF_DRIVER_ID,
    L"GeoTIFF grid",
    L".tif",
    L"IDF_GDAL",
    L"Loads and saves datasets as GeoTIFF files (text)",
    L"Pick a GeoTIFF file",
    L"GeoTIFF files (*.tif)|*.tif|All files (*.*)|*.*",
    L"GeoTIFF file selection cancelled.",
};

// Band types whose values may be fractions or lie beyond the 32-bit integers.
bool MayHoldNonClassValues(GDALDataType type) {
  switch (type) {
    case GDT_Byte:
    case GDT_UInt16:
    case GDT_Int16:
    case GDT_Int32:
      return false;
    default:
      return true;
  }
}

// Turns the cells into class values; cells the mask marks as nodata (0) are
// left to the caller. Returns the position of the first cell that holds no
// class value (a fraction, a number beyond the 32-bit integers, or no number
// at all), or `count` when there is none.
std::size_t ToClassValues(const double* in, const GByte* mask, std::int32_t* out, std::size_t count) {
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  for (std::size_t i = 0; i < count; ++i) {
    if (mask && mask[i] == 0) continue;
    const double v = in[i];
    if (!(v == std::trunc(v) && v >= kLow && v <= kHigh)) return i;
    out[i] = static_cast<std::int32_t>(v);
  }
  return count;
}

// The value as the band holds it: a whole number in full (3000000000), any
// other in its shortest form, a 32-bit float as such (12.3, not
// 12.300000190734863).
std::wstring CellValueText(double v, GDALDataType type) {
  char text[512];  // a whole double in full has at most 309 digits
  std::to_chars_result r{};
  if (std::isfinite(v) && v == std::trunc(v))
    r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  else if (type == GDT_Float32)
    r = std::to_chars(text, text + sizeof text, static_cast<float>(v));
  else
    r = std::to_chars(text, text + sizeof text, v);
  return WidenString(std::string(text, r.ptr));
}

void LogNoClassValue(const std::wstring& path, int band, std::int64_t row, std::int64_t col, double value,
                     GDALDataType type) {
  LogError(plx::FormatText(L"The cell at row %d, column %d (counted from 0) of band %d holds %s, which is not a whole "
                           L"class value: %s",
                           row, col, band, CellValueText(value, type), path));
  LogError(L"A class map holds whole numbers of the 32-bit integer range. Reclassify the band into whole class "
           L"values (or declare the value as its nodata value) and analyse the result.");
}

// What band nodata a band declares: none, one with an exact-enough integer
// form (truncated toward zero, within the 32-bit integers), or one without
// (NaN, beyond 32 bits).
enum class NoDataTag { kNone, kInteger, kNoInteger };

NoDataTag BandNoData(GDALRasterBandH band, double& value) {
  int has = 0;
  value = GDALGetRasterNoDataValue(band, &has);
  if (!has) return NoDataTag::kNone;
  const double t = std::trunc(value);
  if (std::isnan(value) || t < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      t > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return NoDataTag::kNoInteger;
  return NoDataTag::kInteger;
}

// Cell size (unless the dataset has no geotransform), rows, columns, band
// count and extent of a north-up dataset. Without a geotransform the extent
// starts at 0, 0.
void DescribeGrid(GDALDatasetH ds, plx::ILayer_INFO<int>& info) {
  double gt[6] = {0, 0, 0, 0, 0, 0};
  if (GDALGetGeoTransform(ds, gt) == CE_None) {
    info.SetCellSize(gt[1]);
  } else {
    for (double& v : gt) v = 0.0;
  }
  const int rows = GDALGetRasterYSize(ds);
  const int cols = GDALGetRasterXSize(ds);
  info.SetRowCount(rows);
  info.SetColCount(cols);
  info.SetBandCount(GDALGetRasterCount(ds));
  const double c = info.GetCellSize();
  info.SetXll(gt[0]);
  if (gt[5] < 0) {
    info.SetYll(gt[3] - rows * c);
    info.SetXur(gt[0] + cols * c);
    info.SetYur(gt[3]);
  } else {
    info.SetYll(gt[3]);
    info.SetXur(gt[0] + cols * c);
    info.SetYur(gt[3] + rows * c);
  }
}

// The band's nodata value in its integer form; one without keeps the
// description's, with a warning.
void DescribeNoData(GDALRasterBandH band, plx::ILayer_INFO<int>& info) {
  double declared = 0.0;
  const NoDataTag tag = BandNoData(band, declared);
  if (tag == NoDataTag::kInteger) {
    info.SetNoDataValue(static_cast<std::int32_t>(std::trunc(declared)));
  } else if (tag == NoDataTag::kNoInteger) {
    plx::Log(plx::LOG_WARNING,
             plx::FormatText(L"The band's nodata value %s has no integer form, the nodata value %d is kept.", declared,
                             info.GetNoDataValue()));
  }
}

// GDAL's messages kept from the log for a scope, its error state left clear:
// a look at a file that need not succeed.
class QuietGdal {
 public:
  QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
  ~QuietGdal() {
    CPLPopErrorHandler();
    CPLErrorReset();
  }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

}  // namespace

bool IsSquareCell(double width, double height, double ratio) {
  return std::fabs(width / ratio) > std::fabs(std::fabs(width) - std::fabs(height));
}

CIODrv_GDAL::CIODrv_GDAL() : CIODrv_GDAL(kBase, "GTiff", false) {}

CIODrv_GDAL::CIODrv_GDAL(const DriverIdentity& identity, const char* shortName, bool quiet)
    : CIODrv_Common(identity), gdal_short_name_(shortName), quiet_(quiet) {
  plx::PushCheckPoint(301);
  RouteGdalMessagesToLog();
  GDALRegister_GTiff();
}

void CIODrv_GDAL::Push(std::int32_t checkpoint) const {
  if (!quiet_) plx::PushCheckPoint(checkpoint);
}

MessageList CIODrv_GDAL::ValidateFile(const plx::ILayer_INFO<int>& info) { return ValidateFileExists(info); }

std::shared_ptr<plx::ILayer_INFO<int>> CIODrv_GDAL::BrowseAndValidate(std::shared_ptr<plx::IUI> ui,
                                                                     std::shared_ptr<plx::ILayer_INFO<int>> info) {
  Push(304);
  const std::wstring path = Browse(ui);
  if (path.empty()) return info;
  info->SetNameExternal(path.c_str());
  info->SetReferencePath(path.c_str());
  const MessageList list = ValidateFile(*info);
  if (!list.empty()) {
    ui->ShowMessage(L"Layer cannot be opened, see log window for more info. ", L"ERROR", 0);
    list.FlushToLog();
    return info;
  }
  // The log window may be hidden: what keeps the layer from being read or
  // analysed is said in the box as well, when the layer is picked rather
  // than when a run fails.
  if (!ReadAttributesOf(*info)) {
    const std::wstring format = NotOfFormatText(path);
    std::wstring text = L"Layer cannot be opened, see log window for more info. ";
    if (!format.empty()) text += L"\n" + format;
    ui->ShowMessage(text, L"ERROR", 0);
    return info;
  }
  const MessageList refusals = RasterRefusals(*info);
  if (!refusals.empty()) {
    std::wstring text = L"This layer cannot be analysed:";
    for (const MessageList::Entry& e : refusals.Entries()) text += L"\n" + e.text;
    ui->ShowMessage(text, L"ERROR", 0);
  }
  return info;
}

std::shared_ptr<plx::ILayer_INFO<int>> CIODrv_GDAL::ReadAttributes(std::shared_ptr<plx::ILayer_INFO<int>> info) {
  Push(310);
  ReadAttributesOf(*info);
  return info;
}

bool CIODrv_GDAL::ReadAttributesOf(plx::ILayer_INFO<int>& info) {
  info.SetExtension(GetExtension().c_str());
  const std::wstring path = info.GetNameExternal();
  CPLErrorReset();
  GdalDataset ds(Open(path));
  if (!ds) {
    LogError(LastGdalMessage(plx::FormatText(L"Cannot open file: %s", path)));
    LogNotOfFormat(path);
    return false;
  }
  // A grid whose cells are not north-up squares has no cell size to take.
  const MessageList geometry = CheckGridGeometry(ds.get(), path);
  if (!geometry.empty()) {
    geometry.FlushToLog();
    return true;
  }
  DescribeGrid(ds.get(), info);
  if (GDALGetRasterCount(ds.get()) < 1) {
    LogError(plx::FormatText(L"The dataset has no raster band: %s", path));
    return true;
  }
  // The nodata value is the named band's own: bands of one file may declare
  // different ones. A band the file lacks is refused when the layer is judged.
  const int band = info.GetBand();
  if (band >= 1 && band <= GDALGetRasterCount(ds.get())) DescribeNoData(GDALGetRasterBand(ds.get(), band), info);
  // The cell size is taken as metres: the coordinate system says whether it
  // is (the band's own unit is that of its values, not of its cells).
  CheckMetricCoordinateSystem(ds.get(), path).FlushToLog();
  return true;
}

std::optional<std::int32_t> CIODrv_GDAL::DeclaredNoData(const std::wstring& path, std::int32_t band) {
  const QuietGdal quiet;
  GdalDataset ds(Open(path));
  if (!ds || band < 1 || band > GDALGetRasterCount(ds.get())) return std::nullopt;
  double declared = 0.0;
  if (BandNoData(GDALGetRasterBand(ds.get(), band), declared) != NoDataTag::kInteger) return std::nullopt;
  return static_cast<std::int32_t>(std::trunc(declared));
}

std::optional<plx::GridPlacement> CIODrv_GDAL::Placement(const plx::ILayer_INFO<int>& info) {
  const QuietGdal quiet;
  GdalDataset ds(Open(info.GetNameExternal()));
  double gt[6];
  if (!ds || GDALGetGeoTransform(ds.get(), gt) != CE_None) return std::nullopt;
  const char* wkt = GDALGetProjectionRef(ds.get());
  return plx::GridPlacement{gt[0], gt[3], wkt ? wkt : ""};
}

MessageList CIODrv_GDAL::RasterRefusals(const plx::ILayer_INFO<int>& info) {
  const std::wstring path = info.GetNameExternal();
  MessageList refusals;
  const QuietGdal quiet;
  GdalDataset ds(Open(path));
  if (!ds) {
    // A file that is there and readable, which this format's driver cannot
    // open: of another format, or damaged.
    const std::wstring format = NotOfFormatText(path);
    if (!format.empty()) {
      refusals.AddIf(plx::LOG_ERROR, plx::FormatText(L"Cannot open file: %s", path));
      refusals.AddIf(plx::LOG_ERROR, format);
    }
    return refusals;
  }
  for (const MessageList& list : {CheckMetricCoordinateSystem(ds.get(), path), CheckGridGeometry(ds.get(), path)})
    for (const MessageList::Entry& e : list.Entries())
      refusals.AddIf(e.level, e.text, e.level <= static_cast<std::int32_t>(plx::LOG_ERROR));
  const int band = info.GetBand();
  refusals.AddIf(plx::LOG_ERROR, plx::FormatText(L"Band %d does not exist in file: %s", band, path),
                 band < 1 || band > GDALGetRasterCount(ds.get()));
  return refusals;
}

GDALDatasetH CIODrv_GDAL::Open(const std::wstring& path) const {
  return OpenReadOnly(path, gdal_short_name_.c_str());
}

GDALDatasetH CIODrv_GDAL::OpenReference(const std::wstring& path) const {
  {
    const QuietGdal quiet;
    if (GDALDatasetH own = Open(path)) return own;
  }
  return OpenReadOnly(path);
}

std::wstring CIODrv_GDAL::NotOfFormatText(const std::wstring& path) const {
  // A missing file, a folder or a device is no file of another format.
  if (!IsRegularFile(path)) return std::wstring();
  return plx::FormatText(L"The file %s cannot be read in the format %s: it is of another format, or damaged. Choose "
                         L"the data type of the file's own format.",
                         path, GetName());
}

void CIODrv_GDAL::LogNotOfFormat(const std::wstring& path) const {
  const std::wstring text = NotOfFormatText(path);
  if (!text.empty()) LogError(text);
}

std::shared_ptr<plx::ILayer_INT32> CIODrv_GDAL::LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info,
                                                          std::shared_ptr<plx::ISession>) {
  plx::PushCheckPoint(305);
  const MessageList list = ValidateFile(*info);
  if (!list.empty()) {
    list.FlushToLog();
    return nullptr;
  }
  const std::wstring path = info->GetNameExternal();
  CPLErrorReset();
  GdalDataset ds(Open(path));
  if (!ds) {
    const std::wstring gdalMessage = LastGdalMessage(L"");
    LogError(plx::FormatText(L"Cannot open file: %s", path));
    if (!gdalMessage.empty()) LogError(gdalMessage);
    LogNotOfFormat(path);
    return nullptr;
  }
  // Areas and distances in degrees or feet, or of cells taken as north-up
  // squares that are not, would be numbers without meaning: such a raster is
  // not analysed.
  for (const MessageList& refusal : {CheckMetricCoordinateSystem(ds.get(), path), CheckGridGeometry(ds.get(), path)}) {
    if (RefusesRaster(refusal)) {
      refusal.FlushToLog();
      return nullptr;
    }
  }
  const int bandNo = info->GetBand();
  if (bandNo < 1 || bandNo > GDALGetRasterCount(ds.get())) {
    LogError(plx::FormatText(L"Band %d does not exist in file: %s", bandNo, path));
    return nullptr;
  }
  GDALRasterBandH band = GDALGetRasterBand(ds.get(), bandNo);
  const int rows = info->GetRowCount();
  const int cols = info->GetColCount();
  if (rows != GDALGetRasterYSize(ds.get()) || cols != GDALGetRasterXSize(ds.get())) {
    LogError(plx::FormatText(
        L"The layer description (%d rows, %d columns) does not match the dataset (%d rows, %d columns): %s", rows,
        cols, GDALGetRasterYSize(ds.get()), GDALGetRasterXSize(ds.get()), path));
    return nullptr;
  }
  // Signed bytes stored as a plain byte band are read as bytes and given
  // their sign here. A band of any other type (such as the signed 8-bit type
  // of newer GDAL, which still reports the same pixel type) is read as 32-bit
  // integers, which GDAL converts without clamping.
  const char* pixelType = GDALGetMetadataItem(band, "PIXELTYPE", "IMAGE_STRUCTURE");
  const bool signedBytes =
      GDALGetRasterDataType(band) == GDT_Byte && pixelType && std::string(pixelType) == "SIGNEDBYTE";
  // A band of floats (or of integers beyond 32 bits) is read in its own
  // values and taken only when each is a whole class value: GDAL would round
  // a continuous band into as many "classes" as it has values.
  const bool wide = MayHoldNonClassValues(GDALGetRasterDataType(band));

  // The factory says why when no layer is made.
  auto layer = plx::CreateLayerINT32MEM(info);
  if (!layer) return nullptr;
  // GDAL reads whole blocks: fetch one band of block rows at a time (bounded
  // in memory) and hand it to the layer row by row.
  int blockCols = 0, blockRows = 0;
  GDALGetBlockSize(band, &blockCols, &blockRows);
  const std::int64_t cellBytes = wide ? 12 : 4;
  const std::int64_t budgetRows = std::max<std::int64_t>(1, (std::int64_t{64} << 20) / (std::int64_t{cols} * cellBytes));
  const int chunk = static_cast<int>(std::clamp<std::int64_t>(blockRows, 1, std::min<std::int64_t>(budgetRows, rows)));
  std::vector<std::int32_t> buffer(static_cast<std::size_t>(chunk) * cols);
  std::vector<std::int8_t> bytes(signedBytes ? buffer.size() : 0);
  std::vector<double> reals(wide ? buffer.size() : 0);
  // A band nodata without an exact 32-bit integer form (NaN, a fraction, a
  // value beyond 32 bits) never equals a cell converted to an integer: such
  // cells would arrive as a class (-99.7 as -100) or, for NaN, as a value no
  // class can have, refusing the whole raster. GDAL's nodata mask finds them
  // in the band's own type.
  int hasBandNoData = 0;
  const double bandNoData = GDALGetRasterNoDataValue(band, &hasBandNoData);
  const bool integralNoData = std::isfinite(bandNoData) && bandNoData == std::trunc(bandNoData) &&
                              bandNoData >= std::numeric_limits<std::int32_t>::min() &&
                              bandNoData <= std::numeric_limits<std::int32_t>::max();
  GDALRasterBandH maskBand = hasBandNoData && !integralNoData ? GDALGetMaskBand(band) : nullptr;
  std::vector<GByte> mask(maskBand ? buffer.size() : 0);
  // The cells the mask marks take the description's nodata value, which the
  // layer's SetRow turns into background outside the landscape (as it does
  // for cells that hold that value themselves).
  const std::int32_t noData = info->GetNoDataValue();
  const int first = layer->GetFirstRow();
  for (int d0 = 0; d0 < rows; d0 += chunk) {
    plx::ThreadStopReporter::ThrowIfStopRequested();
    const int n = std::min(chunk, rows - d0);
    CPLErrorReset();
    const CPLErr err =
        signedBytes ? GDALRasterIO(band, GF_Read, 0, d0, cols, n, bytes.data(), cols, n, GDT_Byte, 0, 0)
        : wide      ? GDALRasterIO(band, GF_Read, 0, d0, cols, n, reals.data(), cols, n, GDT_Float64, 0, 0)
                    : GDALRasterIO(band, GF_Read, 0, d0, cols, n, buffer.data(), cols, n, GDT_Int32, 0, 0);
    if (err != CE_None) {
      LogError(plx::FormatText(L"Cannot read rows %d to %d of file: %s", d0, d0 + n - 1, path));
      LogError(LastGdalMessage(L"The raster driver reported a read failure."));
      return nullptr;
    }
    if (maskBand && GDALRasterIO(maskBand, GF_Read, 0, d0, cols, n, mask.data(), cols, n, GDT_Byte, 0, 0) != CE_None) {
      LogError(plx::FormatText(L"Cannot read rows %d to %d of file: %s", d0, d0 + n - 1, path));
      LogError(LastGdalMessage(L"The raster driver reported a read failure."));
      return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(n) * cols;
    std::int32_t* values = buffer.data();
    if (signedBytes)
      for (std::size_t i = 0; i < count; ++i) values[i] = bytes[i];
    if (wide) {
      const std::size_t bad = ToClassValues(reals.data(), maskBand ? mask.data() : nullptr, values, count);
      if (bad < count) {
        LogNoClassValue(path, bandNo, d0 + static_cast<std::int64_t>(bad / cols), static_cast<std::int64_t>(bad % cols),
                        reals[bad], GDALGetRasterDataType(band));
        return nullptr;
      }
    }
    if (maskBand)
      for (std::size_t i = 0; i < count; ++i)
        if (mask[i] == 0) values[i] = noData;
    for (int k = 0; k < n; ++k)
      if (!layer->SetRow(first + d0 + k, values + static_cast<std::size_t>(k) * cols)) return nullptr;
  }
  return layer;
}

}  // namespace plx_io
