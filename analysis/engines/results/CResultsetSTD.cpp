#include "analysis/engines/results/CResultsetSTD.h"

#include "analysis/scan/SamplePlace.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/CResult.h"
#include "analysis/engines/results/CResultFileCommit.h"
#include "analysis/engines/results/CResultStreamSet.h"
#include "analysis/engines/results/GridFiles.h"
#include "analysis/engines/results/PatchIdGrid.h"
#include "analysis/engines/results/ResultBatch.h"
#include "analysis/engines/results/StringDecoder.h"
#include "analysis/scan/IAdjMatrix.h"
#include "analysis/scan/SamplePlace.h"
#include "core/CLayer_INFO.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/OrderedBlocks.h"
#include "core/RunMemoryBudget.h"
#include "core/TextUtil.h"
#include "core/WorkerThreads.h"
#include "model/MetricAcronyms.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

const wchar_t* const kSeparator = L" , ";
const wchar_t* const kLineEnd = L"\r\n";

// Records formatted by one worker at a time while writing result text.
constexpr std::size_t kRecordsPerPiece = 128;

// What a node of a standard ordered map costs beyond its value: three
// pointers and the colour, as the common implementations lay it out.
constexpr std::size_t kMapNode = 4 * sizeof(void*);

// What an allocation of `bytes` takes from the C library's heap: its size
// with the chunk's header, rounded up to the heap's alignment, and never
// less than the smallest chunk; large ones are mapped in whole pages. A set
// of a few records is mostly small nodes, which cost a good deal more than
// their contents.
std::size_t HeapBytes(std::size_t bytes) {
  if (bytes == 0) return 0;
  constexpr std::size_t kMapped = 128 * 1024;
  if (bytes >= kMapped) return (bytes + sizeof(std::size_t) + 4095) / 4096 * 4096;
  return std::max<std::size_t>(4 * sizeof(void*), (bytes + sizeof(std::size_t) + 15) / 16 * 16);
}

// The heap block of a text beyond the string object (none while the text
// fits in the object itself).
std::size_t TextBytes(const std::wstring& text) {
  return text.capacity() * sizeof(wchar_t) < sizeof(std::wstring) - sizeof(wchar_t)
             ? 0
             : HeapBytes((text.capacity() + 1) * sizeof(wchar_t));
}

template <class Map>
std::size_t NodeBytes(const Map& map) {
  return map.size() * HeapBytes(kMapNode + sizeof(typename Map::value_type));
}

template <class Vector>
std::size_t VectorBytes(const Vector& v) {
  return HeapBytes(v.capacity() * sizeof(typename Vector::value_type));
}

// The most records charged to the run's memory budget at once, as records
// are made.
constexpr std::size_t kMostRecordsCharged = 4096;

// Decodes codes through the string table of one set while one value is
// formatted; an unknown code reads as an empty text.
class ResultStringDecoder : public StringDecoder {
 public:
  explicit ResultStringDecoder(const std::map<int, std::wstring>& table) : table_(table) {}
  std::wstring Decode(int code) const override {
    const auto it = table_.find(code);
    return it == table_.end() ? std::wstring() : it->second;
  }
  std::wstring Decode(const std::wstring&) const override { return L"OOPS"; }

 private:
  const std::map<int, std::wstring>& table_;
};

bool IsPatchRecord(int scope, int record) { return scope != -1 && record != -1; }
bool IsClassRecord(int scope, int record) { return scope != -1 && record == -1; }
bool IsLandRecord(int scope, int record) { return scope == -1 && record == -1; }

// The text of the exception being handled; call it inside a catch block.
std::wstring CurrentErrorText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return WidenString(e.what());
  } catch (...) {
    return L"unknown error";
  }
}

// Posts an error line. A line that cannot be posted (no memory left even for
// it) is dropped: the "ERR" it explains stands all the same.
void LogErrorLine(const std::wstring& text) noexcept {
  if (text.empty()) return;
  try {
    LogError(text);
  } catch (...) {
  }
}

