#pragma once
// The in-memory float layer. Every cell starts at the negated background
// value of the description.

#include <memory>
#include <string>
#include <vector>

#include "core/ILayer_FLT32.h"
#include "core/LayerGeometry.h"

namespace plx {

class CLayer_FLT32MEM : public ILayer_FLT32 {
 public:
  // Throws plx_exception for sizes out of range, std::bad_alloc without memory.
  CLayer_FLT32MEM(std::shared_ptr<ILayer_INFO<float>> info, int border);
  CLayer_FLT32MEM(const CLayer_FLT32MEM&) = delete;
  CLayer_FLT32MEM& operator=(const CLayer_FLT32MEM&) = delete;

  // ILayer
  int GetDataType() const override { return 2; }
  int IsValid() const override { return 1; }
  double GetCellSize() const override { return cellSize_; }
  int GetBorder() const override { return geo_.border; }
  int GetFirstRow() const override { return geo_.border; }
  int GetEndRow() const override { return geo_.border + geo_.rows; }
  int GetFirstCol() const override { return geo_.border; }
  int GetEndCol() const override { return geo_.border + geo_.cols; }
  int GetTotalRows() const override { return geo_.totalRows; }
  int GetTotalCols() const override { return geo_.totalCols; }
  // Values are written truncated toward zero, as integers.
  std::shared_ptr<std::wofstream> DumpText(const std::wstring& path, int firstRow, int lastRow,
                                           int firstCol, int lastCol) override;
  std::shared_ptr<CCheckMap> CreateCheckMap() const override;

  // ILayer_FLT32
  bool SetRow(int row, const float* values) override;
  void GetRow(int row, float* out) override;
  float* GetCellPtr(int row, int col) override { return rowTable_[row] + col; }
  bool InBounds(int row, int col) const override {
    return row >= 0 && row < geo_.totalRows && col >= 0 && col < geo_.totalCols;
  }
  float Get(int row, int col) const override { return rowTable_[row][col]; }
  void Set(int row, int col, float value) override { rowTable_[row][col] = value; }
  void Fill(float value) override;
  void FillBackground() override;
  std::shared_ptr<ILayer_INFO<float>> GetInfo() override { return info_; }

 private:
  std::unique_ptr<float[]> cells_;
  std::vector<float*> rowTable_;
  std::shared_ptr<ILayer_INFO<float>> info_;
  double cellSize_ = 0.0;
  LayerGeometry geo_;
};

// A new float layer of the description with border 1.
std::shared_ptr<ILayer_FLT32> CreateLayerFLT32MEM(const std::shared_ptr<ILayer_INFO<float>>& info);

}  // namespace plx
