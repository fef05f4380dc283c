#pragma once
// Small helpers around the GDAL C interface: datasets that close themselves
// and GDAL's last error message as wide text.

#include <string>
#include <vector>

#include <gdal.h>

namespace plx_io {

// Closes the dataset when it goes out of scope, on every exit path.
class GdalDataset {
 public:
  GdalDataset() = default;
  explicit GdalDataset(GDALDatasetH handle) : handle_(handle) {}
  ~GdalDataset() { Close(); }
  GdalDataset(const GdalDataset&) = delete;
  GdalDataset& operator=(const GdalDataset&) = delete;

  GDALDatasetH get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Close() {
    if (handle_) GDALClose(handle_);
    handle_ = nullptr;
  }

 private:
  GDALDatasetH handle_ = nullptr;
};

// Opens read-only; the wide path reaches GDAL as UTF-8. A pipe, a device or
// a socket is not opened (no dataset, no GDAL error). With `onlyDriver` (a
// GDAL short name such as "HFA") no other GDAL driver is tried: a file can
// be read by more than one (an Imagine file beside a header file of another
// format is raw bytes to the header-labelled driver), and the first to
// recognise it would read it otherwise.
GDALDatasetH OpenReadOnly(const std::wstring& path, const char* onlyDriver = nullptr);

// The files GDAL lists for the dataset at `path`, as GDAL names them (read
// by `onlyDriver` alone when given), and the projection file a BT grid reads
// without listing it; none when GDAL cannot open it. Quiet, and GDAL's error
// state is left clear: a file of the name need not be a dataset.
std::vector<std::wstring> DatasetFiles(const std::wstring& path, const char* onlyDriver = nullptr);

// GDAL's last error message of this thread, widened; `fallback` when GDAL left
// none, so a failure never goes to the log as an empty line.
std::wstring LastGdalMessage(const std::wstring& fallback);

}  // namespace plx_io
