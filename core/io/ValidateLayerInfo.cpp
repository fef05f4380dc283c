#include "core/io/ValidateLayerInfo.h"

#include <filesystem>

#include "core/FilePath.h"

#include "core/Format.h"
#include "core/PlxConstants.h"

namespace plx_io {

MessageList ValidateFileExists(const plx::ILayer_INFO<int>& info) {
  MessageList list;
  const std::filesystem::path path = FsPath(info.GetNameExternal());
  if (!std::filesystem::exists(path))
    list.AddIf(plx::LOG_ERROR, plx::FormatText(L"File does not exist: %s", info.GetNameExternal()));
  return list;
}

MessageList ValidateLayerInfo(const plx::ILayer_INFO<int>& info) {
  MessageList list = ValidateFileExists(info);
  const std::int32_t rows = info.GetRowCount();
  const std::int32_t cols = info.GetColCount();
  const double cell = info.GetCellSize();
  list.AddIf(plx::LOG_ERROR, plx::FormatText(L"Invalid number of rows: %d", rows), rows < 1);
  list.AddIf(plx::LOG_ERROR, plx::FormatText(L"Invalid number of columns: %d", cols), cols < 1);
  // NaN is no cell size either.
  list.AddIf(plx::LOG_ERROR, plx::FormatText(L"Invalid cell size: %.3f", cell), !(cell > 0.0));
  return list;
}

}  // namespace plx_io