// Flushes a stream that was ready and tells whether it is still sound.
bool StillSound(std::wostream& stream, bool wasReady) {
  if (!wasReady) return true;
  stream.flush();
  return !stream.fail();
}

}  // namespace

bool IsStreamReady(std::wostream& stream) {
  if (!stream.good()) return false;
  if (auto* file = dynamic_cast<std::wfilebuf*>(stream.rdbuf())) return file->is_open();
  return stream.rdbuf() != nullptr;
}

std::uint64_t LeastPatchRecordsBytes(std::uint64_t patches, std::uint32_t values) {
  return patches * (CResultsetSTD::RecordBytes() + std::uint64_t{values} * sizeof(double));
}

std::shared_ptr<IResultsetSTD> MakeResultsetSTD(int runId, const std::wstring& name,
                                                int neighbourRule) {
  return std::make_shared<CResultsetSTD>(runId, name, neighbourRule);
}

CResultsetSTD::CResultsetSTD(int runId, const std::wstring& name, int neighbourRule)
    : run_id_(runId), name_(name), neighbour_rule_(neighbourRule) {
  Intern(Layout());
}

CResultsetSTD::~CResultsetSTD() {
  // The grid goes with every file of its format (a header beside the data),
  // but only while each is the file written: what another program put under
  // its names is that program's.
  if (!patch_id_files_) return;
  const WrittenGrid::State state = patch_id_files_->Remove();
  if (state == WrittenGrid::State::kIntact) return;
  try {
    const std::wstring change = PatchIdGridChangeText(name_, state);
    if (state == WrittenGrid::State::kReplaced)
      Log(LOG_WARNING, FormatText(L"%s, so it is left where it is: %s", change, patch_id_files_->Path()));
    else
      Log(LOG_INFO, FormatText(L"%s: %s", change, patch_id_files_->Path()));
  } catch (...) {
    // No memory for the line: the grid stays all the same.
  }
}

CResultsetSTD::Record& CResultsetSTD::OpenRecord(int scope, int record) {
  if (last_record_ && scope == last_scope_ && record == last_record_key_) return *last_record_;
  RecordMap& records = values_[scope];
  // Writers go through a scope's records in ascending order, so a new record
  // mostly goes last, where the map takes it without a search.
  const bool last = !records.empty() && records.rbegin()->first < record;
  if (last || !records.count(record)) ChargeNewRecord();
  const auto at = last ? records.emplace_hint(records.end(), record, Record()) : records.try_emplace(record).first;
  last_record_ = &at->second;
  last_scope_ = scope;
  last_record_key_ = record;
  return *last_record_;
}

std::size_t CResultsetSTD::RecordBytes() { return HeapBytes(kMapNode + sizeof(RecordMap::value_type)); }

void CResultsetSTD::ChargeNewRecord() {
  if (records_ == recordsCharged_) {
    // An eighth more than made so far, up to a block: a sample's set of a
    // few records is charged for a few, and a landscape's for few more than
    // it makes.
    const std::size_t more = std::clamp<std::size_t>(records_ / 8, 4, kMostRecordsCharged);
    recordsCharge_.Add(more * RecordBytes());
    recordsCharged_ += more;
  }
  ++records_;
}

CResultsetSTD::StoredValue CResultsetSTD::ValueAt(const Record& record, std::size_t k) const {
  const Key& key = KeysOf(record)[k];
  return StoredValue{key.metricId, key.type, store_.At(record.place)[k]};
}

std::uint32_t CResultsetSTD::Intern(const Layout& keys) {
  const auto found = layout_ids_.find(keys);
  if (found != layout_ids_.end()) return found->second;
  const auto id = static_cast<std::uint32_t>(layouts_.size());
  layouts_.push_back(&layout_ids_.emplace(keys, id).first->first);
  return id;
}

