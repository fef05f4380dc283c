#pragma once
// The patch attributes a scan derives once a patch's fill is done, from its
// area, its five kinds of edge sides and its raw contiguity sum: PARA, SHAPE,
// FRAC and CONTIG. Every scanner (the whole-landscape one and the
// moving-window one) finishes its patches here, so that both give the same
// values to the last bit.

namespace plx {

class CPatch;

// Reads area, the edge sums and contig (the raw sum over the patch's cells of
// 1 + 2 x orthogonal + diagonal neighbours of the same code); writes para,
// shape, frac (left as it is for a patch without edge sides) and contig.
void FinishPatchShape(CPatch& patch, double cellSize);

}  // namespace plx
