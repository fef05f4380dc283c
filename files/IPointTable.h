#pragma once
// The sample points of a point table file (*.kpt): a list of {id, row, column}
// that the windows of a point-sampled analysis are placed around.
//
//   KPT_TABLE
//   # comment lines
//   [1 : 10 : 20][2 : 15 : 7]
//
// Row and column are 0-based landscape coordinates of the target dataset; the
// table does not check them against any dataset.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

struct PointRecord {
  std::int32_t id = 0;
  std::int32_t row = 0;
  std::int32_t column = 0;
};

class IPointTable {
 public:
  // Always 0.
  virtual std::int32_t FirstIndex() const = 0;
  virtual std::int32_t Count() const = 0;
  // Reads a point table file and appends its points; then drops every point
  // whose id, or afterwards whose position, an earlier point already has.
  // Returns 1, or 10 when the file cannot be read, lacks the signature, holds
  // no points or holds text that is no point: after such text the table is
  // empty (earlier points included). Only the unreadable file and the missing
  // signature are logged. The file is never changed.
  virtual std::int32_t Load(const std::wstring& path) = 0;
  // Writes the table as a point table file with CR LF line ends. Returns 1, or
  // 10 (logged) when it cannot be written; a file already there is then left
  // as it was.
  virtual std::int32_t Save(const std::wstring& path) const = 0;
  // The point at the index; the caller keeps 0 <= index < Count().
  virtual PointRecord At(std::int32_t index) const = 0;
  virtual ~IPointTable() = default;
};

// A new, empty point table.
std::shared_ptr<IPointTable> CreatePointTable();

}  // namespace plx
