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
// A batch keeps the values of each record (one key's scope and record) in
// a list of its own, sorted by metric id with a later value of an id in place
// of an earlier one, as a result set keeps them: the sorting and the lists'
// memory cost the worker thread, and a result set takes the lists over as
// they are.

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/engines/IResultSink.h"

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
  // The values of one record, in metric id order once the batch is closed.
  struct Record {
    int scope;
    int record;
    std::vector<ResultValue> values;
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
  // The records in put order, their values sorted once closed. A sink may
  // take the value lists (leaving them empty).
  std::vector<Record>& Records() { return records_; }
  const std::vector<Record>& Records() const { return records_; }
  // Empties the batch and keeps its room for the next block.
  void Clear() { records_.clear(); }
  bool Empty() const { return records_.empty(); }

  // Puts every value, record by record, into the sink through its puts.
  void ReplayInto(IResultSink& sink) const;

 private:
  void Put(int scope, int record, int metricId, int type, double value);
  // Sorts a record's values by metric id, the later of two equal ids kept,
  // and gives back the spare room of its list.
  static void Normalise(std::vector<ResultValue>& values);

  std::vector<Record> records_;
  // The size of the last record: the room the next one starts with, as the
  // writers put about as many values into every record of a level.
  std::size_t sizeHint_ = 0;
};

}  // namespace plx
