/*
 * Writes a region's cells to the shared file and plays them back to a visitor in the order
 * written.
 */
#include "analysis/scan/CAOI_Patch.h"

#include <vector>

#include "analysis/scan/CAOI_CellFile.h"
#include "analysis/scan/CCell_Visitor.h"

namespace plx {

CAOI_Patch::CAOI_Patch(CAOI_CellFile* file, std::int32_t tileId)
    : tileId_(tileId), file_(file), start_(file->Records()) {}

void CAOI_Patch::WriteCell(std::int32_t row, std::int32_t col) {
  file_->Append(row, col);
  ++count_;
}

void CAOI_Patch::Visit(CCell_Visitor& visitor) {
  std::vector<std::int32_t> cells;
  // Loads the whole region at once, at 8 bytes of memory per cell.
  file_->Read(start_, count_, cells);
  for (std::size_t i = 0; i < cells.size(); i += 2) visitor.Visit(cells[i], cells[i + 1]);
}

}  // namespace plx
