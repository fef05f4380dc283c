#pragma once
// The in-memory class map: every cell holds a census code (ICensus.h), the
// class's census index with a plus sign inside the landscape and a minus sign
// outside it. Every cell starts as -2 (background outside the landscape) and
// the border keeps that value unless a caller writes it.
//
// Swap file: SwapOut writes all cells of the total grid, border included, to a
// private file "~plx_tmp%dB" (the first free number from 1 on) in the folder of
// the input dataset; SwapIn reads them back; RemoveSwapFile closes and deletes
// it, and so does the destructor. SwapOut fails (false, the reason logged at
// level 2) when the file cannot be created or written.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/CCensus.h"
#include "core/ILayer_INT32.h"
#include "core/LayerGeometry.h"

namespace plx {

class CLayer_INT32MEM : public ILayer_INT32 {
 public:
  // Throws plx_exception for nodata and background of equal magnitude (from
  // the census) and for sizes out of range, std::bad_alloc without memory.
  CLayer_INT32MEM(std::shared_ptr<ILayer_INFO<int>> info, int border, std::int32_t maxClasses);
  // A layer whose census starts as a copy of `census` (records and counts)
  // instead of one built from the description's values: a sample cut from a
  // layer of that census (CopyWindowFrom) is made without building a census
  // it would replace at once. Throws plx_exception for sizes out of range,
  // std::bad_alloc without memory.
  CLayer_INT32MEM(std::shared_ptr<ILayer_INFO<int>> info, int border, const CCensus& census);
  ~CLayer_INT32MEM() override;
  CLayer_INT32MEM(const CLayer_INT32MEM&) = delete;
  CLayer_INT32MEM& operator=(const CLayer_INT32MEM&) = delete;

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
  double CopyWindowFrom(ILayer_INT32& source, const CStencil& stencil, bool tolerateOutside) override;
  bool SetRow(int row, const std::int32_t* values) override;
  void GetRow(int row, std::int32_t* out) override;
  void SetCode(int row, int col, std::int32_t code) override { rowTable_[row][col] = code; }
  std::int32_t GetCode(int row, int col) const override { return rowTable_[row][col]; }
  bool InBounds(int row, int col) const override {
    return row >= 0 && row < geo_.totalRows && col >= 0 && col < geo_.totalCols;
  }
  std::shared_ptr<ICensus> GetCensus() override { return census_; }
  std::shared_ptr<ILayer_INFO<int>> GetInfo() override { return info_; }
  void Transform(ITransformerINT32& transformer) override;
  void SetRawMode(bool raw) override { rawMode_ = raw; }
  bool SwapOut() override;
  bool SwapIn() override;
  bool RemoveSwapFile() override;
  void ApplyMask(const CCheckMap& mask, bool clearUnmasked) override;
  std::int32_t* GetCells() override { return cells_.get(); }
  const std::int32_t* GetCells() const override { return cells_.get(); }
  std::int32_t* GetRowPtr(int row) override { return rowTable_[row]; }
  const std::int32_t* GetRowPtr(int row) const override { return rowTable_[row]; }

  // The path of the swap file; empty until the first SwapOut that made one.
  const std::wstring& GetSwapFilePath() const { return swapPath_; }

 private:
  // The cells of the description's geometry, all -2, and the row table.
  void MakeCells(int border);

  std::unique_ptr<std::int32_t[]> cells_;
  std::vector<std::int32_t*> rowTable_;
  std::shared_ptr<CCensus> census_;
  std::shared_ptr<ILayer_INFO<int>> info_;
  double cellSize_ = 0.0;
  LayerGeometry geo_;
  bool rawMode_ = false;
  std::wstring swapPath_;
};

// A new class map of the description with border 1 and no class limit; an
// empty pointer when it cannot be made, after the reason was logged: "Cannot
// allocate memory for the input dataset." only when memory ran out, the
// census's text for nodata and background values of one magnitude, the
// geometry's for a size out of range. Throws nothing.
std::shared_ptr<ILayer_INT32> CreateLayerINT32MEM(const std::shared_ptr<ILayer_INFO<int>>& info);

}  // namespace plx
