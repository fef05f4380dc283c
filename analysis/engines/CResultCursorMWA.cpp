/*
 * Keeps one pass's grids in a flat sorted table and stores each real value at the cursor's current
 * cell. The table is built by Reset, the Adds and then Finish; Find relies on the order and index
 * that Finish makes.
 */
#include "analysis/engines/CResultCursorMWA.h"

#include <algorithm>

#include "model/ParameterIds.h"

namespace plx {

void MovingWindowTargets::Reset(std::int64_t stride) {
  stride_ = stride;
  entries_.clear();
  firstOfMetric_.clear();
}

void MovingWindowTargets::Add(std::int32_t metricIndex, std::int32_t key, float* cells) {
  entries_.push_back(Entry{metricIndex, key, cells});
}

void MovingWindowTargets::Finish() {
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.metricIndex != b.metricIndex ? a.metricIndex < b.metricIndex : a.key < b.key;
  });
  // One slot more than the largest index closes the last metric's range. Entries of metrics 2, 2
  // and 5 give 0, 0, 0, 2, 2, 2, 3: metric 2 owns [0, 2), metric 3 the empty [2, 2).
  const std::int32_t end = entries_.empty() ? 0 : entries_.back().metricIndex + 1;
  firstOfMetric_.assign(static_cast<std::size_t>(end) + 1, 0);
  std::size_t e = 0;
  for (std::int32_t i = 0; i <= end; ++i) {
    while (e < entries_.size() && entries_[e].metricIndex < i) ++e;
    firstOfMetric_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(e);
  }
}

float* MovingWindowTargets::Find(std::int32_t metricIndex, std::int32_t key) const {
  // Reading a range needs the slot after it too; with no grids, or between Reset and Finish, every
  // index ends here.
  if (metricIndex < 0 || static_cast<std::size_t>(metricIndex) + 1 >= firstOfMetric_.size()) return nullptr;
  const Entry* first = entries_.data() + firstOfMetric_[static_cast<std::size_t>(metricIndex)];
  const Entry* last = entries_.data() + firstOfMetric_[static_cast<std::size_t>(metricIndex) + 1];
  // A metric has one grid per class of the pass: a short run is read in
  // order, a long one searched.
  if (last - first <= 8) {
    for (const Entry* e = first; e != last; ++e)
      if (e->key == key) return e->cells;
    return nullptr;
  }
  const Entry* e = std::lower_bound(first, last, key, [](const Entry& a, std::int32_t k) { return a.key < k; });
  return e != last && e->key == key ? e->cells : nullptr;
}

void CResultCursorMWA::PutReal(int scope, int, int metricId, double value) {
  const std::int32_t index = IndexOfIdOrIndex(metricId, METRIC_ID_BASE);
  // The scope serves as the class key; a value whose metric has no grid in this pass is dropped
  // silently.
  if (float* cells = targets_->Find(index, scope)) cells[offset_] = static_cast<float>(value);
}

}  // namespace plx
