#pragma once
// The batch list: the model's ordered list of input rasters, one shared layer
// description per entry, and its batch file (*.kbt), one line per raster.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ILayer_INFO.h"

namespace plx {

class IGrd_Batch {
 public:
  // Appends unless an entry with the same file name is listed (logged).
  virtual void Add(std::shared_ptr<ILayer_INFO<int>> info) = 0;
  // The index must lie in 0 .. Count() - 1.
  virtual void RemoveAt(std::int32_t index) = 0;
  virtual void ReplaceAt(std::int32_t index, std::shared_ptr<ILayer_INFO<int>> info) = 0;
  virtual std::shared_ptr<ILayer_INFO<int>> At(std::int32_t index) = 0;
  virtual std::int32_t FirstIndex() = 0;
  virtual std::int32_t Count() = 0;
  // 1 success, 10 failure.
  virtual std::int32_t SaveFile(const std::wstring& path) = 0;
  virtual std::int32_t LoadFile(const std::wstring& path, bool append) = 0;
  // The lines of the last batch file read (LoadFile) that did not become
  // entries: invalid lines, lines of no registered format, lines whose file
  // name is already listed, lines whose layer could not be described. Each
  // was logged as it was dropped; 0 before any file was read and after
  // Clear.
  virtual std::int32_t LinesNotRead() = 0;
  virtual std::int32_t AddLine(const std::wstring& line, bool append) = 0;
  virtual void Clear() = 0;
  virtual ~IGrd_Batch() = default;
};

}  // namespace plx