std::uint32_t CResultsetSTD::WithKey(std::uint32_t from, const Key& key) {
  const auto step = std::make_tuple(from, key.metricId, key.type);
  const auto known = layout_steps_.find(step);
  if (known != layout_steps_.end()) return known->second;
  Layout keys = *layouts_[from];
  const auto at = std::lower_bound(keys.begin(), keys.end(), key.metricId,
                                   [](const Key& k, int id) { return k.metricId < id; });
  if (at != keys.end() && at->metricId == key.metricId)
    *at = key;
  else
    keys.insert(at, key);
  const std::uint32_t to = Intern(keys);
  layout_steps_.emplace(step, to);
  return to;
}

double* CResultsetSTD::Grow(Record& record) {
  if (store_.Extend(record.place, record.count)) return store_.At(record.place);
  // Only the record written last can grow where it is: any other moves to the
  // end, and once more would be left behind than kept, all are stored afresh.
  const std::size_t left = abandoned_ + record.count;
  if (left > 4096 && 2 * left > store_.Used()) {
    Compact();
    if (store_.Extend(record.place, record.count)) return store_.At(record.place);
  }
  const ResultValueStore::Place moved = store_.Add(record.count + 1);
  if (record.count > 0) std::copy_n(store_.At(record.place), record.count, store_.At(moved));
  abandoned_ += record.count;
  record.place = moved;
  return store_.At(record.place);
}

void CResultsetSTD::Compact() {
  ResultValueStore fresh;
  for (auto& scope : values_) {
    for (auto& entry : scope.second) {
      Record& r = entry.second;
      if (r.count == 0) continue;
      const ResultValueStore::Place at = fresh.Add(r.count);
      std::copy_n(store_.At(r.place), r.count, fresh.At(at));
      r.place = at;
    }
  }
  store_ = std::move(fresh);
  abandoned_ = 0;
}

void CResultsetSTD::Store(int scope, int record, int metricId, int type, double value) {
  Record& r = OpenRecord(scope, record);
  const Layout& keys = KeysOf(r);
  const std::size_t k = static_cast<std::size_t>(
      std::lower_bound(keys.begin(), keys.end(), metricId, [](const Key& key, int id) { return key.metricId < id; }) -
      keys.begin());
  if (k < keys.size() && keys[k].metricId == metricId) {
    if (keys[k].type != type) r.layout = WithKey(r.layout, Key{metricId, type});
    store_.At(r.place)[k] = value;
    return;
  }
  r.layout = WithKey(r.layout, Key{metricId, type});
  double* const values = Grow(r);
  std::move_backward(values + k, values + r.count, values + r.count + 1);
  values[k] = value;
  ++r.count;
  if (scope > 0 && record > 0) has_patch_ = true;
  if (scope > 0 && record < 0) has_class_ = true;
  if (scope < 0 && record < 0) has_land_ = true;
}

void CResultsetSTD::PutBatch(ResultBatch& batch) {
  for (const ResultBatch::Record& r : batch.Records()) {
    RecordMap& records = values_[r.scope];
    const ResultValue* values = batch.ValuesOf(r);
    // A record new to the set, after the last one of its scope, is copied
    // whole: its values are sorted already. Any other goes value by value.
    if (r.count == 0 || (!records.empty() && records.rbegin()->first >= r.record)) {
      for (std::size_t i = 0; i < r.count; ++i) Store(r.scope, r.record, values[i].metricId, values[i].type, values[i].value);
      continue;
    }
    // Mostly the layout of the record before.
    Layout& keys = batch_keys_;
    keys.resize(r.count);
    for (std::size_t i = 0; i < r.count; ++i) keys[i] = Key{values[i].metricId, values[i].type};
    Record stored;
    stored.count = static_cast<std::uint32_t>(r.count);
    stored.layout = last_batch_layout_ < layouts_.size() && *layouts_[last_batch_layout_] == keys
                        ? last_batch_layout_
                        : Intern(keys);
    last_batch_layout_ = stored.layout;
    ChargeNewRecord();
    stored.place = store_.Add(stored.count);
    double* const numbers = store_.At(stored.place);
    for (std::size_t i = 0; i < r.count; ++i) numbers[i] = values[i].value;
    records.emplace_hint(records.end(), r.record, stored);
    if (r.scope > 0 && r.record > 0) has_patch_ = true;
    if (r.scope > 0 && r.record < 0) has_class_ = true;
    if (r.scope < 0 && r.record < 0) has_land_ = true;
  }
}

