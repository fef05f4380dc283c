#pragma once
// The parallel moving-window sweep's way into the output grids. Every worker
// writes the values of its windows through a cursor of its own; the cursors
// of one pass share one table of the pass's grids, read-only while the pass
// runs. A worker takes a run of windows side by side in one row at a time:
// their values are gathered window by window in the cursor (one short
// contiguous record per window, no map lookup, no virtual call of a grid),
// then written grid by grid, a stretch of one row of each, instead of one
// cell in each of hundreds of grids per window. Each window writes only its
// own centre cell, so the grids come out the same whatever the number of
// workers.

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/engines/results/IResultSink.h"

namespace plx {

// The grids of one pass by metric catalogue index and class key (the class
// code of a class metric, -1 for a landscape metric), each in a slot of its
// own.
class MovingWindowTargets {
 public:
  // Forgets every grid; `stride` is the total columns of the grids.
  void Reset(std::int64_t stride);
  // Adds the grid whose total cell (0, 0) is at `cells`; that cell, in the
  // grid's border, holds the grid's fill.
  void Add(std::int32_t metricIndex, std::int32_t key, float* cells);
  // Makes the table ready for Find; call once after the last Add.
  void Finish();
  // The slot of the metric and key, or -1.
  std::int32_t Find(std::int32_t metricIndex, std::int32_t key) const;
  std::int32_t Slots() const { return static_cast<std::int32_t>(entries_.size()); }
  float* Cells(std::int32_t slot) const { return entries_[static_cast<std::size_t>(slot)].cells; }
  // The fill of every slot's grid, slot after slot.
  const std::vector<float>& Fills() const { return fills_; }
  std::int64_t Stride() const { return stride_; }

 private:
  struct Entry {
    std::int32_t metricIndex;
    std::int32_t key;
    float* cells;
  };
  std::int64_t stride_ = 0;
  std::vector<Entry> entries_;               // by metric index, then key: the slots
  std::vector<std::uint32_t> firstOfMetric_;  // entries of index i: [first[i], first[i + 1])
  std::vector<float> fills_;
};

class CResultCursorMWA : public IResultSink {
 public:
  explicit CResultCursorMWA(const MovingWindowTargets& targets) : targets_(&targets) {}

  // The values of the next `count` windows, whose centres are the cells
  // (row, firstCol) to (row, firstCol + count - 1), each its grids' fill
  // until a value comes. Call Flush before the next run.
  void BeginRun(std::int32_t row, std::int32_t firstCol, std::int32_t count);
  // The centre column of the window whose values come next; one of the run's.
  void SetColumn(std::int32_t col) { window_ = col - firstCol_; }
  // Writes the run's values into the grids.
  void Flush();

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
  std::int32_t row_ = 0, firstCol_ = 0, count_ = 0, window_ = 0;
  std::vector<float> values_;  // window after window, one value per slot
};

}  // namespace plx
