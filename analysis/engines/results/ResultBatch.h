#pragma once
// Values put by metric writers that run on the worker threads, kept until the
// thread that owns the real sink hands them on.
//
// A sink is written by one thread (the result set has no lock), and the
// order of its strings and values is part of its output. So each block of
// patches (or each class) is written into a batch of its own on any thread,
// and the batches are handed to the sink one after the other in the order a
// single thread would have written them (IResultSink::PutBatch): the sink
// ends up the same, value for value.
//
// A batch keeps every value in one list, each record's values side by side
// and, once closed, sorted by metric id with a later value of an id in place
// of an earlier one, as a result set keeps them. Clearing keeps the list's
// room, so a worker writing block after block allocates nothing per record.

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/engines/results/IResultSink.h"

namespace plx {

// One stored value: its metric id, its result type (1 real, 2 code, 3 count,
// 4 no value) and its number (the code of a code value).
struct ResultValue {
  int metricId;
  int type;
  double value;
};

class ResultBatch : public IResultSink {
 public:
  // One key's scope and record, and where its values lie in the batch.
  struct Record {
    int scope;
    int record;
    std::size_t first;
    std::size_t count;
  };

  void PutNoValue(int scope, int record, int metricId) override;
  void PutCode(int scope, int record, int metricId, int code) override;
  // Texts belong in the sink's string table, which a batch has not got:
  // throws std::logic_error, as does AddString.
  void PutText(int scope, int record, int metricId, std::wstring text) override;
  void PutReal(int scope, int record, int metricId, double value) override;
  void PutCount(int scope, int record, int metricId, int value) override;
  int AddString(std::wstring text) override;

  // Sorts the last record's values; the writer calls it when the batch is
  // complete (a new record closes the one before).
  void Close();
  // The records in put order.
  const std::vector<Record>& Records() const { return records_; }
  // The first of a record's values, in metric id order once it is closed.
  const ResultValue* ValuesOf(const Record& r) const { return values_.data() + r.first; }
  // Empties the batch and keeps its room for the next block.
  void Clear() {
    records_.clear();
    values_.clear();
  }
  bool Empty() const { return records_.empty(); }

  // Puts every value, record by record, into the sink through its puts.
  void ReplayInto(IResultSink& sink) const;

 private:
  void Put(int scope, int record, int metricId, int type, double value);

  std::vector<Record> records_;
  std::vector<ResultValue> values_;
};

}  // namespace plx
