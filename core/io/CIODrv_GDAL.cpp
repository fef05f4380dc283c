#include "core/io/CIODrv_GDAL.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_frmts.h>

#include "core/AddressSpace.h"
#include "core/CCheckPointHistory.h"
#include "core/CLayer_INT32MEM.h"
#include "core/RunMemoryBudget.h"
#include "core/FilePath.h"
#include "core/FileReplacement.h"
#include "core/FolderHandle.h"
#include "core/SaveTurn.h"
#include "core/Format.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IUI.h"
#include "core/TextUtil.h"
#include "core/ThreadStopReporter.h"
#include "core/WorkerThreads.h"
#include "core/io/CoordinateSystemCheck.h"
#include "core/io/GdalMessageRoute.h"
#include "core/io/GdalUtil.h"
#include "core/io/GridGeometryCheck.h"
#include "core/io/ValidateLayerInfo.h"
#include "core/plx_exception.h"

namespace plx_io {

namespace {

// The grids of at least this many cells are compressed on several threads.
constexpr std::int64_t kThreadedCompressionCells = std::int64_t{1} << 16;

// Whether `threads` more threads can start under the process's address-space
// and data-segment limits, with room to spare: each maps a stack (the
// default size, RLIMIT_STACK's) and may get an allocator heap of its own
// (64 MiB of address space). GDAL's compression threads that cannot start
// leave its pool waiting for ever for the blocks it handed them, so where a
// limit leaves no such room the grid is compressed on the calling thread.
bool RoomForThreads(int threads) {
  const plx::AddressSpace space = plx::ReadAddressSpace();
  if (space.limit == UINT64_MAX && space.dataLimit == UINT64_MAX) return true;
  rlimit stack{};
  const std::uint64_t stackBytes = getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY
                                       ? static_cast<std::uint64_t>(stack.rlim_cur)
                                       : std::uint64_t{32} << 20;
  const std::uint64_t n = static_cast<std::uint64_t>(std::max(threads, 0));
  const std::uint64_t heap = std::uint64_t{64} << 20;
  const auto room = [](std::uint64_t limit, std::uint64_t used) {
    return limit == UINT64_MAX ? UINT64_MAX : limit > used ? limit - used : 0;
  };
  return room(space.limit, space.used) / 2 >= n * (stackBytes + heap) &&
         room(space.dataLimit, space.dataUsed) / 2 >= n * stackBytes;
}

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

template <typename Layer, typename Value>
CPLErr ReadWindow(void* data, int xOff, int yOff, int xSize, int ySize, void* buffer) {
  try {
    auto* layer = static_cast<Layer*>(data);
    auto* out = static_cast<Value*>(buffer);
    const int n = layer->GetEndCol() - layer->GetFirstCol();
    std::vector<Value> row(static_cast<std::size_t>(n));
    const int first = layer->GetFirstRow() + yOff;
    const int end = std::min(first + ySize, layer->GetEndRow());
    const int lastCol = std::min(xOff + xSize, n);
    for (int r = first; r < end; ++r) {
      layer->GetRow(r, row.data());
      for (int c = xOff; c < lastCol; ++c) out[c - xOff] = row[c];
      // Each row of the window starts at its own place, also for a window
      // wider than the layer.
      out += xSize;
    }
    return CE_None;
  } catch (...) {
    return CE_Failure;
  }
}

// GDAL writes a fresh dataset inside a fresh folder of the save
// ("<base>.~plx<n>.gdal"), recorded before GDAL starts: every file it makes
// there (header, projection, auxiliary file), whenever it makes it, lies in
// an entry the save's record holds. Once GDAL is done, the files are recorded
// as written there, and each again as it moves out: the next save in the
// folder removes them after a kill. A save killed while GDAL still writes
// leaves files in the fresh folder that no record proves unchanged since:
// they stay, and so does the fresh folder, named in the next save's log.
constexpr char kGdalFolderRest[] = ".gdal";

// Moves the files GDAL named after the fresh dataset out of the fresh folder
// to the same fresh names beside the target, each recorded before it moves,
// then removes the folder (with anything else GDAL left there). `moved` gets
// the names of the files moved: the whole dataset, which no file beside the
// target is part of. False when the folder cannot be listed whole or a file
// cannot be recorded or moved: whatever is left is recorded, for the
// transaction to remove.
bool TakeOutOfFreshFolder(plx::FileSetTransaction& set, std::vector<std::string>& moved) {
  const plx::FolderHandle& folder = set.Handle();
  const std::string innerName = set.FreshBase() + kGdalFolderRest;
  const std::optional<plx::EntryIdentity> innerId = folder.IdentityOf(innerName);
  const plx::FolderHandle inner(folder.Through(innerName));
  if (!innerId || !inner.Open() || inner.Identity() != innerId) return false;
  const std::string freshBase = set.FreshBase();
  std::error_code listing;
  const std::vector<std::string> names = inner.NamesStartingWith(freshBase + ".", listing);
  // GDAL is done with them: recorded as written in the fresh folder, so that a
  // save killed while they move out leaves none the next save cannot prove
  // its own; each recorded again beside the target once moved (the move sets
  // its change time).
  if (listing || !set.NoteInside(kGdalFolderRest, names)) return false;
  for (const std::string& name : names) {
    const std::optional<plx::EntryIdentity> id = inner.IdentityOf(name);
    if (!id || !set.NoteFreshAs(name.substr(freshBase.size()), *id)) return false;
    if (::renameat2(inner.Fd(), name.c_str(), folder.Fd(), name.c_str(), RENAME_NOREPLACE) != 0) {
      // A file system without the flag: a hard link claims the name as surely.
      if ((errno != EINVAL && errno != ENOSYS) || ::linkat(inner.Fd(), name.c_str(), folder.Fd(), name.c_str(), 0) != 0)
        return false;
      ::unlinkat(inner.Fd(), name.c_str(), 0);
    }
    if (!set.NoteFresh(name.substr(freshBase.size()))) return false;
    moved.push_back(name);
  }
  return !listing && folder.RemoveEntry(innerName, *innerId);
}

// Gives the fresh dataset the target's name, as one transaction of the
// target's folder (FileSetTransaction): every file of the fresh dataset
// (GDAL's list of it and the projection files some formats write without
// listing them: every file named after its stem, all made by this save)
// takes the target's name for it, and an older file under such a name is set
// aside and dropped once all are in place. Files of the older dataset (as
// GDAL lists it, read by the format's own driver `gdalDriver`) named after
// the target's stem that the new one does not have go with it, as a copy over
// that dataset would have removed them: an older auxiliary file would
// otherwise be read as the new dataset's. A file of another format beside it
// (a header of an export under the same stem) is no part of it. The main
// file, which readers open, leaves first and comes last: a failure, or a kill,
// never leaves one dataset's header over another's data, and until the next
// save in the folder the name shows the older dataset, the new one, or none.
bool PutInPlace(plx::FileReplacement& save, const char* gdalDriver) {
  namespace fs = std::filesystem;
  // Written straight under the target's name, companions and all, in a
  // folder where no older dataset was.
  if (save.Direct()) return save.Commit();
  plx::FileSetTransaction& set = save.Set();
  // Every file of the fresh dataset is recorded as the save's as it leaves
  // the fresh folder (GDAL made the companions, and the main file): a save
  // killed from here on leaves nothing the next one cannot prove its. A
  // fresh folder that cannot be listed hides companions: none may be left
  // behind, nor the dataset placed without them. The target's folder itself
  // is not listed again: it may hold thousands of grids (the temporary
  // folder of a long batch), none of them part of this dataset.
  std::vector<std::string> names;
  if (!TakeOutOfFreshFolder(set, names)) {
    LogError(plx::FormatText(L"The new grid's files cannot all be moved into %s.",
                             WidenString(plx::ShownPath(set.Folder()).u8string())));
    return false;
  }
  const std::string freshBase = set.FreshBase();
  const std::string mainRest = save.Target().extension().string();
  std::vector<std::string> rests;
  for (const std::string& name : names) {
    const std::string rest = name.substr(freshBase.size());
    // A folder of a companion's name is not replaced.
    std::error_code look;
    if (fs::is_directory(fs::symlink_status(set.TargetPath(rest), look))) return false;
    if (rest != mainRest) rests.push_back(rest);
  }
  for (const std::string& rest : rests)
    if (!save.SettleCompanion(set.FreshPath(rest))) return false;
  rests.push_back(mainRest);
  if (!save.Settle()) return false;
  const std::vector<std::wstring> older = DatasetFiles(WidenString(save.Target().string()), gdalDriver);

  const plx::SaveTurn turn(set.Handle());
  const auto present = [&set](const std::string& rest) {
    std::error_code look;
    return fs::symlink_status(set.TargetPath(rest), look).type() != fs::file_type::not_found;
  };
  set.SetMain({mainRest});
  for (const std::string& rest : rests) {
    if (present(rest)) set.SetAside(rest);
    set.Place(rest);
  }
  const fs::path folder = set.Folder().lexically_normal();
  for (const std::wstring& file : older) {
    const fs::path p = FsPath(file);
    const std::string name = p.filename().string();
    if (p.parent_path().lexically_normal() != folder || name.compare(0, set.Base().size() + 1, set.Base() + ".") != 0)
      continue;
    const std::string rest = name.substr(set.Base().size());
    if (std::find(rests.begin(), rests.end(), rest) == rests.end() && present(rest)) set.SetAside(rest);
  }
  if (!set.Commit(turn)) return false;
  save.Release();
  return true;
}

// Removes what a failed save made: the fresh dataset and every file named
// after it, also those GDAL no longer recognises as a dataset.
void DiscardFresh(GDALDriverH driver, plx::FileReplacement& save, const std::filesystem::path& written) {
  if (save.Fresh().empty()) return;
  // What GDAL made lies in the save's fresh folder, or was recorded as it
  // left it: the transaction removes it all by the identities it holds. A
  // file beside the target under a fresh-looking name that the save did not
  // record is another's, and stays.
  CPLPushErrorHandler(CPLQuietErrorHandler);
  GDALDeleteDataset(driver, written.string().c_str());
  CPLPopErrorHandler();
  CPLErrorReset();
  save.Discard();
}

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

CPLErr FuncSourceReadINT32(void* layer, int xOff, int yOff, int xSize, int ySize, void* buffer) {
  plx::PushCheckPoint(306);
  return ReadWindow<plx::ILayer_INT32, std::int32_t>(layer, xOff, yOff, xSize, ySize, buffer);
}
CPLErr FuncSourceReadFLT32(void* layer, int xOff, int yOff, int xSize, int ySize, void* buffer) {
  plx::PushCheckPoint(307);
  return ReadWindow<plx::ILayer_FLT32, float>(layer, xOff, yOff, xSize, ySize, buffer);
}
CPLErr FuncSourceReadINT32Quiet(void* layer, int xOff, int yOff, int xSize, int ySize, void* buffer) {
  return ReadWindow<plx::ILayer_INT32, std::int32_t>(layer, xOff, yOff, xSize, ySize, buffer);
}
CPLErr FuncSourceReadFLT32Quiet(void* layer, int xOff, int yOff, int xSize, int ySize, void* buffer) {
  return ReadWindow<plx::ILayer_FLT32, float>(layer, xOff, yOff, xSize, ySize, buffer);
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

void CIODrv_GDAL::CopyGeoreferencing(GDALDatasetH target, GDALDatasetH reference) {
  Push(311);
  const char* projection = GDALGetProjectionRef(reference);
  if (projection && *projection) GDALSetProjection(target, projection);
  double gt[6];
  if (GDALGetGeoTransform(reference, gt) == CE_None) GDALSetGeoTransform(target, gt);
  const char* interleave = GDALGetMetadataItem(reference, "INTERLEAVE", "IMAGE_STRUCTURE");
  if (interleave) GDALSetMetadataItem(target, "INTERLEAVE", interleave, "IMAGE_STRUCTURE");
  for (const char* domain : {"RPC", "GEOLOCATION"}) {
    char** md = GDALGetMetadata(reference, domain);
    if (md) GDALSetMetadata(target, md, domain);
  }
}

namespace {

// GDAL's progress function for a copy: it ends the copy (answering FALSE)
// when a save that may stop meets a stop (ThreadStopReporter::StoppableSaves).
int CPL_STDCALL ContinueUnlessStopped(double, const char*, void*) {
  return plx::ThreadStopReporter::SaveStopRequested() ? FALSE : TRUE;
}

// GDAL keeps the blocks a copy writes in its block cache (by default a
// twentieth of the machine's memory, more than a large grid) and writes
// them out, compressed, once the cache is full or the copy ends, also a copy
// given up: a stop would wait seconds for blocks nobody keeps. While an
// object of this class lives the cache holds a few swaths at most (GDAL
// asks its progress function once a swath, a quarter of the cache), so the
// blocks go out as the copy goes and a stop is seen and done within a
// moment. The files hold the same bytes whatever the cache. The size is the
// process's: the first of several at once makes it small, the last puts the
// earlier size back.
class SmallBlockCache {
 public:
  SmallBlockCache() {
    const std::lock_guard<std::mutex> lock(Mutex());
    if (Users()++ == 0) {
      Previous() = GDALGetCacheMax64();
      if (Previous() > kBytes) GDALSetCacheMax64(kBytes);
    }
  }
  ~SmallBlockCache() {
    const std::lock_guard<std::mutex> lock(Mutex());
    if (--Users() == 0 && Previous() > kBytes) GDALSetCacheMax64(Previous());
  }
  SmallBlockCache(const SmallBlockCache&) = delete;
  SmallBlockCache& operator=(const SmallBlockCache&) = delete;

 private:
  static constexpr GIntBig kBytes = GIntBig{16} << 20;
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static int& Users() {
    static int users = 0;
    return users;
  }
  static GIntBig& Previous() {
    static GIntBig previous = 0;
    return previous;
  }
};

}  // namespace

template <typename Layer>
bool CIODrv_GDAL::Save(const std::shared_ptr<Layer>& layer, const std::wstring& path, GDALDataType type,
                       VRTImageReadFunc callback, std::int32_t checkpoint) {
  Push(checkpoint);
  auto info = layer->GetInfo();
  std::wstring target = SaveTarget(path, info->GetNameExternal());
  if (target.empty()) {
    LogError(L"Cannot create file: (no path given)");
    return false;
  }
  if (!EndsWith(target, GetExtension())) target += GetExtension();

  const std::wstring referencePath = info->GetReferencePath();
  CPLErrorReset();
  GdalDataset reference(OpenReference(referencePath));
  if (!reference) {
    LogError(LastGdalMessage(plx::FormatText(L"Cannot open the reference dataset: %s", referencePath)));
    return false;
  }
  const int cols = layer->GetEndCol() - layer->GetFirstCol();
  const int rows = layer->GetEndRow() - layer->GetFirstRow();
  GdalDataset vrt(VRTCreate(cols, rows));
  CopyGeoreferencing(vrt.get(), reference.get());
  if (GDALAddBand(vrt.get(), type, nullptr) != CE_None) {
    LogError(L"Cannot create output band.");
    return false;
  }
  GDALDriverH driver = GDALGetDriverByName(gdal_short_name_.c_str());
  if (!driver) {
    LogError(plx::FormatText(L"Cannot create file: %s", WidenString(plx::ShownPath(FsPath(target)).u8string())));
    return false;
  }
  GDALRasterBandH band = GDALGetRasterBand(vrt.get(), 1);
  VRTAddFuncSource(static_cast<VRTSourcedRasterBandH>(band), callback, layer.get(),
                   static_cast<double>(info->GetNoDataValue()));
  // The cells without a value hold the description's nodata value: declared
  // as the band's, GIS tools leave them out rather than take them as data.
  // A PCRaster map has no nodata value of its own: the copy would turn those
  // cells into its missing value, and the grid read back would differ.
  if (gdal_short_name_ != "PCRaster" &&
      GDALSetRasterNoDataValue(band, static_cast<double>(info->GetNoDataValue())) != CE_None) {
    LogError(LastGdalMessage(plx::FormatText(L"Cannot set the nodata value of file: %s", target)));
    return false;
  }
  // The copy is made under a fresh name beside the target and takes the
  // target's name only once it is whole: a failed write leaves a dataset
  // already stored under the name as it was.
  plx::FileReplacement save;
  const bool prepared = save.Prepare(target);
  // The formats name their header and projection files by replacing the
  // extension of the file they write: a fresh copy of a file without one
  // ("real.~plx1") would write straight over "real.hdr". Such a name (also
  // behind a link) is refused.
  if (prepared && save.Target().extension().empty()) {
    LogError(L"Cannot create file: " + WidenString(plx::ShownPath(FsPath(target)).u8string()));
    LogError(L"A raster file name needs an extension: " + WidenString(plx::ShownPath(save.Target()).u8string()));
    return false;
  }
  const int fd = prepared ? save.OpenFresh(true) : -1;
  if (fd < 0) {
    LogError(L"Cannot create file: " + WidenString(plx::ShownPath(FsPath(target)).u8string()));
    return false;
  }
  struct stat placeholder {};
  const bool held = ::fstat(fd, &placeholder) == 0;
  ::close(fd);
  std::filesystem::path fresh = save.Fresh();
  if (!save.Direct()) {
    // The file made to begin the save gives way to the fresh folder GDAL
    // writes in; the dataset comes back under its name before it moves.
    plx::FileSetTransaction& set = save.Set();
    if (!held || !set.CreateFreshFolder(kGdalFolderRest)) {
      LogError(L"Cannot create file: " + WidenString(plx::ShownPath(FsPath(target)).u8string()));
      return false;
    }
    set.Handle().RemoveEntry(fresh.filename().string(), {placeholder.st_dev, placeholder.st_ino});
    fresh = set.FreshPath(kGdalFolderRest) / fresh.filename();
  }
  char** options = CSLSetNameValue(nullptr, "COMPRESS", "LZW");
  // GeoTIFF compresses the blocks of a large grid on as many threads as a run
  // may use; the file holds the same blocks whatever their number. A small
  // grid is compressed here: handing its few blocks to other threads costs
  // more than it saves, and on a busy machine each hand-over waits for a free
  // core (a moving window writes thousands of small grids).
  if (gdal_short_name_ == "GTiff" && static_cast<std::int64_t>(rows) * cols >= kThreadedCompressionCells &&
      RoomForThreads(plx::WorkerThreadCount()))
    options = CSLSetNameValue(options, "NUM_THREADS", std::to_string(plx::WorkerThreadCount()).c_str());
  // The options are the program's own: GDAL need not parse the format's list
  // of creation options anew for every grid to check them.
  const CPLConfigOptionSetter trusted("GDAL_VALIDATE_CREATION_OPTIONS", "NO", false);
  // A save that may stop keeps GDAL's block cache small: see SmallBlockCache.
  std::optional<SmallBlockCache> smallCache;
  if (plx::ThreadStopReporter::SavesMayStop()) smallCache.emplace();
  // GDAL keeps the blocks it writes in its cache until the copy is flushed:
  // during a run that counts its memory, a copy of the grid is memory the
  // run holds (a charge that does not fit fails the save as a failed
  // allocation does).
  const plx::RunMemoryCharge blocks(static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) *
                                    static_cast<std::uint64_t>(GDALGetDataTypeSizeBytes(type)));
  CPLErrorReset();
  GdalDataset out(
      GDALCreateCopy(driver, fresh.string().c_str(), vrt.get(), TRUE, options, ContinueUnlessStopped, nullptr));
  CSLDestroy(options);
  // A copy may come back although writing its rows failed (a raw format
  // reports a short write and goes on): GDAL's error state decides too.
  bool ok = out && CPLGetLastErrorType() < CE_Failure;
  std::wstring gdalMessage = LastGdalMessage(L"");
  if (ok) {
    // Writing may fail only when the data reach the disk: look at GDAL's error
    // state after the flush and after the close.
    CPLErrorReset();
    GDALFlushCache(out.get());
    ok = CPLGetLastErrorType() < CE_Failure;
    if (!ok) gdalMessage = LastGdalMessage(L"");
    CPLErrorReset();
    out.Close();
    if (ok && CPLGetLastErrorType() >= CE_Failure) {
      ok = false;
      gdalMessage = LastGdalMessage(L"");
    }
    std::error_code ec;
    if (ok && !std::filesystem::exists(fresh, ec)) ok = false;
  }
  if (ok) {
    CPLErrorReset();
    ok = PutInPlace(save, gdal_short_name_.c_str());
    if (!ok) gdalMessage = LastGdalMessage(L"");
  }
  if (!ok) {
    // An incomplete copy goes with every file it made, once closed (a
    // closing driver may still write its header).
    CPLPushErrorHandler(CPLQuietErrorHandler);
    out.Close();
    CPLPopErrorHandler();
    DiscardFresh(driver, save, fresh);
    // A grid given up at a stop is no failure to report.
    if (plx::ThreadStopReporter::SaveStopRequested()) throw user_interruption();
    LogError(L"Cannot create file: " + WidenString(plx::ShownPath(FsPath(target)).u8string()));
    if (!gdalMessage.empty()) LogError(gdalMessage);
  }
  return ok;
}

bool CIODrv_GDAL::SaveINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path, std::int32_t) {
  return Save(layer, path, GDT_Int32, quiet_ ? FuncSourceReadINT32Quiet : FuncSourceReadINT32, 308);
}

bool CIODrv_GDAL::SaveFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path, std::int32_t) {
  return Save(layer, path, GDT_Float32, quiet_ ? FuncSourceReadFLT32Quiet : FuncSourceReadFLT32, 309);
}

}  // namespace plx_io
