/*
 * Sets up a patch and computes its single-patch metrics by handing it to the shared patch
 * routines. Each metric method builds a workspace on the layer for its own call, so calls share no
 * scratch state.
 */
#include "analysis/scan/CPatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/PatchRoutines.h"
#include "analysis/scan/PatchWorkspace.h"
#include "core/ILayer_INT32.h"
#include "model/ITable_SquarePLX.h"

namespace plx {

// Storage already made keeps its values. New storage is zeroed because Set writes one slot and the
// others must read 0.
void DeviateBlock::Allocate() {
  if (own_) return;
  own_.reset(new double[kSlots]);
  std::fill(own_.get(), own_.get() + kSlots, 0.0);
}

// The seed only starts the ranges; area stays 0 until AddCell counts the cells, the seed included.
CPatch::CPatch(std::int32_t code, std::int32_t patchId, std::int32_t row, std::int32_t col)
    : id(patchId),
      classCode(code),
      seedCol(col),
      seedRow(row),
      minCol(col),
      maxCol(col),
      minRow(row),
      maxRow(row) {}

double CPatch::ComputeGyration(const ILayer_INT32& layer, std::int32_t rule) {
  PatchWorkspace ws(layer);
  return PatchGyration(*this, rule, ws, true);
}

bool CPatch::ComputeCoreArea(const ILayer_INT32& layer, std::int32_t rule, ITable_SquarePLX* edgeDepth) {
  PatchWorkspace ws(layer);
  // Fills the workspace that PatchCoreArea is then given.
  ws.CollectCells(*this, rule, PatchWorkspace::kCoreFill);
  PatchCoreArea(*this, rule, edgeDepth, layer.GetCellSize(), ws);
  return true;
}

double CPatch::ComputeContrastEdge(const ILayer_INT32& layer, ITable_SquarePLX* edgeContrast,
                                   double backgroundFraction, const IClassDISTRO& distribution) {
  PatchWorkspace ws(layer);
  // At least 3 entries, so codes 0 to 2 have a flag even when endIndex is smaller.
  std::vector<std::uint8_t> background(static_cast<std::size_t>(std::max(ws.endIndex, 3)), 0);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(background.size()); ++k)
    background[static_cast<std::size_t>(k)] = distribution.IsBackground(k) ? 1 : 0;
  return PatchContrastEdge(*this, edgeContrast, backgroundFraction, background, ws);
}

bool CPatch::CollectOutsideNeighbours(const ILayer_INT32& layer, std::vector<CCell>& out) const {
  PatchWorkspace ws(layer);
  PatchOutsideNeighbours(*this, ws, out);
  return !out.empty();
}

}  // namespace plx
