#pragma once
// The check of a description that the program's own drivers (text and raw
// grids) run before loading: the file exists, rows, columns and cell size are
// positive. Every finding is listed, in that order.
//
// The file system is asked without exceptions: a path that cannot be looked
// at (a folder the user may not enter, a name longer than the file system
// allows) is a finding like a missing file, naming the file and the reason,
// so one such input never halts a batch.

#include "core/ILayer_INFO.h"
#include "core/MessageList.h"

namespace plx_io {

MessageList ValidateLayerInfo(const plx::ILayer_INFO<int>& info);

// Only the existence test; shared with the GDAL drivers. An existing folder
// passes.
MessageList ValidateFileExists(const plx::ILayer_INFO<int>& info);

// Only the rows, columns and cell size, which the own drivers take from the
// description.
MessageList ValidateGridSize(const plx::ILayer_INFO<int>& info);

}  // namespace plx_io
