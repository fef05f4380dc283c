/*
 * Splits a tile grid into regions of equal code and hands them back as one group. Scan walks the
 * landscape row by row and starts a fill at each cell with a non-negative code that no earlier
 * fill has taken. Fill grows that region to its end before the next one starts, because a patch is
 * a run of consecutive records in the group's file.
 */
#include "analysis/scan/CAOI_Scanner.h"

#include <new>

#include "analysis/scan/CAOI_Group.h"
#include "core/CCheckMap.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/plx_exception.h"

namespace plx {

void CAOI_Scanner::Scan(std::shared_ptr<IAOI_Group>& out, std::shared_ptr<ILayer_INT32> tileLayer) {
  if (!tileLayer || !tileLayer->GetCensus())
    throw plx_exception(L"Input error: ", L"no tile layer with a class census to scan");
  // Neighbours of landscape cells are read without a bounds check.
  if (tileLayer->GetBorder() < 1)
    throw plx_exception(L"Input error: ", L"the tile layer needs a border of at least one cell");
  layer_ = tileLayer.get();
  auto group = std::make_shared<CAOI_Group>();
  try {
    const std::int64_t largest = tileLayer->GetCensus()->GetMaxInsideCount();
    // Room for the largest class at once, since one fill stays within one code and queues a cell
    // at most once.
    if (static_cast<std::int64_t>(stack_.capacity()) < largest) stack_.reserve(static_cast<std::size_t>(largest));
    CCheckMap visited(tileLayer->GetTotalCols(), tileLayer->GetTotalRows(), 0, 0);
    CCheckMap queued(tileLayer->GetTotalCols(), tileLayer->GetTotalRows(), 0, 0);
    for (std::int32_t r = tileLayer->GetFirstRow(); r < tileLayer->GetEndRow(); ++r) {
      const std::int32_t* codes = tileLayer->GetRowPtr(r);
      for (std::int32_t c = tileLayer->GetFirstCol(); c < tileLayer->GetEndCol(); ++c) {
        if (codes[c] < 0 || visited.Test(static_cast<std::uint64_t>(c), static_cast<std::uint64_t>(r))) continue;
        Fill(*group, r, c, visited, queued);
      }
    }
  } catch (const std::bad_alloc&) {
    Log(LOG_ERROR, L"AOI scanner failed to allocate memory");
    layer_ = nullptr;
    throw;
  }
  layer_ = nullptr;
  // The caller's group is replaced only here, so a scan that throws leaves it as it was.
  out = group;
}

void CAOI_Scanner::Fill(CAOI_Group& group, std::int32_t row, std::int32_t col, CCheckMap& visited, CCheckMap& queued) {
  stack_.clear();
  auto test = [](const CCheckMap& map, std::int32_t r, std::int32_t c) {
    return map.Test(static_cast<std::uint64_t>(c), static_cast<std::uint64_t>(r));
  };
  auto set = [](CCheckMap& map, std::int32_t r, std::int32_t c) {
    map.Set(static_cast<std::uint64_t>(c), static_cast<std::uint64_t>(r));
  };
  if (test(visited, row, col)) return;
  const std::int32_t* cells = layer_->GetCells();
  const std::int64_t stride = layer_->GetTotalCols();
  auto code = [&](std::int32_t r, std::int32_t c) { return cells[r * stride + c]; };
  const std::int32_t d = code(row, col);
  std::shared_ptr<CAOI_Patch> patch = group.MakePatch(layer_->GetCensus()->Decode(d));
  set(queued, row, col);
  // N, E, S, W, NE, SE, SW, NW
  static const int dRow[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
  static const int dCol[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  // In a 2 by 2 block filled from (0, 0), the cells (0, 1), (1, 0) and (1, 1) are pushed in that
  // order and leave last in, first out, so the file holds (0, 0), (1, 1), (1, 0), (0, 1).
  StackCell current{col, row};
  for (;;) {
    if (!test(visited, current.row, current.col) && code(current.row, current.col) == d) {
      set(visited, current.row, current.col);
      for (int k = 0; k < 8; ++k) {
        const std::int32_t r = current.row + dRow[k], c = current.col + dCol[k];
        // Negative codes never match, as d is at least 0. The queued mark, set on pushing, keeps a
        // cell with several neighbours in the region from being pushed again.
        if (!test(visited, r, c) && code(r, c) == d && !test(queued, r, c)) {
          set(queued, r, c);
          stack_.push_back(StackCell{c, r});
        }
      }
      patch->WriteCell(current.row, current.col);
    }
    if (stack_.empty()) break;
    current = stack_.back();
    stack_.pop_back();
  }
}

}  // namespace plx
