#include "analysis/scan/PatchStatisticCache.h"

#include <algorithm>

#include "analysis/scan/CPatch.h"

namespace plx {

double PatchStatisticCache::Get(std::int32_t code) {
  if (!patchList || patchList->empty()) return 0;
  if (code == lastCode) return median;
  std::vector<double>& v = values_;
  v.clear();
  v.reserve(patchList->size());
  for (const CPatch* p : *patchList) {
    switch (code) {
      case ATTR_AREA: v.push_back(p->area); break;
      case ATTR_GYRATE: v.push_back(p->gyrate); break;
      case ATTR_SHAPE: v.push_back(p->shape); break;
      case ATTR_FRAC: v.push_back(p->frac); break;
      case ATTR_PARA: v.push_back(p->para); break;
      case ATTR_CORE_AREA: v.push_back(p->coreArea); break;
      case ATTR_CORE_AREA_INDEX: v.push_back(p->coreArea / p->area); break;
      case ATTR_PROX: v.push_back(p->prox); break;
      case ATTR_ENN:
        if (p->enn > 0) v.push_back(p->enn);
        break;
      case ATTR_SIMI: v.push_back(p->simi); break;
      case ATTR_CONTRAST: v.push_back(p->contrastEdge / p->edgeCount); break;
      case ATTR_CIRCLE: v.push_back(p->circle); break;
      case ATTR_CONTIG: v.push_back(p->contig); break;
      default: break;
    }
  }
  if (v.empty()) {
    // Nothing to describe: the range reads 0 as well.
    lastCode = code;
    minimum = maximum = median = 0;
    return 0;
  }
  // The median, least and greatest values need no full sort: selecting the
  // middle value leaves the lower half before it, whose greatest value is
  // the other middle of an even count.
  const std::size_t n = v.size();
  double m;
  if (n >= 2) {
    const std::size_t h = n / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(h), v.end());
    const double upper = v[h];
    m = n % 2 == 0 ? (upper + *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(h))) / 2 : upper;
  } else {
    m = v[0];
  }
  const auto range = std::minmax_element(v.begin(), v.end());
  const double least = *range.first, greatest = *range.second;
  if (m < 0) m = 0;
  lastCode = code;
  minimum = least;
  maximum = greatest;
  median = m;
  return m;
}

}  // namespace plx
