/*
 * Buffers metric values in one flat list and later plays them back into another sink. The numeric
 * puts go through Put, which appends the value and starts a record whenever the scope or record
 * number changes; Close then sorts and thins the newest record. Records are ranges of the shared
 * list, so only the last one can still change its length. The writer has to call Close after its
 * final put, because no later record comes to trigger it.
 */
#include "analysis/engines/results/ResultBatch.h"

#include <algorithm>
#include <stdexcept>

#include "analysis/engines/results/IResult.h"

namespace plx {

void ResultBatch::Put(int scope, int record, int metricId, int type, double value) {
  // Only the newest record is compared, so a key that returns after another one gets a second
  // record. Close must run before the push, since the new record starts at the length of the
  // thinned list.
  if (records_.empty() || records_.back().scope != scope || records_.back().record != record) {
    Close();
    records_.push_back(Record{scope, record, values_.size(), 0});
  }
  values_.push_back(ResultValue{metricId, type, value});
  ++records_.back().count;
}

void ResultBatch::Close() {
  if (records_.empty()) return;
  Record& last = records_.back();
  const auto begin = values_.begin() + static_cast<std::ptrdiff_t>(last.first);
  // The sort must be stable to keep equal ids in put order: ids 7, 3, 7 become 3, 7, 7, and the
  // loop keeps 3 and the later 7.
  std::stable_sort(begin, values_.end(),
                   [](const ResultValue& a, const ResultValue& b) { return a.metricId < b.metricId; });
  // Of equal ids the last put counts: keep the last of each run.
  std::size_t kept = last.first;
  for (std::size_t i = last.first; i < values_.size(); ++i) {
    if (i + 1 < values_.size() && values_[i + 1].metricId == values_[i].metricId) continue;
    values_[kept++] = values_[i];
  }
  values_.resize(kept);
  last.count = kept - last.first;
}

void ResultBatch::PutNoValue(int scope, int record, int metricId) {
  Put(scope, record, metricId, RESULT_NO_VALUE, 0.0);
}

void ResultBatch::PutCode(int scope, int record, int metricId, int code) {
  Put(scope, record, metricId, RESULT_CODE, static_cast<double>(code));
}

void ResultBatch::PutText(int, int, int, std::wstring) {
  throw std::logic_error("a result batch cannot hold texts");
}

void ResultBatch::PutReal(int scope, int record, int metricId, double value) {
  Put(scope, record, metricId, RESULT_REAL, value);
}

void ResultBatch::PutCount(int scope, int record, int metricId, int value) {
  Put(scope, record, metricId, RESULT_COUNT, static_cast<double>(value));
}

int ResultBatch::AddString(std::wstring) { throw std::logic_error("a result batch has no string table"); }

void ResultBatch::ReplayInto(IResultSink& sink) const {
  for (const Record& r : records_) {
    const ResultValue* values = ValuesOf(r);
    for (std::size_t i = 0; i < r.count; ++i) {
      const ResultValue& v = values[i];
      switch (v.type) {
        case RESULT_REAL:
          sink.PutReal(r.scope, r.record, v.metricId, v.value);
          break;
        case RESULT_CODE:
          sink.PutCode(r.scope, r.record, v.metricId, static_cast<int>(v.value));
          break;
        case RESULT_COUNT:
          sink.PutCount(r.scope, r.record, v.metricId, static_cast<int>(v.value));
          break;
        // RESULT_NO_VALUE lands here, and its placeholder 0.0 is not passed on.
        default:
          sink.PutNoValue(r.scope, r.record, v.metricId);
          break;
      }
    }
  }
}

}  // namespace plx
