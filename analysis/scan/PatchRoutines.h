#pragma once
// The per-patch routines of phase I over a shared workspace (see
// PatchWorkspace.h). Phase I calls them for every patch; the CPatch members of
// the same names make a workspace of their own and call them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plx {

class CPatch;
class CCell;
class PatchWorkspace;
class ITable_SquarePLX;

// Radius of gyration in cell widths. With `collect` the patch's cells are
// gathered (and left marked) first; otherwise the workspace already lists them.
// Either way the workspace's list is left in row order (by linear index).
// Patches of fewer than two cells have 0.5.
double PatchGyration(CPatch& patch, std::int32_t rule, PatchWorkspace& ws, bool collect);

// The steps of the radius of gyration, for a caller that meets a patch's
// cells its own way: the centre is the interpolated median column and row of
// the cells' counts per column and per row of the patch's box (half being
// half the area); the radius is the sum of GyrationDistance over the cells,
// taken row by row and within a row column by column, over the area.
double InterpolatedMedian(const std::int64_t* counts, std::size_t n, double half);
// The distance of the cell at (colOffset, rowOffset) of the box from the
// centre; 0 closer than 0.01 cell widths.
inline double GyrationDistance(std::int64_t colOffset, std::int64_t rowOffset, double medianCol, double medianRow) {
  const double dk = static_cast<double>(colOffset) + 0.5 - medianCol;
  const double dj = static_cast<double>(rowOffset) + 0.5 - medianRow;
  const double sq = dk * dk + dj * dj;
  return sq >= 0.0001 ? std::sqrt(sq) : 0.0;
}

// Core area and cores of a patch whose cells the workspace lists and marks
// (the marks framed on the patch first, PatchWorkspace::Frame);
// the marks are cleared afterwards.
void PatchCoreArea(CPatch& patch, std::int32_t rule, ITable_SquarePLX* edgeDepth, double cellSize,
                   PatchWorkspace& ws);

// Contrast-weighted edge of the patch (stored in patch.contrastEdge); returns
// the boundary part. `background` holds 1 at every background code magnitude.
double PatchContrastEdge(CPatch& patch, ITable_SquarePLX* edgeContrast, double backgroundFraction,
                         const std::vector<std::uint8_t>& background, PatchWorkspace& ws);

// The cells of other codes among the 8 neighbours of the edge cells, each once,
// sorted by code.
void PatchOutsideNeighbours(const CPatch& patch, PatchWorkspace& ws, std::vector<CCell>& out);

}  // namespace plx
