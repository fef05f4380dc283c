#pragma once
// The check of a description that the program's own drivers (text and raw
// grids) run before loading: the file exists, rows, columns and cell size are
// positive. Every finding is listed, in that order.

#include "core/ILayer_INFO.h"
#include "core/MessageList.h"

namespace plx_io {

// Throws std::filesystem::filesystem_error when existence cannot be decided.
MessageList ValidateLayerInfo(const plx::ILayer_INFO<int>& info);

// Only the existence test; shared with the GDAL drivers.
MessageList ValidateFileExists(const plx::ILayer_INFO<int>& info);

}  // namespace plx_io
