#pragma once
// The writer of one class or landscape record of a result sink, shared by the
// metric groups of both levels: a metric's value reaches the sink only when
// the metric is selected, an undefined value is written as no value, and the
// median and range of a patch attribute are asked of the patch statistics
// once for both. Called once per metric of a record, far off any per-cell or
// per-patch loop.

#include <cstdint>
#include <functional>
#include <utility>

#include "analysis/engines/metrics/CPLX_Analyst.h"
#include "analysis/engines/results/IResultSink.h"

namespace plx {

class MetricRecord {
 public:
  // `selected` answers whether the model selects a metric id.
  MetricRecord(IResultSink& sink, int scope, int record, std::function<bool(int)> selected)
      : sink_(sink), scope_(scope), record_(record), selected_(std::move(selected)) {}

  bool Selected(int id) const { return selected_(id); }
  // Whether any id of [first, last] is selected.
  bool AnySelected(int first, int last) const {
    for (int id = first; id <= last; ++id)
      if (selected_(id)) return true;
    return false;
  }
  // Writes the value of a selected metric: a real, or no value when it is not
  // finite. Nothing for a metric that is not selected.
  void Put(int id, double value) {
    if (selected_(id)) metric::PutRealOrNone(sink_, scope_, record_, id, value);
  }
  // Writes no value for a selected metric.
  void None(int id) {
    if (selected_(id)) sink_.PutNoValue(scope_, record_, id);
  }
  // The median (at mdId) and range (at mdId + 1) of patch attribute `code`
  // over the patches of `holder` (a class or the landscape), times `scale`;
  // the statistics are not asked for when neither is selected.
  template <typename Holder>
  void MedianRange(Holder& holder, int mdId, std::int32_t code, double scale) {
    if (!Selected(mdId) && !Selected(mdId + 1)) return;
    const double median = holder.GetPatchStatistic(code);
    Put(mdId, median * scale);
    Put(mdId + 1, (holder.patchStatistic.maximum - holder.patchStatistic.minimum) * scale);
  }

 private:
  IResultSink& sink_;
  int scope_;
  int record_;
  std::function<bool(int)> selected_;
};

}  // namespace plx
