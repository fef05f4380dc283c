#include "analysis/scan/PatchRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <stdexcept>
#include <string>

#include "analysis/scan/CPatch.h"
#include "analysis/scan/PatchWorkspace.h"
#include "core/plx_exception.h"
#include "model/ITable_SquarePLX.h"

namespace plx {

namespace {

// Turns counts into the positions where each count's run begins.
void ToStarts(std::vector<std::int64_t>& counts) {
  std::int64_t start = 0;
  for (std::int64_t& n : counts) {
    const std::int64_t k = n;
    n = start;
    start += k;
  }
}

// Half widths of the erosion disc of radius r (in cells), one per row offset
// -R..R: the offsets (dr, dc) with |dr|, |dc| <= floor(r) and
// sqrt(dr^2 + dc^2) <= r, written over `spans` (whose storage is reused).
// Empty when r < 0.4 or r is no number.
//
// Only offsets within the map matter (fewer than `rows` rows and `cols`
// columns): a disc of radius rows + cols already reaches every cell of the map
// from any cell, so a larger radius (a depth beyond the map's extent, an
// infinite one included) erodes exactly as that one does and is taken as it.
// The row offsets stop at `rows` and the half widths at `cols`, so the disc of
// such a depth costs no more than the map's height and no integer of the
// arithmetic below can overflow.
void DiscSpans(double r, std::int64_t rows, std::int64_t cols, std::vector<std::int32_t>& spans) {
  spans.clear();
  if (!(r >= 0.4)) return;
  r = std::min(r, static_cast<double>(rows + cols));
  const std::int64_t full = static_cast<std::int64_t>(std::trunc(r));
  const std::int64_t R = std::min(full, rows);
  spans.resize(static_cast<std::size_t>(2 * R + 1));
  for (std::int64_t dr = -R; dr <= R; ++dr) {
    std::int64_t w = static_cast<std::int64_t>(std::sqrt(std::max(0.0, r * r - static_cast<double>(dr * dr))));
    w = std::min(w, full);
    while (w < full && std::sqrt(static_cast<double>(dr * dr + (w + 1) * (w + 1))) <= r) ++w;
    while (w > 0 && std::sqrt(static_cast<double>(dr * dr + w * w)) > r) --w;
    spans[static_cast<std::size_t>(dr + R)] = static_cast<std::int32_t>(std::min(w, cols));
  }
}

// Whether the disc, centred on any cell next to the patch's box or inside it,
// covers the whole box: then nothing of the patch is left.
bool CoversBox(const std::vector<std::int32_t>& spans, const CPatch& patch) {
  const std::int64_t R = (static_cast<std::int64_t>(spans.size()) - 1) / 2;
  const std::int64_t H = static_cast<std::int64_t>(patch.maxRow) - patch.minRow + 1;
  const std::int64_t W = static_cast<std::int64_t>(patch.maxCol) - patch.minCol + 1;
  // The half widths shrink away from the centre row, so the rows H away are the narrowest needed.
  return R >= H && spans[static_cast<std::size_t>(R - H)] >= W;
}

}  // namespace

double InterpolatedMedian(const std::int64_t* counts, std::size_t n, double a) {
  double running = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double before = running;
    running += static_cast<double>(counts[k]);
    if (running >= a) return static_cast<double>(k) + (a - before) / (running - before);
  }
  return static_cast<double>(n);
}

double PatchGyration(CPatch& patch, std::int32_t rule, PatchWorkspace& ws, bool collect) {
  const double A = patch.area;
  if (A < 1.9) return 0.5;
  if (collect) ws.CollectCells(patch, rule, PatchWorkspace::kGyrationFill);
  const std::int64_t W = static_cast<std::int64_t>(patch.maxCol) - patch.minCol + 1;
  const std::int64_t H = static_cast<std::int64_t>(patch.maxRow) - patch.minRow + 1;
  std::vector<std::int64_t>& colCount = ws.colCounts;
  std::vector<std::int64_t>& rowCount = ws.rowCounts;
  colCount.assign(static_cast<std::size_t>(W), 0);
  rowCount.assign(static_cast<std::size_t>(H), 0);
  const std::int64_t stride = ws.stride;
  for (std::int64_t c : ws.cells) {
    const std::int64_t r = c / stride;
    ++rowCount[static_cast<std::size_t>(r - patch.minRow)];
    ++colCount[static_cast<std::size_t>(c - r * stride - patch.minCol)];
  }
  const double medianCol = InterpolatedMedian(colCount.data(), colCount.size(), A / 2);
  const double medianRow = InterpolatedMedian(rowCount.data(), rowCount.size(), A / 2);
  // The distances are summed row by row and, within a row, column by column,
  // as a pass over the box meets the cells: a floating-point sum depends on
  // the order of its terms, and the fill lists the cells in fill order. Two
  // stable counting passes over the counts above (by column, then by row) put
  // the list in that order in time linear in the cells and the box's sides.
  ToStarts(colCount);
  ToStarts(rowCount);
  ws.scratch.resize(ws.cells.size());
  for (std::int64_t c : ws.cells)
    ws.scratch[static_cast<std::size_t>(colCount[static_cast<std::size_t>(c % stride - patch.minCol)]++)] = c;
  for (std::int64_t c : ws.scratch)
    ws.cells[static_cast<std::size_t>(rowCount[static_cast<std::size_t>(c / stride - patch.minRow)]++)] = c;
  double sum = 0;
  for (std::int64_t c : ws.cells) {
    const std::int64_t r = c / stride;
    sum += GyrationDistance(c - r * stride - patch.minCol, r - patch.minRow, medianCol, medianRow);
  }
  return sum / A;
}

