#pragma once
// The standard result set: every value of one analysed landscape or sample in
// memory, keyed scope -> record -> metric id, each level ascending. A record
// holds its numbers side by side in the set's value store, 8 bytes each,
// sorted by metric id; which metric and result type each number is, its
// layout, the set keeps once for every record of the same layout (a whole
// landscape's patches mostly share one). So a landscape's patches cost little
// more than their numbers and allocate nothing of their own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/engines/results/CResult.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/ResultBatch.h"
#include "analysis/engines/results/ResultValueStore.h"
#include "core/RunMemoryBudget.h"

namespace plx {

class CResultsetSTD : public IResultsetSTD {
 public:
  // The memory of one record beside its values: its node in the map of its
  // scope, as the allocator takes it.
  static std::size_t RecordBytes();
  CResultsetSTD(int runId, const std::wstring& name, int neighbourRule);
  // Removes the set's patch-ID grid when each of its files is still the one
  // the set was given (see SetPatchIdFile); errors are ignored.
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
  const WrittenGrid& GetPatchIdFiles() const override;
  void HoldPatchIdFile(std::shared_ptr<RunTempFolder> folder) override { patch_id_folder_ = std::move(folder); }
  bool HasLevel(int level) const override;
  bool WriteRows(std::wostream& adjacency, std::wostream& patch, std::wostream& cls,
                 std::wostream& land) const override;
  bool WriteHeader(std::wostream& stream, int level) const override;
  int GetNeighbourRule() const override { return neighbour_rule_; }
  std::size_t MemoryBytes() const override;
  void SetClassLabels(std::map<int, ClassLabel> labels) override { class_labels_ = std::move(labels); }
  void SetSamplePlace(std::shared_ptr<const SamplePlace> place) override { sample_place_ = std::move(place); }
  const SamplePlace* GetSamplePlace() const override { return sample_place_.get(); }
  void SetPatchClasses(std::vector<std::int32_t> classByPatchId) override {
    patch_classes_ = std::move(classByPatchId);
  }
  const std::vector<std::int32_t>& GetPatchClasses() const override { return patch_classes_; }
  ClassLabel GetClassLabel(int classCode) const override;

  // One header line each; nothing when the stream is not ready or the set has
  // no record of the level.
  void WritePatchHeader(std::wostream& stream) const { WriteHeader(stream, 2); }
  void WriteClassHeader(std::wostream& stream) const { WriteHeader(stream, 3); }
  void WriteLandHeader(std::wostream& stream) const { WriteHeader(stream, 4); }

 private:
  // One value as read: metric id, result type and number; the run id is the
  // set's own. A code value keeps its string-table code in `value` (every int
  // is exact as a double).
  using StoredValue = ResultValue;
  // What one number of a record is.
  struct Key {
    int metricId;
    int type;
    bool operator<(const Key& other) const {
      return metricId != other.metricId ? metricId < other.metricId : type < other.type;
    }
    bool operator==(const Key& other) const { return metricId == other.metricId && type == other.type; }
  };
  // A record's keys, ascending by metric id, each id once.
  using Layout = std::vector<Key>;
  // Where the numbers of one record lie in the store, and their layout.
  struct Record {
    ResultValueStore::Place place;
    std::uint32_t count = 0;
    std::uint32_t layout = 0;  // the empty layout
  };
  using RecordMap = std::map<int, Record>;
  using ScopeMap = std::map<int, RecordMap>;

  void Store(int scope, int record, int metricId, int type, double value);
  // The record under a key, made when there is none yet.
  Record& OpenRecord(int scope, int record);
  // Counts a record about to be made, charging the run's memory budget for
  // the next records' map nodes when those charged are used up (throws as
  // the budget does, nothing made).
  void ChargeNewRecord();
  // The stored value under a key into `out`; false when there is none.
  bool Find(int scope, int record, int metricId, StoredValue& out) const;
  bool FindIn(const Record& record, int metricId, StoredValue& out) const;
  const Layout& KeysOf(const Record& record) const { return *layouts_[record.layout]; }
  // The record's k-th value (k below its count).
  StoredValue ValueAt(const Record& record, std::size_t k) const;
  // The number of the layout made of these keys, kept from now on if new.
  std::uint32_t Intern(const Layout& keys);
  // The layout of `from` with the key put in (in place of one of its id).
  std::uint32_t WithKey(std::uint32_t from, const Key& key);
  // Gives the record room for one more value, moving its values to the end
  // of the store when they cannot grow where they are.
  double* Grow(Record& record);
  // Stores every record's values afresh, leaving out what moved records left.
  void Compact();
  static double NumericOf(const StoredValue& v);
  // The text of one stored value; throws when it cannot be made (a count
  // outside the int range, no memory).
  std::wstring FormatStored(const StoredValue& v) const;
  // The same text added to `out`; "ERR" when it cannot be made, with the
  // reason, of the value under scope and record, added to `failures`.
  void AppendStored(std::wstring& out, const StoredValue& v, int scope, int record,
                    std::vector<std::wstring>& failures) const;
  // The log line of a value under scope and record that reads "ERR": the set,
  // the value, its metric and the error being handled (call it inside the
  // catch block). Empty when not even this line can be made.
  std::wstring FormatFailure(int scope, int record, const StoredValue& v) const noexcept;
  std::vector<ResultItem> ItemsOf(int scope, int record, int skippedMetricId) const;

  // Only a whole-landscape set has a grid: a sampled run keeps millions of
  // sets without one.
  std::unique_ptr<WrittenGrid> patch_id_files_;
  std::shared_ptr<ILayer_INFO<int>> patch_id_info_;
  std::shared_ptr<RunTempFolder> patch_id_folder_;  // let go after the destructor removed the grid
  ScopeMap values_;
  ResultValueStore store_;
  // Every layout met, each once; layouts_ points at the keys of layout_ids_
  // (map keys never move), the first the empty layout.
  std::map<Layout, std::uint32_t> layout_ids_;
  std::vector<const Layout*> layouts_;
  // A layout with one key put in: the layout it becomes.
  std::map<std::tuple<std::uint32_t, int, int>, std::uint32_t> layout_steps_;
  // PutBatch's keys of the record at hand, and the layout of the one before.
  Layout batch_keys_;
  std::uint32_t last_batch_layout_ = 0;
  // Values left behind by records that moved to grow.
  std::size_t abandoned_ = 0;
  std::shared_ptr<IAdjMatrix> adjacency_;
  int run_id_;
  std::wstring name_;
  std::map<int, std::wstring> strings_;
  std::map<int, ClassLabel> class_labels_;
  std::shared_ptr<const SamplePlace> sample_place_;
  std::vector<std::int32_t> patch_classes_;
  bool has_patch_ = false;
  bool has_class_ = false;
  bool has_land_ = false;
  int neighbour_rule_;
  // Writers put one record's metrics one after the other: the record last
  // written is kept at hand (map nodes never move and nothing is erased).
  Record* last_record_ = nullptr;
  int last_scope_ = 0;
  int last_record_key_ = 0;
  // The records made, and those whose map nodes the run's memory budget was
  // charged for: the records of a landscape of a million patches are memory
  // of their own.
  std::size_t records_ = 0;
  std::size_t recordsCharged_ = 0;
  RunMemoryCharge recordsCharge_;
};

}  // namespace plx
