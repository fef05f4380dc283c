#pragma once
// One batch line, split and parsed into its fields:
//   path, cell size, background, rows, columns[, band[, nodata]], format id
// "x" stands for a value that the raster supplies itself.

#include <cstdint>
#include <string>

namespace plx {

class CBatchEntry {
 public:
  explicit CBatchEntry(const wchar_t* line);
  virtual ~CBatchEntry() = default;

  bool valid = false;
  double cellSize = 0.0;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::int32_t background = 0;  // made non-negative
  std::int32_t band = 1;
  std::int32_t noData = 0;  // made non-negative; -2147483648 (no 32-bit magnitude) stays as it is
  // The nodata field was "x": noData then holds 0, which must not be taken
  // for a nodata value of 0 written out.
  bool noDataIsX = false;
  // The field was written with a minus sign that the value above has lost.
  bool backgroundWasNegative = false;
  bool noDataWasNegative = false;
  std::int32_t fieldCount = 0;
  std::wstring formatId;
  std::wstring path;
};

}  // namespace plx
