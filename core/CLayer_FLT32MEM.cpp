/*
 * Holds a map of floats in one contiguous block, border included, with a table of row pointers
 * into it. The constructor takes the sizes from the description, allocates, builds the table and
 * then fills the cells. SetRow and GetRow take a row of the total grid but move only the columns
 * between the borders, while DumpText can write border cells too.
 */
#include "core/CLayer_FLT32MEM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/CCheckMap.h"
#include "core/FilePath.h"
#include "core/ILog.h"
#include "core/ParallelFill.h"
#include "core/plx_exception.h"

namespace plx {

CLayer_FLT32MEM::CLayer_FLT32MEM(std::shared_ptr<ILayer_INFO<float>> info, int border) : info_(std::move(info)) {
  if (!info_) throw plx_exception(L"Data error encountered: ", L"no layer description");
  cellSize_ = info_->GetCellSize();
  geo_ = MakeLayerGeometry(info_->GetRowCount(), info_->GetColCount(), border, sizeof(float));
  cells_.reset(new float[static_cast<std::size_t>(geo_.cellCount)]);
  rowTable_.resize(static_cast<std::size_t>(geo_.totalRows));
  for (std::int32_t r = 0; r < geo_.totalRows; ++r) {
    // The offset is formed in 64 bits because it can pass the int range; with 10 total columns,
    // row 3 starts at cell 30.
    rowTable_[r] = cells_.get() + static_cast<std::int64_t>(r) * geo_.totalCols;
  }
  FillBackground();
}

bool CLayer_FLT32MEM::SetRow(int row, const float* values) {
  float* out = rowTable_[row] + geo_.border;
  // Fractions are dropped toward zero, so 2.7 is stored as 2 and -2.7 as -2. Set and Fill store
  // their value as given.
  for (std::int32_t c = 0; c < geo_.cols; ++c) out[c] = std::trunc(values[c]);
  return true;
}

void CLayer_FLT32MEM::GetRow(int row, float* out) {
  std::memcpy(out, rowTable_[row] + geo_.border, static_cast<std::size_t>(geo_.cols) * sizeof(float));
}

// On the worker threads: the moving window fills dozens of map-sized grids
// as it plans, each a step a stop waits for.
void CLayer_FLT32MEM::Fill(float value) { ParallelFill(cells_.get(), geo_.cellCount, value); }

void CLayer_FLT32MEM::FillBackground() { Fill(-info_->GetBackgroundValue()); }

std::shared_ptr<std::wofstream> CLayer_FLT32MEM::DumpText(const std::wstring& path, int firstRow, int lastRow,
                                                          int firstCol, int lastCol) {
  auto out = std::make_shared<std::wofstream>(plx_io::FsPath(path), std::ios::out | std::ios::trunc);
  // On failure the caller gets the unopened stream, not an empty pointer, and can tell by is_open.
  if (!out->is_open()) {
    Log(LOG_ERROR, L"Cannot create file: " + path);
    return out;
  }
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) {
      if (c != firstCol) *out << L", ";
      // The limit of 9.2e18 used below lies just under 2^63, so the cast to long long cannot
      // overflow.
      const double v = std::trunc(static_cast<double>(rowTable_[r][c]));
      // Whole numbers without a fraction; values beyond 64 bits (and NaN)
      // are written as the stream writes them.
      if (std::isfinite(v) && std::fabs(v) < 9.2e18) {
        *out << static_cast<long long>(v);
      } else {
        *out << v;
      }
    }
    *out << L"\n";
  }
  *out << L"\n";
  return out;
}

std::shared_ptr<CCheckMap> CLayer_FLT32MEM::CreateCheckMap() const {
  return std::make_shared<CCheckMap>(geo_.totalCols, geo_.totalRows, 0, 0);
}

std::shared_ptr<ILayer_FLT32> CreateLayerFLT32MEM(const std::shared_ptr<ILayer_INFO<float>>& info) {
  return std::make_shared<CLayer_FLT32MEM>(info, 1);
}

}  // namespace plx
