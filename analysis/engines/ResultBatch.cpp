#include "analysis/engines/ResultBatch.h"

#include <stdexcept>

#include "analysis/engines/IResult.h"

namespace plx {

void ResultBatch::PutNoValue(int scope, int record, int metricId) {
  entries_.push_back({scope, record, metricId, RESULT_NO_VALUE, 0.0});
}

void ResultBatch::PutCode(int scope, int record, int metricId, int code) {
  entries_.push_back({scope, record, metricId, RESULT_CODE, static_cast<double>(code)});
}

void ResultBatch::PutText(int, int, int, std::wstring) {
  throw std::logic_error("a result batch cannot hold texts");
}

void ResultBatch::PutReal(int scope, int record, int metricId, double value) {
  entries_.push_back({scope, record, metricId, RESULT_REAL, value});
}

void ResultBatch::PutCount(int scope, int record, int metricId, int value) {
  entries_.push_back({scope, record, metricId, RESULT_COUNT, static_cast<double>(value)});
}

int ResultBatch::AddString(std::wstring) { throw std::logic_error("a result batch has no string table"); }

void ResultBatch::ReplayInto(IResultSink& sink) const {
  for (const Entry& e : entries_) {
    switch (e.type) {
      case RESULT_REAL:
        sink.PutReal(e.scope, e.record, e.metricId, e.value);
        break;
      case RESULT_CODE:
        sink.PutCode(e.scope, e.record, e.metricId, static_cast<int>(e.value));
        break;
      case RESULT_COUNT:
        sink.PutCount(e.scope, e.record, e.metricId, static_cast<int>(e.value));
        break;
      default:
        sink.PutNoValue(e.scope, e.record, e.metricId);
        break;
    }
  }
}

}  // namespace plx
