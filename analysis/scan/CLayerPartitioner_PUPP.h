#pragma once
// Windows centred on user points, which come from a point grid (every class
// cell of the grid is a point, its class value the point's id) or from a
// point table file (*.kpt, landscape coordinates). Points whose window would
// reach beyond the landscape's rows and columns are dropped when read, and a
// line says how many and, for a table, names each by its id and its line in
// the file, so the user finds the plot without comparing tables.
//
// A window is accepted when the share of its cells outside the landscape is
// at most the border percentage; a refused window gives null, like the end
// of the list: GetCurrent and GetCount tell the two apart. The point of a
// refused window is named in the log as well (level 3).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/scan/ILayerPartitioner_INT32.h"
#include "analysis/scan/SamplePlace.h"
#include "analysis/scan/SampleCut.h"

namespace plx {

class CStencil;
class ILayer_INT32;

class CLayerPartitioner_PUPP : public ILayerPartitioner_INT32 {
 public:
  struct Point {
    std::int32_t id;
    std::int32_t row;  // total-grid row and column of the centre
    std::int32_t col;
    std::int32_t line;  // of the point table file; 0 for a point of the grid
  };

  // Reads the points (grid line when useGrid, else the table file). Reading
  // errors are logged and end the reading; when no point results, "The input
  // data provided does not contain any valid points. Please review and try
  // again." is logged at level 2. A point grid must lie over the input cell
  // for cell (AuxiliaryGrid.h).
  CLayerPartitioner_PUPP(std::shared_ptr<ILayer_INT32> layer, std::shared_ptr<CStencil> stencil, bool useGrid,
                         const std::wstring& gridLine, const std::wstring& tablePath, double borderPercent);

  // The window "point_%04d" of the next point (named with the point's id);
  // null when refused or after the last point.
  std::shared_ptr<ILayerPartition_INT32> Next() override;
  // "points%05d": the centre of each point holds its position in the list,
  // from 1.
  bool WriteIdGrid(std::int32_t unused) override;
  std::int32_t GetCount() const override { return static_cast<std::int32_t>(points_.size()); }
  std::int32_t GetCurrent() const override { return current_; }
  const std::vector<Point>& GetPoints() const { return points_; }

 private:
  void ReadGrid(const std::wstring& line);
  void ReadTable(const std::wstring& path);
  // Says at level 3 how many of the `read` points of `source` were dropped
  // for their window (nothing when none was), naming those of `named` (the
  // table's dropped points: id and line).
  void LogOutside(std::int64_t read, const std::wstring& source, const std::vector<Point>& named = {}) const;
  // "point 7 (line 3 of the point table /p.kpt)", or "point 7 of the point
  // grid".
  std::wstring PointName(const Point& p) const;

  std::shared_ptr<ILayer_INT32> layer_;
  SampleFrame frame_;  // where the samples lie on the layer's map
  double border_;
  std::wstring tablePath_;  // empty when the points come from a grid
  std::vector<Point> points_;
  std::shared_ptr<CStencil> stencil_;
  std::int32_t current_ = -1;
  CentreLimits limits_;
};

}  // namespace plx
