#pragma once
// The parallel moving-window sweep's way into the output grids. Every worker
// writes the values of its windows through a cursor of its own, which knows
// the worker's current centre cell; the cursors of one pass share one table
// of the pass's grids, read-only while the pass runs. A value goes straight
// into the grid's cells (no map lookup, no virtual call of the grid), and each
// window writes only its own centre cell, so the grids come out the same
// whatever the number of workers.

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/engines/IResultSink.h"

namespace plx {

// The grids of one pass by metric catalogue index and class key (the class
// code of a class metric, -1 for a landscape metric).
class MovingWindowTargets {
 public:
  // Forgets every grid; `stride` is the total columns of the grids.
  void Reset(std::int64_t stride);
  // Adds the grid whose total cell (0, 0) is at `cells`.
  void Add(std::int32_t metricIndex, std::int32_t key, float* cells);
  // Makes the table ready for Find; call once after the last Add.
  void Finish();
  // The grid of the metric and key, or null.
  float* Find(std::int32_t metricIndex, std::int32_t key) const;
  std::int64_t Stride() const { return stride_; }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::int32_t metricIndex;
    std::int32_t key;
    float* cells;
  };
  std::int64_t stride_ = 0;
  std::vector<Entry> entries_;               // by metric index, then key
  std::vector<std::uint32_t> firstOfMetric_;  // entries of index i: [first[i], first[i + 1])
};

class CResultCursorMWA : public IResultSink {
 public:
  explicit CResultCursorMWA(const MovingWindowTargets& targets) : targets_(&targets) {}

  // The dataset cell (total grid) of the next values.
  void SetCell(std::int32_t row, std::int32_t col) { offset_ = row * targets_->Stride() + col; }

  // A real value of a metric with a grid in this pass goes into it, converted
  // to float. A metric id outside both id ranges throws the bare text "Bad id
  // or index", as the result set does.
  void PutReal(int scope, int record, int metricId, double value) override;
  // Only real values reach the grids.
  void PutNoValue(int, int, int) override {}
  void PutCode(int, int, int, int) override {}
  void PutText(int, int, int, std::wstring) override {}
  void PutCount(int, int, int, int) override {}
  int AddString(std::wstring) override { return 0; }

 private:
  const MovingWindowTargets* targets_;
  std::int64_t offset_ = 0;
};

}  // namespace plx