namespace {

// Calls visit(linear index, row, column, code) once for every cell of another
// code among the eight neighbours of the patch's edge cells, and records each
// in the workspace (`recorded`, `outside`) so that a cell next to several edge
// cells is taken once. ForgetOutsideNeighbours clears the records.
template <class Visit>
void VisitOutsideNeighbours(const CPatch& patch, PatchWorkspace& ws, Visit visit) {
  static const int dRow[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
  static const int dCol[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  ws.Frame(patch);
  ws.outside.clear();
  for (const EdgeCell& e : patch.edgeCells) {
    for (int k = 0; k < 8; ++k) {
      const std::int64_t r = static_cast<std::int64_t>(e.row) + dRow[k];
      const std::int64_t c = static_cast<std::int64_t>(e.col) + dCol[k];
      if (r < 0 || c < 0 || r >= ws.totalRows || c >= ws.totalCols) continue;
      const std::int64_t i = r * ws.stride + c;
      const std::int32_t code = ws.codes[i];
      if (code == patch.classCode || ws.recorded.Test(i)) continue;
      ws.recorded.Set(i);
      ws.outside.push_back(i);
      visit(i, r, c, code);
    }
  }
}

void ForgetOutsideNeighbours(PatchWorkspace& ws) {
  for (std::int64_t i : ws.outside) ws.recorded.Clear(i);
}

}  // namespace

void PatchOutsideNeighbours(const CPatch& patch, PatchWorkspace& ws, std::vector<CCell>& out) {
  out.clear();
  std::vector<std::int32_t> codes;
  try {
    VisitOutsideNeighbours(patch, ws, [&](std::int64_t, std::int64_t r, std::int64_t c, std::int32_t code) {
      out.emplace_back(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c), static_cast<float>(code));
      codes.push_back(code);
    });
  } catch (...) {
    ForgetOutsideNeighbours(ws);
    throw;
  }
  ForgetOutsideNeighbours(ws);
  // Sort by code (kept exactly as an integer beside the float value).
  std::vector<std::size_t> order(out.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return codes[a] < codes[b]; });
  std::vector<CCell> sorted;
  sorted.reserve(out.size());
  for (std::size_t i : order) sorted.push_back(out[i]);
  out.swap(sorted);
}

namespace {

// Clears in the core grid the cells of the patch's box within the disc
// around the cell at (row, col).
void Erode(const std::vector<std::int32_t>& spans, std::int64_t row, std::int64_t col, const CPatch& patch,
           PatchWorkspace& ws) {
  const std::int64_t R = (static_cast<std::int64_t>(spans.size()) - 1) / 2;
  const std::int64_t r0 = std::max<std::int64_t>(row - R, patch.minRow);
  const std::int64_t r1 = std::min<std::int64_t>(row + R, patch.maxRow);
  for (std::int64_t r = r0; r <= r1; ++r) {
    const std::int64_t w = spans[static_cast<std::size_t>(r - row + R)];
    const std::int64_t c0 = std::max<std::int64_t>(col - w, patch.minCol);
    const std::int64_t c1 = std::min<std::int64_t>(col + w, patch.maxCol);
    if (c0 > c1) continue;
    ws.mark.ClearRange(r * ws.stride + c0, r * ws.stride + c1);
  }
}

}  // namespace

