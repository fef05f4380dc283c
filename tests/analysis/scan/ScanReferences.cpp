/*
 * Recomputes patch distances, compactness, class joins and ranks with plain nested loops, as
 * expected values for tests. Nothing is kept between calls and the scanned patches are only read,
 * so their boxes, areas and edge cells must be filled beforehand. Pairs are visited once with i <
 * j, and a pair's distance serves both patches.
 */
#include "ScanReferences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plxtest {

PairRef ReferencePairs(const plx::CLandscape& l, bool enn, bool prox, bool simi, double R,
                       const plx::ITable_SquarePLX* sim) {
  const std::size_t n = l.patches.size();
  // An ENN of -1 means no same-class partner was met; a patch alone in its class keeps it.
  PairRef ref{std::vector<double>(n, -1), std::vector<double>(n, 0), std::vector<double>(n, 0)};
  const long M = static_cast<long>(std::trunc(R + 1));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const plx::CPatch& m = *l.patches[i];
      const plx::CPatch& h = *l.patches[j];
      const bool same = m.classCode == h.classCode;
      const bool ennPair = enn && same, proxPair = prox && same;
      // The nearest patch of the same class may lie at any distance, so ENN pairs skip the box
      // test. With R = 2.5, M is 3.
      if (!ennPair && (h.maxCol < m.minCol - M || h.minCol > m.maxCol + M || h.maxRow < m.minRow - M ||
                       h.minRow > m.maxRow + M))
        continue;
      // If no cell of h falls in the widened box this value stays, and K is about 46341, beyond an
      // ordinary radius.
      long best = 2147483646;
      bool one = false;
      for (const auto& b : h.edgeCells) {
        if (!ennPair && (b.col < m.minCol - M || b.col > m.maxCol + M || b.row < m.minRow - M || b.row > m.maxRow + M))
          continue;
        for (const auto& a : m.edgeCells) {
          const long d2 = long(a.row - b.row) * (a.row - b.row) + long(a.col - b.col) * (a.col - b.col);
          if (d2 < best) best = d2;
          if (d2 == 1) {
            one = true;
            break;
          }
        }
        if (one) break;
      }
      const double K = one ? 1.0 : std::sqrt(static_cast<double>(best));
      if (ennPair) {
        if (ref.enn[i] < 0 || ref.enn[i] > K) ref.enn[i] = K;
        if (ref.enn[j] < 0 || ref.enn[j] > K) ref.enn[j] = K;
      }
      if (K <= R) {
        const double K2 = K * K;
        if (proxPair) ref.prox[i] += h.area / K2, ref.prox[j] += m.area / K2;
        if (simi) {
          // sim is read only here, so it may be null when simi is false.
          const double s = sim->Get(m.classCode, h.classCode);
          ref.simi[i] += h.area * s / K2;
          ref.simi[j] += m.area * s / K2;
        }
      }
    }
  return ref;
}

double ReferenceCircle(const plx::CPatch& p) {
  long D = 0;
  for (std::size_t i = 0; i < p.edgeCells.size(); ++i)
    for (std::size_t j = i + 1; j < p.edgeCells.size(); ++j) {
      const long dr = std::labs(long(p.edgeCells[i].row) - p.edgeCells[j].row) + 1;
      const long dc = std::labs(long(p.edgeCells[i].col) - p.edgeCells[j].col) + 1;
      D = std::max(D, dr * dr + dc * dc);
    }
  // Two cells side by side give D = 1 + 4 = 5 and 1 - 8 / 15.7075, about 0.49; a single edge cell
  // leaves D at 0.
  return D != 0 ? 1 - p.area * 4 / (D * 3.1415) : 0;
}

double ReferenceJoins(const plx::CClass& c, double t) {
  double joins = 0;
  for (std::size_t i = 0; i < c.patches.size(); ++i)
    for (std::size_t j = i + 1; j < c.patches.size(); ++j) {
      const plx::CPatch& a = *c.patches[i];
      const plx::CPatch& b = *c.patches[j];
      const long c0 = long(std::trunc(a.minCol - t)), c1 = long(std::trunc(a.maxCol + t));
      const long r0 = long(std::trunc(a.minRow - t)), r1 = long(std::trunc(a.maxRow + t));
      if (b.maxCol < c0 || b.minCol > c1 || b.maxRow < r0 || b.minRow > r1) continue;
      bool joined = false;
      for (const auto& x : a.edgeCells) {
        for (const auto& y : b.edgeCells) {
          const double d2 = double(x.row - y.row) * (x.row - y.row) + double(x.col - y.col) * (x.col - y.col);
          if (d2 <= t * t) {
            joined = true;
            break;
          }
        }
        if (joined) break;
      }
      // A pair counts once, however many of its cells lie within t.
      joins += joined;
    }
  return joins;
}

double ReferencePercentile(std::vector<double> v, double value, double n) {
  if (n < 1) return -1;
  if (n == 1) return 0;
  std::sort(v.begin(), v.end());
  std::vector<double> r(v.size(), 0);
  // Sorted values 1, 2, 2, 5 get positions 0, 1, 1, 3, so 2 with n = 4 ranks 1 / 3 x 100, about
  // 33.3.
  for (std::size_t j = 1; j < v.size(); ++j) r[j] = std::fabs(v[j] - v[j - 1]) < 0.0001 ? r[j - 1] : double(j);
  for (std::size_t j = 0; j < v.size(); ++j)
    if (v[j] == value) return r[j] / (n - 1) * 100;
  return -1;
}

}  // namespace plxtest
