#pragma once
// The patch-number layer: an integer layer whose cells hold plain integers
// (patch numbers) instead of census codes. Every cell starts at the negated
// background value of the description. It has no census, no raw mode and no
// swap file: GetCensus is empty, masking and copying change nothing and the
// swap operations answer false.

#include <memory>
#include <string>
#include <vector>

#include "core/ILayer_INT32.h"
#include "core/LayerGeometry.h"

namespace plx {

class CLayer_PIDMEM : public ILayer_INT32 {
 public:
  // Throws plx_exception for sizes out of range, std::bad_alloc without memory.
  CLayer_PIDMEM(std::shared_ptr<ILayer_INFO<int>> info, int border);
  CLayer_PIDMEM(const CLayer_PIDMEM&) = delete;
  CLayer_PIDMEM& operator=(const CLayer_PIDMEM&) = delete;

  // ILayer
  int GetDataType() const override { return 1; }
  int IsValid() const override { return 1; }
  double GetCellSize() const override { return cellSize_; }
  int GetBorder() const override { return geo_.border; }
  int GetFirstRow() const override { return geo_.border; }
  int GetEndRow() const override { return geo_.border + geo_.rows; }
  int GetFirstCol() const override { return geo_.border; }
  int GetEndCol() const override { return geo_.border + geo_.cols; }
  int GetTotalRows() const override { return geo_.totalRows; }
  int GetTotalCols() const override { return geo_.totalCols; }
  std::shared_ptr<std::wofstream> DumpText(const std::wstring& path, int firstRow, int lastRow,
                                           int firstCol, int lastCol) override;
  std::shared_ptr<CCheckMap> CreateCheckMap() const override;

  // ILayer_INT32
  std::shared_ptr<ILayer_INT32> Duplicate() override { return nullptr; }
  double CopyWindowFrom(ILayer_INT32&, const CStencil&, bool) override { return 0.0; }
  // Stores the values unchanged; returns true.
  bool SetRow(int row, const std::int32_t* values) override;
  void GetRow(int row, std::int32_t* out) override;
  // 0 is stored as the layer's nodata value.
  void SetCode(int row, int col, std::int32_t value) override {
    rowTable_[row][col] = value == 0 ? noData_ : value;
  }
  std::int32_t GetCode(int row, int col) const override { return rowTable_[row][col]; }
  bool InBounds(int row, int col) const override {
    return row >= 0 && row < geo_.totalRows && col >= 0 && col < geo_.totalCols;
  }
  std::shared_ptr<ICensus> GetCensus() override { return nullptr; }
  std::shared_ptr<ILayer_INFO<int>> GetInfo() override { return info_; }
  void Transform(ITransformerINT32& transformer) override;
  void SetRawMode(bool) override {}
  bool SwapOut() override { return false; }
  bool SwapIn() override { return false; }
  bool RemoveSwapFile() override { return false; }
  void ApplyMask(const CCheckMap&, bool) override {}
  std::int32_t* GetCells() override { return cells_.get(); }
  const std::int32_t* GetCells() const override { return cells_.get(); }
  std::int32_t* GetRowPtr(int row) override { return rowTable_[row]; }
  const std::int32_t* GetRowPtr(int row) const override { return rowTable_[row]; }

 private:
  std::unique_ptr<std::int32_t[]> cells_;
  std::vector<std::int32_t*> rowTable_;
  std::shared_ptr<ILayer_INFO<int>> info_;
  double cellSize_ = 0.0;
  LayerGeometry geo_;
  std::int32_t noData_ = 0;
};

// A new patch-number layer of the description with border 1.
std::shared_ptr<ILayer_INT32> CreateLayerPIDMEM(const std::shared_ptr<ILayer_INFO<int>>& info);

}  // namespace plx