void CResultsetSTD::PutNoValue(int scope, int record, int metricId) {
  Store(scope, record, metricId, RESULT_NO_VALUE, 0.0);
}

void CResultsetSTD::PutCode(int scope, int record, int metricId, int code) {
  Store(scope, record, metricId, RESULT_CODE, static_cast<double>(code));
}

void CResultsetSTD::PutText(int scope, int record, int metricId, std::wstring text) {
  // No writer calls this today; registering the text keeps it printable as
  // itself rather than as whatever text code 0 happens to hold.
  const int code = AddString(std::move(text));
  Store(scope, record, metricId, RESULT_CODE, static_cast<double>(code));
}

void CResultsetSTD::PutReal(int scope, int record, int metricId, double value) {
  Store(scope, record, metricId, RESULT_REAL, value);
}

void CResultsetSTD::PutCount(int scope, int record, int metricId, int value) {
  Store(scope, record, metricId, RESULT_COUNT, static_cast<double>(value));
}

bool CResultsetSTD::FindIn(const Record& record, int metricId, StoredValue& out) const {
  const Layout& keys = KeysOf(record);
  const auto at =
      std::lower_bound(keys.begin(), keys.end(), metricId, [](const Key& key, int id) { return key.metricId < id; });
  if (at == keys.end() || at->metricId != metricId) return false;
  out = ValueAt(record, static_cast<std::size_t>(at - keys.begin()));
  return true;
}

bool CResultsetSTD::Find(int scope, int record, int metricId, StoredValue& out) const {
  const auto s = values_.find(scope);
  if (s == values_.end()) return false;
  const auto r = s->second.find(record);
  if (r == s->second.end()) return false;
  return FindIn(r->second, metricId, out);
}

double CResultsetSTD::NumericOf(const StoredValue& v) {
  return (v.type == RESULT_REAL || v.type == RESULT_COUNT) ? v.value : -999.0;
}

std::wstring CResultsetSTD::FormatStored(const StoredValue& v) const {
  const ResultStringDecoder decoder(strings_);
  const bool isCode = v.type == RESULT_CODE;
  return CResult::FormatFields(v.type, isCode ? 0.0 : v.value, isCode ? static_cast<int>(v.value) : 0, decoder, -1);
}

std::wstring CResultsetSTD::FormatFailure(int scope, int record, const StoredValue& v) const noexcept {
  try {
    return FormatText(L"Result set %s: the value %.15g of %s (scope %d, record %d) cannot be written as text and "
                      L"reads \"ERR\": %s",
                      name_, v.value, GetMetricAcronym(v.metricId), scope, record, CurrentErrorText());
  } catch (...) {
    return std::wstring();
  }
}

int CResultsetSTD::AddString(std::wstring text) {
  const int code = static_cast<int>(strings_.size());
  strings_[code] = std::move(text);
  return code;
}

std::vector<int> CResultsetSTD::GetScopes() const {
  std::vector<int> scopes;
  for (const auto& s : values_) {
    if (s.first > 0) scopes.push_back(s.first);
  }
  return scopes;
}

std::vector<int> CResultsetSTD::GetRecords(int scope) const {
  std::vector<int> records;
  const auto it = values_.find(scope);
  if (it == values_.end()) return records;
  for (const auto& r : it->second) records.push_back(r.first);
  return records;
}

