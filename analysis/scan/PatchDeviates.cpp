/*
 * Maps derived metric ids to a slot and block, reads a patch's attribute by slot, and ranks values
 * as percentiles. The id table and the switch in DeviateValue share one slot numbering, so a
 * change to either must be made in both.
 */
#include "analysis/scan/PatchDeviates.h"

#include <algorithm>
#include <cmath>

#include "analysis/scan/CPatch.h"
#include "model/PlxIds.h"

namespace plx {

namespace {
// The _CSD id of every slot (0 where a slot has no attribute).
constexpr std::int32_t kClassDeviateId[19] = {
    metric::pAREA_CSD,  metric::pPERIM_CSD,  metric::pGYRATE_CSD, metric::pPARA_CSD, metric::pSHAPE_CSD,
    metric::pFRAC_CSD,  0,                   metric::pCIRCLE_CSD, metric::pCONTIG_CSD, metric::pCORE_CSD,
    metric::pNCORE_CSD, metric::pCAI_CSD,    0,                   0,                   metric::pPROX_CSD,
    metric::pSIMI_CSD,  metric::pENN_CSD,    0,                   metric::pECON_CSD};
}  // namespace

// The four ids of an attribute must be consecutive and in block order: base + 2 gives block 2, the
// landscape deviate.
DeviateTarget FindDeviateTarget(std::int32_t id) {
  DeviateTarget t;
  for (int s = 0; s < 19; ++s) {
    const std::int32_t base = kClassDeviateId[s];
    if (base != 0 && id >= base && id < base + 4) {
      t.slot = s;
      t.block = static_cast<int>(id - base);
      return t;
    }
  }
  return t;
}

double DeviateValue(const CPatch& p, int slot, bool forPercentile) {
  switch (slot) {
    case 0: return p.area;
    case 1: return p.edgeCount;
    case 2: return p.gyrate;
    case 3: return p.para;
    case 4: return p.shape;
    case 5: return p.frac;
    case 7: return p.circle;
    case 8: return p.contig;
    case 9: return p.coreArea;
    case 10: return static_cast<double>(p.cores.size());
    case 11: return forPercentile ? p.coreArea / p.area : p.coreArea / p.area * 100;
    case 14: return p.prox;
    case 15: return p.simi;
    case 16: return p.enn;
    case 18: return p.contrastEdge / p.edgeCount;
    default: return 0;
  }
}

// Needs n above 1, since the ranks divide by n - 1. With values 1, 2, 2, 5 and n = 4 the positions
// are 0, 1, 1, 3, so a query of 2 yields 33.3 and 5 yields 100.
void RankPercentiles(std::vector<double> v, double n, const std::vector<double>& query, std::vector<double>& out) {
  out.assign(query.size(), kNoPercentile);
  std::sort(v.begin(), v.end());
  std::vector<double> position(v.size(), 0);
  for (std::size_t j = 1; j < v.size(); ++j)
    position[j] = std::fabs(v[j] - v[j - 1]) < 0.0001 ? position[j - 1] : static_cast<double>(j);
  for (std::size_t i = 0; i < query.size(); ++i) {
    const auto it = std::lower_bound(v.begin(), v.end(), query[i]);
    if (it != v.end() && *it == query[i])
      out[i] = position[static_cast<std::size_t>(it - v.begin())] / (n - 1) * 100;
  }
}

}  // namespace plx
