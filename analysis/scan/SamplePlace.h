#pragma once
// Where one sample of a sampled run lay on its map: the row and column of its
// centre cell and of its bounding box, counted from the map's first row and
// column (0), and the same in map units (the middle of the centre cell; the
// outer edges of the box). Several samples may share a centre (overlapping
// random windows drawn at one cell), which the ID grid, one number a cell,
// cannot show: the save's table of the samples (SampleTable) places each of
// them by this.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

class ILayer_INT32;

struct SamplePlace {
  std::shared_ptr<const std::wstring> map;  // the analysed map's name (its path), shared by its samples
  std::int32_t centreRow = 0, centreCol = 0;
  double x = 0, y = 0;
  std::int32_t firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The frame of one map that its samples are placed in, read once from the
// map before its samples are cut. A map without georeferencing (a text or
// raw grid) has its lower-left corner at 0, 0 and cells of its cell size.
class SampleFrame {
 public:
  explicit SampleFrame(ILayer_INT32& map);
  // The place of a sample whose bounding box runs over the total-grid rows
  // `top` to `bottom` and columns `left` to `right` (inclusive), with its
  // centre at the total-grid row and column given. Throws std::bad_alloc.
  std::shared_ptr<const SamplePlace> Place(std::int32_t centreRow, std::int32_t centreCol, std::int32_t top,
                                           std::int32_t bottom, std::int32_t left, std::int32_t right) const;

 private:
  std::shared_ptr<const std::wstring> map_;
  std::int32_t firstRow_, firstCol_, rows_;
  double cell_, xll_, yll_;
};

}  // namespace plx
