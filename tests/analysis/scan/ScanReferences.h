#pragma once
// Brute-force references of the distance-based patch attributes and of the
// percentile ranks, written straight from their definitions: every pair of
// patches, every pair of edge cells, a scan over all values per patch. The
// phases compute the same numbers through spatial indexes, the convex hull
// and sorting; the tests compare the two.

#include <vector>

#include "analysis/scan/CClass.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "model/ITable_SquarePLX.h"

namespace plxtest {

struct PairRef {
  std::vector<double> enn, prox, simi;  // one entry per position in `patches`
};

// The pair step: every pair (m before H in the sorted patch list), the search
// box widened by trunc(R + 1), all edge cells of H for same-class pairs when
// ENN is asked for, the smallest integer squared distance with its early stop
// at 1, then ENN, PROX and SIMI from its root K.
PairRef ReferencePairs(const plx::CLandscape& l, bool enn, bool prox, bool simi, double R,
                       const plx::ITable_SquarePLX* sim);

// CIRCLE: the largest (|dr| + 1)^2 + (|dc| + 1)^2 over all pairs of edge cells.
double ReferenceCircle(const plx::CPatch& p);

// CONNECT joins of a class: windows widened by t (each bound truncated toward
// zero), boxes that meet the window, then edge cells within t.
double ReferenceJoins(const plx::CClass& c, double t);

// Percentile rank of `value` among `values`: sort, positions shared by runs
// of values each within 0.0001 of the previous, the first exactly equal value
// found by scanning; rank = position / (n - 1) x 100, -1 when not found, when
// n < 1 -1 and when n = 1 0.
double ReferencePercentile(std::vector<double> values, double value, double n);
inline double ReferencePercentile(const std::vector<double>& values, double value) {
  return ReferencePercentile(values, value, static_cast<double>(values.size()));
}

}  // namespace plxtest