std::map<int, int> CResultsetSTD::GetPatchClassMap() const {
  std::map<int, int> map;
  for (int scope : GetScopes()) {
    for (int record : GetRecords(scope)) map[record] = scope;
  }
  return map;
}

ClassLabel CResultsetSTD::GetClassLabel(int classCode) const {
  const auto found = class_labels_.find(classCode);
  return found != class_labels_.end() ? found->second : ClassLabel{classCode, L""};
}

std::vector<int> CResultsetSTD::GetMetricIds(int scope, int record) const {
  std::vector<int> ids;
  const auto s = values_.find(scope);
  if (s == values_.end()) return ids;
  const auto r = s->second.find(record);
  if (r == s->second.end()) return ids;
  const Layout& keys = KeysOf(r->second);
  ids.reserve(keys.size());
  for (const Key& key : keys) ids.push_back(key.metricId);
  return ids;
}

std::wstring CResultsetSTD::FormatValue(int scope, int record, int metricId) const {
  StoredValue v{metricId, RESULT_NO_VALUE, 0.0};
  try {
    return Find(scope, record, metricId, v) ? FormatStored(v) : L"R_ERR";
  } catch (...) {
    LogErrorLine(FormatFailure(scope, record, v));
    return L"ERR";
  }
}

std::map<int, double> CResultsetSTD::GetMetricValues(bool classFlag, int metricId) const {
  std::map<int, double> result;
  if (!classFlag) {
    for (const auto& s : values_) {
      for (const auto& r : s.second) {
        StoredValue v;
        if (FindIn(r.second, metricId, v)) result.emplace(r.first, NumericOf(v));
      }
    }
    return result;
  }
  std::map<int, double> classValues;
  for (const auto& s : values_) {
    const auto r = s.second.find(-1);
    if (r == s.second.end()) continue;
    StoredValue v;
    if (FindIn(r->second, metricId, v)) classValues[s.first] = NumericOf(v);
  }
  // A class without a value leaves its patches out (they have none, which
  // is not 0), and the class record itself is no patch.
  for (const auto& s : values_) {
    const auto c = classValues.find(s.first);
    if (c == classValues.end()) continue;
    for (const auto& r : s.second)
      if (r.first > 0) result[r.first] = c->second;
  }
  return result;
}

std::vector<ResultItem> CResultsetSTD::ItemsOf(int scope, int record, int skippedMetricId) const {
  std::vector<ResultItem> items;
  for (int id : GetMetricIds(scope, record)) {
    if (id == skippedMetricId) continue;
    items.push_back({id, FormatValue(scope, record, id), GetMetricAcronym(id)});
  }
  return items;
}

std::vector<ResultItem> CResultsetSTD::GetPatchItems(int patchId) const {
  for (const auto& s : values_) {
    if (s.second.count(patchId)) return ItemsOf(s.first, patchId, metric::pLID);
  }
  return {{-1, L"NO VALUE", L"NO METRIC"}};
}

std::vector<ResultItem> CResultsetSTD::GetClassItems(int classCode) const {
  const auto s = values_.find(classCode);
  if (s == values_.end() || !s->second.count(-1)) return {{-1, L"NO VALUE", L"NO METRIC"}};
  return ItemsOf(classCode, -1, metric::cLID);
}

const WrittenGrid& CResultsetSTD::GetPatchIdFiles() const {
  static const WrittenGrid none;
  return patch_id_files_ ? *patch_id_files_ : none;
}

void CResultsetSTD::SetPatchIdFile(const std::wstring& path, std::shared_ptr<ILayer_INT32> layer) {
  patch_id_files_ = std::make_unique<WrittenGrid>(path, ListGridFiles(path));
  auto info = CopyLayerInfoINT32(layer ? layer->GetInfo() : nullptr, true);
  info->SetNameExternal(path.c_str());
  patch_id_info_ = info;
}


