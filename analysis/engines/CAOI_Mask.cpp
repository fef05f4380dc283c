/*
 * Gathers a tile's cells one by one, then cuts them out as a small layer or gives their position.
 * Visit stores each cell and widens the bounding box; Place and Cut only read that state, so they
 * come after the last visit. Nothing here empties it, so one object serves one tile.
 */
#include "analysis/engines/CAOI_Mask.h"

#include <algorithm>

#include "analysis/scan/SamplePlace.h"
#include "core/CCensus.h"
#include "core/CCheckMap.h"
#include "core/CLayer_INT32MEM.h"
#include "core/ILayer_INT32.h"
#include "core/plx_exception.h"

void CAOI_Mask::Visit(std::int32_t row, std::int32_t col) {
  // The first cell sets the box; without this the initial zeros would hold top_ and left_ at 0.
  if (cells_.empty()) {
    top_ = bottom_ = row;
    left_ = right_ = col;
  }
  top_ = std::min(top_, row);
  bottom_ = std::max(bottom_, row);
  left_ = std::min(left_, col);
  right_ = std::max(right_, col);
  cells_.push_back(row);
  cells_.push_back(col);
}

std::shared_ptr<const plx::SamplePlace> CAOI_Mask::Place(const plx::SampleFrame& frame) const {
  if (cells_.empty()) return nullptr;
  // Rows 3 to 6 give the middle row 3 + 3 / 2 = 4.
  return frame.Place(top_ + (bottom_ - top_) / 2, left_ + (right_ - left_) / 2, top_, bottom_, left_, right_);
}

std::shared_ptr<plx::ILayer_INT32> CAOI_Mask::Cut(plx::ILayer_INT32& input, const std::wstring& name) const {
  if (cells_.empty()) return nullptr;
  std::shared_ptr<plx::ILayer_INFO<int>> info(input.GetInfo()->CloneINT32());
  info->SetNameExternal(name.c_str());
  info->SetRowCount(bottom_ - top_ + 1);
  info->SetColCount(right_ - left_ + 1);
  auto census = std::dynamic_pointer_cast<plx::CCensus>(input.GetCensus());
  if (!census) throw plx_exception(L"Input error: ", L"the layer to sample has no class census");
  // The input's census; its counts are made the tile's own below.
  auto sample = std::make_shared<plx::CLayer_INT32MEM>(info, 1, *census);
  plx::CCheckMap mask(sample->GetTotalCols(), sample->GetTotalRows(), 0, 0);
  for (std::size_t i = 0; i < cells_.size(); i += 2) {
    // The added 1 skips the border: with top_ 5, input row 5 lands in sample row 1.
    const std::int32_t r = cells_[i] - top_ + 1, c = cells_[i + 1] - left_ + 1;
    sample->GetRowPtr(r)[c] = input.GetRowPtr(cells_[i])[cells_[i + 1]];
    mask.Set(static_cast<std::uint64_t>(c), static_cast<std::uint64_t>(r));
  }
  sample->ApplyMask(mask, true);
  return sample;
}
