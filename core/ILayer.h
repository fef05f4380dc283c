#pragma once
// The geometry every in-memory layer shares. A layer has R rows and C columns
// of landscape surrounded by a border of B cells on every side; every row and
// column argument of every layer operation is an index into the total grid of
// (R + 2B) x (C + 2B) cells. The landscape occupies rows [GetFirstRow(),
// GetEndRow()) and columns [GetFirstCol(), GetEndCol()).

#include <fstream>
#include <memory>
#include <string>

namespace plx {

class CCheckMap;

class ILayer {
 public:
  // 1 for integer layers (class maps and patch numbers), 2 for float layers.
  virtual int GetDataType() const = 0;
  // 1 for every layer kind.
  virtual int IsValid() const = 0;
  // The description's cell size, taken at construction.
  virtual double GetCellSize() const = 0;
  // B.
  virtual int GetBorder() const = 0;
  // B.
  virtual int GetFirstRow() const = 0;
  // B + R, one past the last landscape row.
  virtual int GetEndRow() const = 0;
  // B.
  virtual int GetFirstCol() const = 0;
  // B + C, one past the last landscape column.
  virtual int GetEndCol() const = 0;
  // R + 2B.
  virtual int GetTotalRows() const = 0;
  // C + 2B.
  virtual int GetTotalCols() const = 0;
  // Writes the cells of total rows [firstRow, lastRow] and total columns
  // [firstCol, lastCol] (both ends included) to a new text file, values
  // separated by ", ", "\n" after every row and once more at the end. The
  // stream is handed back still open; the file closes with its last holder.
  // Positions are not verified.
  virtual std::shared_ptr<std::wofstream> DumpText(const std::wstring& path, int firstRow, int lastRow,
                                                   int firstCol, int lastCol) = 0;
  // A new bit grid of total columns x total rows, offsets 0, all bits clear.
  virtual std::shared_ptr<CCheckMap> CreateCheckMap() const = 0;
  virtual ~ILayer() = default;
};

}  // namespace plx
