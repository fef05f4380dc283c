/*
 * Checks a grid's description before any of its data is read and hands the findings back as error
 * entries; an empty list means that no check objected.
 */
#include "core/io/ValidateLayerInfo.h"

#include <filesystem>
#include <system_error>

#include "core/FilePath.h"
#include "core/Format.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"

namespace plx_io {

MessageList ValidateFileExists(const plx::ILayer_INFO<int>& info) {
  MessageList list;
  const std::wstring path = info.GetNameExternal();
  std::error_code ec;
  // A path with an embedded NUL counts as missing, since the system call would stop at the NUL and
  // test another file. The && then leaves ec clear, as a plain missing file does, so the second
  // message is the one given.
  const bool exists = !HoldsNul(path) && std::filesystem::exists(FsPath(path), ec);
  if (ec) {
    list.AddIf(plx::LOG_ERROR,
               plx::FormatText(L"The file %s cannot be looked at: %s.", path, WidenString(ec.message())));
  } else if (!exists) {
    list.AddIf(plx::LOG_ERROR, plx::FormatText(L"File does not exist: %s", path));
  }
  return list;
}

MessageList ValidateGridSize(const plx::ILayer_INFO<int>& info) {
  MessageList list;
  const std::int32_t rows = info.GetRowCount();
  const std::int32_t cols = info.GetColCount();
  const double cell = info.GetCellSize();
  // The last argument is the condition: 0 rows are reported, 1 row is not.
  list.AddIf(plx::LOG_ERROR, plx::FormatText(L"Invalid number of rows: %d", rows), rows < 1);
  list.AddIf(plx::LOG_ERROR, plx::FormatText(L"Invalid number of columns: %d", cols), cols < 1);
  // NaN is no cell size either.
  list.AddIf(plx::LOG_ERROR, plx::FormatText(L"Invalid cell size: %.3f", cell), !(cell > 0.0));
  return list;
}

MessageList ValidateLayerInfo(const plx::ILayer_INFO<int>& info) {
  MessageList list = ValidateFileExists(info);
  const MessageList size = ValidateGridSize(info);
  for (const MessageList::Entry& e : size.Entries()) list.AddIf(e.level, e.text);
  return list;
}

}  // namespace plx_io