std::size_t CResultsetSTD::MemoryBytes() const {
  // The set and its shared pointer's count are one block (MakeResultsetSTD).
  std::size_t bytes = HeapBytes(sizeof(*this) + 2 * sizeof(void*)) + TextBytes(name_);
  if (patch_id_files_) {
    // Its path, its folder's and each file's, about as long as the path.
    const std::size_t files = patch_id_files_->Files().size();
    bytes += HeapBytes(sizeof(WrittenGrid)) + (2 + files) * TextBytes(patch_id_files_->Path()) +
             HeapBytes(files * (sizeof(std::wstring) + 64));
  }
  bytes += NodeBytes(values_);
  for (const auto& scope : values_) bytes += NodeBytes(scope.second);
  bytes += store_.Bytes();
  bytes += NodeBytes(layout_ids_);
  for (const auto& layout : layout_ids_) bytes += VectorBytes(layout.first);
  bytes += VectorBytes(layouts_) + NodeBytes(layout_steps_) + VectorBytes(batch_keys_);
  bytes += NodeBytes(strings_);
  for (const auto& text : strings_) bytes += TextBytes(text.second);
  bytes += NodeBytes(class_labels_);
  // The place and its shared pointer's count are one block; the map's name
  // is shared by every sample of the map.
  if (sample_place_) bytes += HeapBytes(sizeof(SamplePlace) + 2 * sizeof(void*));
  for (const auto& label : class_labels_) bytes += TextBytes(label.second.name);
  if (adjacency_) bytes += HeapBytes(2 * sizeof(std::wstring)) + TextBytes(adjacency_->GetText());
  bytes += VectorBytes(patch_classes_);
  return bytes;
}

bool CResultsetSTD::HasLevel(int level) const {
  switch (level) {
    case 2:
      return has_patch_;
    case 3:
      return has_class_;
    case 4:
      return has_land_;
    default:
      return false;
  }
}

bool CResultsetSTD::WriteHeader(std::wostream& stream, int level) const {
  if (!IsStreamReady(stream)) return false;
  bool (*wanted)(int, int) = nullptr;
  switch (level) {
    case 2:
      wanted = IsPatchRecord;
      break;
    case 3:
      wanted = IsClassRecord;
      break;
    case 4:
      wanted = IsLandRecord;
      break;
    default:
      return false;
  }
  for (const auto& s : values_) {
    for (const auto& r : s.second) {
      if (!wanted(s.first, r.first) || r.second.count == 0) continue;
      bool first = true;
      for (const Key& key : KeysOf(r.second)) {
        if (!first) stream << kSeparator;
        stream << GetMetricAcronym(key.metricId);
        first = false;
      }
      stream << kLineEnd;
      return true;
    }
  }
  return false;
}

void CResultsetSTD::AppendStored(std::wstring& out, const StoredValue& v, int scope, int record,
                                std::vector<std::wstring>& failures) const {
  if (v.type == RESULT_CODE) {
    // A code not in the string table reads as an empty text.
    const auto it = strings_.find(static_cast<int>(v.value));
    if (it != strings_.end()) out.append(it->second);
    return;
  }
  try {
    CResult::AppendNumber(out, v.type, v.value);
  } catch (...) {
    out.append(L"ERR");
    failures.push_back(FormatFailure(scope, record, v));
  }
}

