/*
 * Collects the puts of a writer as records and can replay them into another sink. The number,
 * code, count and no-value puts all end in Put, which appends to the last record and closes it
 * when the scope or record changes. Nothing follows the final record to close it, so the writer
 * must call Close itself.
 */
#include "analysis/engines/ResultBatch.h"

#include <algorithm>
#include <stdexcept>

#include "analysis/engines/IResult.h"

namespace plx {

void ResultBatch::Normalise(std::vector<ResultValue>& values) {
  // Stability matters: values of equal id stay in put order, so the last of a run is the latest.
  std::stable_sort(values.begin(), values.end(),
                   [](const ResultValue& a, const ResultValue& b) { return a.metricId < b.metricId; });
  // Of equal ids the last put counts: keep the last of each run.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i + 1 < values.size() && values[i + 1].metricId == values[i].metricId) continue;
    // kept never passes i, so no unread value is overwritten. Ids 5, 5, 7 skip the first 5 and end
    // as 5, 7.
    values[kept++] = values[i];
  }
  values.resize(kept);
  if (values.capacity() > values.size()) values.shrink_to_fit();
}

void ResultBatch::Put(int scope, int record, int metricId, int type, double value) {
  // Only the last record is compared, so returning to an earlier key opens a second record for it.
  if (records_.empty() || records_.back().scope != scope || records_.back().record != record) {
    Close();
    records_.push_back(Record{scope, record, {}});
    records_.back().values.reserve(sizeHint_);
  }
  records_.back().values.push_back(ResultValue{metricId, type, value});
}

void ResultBatch::Close() {
  if (records_.empty()) return;
  std::vector<ResultValue>& values = records_.back().values;
  // Taken before duplicates are dropped, as the next record needs room for its raw puts.
  sizeHint_ = values.size();
  Normalise(values);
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
    for (const ResultValue& v : r.values) {
      switch (v.type) {
        case RESULT_REAL:
          sink.PutReal(r.scope, r.record, v.metricId, v.value);
          break;
        case RESULT_CODE:
          // The cast is exact, since a double holds every 32-bit integer.
          sink.PutCode(r.scope, r.record, v.metricId, static_cast<int>(v.value));
          break;
        case RESULT_COUNT:
          sink.PutCount(r.scope, r.record, v.metricId, static_cast<int>(v.value));
          break;
        default:
          sink.PutNoValue(r.scope, r.record, v.metricId);
          break;
      }
    }
  }
}

}  // namespace plx
