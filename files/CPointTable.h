#pragma once
// The point table of a point-sampled analysis, read from and written to point
// table files (see IPointTable.h for the format).

#include <vector>

#include "files/IPointTable.h"

namespace plx {

class CPointTable : public IPointTable {
 public:
  std::int32_t FirstIndex() const override { return 0; }
  std::int32_t Count() const override { return static_cast<std::int32_t>(points_.size()); }
  std::int32_t Load(const std::wstring& path) override;
  std::int32_t Save(const std::wstring& path) const override;
  PointRecord At(std::int32_t index) const override { return points_[static_cast<std::size_t>(index)]; }

 private:
  // Keeps the first point of every id, then of the kept ones the first of
  // every position, in table order.
  void DropRepeats();

  std::vector<PointRecord> points_;
};

}  // namespace plx
