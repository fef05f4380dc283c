#pragma once
// The standard result set: every value of one analysed landscape or sample in
// memory, keyed scope -> record -> metric id, each level ascending. A record
// holds its values side by side in the set's value store, sorted by metric id
// in 16-byte entries, so a whole landscape's patches cost little more than
// their numbers and allocate nothing of their own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/engines/results/CResult.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/ResultBatch.h"
#include "analysis/engines/results/ResultValueStore.h"

namespace plx {

class CResultsetSTD : public IResultsetSTD {
 public:
  CResultsetSTD(int runId, const std::wstring& name, int neighbourRule);
  // Removes the set's patch-ID file, if it still exists; errors are ignored.
  ~CResultsetSTD() override;
  CResultsetSTD(const CResultsetSTD&) = delete;
  CResultsetSTD& operator=(const CResultsetSTD&) = delete;

  void PutNoValue(int scope, int record, int metricId) override;
  void PutCode(int scope, int record, int metricId, int code) override;
  // Keeps the text: it is registered in the string table and stored as a code.
  void PutText(int scope, int record, int metricId, std::wstring text) override;
  void PutReal(int scope, int record, int metricId, double value) override;
  void PutCount(int scope, int record, int metricId, int value) override;
  int AddString(std::wstring text) override;
  void PutBatch(ResultBatch& batch) override;

  int GetRunId() const override { return run_id_; }
  std::wstring GetName() const override { return name_; }
  std::shared_ptr<IAdjMatrix> GetAdjacency() const override { return adjacency_; }
  void SetAdjacency(std::shared_ptr<IAdjMatrix> table) override { adjacency_ = std::move(table); }

  bool WriteTextFiles(const CPathMaker& maker, bool adjacency, bool header) override;
  bool WriteToStreams(CResultStreamSet& streams, bool adjacency, bool header) override;

  std::vector<int> GetScopes() const override;
  std::vector<int> GetRecords(int scope) const override;
  std::map<int, int> GetPatchClassMap() const override;
  std::vector<int> GetMetricIds(int scope, int record) const override;
  std::wstring FormatValue(int scope, int record, int metricId) const override;
  std::map<int, double> GetMetricValues(bool classFlag, int metricId) const override;
  std::vector<ResultItem> GetPatchItems(int patchId) const override;
  std::vector<ResultItem> GetClassItems(int classCode) const override;
  std::shared_ptr<ILayer_INFO<int>> GetPatchIdInfo() const override { return patch_id_info_; }
  void SetPatchIdFile(const std::wstring& path, std::shared_ptr<ILayer_INT32> layer) override;
  bool HasLevel(int level) const override;
  bool WriteRows(std::wostream& adjacency, std::wostream& patch, std::wostream& cls,
                 std::wostream& land) const override;
  bool WriteHeader(std::wostream& stream, int level) const override;
  int GetNeighbourRule() const override { return neighbour_rule_; }
  std::size_t MemoryBytes() const override;
  void SetClassLabels(std::map<int, ClassLabel> labels) override { class_labels_ = std::move(labels); }
  ClassLabel GetClassLabel(int classCode) const override;

  // One header line each; nothing when the stream is not ready or the set has
  // no record of the level.
  void WritePatchHeader(std::wostream& stream) const { WriteHeader(stream, 2); }
  void WriteClassHeader(std::wostream& stream) const { WriteHeader(stream, 3); }
  void WriteLandHeader(std::wostream& stream) const { WriteHeader(stream, 4); }

 private:
  // One stored value in 16 bytes; the run id is the set's own. A code value
  // keeps its string-table code in `value` (every int is exact as a double).
  using StoredValue = ResultValue;
  // Where the values of one record lie in the store, ascending by metric id.
  struct Record {
    ResultValueStore::Place place;
    std::uint32_t count = 0;
  };
  // A record's values as a range.
  struct Values {
    const StoredValue* first;
    const StoredValue* last;
    const StoredValue* begin() const { return first; }
    const StoredValue* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
    bool empty() const { return first == last; }
  };
  using RecordMap = std::map<int, Record>;
  using ScopeMap = std::map<int, RecordMap>;

  void Store(int scope, int record, int metricId, int type, double value);
  // The record under a key, made when there is none yet.
  Record& OpenRecord(int scope, int record);
  // The stored value under a key; null when there is none.
  const StoredValue* Find(int scope, int record, int metricId) const;
  const StoredValue* FindIn(const Record& record, int metricId) const;
  Values ValuesOf(const Record& record) const;
  // Gives the record room for one more value, moving its values to the end
  // of the store when they cannot grow where they are.
  StoredValue* Grow(Record& record);
  // Stores every record's values afresh, leaving out what moved records left.
  void Compact();
  static double NumericOf(const StoredValue& v);
  // The text of one stored value; "ERR" when formatting fails.
  std::wstring FormatStored(const StoredValue& v) const;
  // The same text added to `out`.
  void AppendStored(std::wstring& out, const StoredValue& v) const;
  std::vector<ResultItem> ItemsOf(int scope, int record, int skippedMetricId) const;

  std::wstring patch_id_path_;
  std::shared_ptr<ILayer_INFO<int>> patch_id_info_;
  ScopeMap values_;
  ResultValueStore store_;
  // Values left behind by records that moved to grow.
  std::size_t abandoned_ = 0;
  std::shared_ptr<IAdjMatrix> adjacency_;
  int run_id_;
  std::wstring name_;
  std::map<int, std::wstring> strings_;
  std::map<int, ClassLabel> class_labels_;
  bool has_patch_ = false;
  bool has_class_ = false;
  bool has_land_ = false;
  int neighbour_rule_;
  // Writers put one record's metrics one after the other: the record last
  // written is kept at hand (map nodes never move and nothing is erased).
  Record* last_record_ = nullptr;
  int last_scope_ = 0;
  int last_record_key_ = 0;
};

}  // namespace plx
