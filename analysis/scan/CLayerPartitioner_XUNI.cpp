/*
 * Lays whole square tiles over the landscape once, in the constructor, and then cuts them one by
 * one. Next moves a single stencil from tile to tile and tells a refused tile from the end of the
 * list by what it returns. The ID grid is filled from the same tile list, which Next leaves
 * unchanged.
 */
#include "analysis/scan/CLayerPartitioner_XUNI.h"

#include <algorithm>

#include "analysis/scan/CLayerPartition.h"
#include "analysis/scan/SampleCut.h"
#include "analysis/scan/SampleIdGrid.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/plx_exception.h"
#include "model/SettingDeclaration.h"

namespace plx {

CLayerPartitioner_XUNI::CLayerPartitioner_XUNI(std::shared_ptr<ILayer_INT32> layer, std::int32_t side,
                                               double borderPercent)
    : layer_(std::move(layer)),
      frame_(*layer_), side_(side), border_(borderPercent) {
  // Must precede the divisions below, which a side of 0 would break.
  RequireWholeCell(kTileSideRule, side_);
  // Whole-number division drops the remainder: 100 rows with a side of 30 give 3 tile rows, and 10
  // rows stay unused.
  const std::int32_t tileRows = (layer_->GetEndRow() - layer_->GetFirstRow()) / side_;
  const std::int32_t tileCols = (layer_->GetEndCol() - layer_->GetFirstCol()) / side_;
  // With no tile GetCount is 0, so Next returns before it touches the null stencil_.
  if (tileRows < 1 || tileCols < 1) return;
  tiles_.reserve(static_cast<std::size_t>(tileRows) * static_cast<std::size_t>(tileCols));
  std::int32_t id = 1;
  for (std::int32_t i = 0; i < tileRows; ++i)
    for (std::int32_t j = 0; j < tileCols; ++j)
      tiles_.push_back(Tile{id++, layer_->GetFirstRow() + i * side_, layer_->GetFirstCol() + j * side_, side_});
  stencil_ = MakeStencil(1, 0, side_, 1);
}

std::shared_ptr<ILayerPartition_INT32> CLayerPartitioner_XUNI::Next() {
  if (current_ + 1 >= GetCount()) {
    // Parks the position at the count, so further calls also return null.
    current_ = GetCount();
    return nullptr;
  }
  const Tile& tile = tiles_[static_cast<std::size_t>(++current_)];
  CStencil& s = *stencil_;
  // The stencil starts its buffer's width before the tile: a tile at row 50 with a buffer of 2
  // gives topRow 48.
  s.topRow = tile.firstRow - s.buffer;
  s.leftCol = tile.firstCol - s.buffer;
  s.centreRow = s.topRow + s.rows / 2;
  s.centreCol = s.leftCol + s.cols / 2;
  std::shared_ptr<ILayer_INT32> sample = CutSample(*layer_, s, FormatText(L"tile_%04d", tile.id), border_);
  // Null would read as the end of the list and cut the run short.
  if (!sample) return std::make_shared<CLayerPartition>(nullptr, -1, nullptr);
  // A tile of an even side has no middle cell: its centre is the cell below
  // and right of its middle, as for the stencil.
  const std::int32_t last = tile.side - 1;
  // A tile of side 4 from row 8 has its centre in row 10 and its last row is 11.
  return std::make_shared<CLayerPartition>(
      sample, tile.id,
      frame_.Place(tile.firstRow + tile.side / 2, tile.firstCol + tile.side / 2, tile.firstRow,
                  tile.firstRow + last, tile.firstCol, tile.firstCol + last));
}

bool CLayerPartitioner_XUNI::WriteIdGrid(std::int32_t) {
  const IdGridTexts texts{L"tiles%05d", L"Error(s) encountered while trying to create output tile grid.",
                          L"Tile ID file saved as: %s", L"Failed to save Tile ID file as: %s"};
  return WriteSampleIdGrid(layer_, texts, [this](ILayer_INT32& grid) {
    for (const Tile& tile : tiles_) {
      // Tiles do not overlap, so no tile overwrites another's ids.
      for (std::int32_t r = tile.firstRow; r < tile.firstRow + tile.side; ++r) {
        std::int32_t* row = grid.GetRowPtr(r);
        std::fill(row + tile.firstCol, row + tile.firstCol + tile.side, tile.id);
      }
    }
  });
}

}  // namespace plx
