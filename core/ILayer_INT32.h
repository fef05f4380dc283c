#pragma once
// An integer layer: the class map (CLayer_INT32MEM, cells hold census codes)
// and the patch-number layer (CLayer_PIDMEM, cells hold plain integers).
//
// Bulk access for hot loops: the cells of the total grid are one contiguous
// array, row after row, with no gap between rows. GetCells() is the address of
// total cell (0, 0) and GetRowPtr(row) the address of total cell (row, 0);
// cell (row, col) is GetCells()[row * GetTotalCols() + col] (compute the
// product in 64 bits), so the stride of a row is GetTotalCols(). Scanners fetch
// the pointer once per layer or per row and then read cells without a call per
// cell. Writing through these pointers bypasses the census, exactly as
// SetCode does.

#include <cstdint>
#include <memory>

#include "core/ICensus.h"
#include "core/ILayer.h"
#include "core/ILayer_INFO.h"
#include "core/ITransformerINT32.h"

namespace plx {

class CCheckMap;
class CStencil;

class ILayer_INT32 : public ILayer {
 public:
  // An empty pointer for every integer layer kind of the system.
  virtual std::shared_ptr<ILayer_INT32> Duplicate() = 0;
  // Fills this layer with the window of the source that the stencil marks: the
  // stencil's rows x cols cells placed at (topRow, leftCol) of the source's
  // total grid map onto this layer's total grid from (0, 0). Mask 0 (inside)
  // copies the source code, mask 1 (edge ring) stores -|code|, anything else
  // -2. Source positions outside the source's total grid read as -2; window
  // cells beyond this layer's total grid are skipped, and cells of this layer
  // beyond a smaller window become -2. The census becomes a
  // reset clone of the source's census and is recounted over the landscape.
  // Returns the share of inside cells whose source code is negative; with
  // tolerateOutside false it returns 1.0 at the first such cell. A window
  // without inside cells gives 0/0 (not a number).
  virtual double CopyWindowFrom(ILayer_INT32& source, const CStencil& stencil, bool tolerateOutside) = 0;
  // Stores GetTotalCols() - 2B values (C, the landscape columns) in total row
  // `row`. The class map encodes them through its census (a nodata cell as
  // background outside the landscape, whatever the background value: a value
  // of the description's nodata magnitude, or, for a negative nodata value,
  // that value alone; ICensus.h); loaders pass GetFirstRow() + k for the
  // k-th data row. False (logged at level 2) for a value that cannot be
  // encoded.
  virtual bool SetRow(int row, const std::int32_t* values) = 0;
  // Copies the C landscape values of total row `row` into `out`.
  virtual void GetRow(int row, std::int32_t* out) = 0;
  // One cell at a total-grid position; no position check, no census update.
  virtual void SetCode(int row, int col, std::int32_t code) = 0;
  virtual std::int32_t GetCode(int row, int col) const = 0;
  // 0 <= row < total rows and 0 <= col < total columns.
  virtual bool InBounds(int row, int col) const = 0;
  // The layer's census; empty for the patch-number layer.
  virtual std::shared_ptr<ICensus> GetCensus() = 0;
  // The description the layer was made from, valid as long as the layer lives.
  virtual std::shared_ptr<ILayer_INFO<int>> GetInfo() = 0;
  // Replaces every cell of the total grid, border included, by the
  // transformer's result. The census is neither changed nor recounted.
  virtual void Transform(ITransformerINT32& transformer) = 0;
  // Raw mode: GetRow hands out codes instead of class values.
  virtual void SetRawMode(bool raw) = 0;
  // The swap file: a private copy of all cells on disk (see CLayer_INT32MEM).
  virtual bool SwapOut() = 0;
  virtual bool SwapIn() = 0;
  virtual bool RemoveSwapFile() = 0;
  // Recounts the landscape cells whose position tests true in the bit grid
  // (offsets subtracted; positions outside the grid test true); the others are
  // left out of the counts and, with clearUnmasked, set to -2.
  virtual void ApplyMask(const CCheckMap& mask, bool clearUnmasked) = 0;

  // Bulk access (see the top of this file).
  virtual std::int32_t* GetCells() = 0;
  virtual const std::int32_t* GetCells() const = 0;
  virtual std::int32_t* GetRowPtr(int row) = 0;
  virtual const std::int32_t* GetRowPtr(int row) const = 0;
};

}  // namespace plx
