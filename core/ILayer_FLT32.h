#pragma once
// A float layer: moving-window output grids, cell-metric grids and exported
// metric surfaces. Cells are one contiguous array of the total grid, row after
// row; GetCellPtr(row, 0) is the start of a row and the stride of a row is
// GetTotalCols().

#include <memory>

#include "core/ILayer.h"
#include "core/ILayer_INFO.h"

namespace plx {

class ILayer_FLT32 : public ILayer {
 public:
  // Stores the C landscape values of total row `row`, each truncated toward
  // zero to a whole number (2.7 is stored as 2.0). Returns true.
  virtual bool SetRow(int row, const float* values) = 0;
  // Copies the C landscape values of total row `row` unchanged.
  virtual void GetRow(int row, float* out) = 0;
  // The address of a cell; valid while the layer lives.
  virtual float* GetCellPtr(int row, int col) = 0;
  // 0 <= row < total rows and 0 <= col < total columns.
  virtual bool InBounds(int row, int col) const = 0;
  // One cell; no position check.
  virtual float Get(int row, int col) const = 0;
  virtual void Set(int row, int col, float value) = 0;
  // Every cell of the total grid, border included.
  virtual void Fill(float value) = 0;
  // Fill with the negated background value the description holds now.
  virtual void FillBackground() = 0;
  // The description the layer was made from, valid as long as the layer lives.
  virtual std::shared_ptr<ILayer_INFO<float>> GetInfo() = 0;
};

}  // namespace plx
