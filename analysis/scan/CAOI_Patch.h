#pragma once
// A region of a user tile grid whose cells lie in its group's cell file, from
// the record that was next when the patch was made.

#include <cstdint>

#include "analysis/scan/IAOI_Patch.h"

namespace plx {

class CAOI_CellFile;

class CAOI_Patch : public IAOI_Patch {
 public:
  // The file belongs to the group and outlives the patch.
  CAOI_Patch(CAOI_CellFile* file, std::int32_t tileId);

  std::int32_t GetId() const override { return tileId_; }
  void Visit(CCell_Visitor& visitor) override;
  // Appends one cell to the file and counts it. The patch's cells must be
  // written before the next patch of the file is made.
  void WriteCell(std::int32_t row, std::int32_t col);
  std::int64_t GetCellCount() const { return count_; }

 private:
  std::int32_t tileId_;
  std::int64_t count_ = 0;
  CAOI_CellFile* file_;
  std::int64_t start_;
};

}  // namespace plx
