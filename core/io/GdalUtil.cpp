#include "core/io/GdalUtil.h"

#include <filesystem>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

#include "core/FilePath.h"
#include "core/TextUtil.h"

namespace plx_io {

GDALDatasetH OpenReadOnly(const std::wstring& path, const char* onlyDriver) {
  // A pipe, a device or a socket would block GDAL's first read (beyond the
  // reach of a cancel) or never end: such a name is not opened. Files,
  // folders and names missing on disk go to GDAL, which says why it cannot
  // open what it cannot.
  if (HoldsNul(path)) return nullptr;  // GDAL would open the name cut at the NUL
  using std::filesystem::file_type;
  std::error_code ec;
  const file_type type = std::filesystem::status(FsPath(path), ec).type();
  if (type == file_type::fifo || type == file_type::character || type == file_type::block ||
      type == file_type::socket)
    return nullptr;
  const char* const allowed[] = {onlyDriver, nullptr};
  return GDALOpenEx(NarrowString(path).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                    onlyDriver ? allowed : nullptr, nullptr, nullptr);
}

std::vector<std::wstring> DatasetFiles(const std::wstring& path, const char* onlyDriver) {
  CPLStringList list;
  CPLPushErrorHandler(CPLQuietErrorHandler);
  {
    GdalDataset ds(OpenReadOnly(path, onlyDriver));
    if (ds) list.Assign(GDALGetFileList(ds.get()), TRUE);
    // The BT driver writes the coordinate system to "<stem>.prj" and reads
    // it from there, but lists the ".bt" file alone: it is the dataset's all
    // the same (a save that leaves it would give a new grid the older one's
    // coordinate system).
    if (ds && EQUAL(GDALGetDriverShortName(GDALGetDatasetDriver(ds.get())), "BT")) {
      const std::string prj = CPLResetExtension(NarrowString(path).c_str(), "prj");
      VSIStatBufL st;
      if (VSIStatExL(prj.c_str(), &st, VSI_STAT_EXISTS_FLAG) == 0) list.AddString(prj.c_str());
    }
  }
  CPLPopErrorHandler();
  CPLErrorReset();
  std::vector<std::wstring> files;
  for (int i = 0; i < list.Count(); ++i) files.push_back(WidenString(list[i]));
  return files;
}

std::wstring LastGdalMessage(const std::wstring& fallback) {
  const char* msg = CPLGetLastErrorMsg();
  if (!msg || !*msg) return fallback;
  return WidenString(msg);
}

}  // namespace plx_io
