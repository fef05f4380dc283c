#pragma once
// Where metric values go. A value is keyed by (scope, record, metric id):
//   patch      scope = class code, record = patch id
//   class      scope = class code, record = -1
//   landscape  scope = -1,         record = -1
// Values of type code refer to texts registered with AddString.

#include <string>

namespace plx {

class ResultBatch;

class IResultSink {
 public:
  virtual void PutNoValue(int scope, int record, int metricId) = 0;
  virtual void PutCode(int scope, int record, int metricId, int code) = 0;
  virtual void PutText(int scope, int record, int metricId, std::wstring text) = 0;
  virtual void PutReal(int scope, int record, int metricId, double value) = 0;
  virtual void PutCount(int scope, int record, int metricId, int value) = 0;
  // Registers a text in the sink's string table and returns its code.
  virtual int AddString(std::wstring text) = 0;
  virtual ~IResultSink() = default;
  // Takes the values of a closed batch written on another thread
  // (ResultBatch.h) as if they were put one by one, which is what this
  // default does; a sink may take them faster, and may take the batch's value
  // lists over.
  virtual void PutBatch(ResultBatch& batch);
};

}  // namespace plx
