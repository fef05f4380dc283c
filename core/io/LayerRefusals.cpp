#include "core/LayerRefusals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IIODrv.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "core/io/ValidateLayerInfo.h"

namespace plx_io {

namespace {

void Append(MessageList& to, const MessageList& from) {
  for (const MessageList::Entry& e : from.Entries()) to.AddIf(e.level, e.text);
}

std::int64_t Magnitude(std::int32_t v) { return v < 0 ? -static_cast<std::int64_t>(v) : v; }

// The file at a path that exists: a folder, a pipe or a device holds no
// raster, and a file the user may not read is refused as such rather than as
// one of another format.
MessageList FileRefusals(const std::wstring& path) {
  MessageList list;
  if (!IsRegularFile(path)) {
    list.AddIf(plx::LOG_ERROR, plx::FormatText(L"Cannot open file: %s", path));
    list.AddIf(plx::LOG_ERROR, plx::FormatText(L"%s is not a file: a raster is read from a file.", path));
    return list;
  }
  const int fd = ::open(FsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    list.AddIf(plx::LOG_ERROR, plx::FormatText(L"The file %s cannot be read: %s.", path,
                                               WidenString(std::strerror(errno))));
    return list;
  }
  ::close(fd);
  return list;
}

}  // namespace

MessageList BackgroundNoDataRefusal(const plx::ILayer_INFO<int>& info) {
  MessageList list;
  const std::int32_t background = info.GetBackgroundValue();
  const std::int32_t noData = info.GetNoDataValue();
  list.AddIf(plx::LOG_ERROR,
             plx::FormatText(L"The background value %d of %s is its nodata value %d (a value and its negation are "
                             L"one to a layer): every background cell would be taken for nodata. Give the layer a "
                             L"background value other than its nodata value.",
                             background, std::wstring(info.GetNameExternal()), noData),
             Magnitude(background) == Magnitude(noData));
  return list;
}

MessageList EnteredValueRefusals(IIODrv& driver, const plx::ILayer_INFO<int>& info) {
  MessageList list;
  // What a GDAL driver reads from the file is judged by the driver.
  if (!driver.ReadsRows() && !driver.ReadsColumns() && !driver.ReadsCellSize()) list = ValidateGridSize(info);
  Append(list, BackgroundNoDataRefusal(info));
  return list;
}

MessageList LayerRefusals(IIODrv& driver, const plx::ILayer_INFO<int>& info) {
  MessageList list = ValidateFileExists(info);
  if (list.empty()) Append(list, FileRefusals(info.GetNameExternal()));
  const bool readable = list.empty();
  Append(list, EnteredValueRefusals(driver, info));
  if (!readable) return list;
  // A driver that fails while it looks (a file the format library cannot
  // parse, memory) leaves the question open: the layer is refused, not
  // the caller ended.
  try {
    Append(list, driver.RasterRefusals(info));
  } catch (const std::exception& e) {
    list.AddIf(plx::LOG_ERROR, plx::FormatText(L"The file %s cannot be checked: %s",
                                               std::wstring(info.GetNameExternal()), WidenString(e.what())));
  }
  return list;
}

}  // namespace plx_io
