#pragma once
// Values put by metric writers that run on the worker threads, kept in put
// order until the thread that owns the real sink hands them on.
//
// A sink is written by one thread (the result set has no lock), and the
// order of its strings and values is part of its output. So each block of
// patches (or each class) is written into a batch of its own on any thread,
// and the batches are handed to the sink one after the other in the order a
// single thread would have written them (IResultSink::PutBatch): the sink
// ends up the same, value for value.

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/engines/IResultSink.h"

namespace plx {

class ResultBatch : public IResultSink {
 public:
  // One value as put: its key, its result type (1 real, 2 code, 3 count,
  // 4 no value) and its number (the code of a code value).
  struct Entry {
    int scope;
    int record;
    int metricId;
    int type;
    double value;
  };

  void PutNoValue(int scope, int record, int metricId) override;
  void PutCode(int scope, int record, int metricId, int code) override;
  // Texts belong in the sink's string table, which a batch has not got:
  // throws std::logic_error, as does AddString.
  void PutText(int scope, int record, int metricId, std::wstring text) override;
  void PutReal(int scope, int record, int metricId, double value) override;
  void PutCount(int scope, int record, int metricId, int value) override;
  int AddString(std::wstring text) override;

  const std::vector<Entry>& Entries() const { return entries_; }
  // Empties the batch and keeps its room for the next block.
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }

  // Puts every entry, in order, into the sink through its five puts.
  void ReplayInto(IResultSink& sink) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace plx
