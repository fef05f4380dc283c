#pragma once
// The per-patch routines of phase I over a shared workspace (see
// PatchWorkspace.h). Phase I calls them for every patch; the CPatch members of
// the same names make a workspace of their own and call them.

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
double PatchGyration(CPatch& patch, std::int32_t rule, PatchWorkspace& ws, bool collect);

// Core area and cores of a patch whose cells the workspace lists and marks;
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
