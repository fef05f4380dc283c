/*
 * Refills one patch at a time over a layer's code array and caches one class's row of contrast
 * weights. A fill frames the bit grids on the patch, then marks and lists its cells; callers work
 * on the marks and clear them through that list before the next patch.
 */
#include "analysis/scan/PatchWorkspace.h"

#include <new>
#include <stdexcept>
#include <string>

#include "analysis/scan/CPatch.h"
#include "core/ILayer_INT32.h"
#include "model/ITable_SquarePLX.h"

namespace plx {

PatchWorkspace::PatchWorkspace(const ILayer_INT32& layer)
    : codes(layer.GetCells()),
      stride(layer.GetTotalCols()),
      totalRows(layer.GetTotalRows()),
      totalCols(layer.GetTotalCols()),
      endIndex(0) {
  auto census = const_cast<ILayer_INT32&>(layer).GetCensus();
  // Without a census the end index is 0, so ContrastRow reads nothing from its table.
  endIndex = census ? static_cast<std::int32_t>(census->GetEndIndex()) : 0;
}

void PatchWorkspace::Frame(const CPatch& patch) {
  // With stride 10 and rows 5 to 7, the range is 40 to 90: rows 4 to 8.
  const std::int64_t first = (static_cast<std::int64_t>(patch.minRow) - 1) * stride;
  const std::int64_t end = (static_cast<std::int64_t>(patch.maxRow) + 2) * stride;
  mark.Cover(first, end);
  recorded.Cover(first, end);
}

void PatchWorkspace::CollectCells(const CPatch& patch, std::int32_t rule, FillRoutine routine) {
  Frame(patch);
  cells.clear();
  stack.clear();
  if (patch.edgeCells.empty()) return;
  const std::int64_t off[8] = {-stride, 1, stride, -1, -stride + 1, stride + 1, stride - 1, -stride - 1};
  // The first four offsets are the orthogonal ones, so rule 4 just stops early.
  const int n = rule == 4 ? 4 : 8;
  const std::int32_t d = patch.classCode;
  try {
    cells.reserve(static_cast<std::size_t>(patch.area));
    const std::int64_t seed = patch.edgeCells.front().row * stride + patch.edgeCells.front().col;
    // A cell is marked only once it is on the stack or in the list, so that a
    // failure can clear every mark it made.
    stack.push_back(seed);
    mark.Set(seed);
    while (!stack.empty()) {
      const std::int64_t c = stack.back();
      // Listed before it is popped, so a failed append still finds the cell on the stack for
      // unmarking.
      cells.push_back(c);
      stack.pop_back();
      for (int k = 0; k < n; ++k) {
        const std::int64_t nb = c + off[k];
        if (codes[nb] == d && !mark.Test(nb)) {
          if (stack.size() >= stackLimit) throw std::bad_alloc();
          stack.push_back(nb);
          mark.Set(nb);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    for (std::int64_t c : cells) mark.Clear(c);
    for (std::int64_t c : stack) mark.Clear(c);
    if (routine == kGyrationFill) throw std::runtime_error("Memory allocation error in GYRATE routine");
    throw std::runtime_error("Memory allocation error in CORE routine (A : " + std::to_string(stack.size()) + ")");
  }
}

void PatchWorkspace::ClearMarks() {
  for (std::int64_t c : cells) mark.Clear(c);
}

const std::vector<double>& PatchWorkspace::ContrastRow(ITable_SquarePLX& table, std::int32_t classCode) {
  // Keyed on the table's address, so values changed inside the same table are not noticed.
  if (contrastTable_ != &table || contrastCode_ != classCode || contrastRow_.empty()) {
    contrastRow_.assign(static_cast<std::size_t>(endIndex > 3 ? endIndex : 3), 0.0);
    // Entries 0 and 1 stay 0.
    for (std::int32_t k = 2; k < endIndex; ++k) contrastRow_[static_cast<std::size_t>(k)] = table.Get(classCode, k);
    contrastTable_ = &table;
    contrastCode_ = classCode;
  }
  return contrastRow_;
}

}  // namespace plx
