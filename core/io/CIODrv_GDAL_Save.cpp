#include "core/io/CIODrv_GDAL.h"

// The GDAL driver's save side: a layer becomes a dataset of the format
// through a virtual dataset whose band reads the layer, copied under a fresh
// name inside a folder of the save's own and then put in place as one
// transaction of the target's folder (FileReplacement, FileSetTransaction).

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>

#include "core/AddressSpace.h"
#include "core/CCheckPointHistory.h"
#include "core/FilePath.h"
#include "core/FileReplacement.h"
#include "core/FolderHandle.h"
#include "core/Format.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/RunMemoryBudget.h"
#include "core/SaveTurn.h"
#include "core/TextUtil.h"
#include "core/ThreadStopReporter.h"
#include "core/WorkerThreads.h"
#include "core/io/GdalUtil.h"
#include "core/plx_exception.h"

namespace plx_io {

namespace {

using plx::LogError;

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
// `flushFailed` tells a failure because the folder could not be put on disk
// (said in the log by the transaction).
bool PutInPlace(plx::FileReplacement& save, const char* gdalDriver, bool& flushFailed) {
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
  if (!set.Commit(turn)) {
    flushFailed = set.FlushFailed();  // said by the transaction
    return false;
  }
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
}  // namespace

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
  bool flushFailed = false;
  if (ok) {
    CPLErrorReset();
    ok = PutInPlace(save, gdal_short_name_.c_str(), flushFailed);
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
    // A flush that failed is said as such by the save ("could not be put on
    // disk").
    if (!save.FlushError() && !flushFailed)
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
