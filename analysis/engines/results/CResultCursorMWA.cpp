/*
 * Gathers the real values of a run of windows in one buffer, then copies them into the output
 * grids. The table needs its Add calls and then Finish before a cursor uses it, since Find and
 * Fills read what Finish builds. A run goes BeginRun, PutReal for its windows, Flush; a centre
 * cell that got no value is written with its grid's fill.
 */
#include "analysis/engines/results/CResultCursorMWA.h"

#include <algorithm>

#include "model/ParameterIds.h"

namespace plx {

void MovingWindowTargets::Reset(std::int64_t stride) {
  stride_ = stride;
  entries_.clear();
  firstOfMetric_.clear();
  fills_.clear();
}

void MovingWindowTargets::Add(std::int32_t metricIndex, std::int32_t key, float* cells) {
  entries_.push_back(Entry{metricIndex, key, cells});
}

void MovingWindowTargets::Finish() {
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.metricIndex != b.metricIndex ? a.metricIndex < b.metricIndex : a.key < b.key;
  });
  const std::int32_t end = entries_.empty() ? 0 : entries_.back().metricIndex + 1;
  firstOfMetric_.assign(static_cast<std::size_t>(end) + 1, 0);
  std::size_t e = 0;
  // A metric without a grid gets an empty range: entries of metrics 0, 2, 2 give the starts 0, 1,
  // 1, 3, so metric 1 spans [1, 1) and the last start closes metric 2.
  for (std::int32_t i = 0; i <= end; ++i) {
    while (e < entries_.size() && entries_[e].metricIndex < i) ++e;
    firstOfMetric_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(e);
  }
  fills_.clear();
  for (const Entry& entry : entries_) fills_.push_back(entry.cells[0]);
}

std::int32_t MovingWindowTargets::Find(std::int32_t metricIndex, std::int32_t key) const {
  if (metricIndex < 0 || static_cast<std::size_t>(metricIndex) + 1 >= firstOfMetric_.size()) return -1;
  const Entry* all = entries_.data();
  const Entry* first = all + firstOfMetric_[static_cast<std::size_t>(metricIndex)];
  const Entry* last = all + firstOfMetric_[static_cast<std::size_t>(metricIndex) + 1];
  // A metric has one grid per class of the pass: a short run is read in
  // order, a long one searched.
  if (last - first <= 8) {
    for (const Entry* e = first; e != last; ++e)
      if (e->key == key) return static_cast<std::int32_t>(e - all);
    return -1;
  }
  const Entry* e = std::lower_bound(first, last, key, [](const Entry& a, std::int32_t k) { return a.key < k; });
  return e != last && e->key == key ? static_cast<std::int32_t>(e - all) : -1;
}

void CResultCursorMWA::BeginRun(std::int32_t row, std::int32_t firstCol, std::int32_t count) {
  row_ = row;
  firstCol_ = firstCol;
  count_ = count;
  window_ = 0;
  const std::vector<float>& fills = targets_->Fills();
  // The resize keeps values of the run before, so the loop below must overwrite every record with
  // the fills.
  values_.resize(static_cast<std::size_t>(count) * fills.size());
  for (std::int32_t j = 0; j < count; ++j)
    std::copy(fills.begin(), fills.end(), values_.begin() + static_cast<std::ptrdiff_t>(j) * fills.size());
}

void CResultCursorMWA::Flush() {
  const std::int32_t slots = targets_->Slots();
  const std::int64_t offset = row_ * targets_->Stride() + firstCol_;
  for (std::int32_t k = 0; k < slots; ++k) {
    float* out = targets_->Cells(k) + offset;
    const float* in = values_.data() + k;
    // One grid's values lie `slots` apart in the buffer: with 3 slots, slot 1 of window 2 is at 2
    // * 3 + 1 = 7.
    for (std::int32_t j = 0; j < count_; ++j) out[j] = in[static_cast<std::size_t>(j) * slots];
  }
  // A second Flush without a new run then writes nothing.
  count_ = 0;
}

void CResultCursorMWA::PutReal(int scope, int, int metricId, double value) {
  const std::int32_t index = IndexOfIdOrIndex(metricId, METRIC_ID_BASE);
  const std::int32_t slot = targets_->Find(index, scope);
  // A metric without a grid in this pass is dropped; a repeated value replaces the earlier one.
  if (slot >= 0)
    values_[static_cast<std::size_t>(window_) * static_cast<std::size_t>(targets_->Slots()) +
            static_cast<std::size_t>(slot)] = static_cast<float>(value);
}

}  // namespace plx
