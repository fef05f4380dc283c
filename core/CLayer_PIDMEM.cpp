/*
 * Holds an integer map whose cells are plain 32-bit values rather than census codes, behind the
 * same interface as the class map. The constructor allocates one block with a border, builds the
 * row table and fills every cell with the negated background value. SetRow and GetRow then copy
 * rows unchanged between the borders.
 */
#include "core/CLayer_PIDMEM.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/CCheckMap.h"
#include "core/FilePath.h"
#include "core/ILog.h"
#include "core/ParallelFill.h"
#include "core/plx_exception.h"

namespace plx {

CLayer_PIDMEM::CLayer_PIDMEM(std::shared_ptr<ILayer_INFO<int>> info, int border) : info_(std::move(info)) {
  if (!info_) throw plx_exception(L"Data error encountered: ", L"no layer description");
  cellSize_ = info_->GetCellSize();
  geo_ = MakeLayerGeometry(info_->GetRowCount(), info_->GetColCount(), border, sizeof(std::int32_t));
  noData_ = info_->GetNoDataValue();
  cells_.reset(new std::int32_t[static_cast<std::size_t>(geo_.cellCount)]);
  rowTable_.resize(static_cast<std::size_t>(geo_.totalRows));
  for (std::int32_t r = 0; r < geo_.totalRows; ++r) {
    rowTable_[r] = cells_.get() + static_cast<std::int64_t>(r) * geo_.totalCols;
  }
  // Negation wraps for -2147483648, which has no positive 32-bit counterpart.
  const std::int32_t start = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(info_->GetBackgroundValue()));
  // The border is filled too; with a background of 999 each cell reads -999 until it is written.
  ParallelFill(cells_.get(), geo_.cellCount, start);
}

// Nothing is encoded, so this cannot refuse a value. The source must hold one value for each
// column between the borders.
bool CLayer_PIDMEM::SetRow(int row, const std::int32_t* values) {
  std::memcpy(rowTable_[row] + geo_.border, values, static_cast<std::size_t>(geo_.cols) * sizeof(std::int32_t));
  return true;
}

void CLayer_PIDMEM::GetRow(int row, std::int32_t* out) {
  std::memcpy(out, rowTable_[row] + geo_.border, static_cast<std::size_t>(geo_.cols) * sizeof(std::int32_t));
}

// Visits the border cells as well, row by row, an order that matters to a transformer that keeps
// state.
void CLayer_PIDMEM::Transform(ITransformerINT32& transformer) {
  std::int32_t* cell = cells_.get();
  for (std::int64_t i = 0; i < geo_.cellCount; ++i) cell[i] = transformer.Apply(cell[i]);
}

// Rows and columns are inclusive positions in the total grid, so with border 1 the first data cell
// is 1, 1.
std::shared_ptr<std::wofstream> CLayer_PIDMEM::DumpText(const std::wstring& path, int firstRow, int lastRow,
                                                        int firstCol, int lastCol) {
  auto out = std::make_shared<std::wofstream>(plx_io::FsPath(path), std::ios::out | std::ios::trunc);
  if (!out->is_open()) {
    Log(LOG_ERROR, L"Cannot create file: " + path);
    return out;
  }
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) {
      if (c != firstCol) *out << L", ";
      *out << rowTable_[r][c];
    }
    *out << L"\n";
  }
  *out << L"\n";
  return out;
}

std::shared_ptr<CCheckMap> CLayer_PIDMEM::CreateCheckMap() const {
  return std::make_shared<CCheckMap>(geo_.totalCols, geo_.totalRows, 0, 0);
}

// Exceptions of the constructor pass through to the caller, unlike in CreateLayerINT32MEM, which
// logs them and returns an empty pointer.
std::shared_ptr<ILayer_INT32> CreateLayerPIDMEM(const std::shared_ptr<ILayer_INFO<int>>& info) {
  return std::make_shared<CLayer_PIDMEM>(info, 1);
}

}  // namespace plx