bool CResultsetSTD::WriteRows(std::wostream& adjacency, std::wostream& patch, std::wostream& cls,
                              std::wostream& land) const {
  const bool adjReady = IsStreamReady(adjacency);
  if (adjReady && adjacency_) adjacency << adjacency_->GetText();

  const bool patchReady = IsStreamReady(patch);
  const bool classReady = IsStreamReady(cls);
  const bool landReady = IsStreamReady(land);

  // The records in walk order (scopes, then records, ascending), a few
  // hundred at a time: each piece is formatted into wide text on a worker
  // thread, and the pieces are written in order. A record's values form one
  // line of the file of its level; a record without values, or of a level
  // whose stream is not ready, writes nothing. The lines of values that read
  // "ERR" are logged as their piece is written, so in the order of the file.
  struct Piece {
    std::vector<std::pair<int, const RecordMap::value_type*>> records;  // scope, record
    std::wstring text[3];                                              // patch, class, landscape lines
    std::vector<std::wstring> failures;                                // why values read "ERR"
  };
  std::wostream* const targets[3] = {&patch, &cls, &land};
  const bool ready[3] = {patchReady, classReady, landReady};
  auto scope = values_.begin();
  RecordMap::const_iterator record;
  if (scope != values_.end()) record = scope->second.begin();
  // The pieces are formatted in the task arena of the caller, who holds the
  // save to the run's thread count (WriteToStreams, WriteResultSets): one
  // arena for a whole save, not one per set. An arena made and dropped for
  // each of tens of thousands of sets grew the program by kilobytes a set
  // while the save went on.
  ForEachPieceInOrder<Piece>(
        [&](Piece& piece) {
          piece.records.clear();
          while (scope != values_.end() && piece.records.size() < kRecordsPerPiece) {
            if (record == scope->second.end()) {
              if (++scope != values_.end()) record = scope->second.begin();
              continue;
            }
            piece.records.emplace_back(scope->first, &*record);
            ++record;
          }
          return !piece.records.empty();
        },
        [&](Piece& piece) {
          for (std::wstring& t : piece.text) t.clear();
          piece.failures.clear();
          for (const auto& [scopeKey, entry] : piece.records) {
            const int level = entry->first != -1 ? 0 : scopeKey != -1 ? 1 : 2;
            if (!ready[level] || entry->second.count == 0) continue;
            std::wstring& line = piece.text[level];
            bool first = true;
            for (std::size_t k = 0; k < entry->second.count; ++k) {
              if (!first) line.append(kSeparator);
              AppendStored(line, ValueAt(entry->second, k), scopeKey, entry->first, piece.failures);
              first = false;
            }
            line.append(kLineEnd);
          }
        },
        [&](Piece& piece) {
          for (const std::wstring& failure : piece.failures) LogErrorLine(failure);
          for (int level = 0; level < 3; ++level)
            if (!piece.text[level].empty())
              targets[level]->write(piece.text[level].data(), static_cast<std::streamsize>(piece.text[level].size()));
        });

  bool sound = StillSound(adjacency, adjReady);
  sound = StillSound(patch, patchReady) && sound;
  sound = StillSound(cls, classReady) && sound;
  sound = StillSound(land, landReady) && sound;
  return sound;
}

bool CResultsetSTD::WriteToStreams(CResultStreamSet& streams, bool adjacency, bool header) {
  std::wofstream unopened;
  std::wofstream& patch = streams.patch ? *streams.patch : unopened;
  std::wofstream& cls = streams.classes ? *streams.classes : unopened;
  std::wofstream& land = streams.landscape ? *streams.landscape : unopened;
  if (header) {
    WriteHeader(patch, 2);
    WriteHeader(cls, 3);
    WriteHeader(land, 4);
  }
  std::wofstream& adj = (adjacency && adjacency_ && streams.adjacency) ? *streams.adjacency : unopened;
  // Saving runs on the thread that asks for it (the program's window thread
  // after a run), within the run's thread count all the same.
  return RunOnWorkerThreads([&] { return WriteRows(adj, patch, cls, land); });
}

bool CResultsetSTD::WriteTextFiles(const CPathMaker& maker, bool adjacency, bool header) {
  const std::wstring base = maker.GetBasePath();
  if (base.empty()) {
    LogError(L"Error writing output files on disk");
    return false;
  }
  CResultFileCommit files;
  // No adjacency file without a table to fill it.
  if (!files.OpenTextFiles(base, adjacency && adjacency_)) return false;
  WriteToStreams(files.Streams(), adjacency, header);
  if (!files.Commit()) {
    LogError(L"Error writing output files on disk");
    return false;
  }
  return true;
}

}  // namespace plx
