#pragma once
// The sample points of a point analysis: a list of {id, row, column} read from
// and written to a point table file (*.kpt). Rows and columns are 0-based
// landscape coordinates of the dataset the points are meant for (row 0 is the
// first landscape row); the table does not check them against any dataset,
// the point partitioner does.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

struct PointRecord {
  std::int32_t id = 0;
  std::int32_t row = 0;
  std::int32_t col = 0;
  // The line of the file the point starts on (from 1), so that a point
  // dropped later can be named where the user wrote it; 0 when not read.
  std::int32_t line = 0;
};

class IPointTable {
 public:
  // 0.
  virtual std::int32_t FirstIndex() const = 0;
  virtual std::int32_t Count() const = 0;
  // Reads the file and appends its points to those held, then drops, keeping
  // the order, every later point with an id or a position already held. A
  // line holding text that is not a point is skipped with every point on it,
  // each such line named at level 3 with its number and text ("Point table
  // file <path>, line <n>: "<text>" is not a list of points [id : row :
  // column]; the line is skipped."); when anything was dropped, one more line
  // at level 3 says how many points are kept and how many were dropped for
  // each reason. Returns 1 when a point of the file was taken. Returns 10
  // when the file cannot be read ("Point table file cannot be opened for
  // loading." at level 2), when its first line that is neither empty nor a
  // comment is not "KPT_TABLE" ("Table files require signature." at level 2;
  // nothing is added), when no point text follows the signature (no
  // message), and when none of its points could be taken (the lines named as
  // above; the points held before stay). Never throws; the file is only read.
  virtual int Load(const std::wstring& path) = 0;
  // Writes the table as a point table file with CR LF line ends. Returns 1, or
  // 10 with "Point table file cannot be opened for saving." at level 2; an
  // existing file then stays as it was (the new text replaces it only once it
  // is whole). Never throws.
  virtual int Save(const std::wstring& path) const = 0;
  // The point at 0 <= index < Count().
  virtual const PointRecord& At(std::int32_t index) const = 0;
  virtual ~IPointTable() = default;
};

// A new, empty table.
std::shared_ptr<IPointTable> CreatePointTable();

}  // namespace plx
