#pragma once
// The point table file (*.kpt): the signature line "KPT_TABLE", four comment
// lines, an empty line, then the points as "[id : row : column]", seven to a
// line. Readers skip empty and "#" lines anywhere and join the remaining lines
// without a separator, so a point, or a number, may run on over a line break.
// A line holding text that is not a point is named and skipped with the
// points on it, so one mistyped line does not cost the whole table.

#include <vector>

#include "files/IPointTable.h"

namespace plx {

class CPointTable : public IPointTable {
 public:
  std::int32_t FirstIndex() const override { return 0; }
  std::int32_t Count() const override { return static_cast<std::int32_t>(points_.size()); }
  int Load(const std::wstring& path) override;
  int Save(const std::wstring& path) const override;
  const PointRecord& At(std::int32_t index) const override { return points_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<PointRecord> points_;
};

}  // namespace plx
