#include "core/io/GdalUtil.h"

#include <cpl_error.h>

#include "files/TextUtil.h"

namespace plx_io {

GDALDatasetH OpenReadOnly(const std::wstring& path) {
  return GDALOpen(NarrowString(path).c_str(), GA_ReadOnly);
}

std::wstring LastGdalMessage(const std::wstring& fallback) {
  const char* msg = CPLGetLastErrorMsg();
  if (!msg || !*msg) return fallback;
  return WidenString(msg);
}

}  // namespace plx_io