void PatchCoreArea(CPatch& patch, std::int32_t rule, ITable_SquarePLX* edgeDepth, double cellSize,
                   PatchWorkspace& ws) {
  if (!edgeDepth) {
    ws.ClearMarks();
    throw plx_exception(L"Model error: ", L"The edge depth table that core areas need is missing.");
  }
  PatchWorkspace::DiscCache& cache = ws.discs;
  if (cache.table != edgeDepth || cache.classCode != patch.classCode || cache.cellSize != cellSize) {
    cache.table = edgeDepth;
    cache.classCode = patch.classCode;
    cache.cellSize = cellSize;
    cache.spans.resize(static_cast<std::size_t>(ws.endIndex > 0 ? ws.endIndex : 0));
    cache.known.assign(cache.spans.size(), 0);
  }
  // Erosion: every outside neighbour (a cell of another code among the eight
  // neighbours of an edge cell, each taken once) clears the patch cells within
  // the edge depth of its class pair. The cleared set does not depend on the
  // order of the neighbours, so they are taken as met. Rows and columns are
  // clipped to the patch's box, beyond which no patch cell lies.
  bool firstDisc = true;
  bool allEroded = false;
  std::vector<std::int32_t> spans;  // a disc outside the cache's range
  try {
    VisitOutsideNeighbours(patch, ws, [&](std::int64_t, std::int64_t r, std::int64_t c, std::int32_t code) {
      if (allEroded) return;  // nothing left to erode; the neighbours are still recorded
      const std::size_t m = static_cast<std::size_t>(std::llabs(static_cast<std::int64_t>(code)));
      const std::vector<std::int32_t>* disc;
      if (m < cache.spans.size()) {
        if (!cache.known[m]) {
          DiscSpans(edgeDepth->Get(patch.classCode, code) / cellSize, ws.totalRows, ws.totalCols, cache.spans[m]);
          cache.known[m] = 1;
          firstDisc = false;
        }
        disc = &cache.spans[m];
      } else {
        DiscSpans(edgeDepth->Get(patch.classCode, code) / cellSize, ws.totalRows, ws.totalCols, spans);
        firstDisc = false;
        disc = &spans;
      }
      if (disc->empty()) return;
      // A depth as large as the patch (or the map) leaves nothing: the patch
      // is cleared once instead of disc by disc, row by row.
      if (CoversBox(*disc, patch)) {
        ws.ClearMarks();
        allEroded = true;
        return;
      }
      Erode(*disc, r, c, patch, ws);
    });
  } catch (const std::bad_alloc&) {
    ForgetOutsideNeighbours(ws);
    ws.ClearMarks();
    throw std::runtime_error(firstDisc ? "Memory allocation error in CORE routine (C)"
                                       : "Memory allocation error in CORE routine (D)");
  } catch (...) {
    ForgetOutsideNeighbours(ws);
    ws.ClearMarks();
    throw;
  }
  ForgetOutsideNeighbours(ws);
  if (ws.outside.empty()) {
    ws.ClearMarks();
    throw std::runtime_error("Memory allocation error in CORE routine (B)");
  }
  // Cores: the cells left, in connected groups under the rule. Going through
  // the box row by row would meet each core first at its smallest linear
  // index, so the cores are filled in any order and then put in the order of
  // those first cells.
  const std::int64_t s = ws.stride;
  const std::int64_t off[8] = {-s, 1, s, -1, -s + 1, s + 1, s - 1, -s - 1};
  const int n = rule == 4 ? 4 : 8;
  std::vector<std::pair<std::int64_t, double>>& found = ws.cores;
  found.clear();
  for (std::int64_t start : ws.cells) {
    if (!ws.mark.Test(start)) continue;
    double count = 0;
    std::int64_t first = start;
    ws.stack.clear();
    try {
      ws.mark.Clear(start);
      ws.stack.push_back(start);
      while (!ws.stack.empty()) {
        const std::int64_t c = ws.stack.back();
        ws.stack.pop_back();
        count += 1;
        if (c < first) first = c;
        for (int k = 0; k < n; ++k) {
          const std::int64_t nb = c + off[k];
          if (ws.mark.Test(nb)) {
            ws.mark.Clear(nb);
            ws.stack.push_back(nb);
          }
        }
      }
      found.emplace_back(first, count);
    } catch (const std::bad_alloc&) {
      ws.ClearMarks();
      throw std::runtime_error("Memory allocation error in CORE routine (E)");
    }
  }
  std::sort(found.begin(), found.end());
  patch.cores.reserve(patch.cores.size() + found.size());
  for (const auto& core : found) {
    patch.cores.push_back(core.second);
    patch.coreArea += core.second;
    if (patch.coreArea > patch.area) {
      ws.ClearMarks();
      throw std::runtime_error("Unexpected error in CORE routine");
    }
  }
}

double PatchContrastEdge(CPatch& patch, ITable_SquarePLX* edgeContrast, double backgroundFraction,
                         const std::vector<std::uint8_t>& background, PatchWorkspace& ws) {
  if (!edgeContrast)
    throw plx_exception(L"Model error: ", L"The edge contrast table that contrast-weighted edges need is missing.");
  const std::vector<double>& weight = ws.ContrastRow(*edgeContrast, patch.classCode);
  static const int dRow[4] = {-1, 0, 1, 0};
  static const int dCol[4] = {0, 1, 0, -1};
  double total = 0, boundary = 0;
  for (const EdgeCell& e : patch.edgeCells) {
    for (int k = 0; k < 4; ++k) {
      const std::int64_t r = static_cast<std::int64_t>(e.row) + dRow[k];
      const std::int64_t c = static_cast<std::int64_t>(e.col) + dCol[k];
      if (r < 0 || c < 0 || r >= ws.totalRows || c >= ws.totalCols) {
        total += 1;
        boundary += backgroundFraction;
        continue;
      }
      const std::int32_t d = ws.codes[r * ws.stride + c];
      if (d == patch.classCode) continue;
      const std::size_t m = static_cast<std::size_t>(std::llabs(static_cast<std::int64_t>(d)));
      const double w = m < weight.size() ? weight[m] : edgeContrast->Get(patch.classCode, d);
      total += w;
      const bool bg = m < background.size() ? background[m] != 0 : false;
      if (bg || d < 0) boundary += w;
    }
  }
  patch.contrastEdge = total;
  return boundary;
}

}  // namespace plx
