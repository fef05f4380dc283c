/*
 * Implements the model as a front over its current scenario: options, numbers, strings, metric
 * selections and tables are read and written by id through current_, so selecting another scenario
 * changes what all those calls see. The model itself keeps its id, name, description, dataset,
 * batch and a copy of the analysis type. Getters that return a status fill an output argument; the
 * ones that return a value wrap them, starting from false, zero or an empty string and dropping
 * the status.
 */
#include "model/CModel_CAT.h"

#include <boost/numeric/conversion/cast.hpp>

#include "core/IChangeTracker.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

// The model format version, made once.
const std::wstring& ModelVersion() {
  static const std::wstring version = L"4.2";
  return version;
}
}  // namespace

// The one scenario made here is also the current one, so the calls passed on through current_ have
// an object to reach from the start.
CModel_CAT::CModel_CAT(std::int32_t kind, ModelMakers makers) : kind_(kind), makers_(std::move(makers)) {
  std::shared_ptr<IScenario> scenario = CreateScenario(L"default");
  scenarios_.push_back(scenario);
  current_ = scenario;
}

std::wstring CModel_CAT::GetVersion() { return ModelVersion(); }

void CModel_CAT::SetModelId(std::int32_t id) {
  // The comparison has to come before the assignment, after which it would always find the two
  // equal. The tracker is called in either case and told by the flag whether anything changed; the
  // name and description setters work alike.
  GetChangeTracker()->NotifyChanged(id != model_id_);
  model_id_ = id;
}

void CModel_CAT::SetName(const std::wstring& name) {
  GetChangeTracker()->NotifyChanged(name != name_);
  name_ = name;
}

void CModel_CAT::SetDescription(const std::wstring& description) {
  GetChangeTracker()->NotifyChanged(description != description_);
  description_ = description;
}

std::int32_t CModel_CAT::GetAnalysisType() {
  // The scenario's stored number is the source and analysis_type_ only a copy of it. After a
  // switch of scenario the answer is therefore the new scenario's type, and the copy follows on
  // this call.
  const std::int32_t type = GetNumericIntValue(numeric::ANALYSIS_TYPE, 0);
  // Written only when it changed: the analysis of samples asks from several
  // threads at once, which must then only read.
  if (type != analysis_type_) analysis_type_ = type;
  return type;
}

int CModel_CAT::SetAnalysisType(std::int32_t type) {
  // Compares with the copy, which GetAnalysisType brings in line with the stored number whenever
  // it is asked.
  GetChangeTracker()->NotifyChanged(type != analysis_type_);
  analysis_type_ = type;
  return PutNumericInt(numeric::ANALYSIS_TYPE, type);
}

// Tells the caller of a change by its result and leaves the change tracker out, unlike the setters
// above.
bool CModel_CAT::SetFlag(bool flag) {
  const bool changed = flag != flag_;
  flag_ = flag;
  return changed;
}

std::map<int, std::wstring> CModel_CAT::GetClassNames() {
  std::map<int, std::wstring> names;
  std::shared_ptr<ITable_ClassDescriptors> descriptors = GetClassDescriptors();
  if (!descriptors) return names;
  // The end index is excluded. An index without a descriptor is left out of the map, so its keys
  // can have gaps; with no descriptor table at all the map is empty.
  for (std::int32_t i = descriptors->FirstIndex(); i < descriptors->EndIndex(); ++i) {
    std::shared_ptr<IClassDescriptor> descriptor = descriptors->At(i);
    if (descriptor) names[i] = descriptor->GetName();
  }
  return names;
}

std::map<int, std::wstring> CModel_CAT::GetMetricAcronyms() {
  std::map<int, std::wstring> out;
  for (const auto& entry : current_->GetMetrics()->GetAcronyms()) out[entry.first] = entry.second;
  return out;
}

int CModel_CAT::SetMetricSelected(std::int32_t id, bool selected) {
  return current_->GetMetrics()->SetSelected(id, selected);
}
int CModel_CAT::SetOption(std::int32_t id, bool value) { return current_->GetOptions()->Set(id, value); }
int CModel_CAT::SetNumericInt(std::int32_t id, std::int32_t value) {
  return current_->GetNumerics()->SetInt(id, value);
}
int CModel_CAT::SetNumeric(std::int32_t id, double value) { return current_->GetNumerics()->SetDouble(id, value); }
int CModel_CAT::SetString(std::int32_t id, const std::wstring& value) {
  return current_->GetStrings()->Set(id, value);
}
int CModel_CAT::GetMetricSelected(std::int32_t id, bool& selected) {
  return current_->GetMetrics()->GetSelected(id, selected);
}
int CModel_CAT::GetOption(std::int32_t id, bool& value) { return current_->GetOptions()->Get(id, value); }
int CModel_CAT::GetNumericInt(std::int32_t id, std::int32_t& value) {
  return current_->GetNumerics()->GetInt(id, value);
}
int CModel_CAT::GetNumeric(std::int32_t id, double& value) { return current_->GetNumerics()->GetDouble(id, value); }
int CModel_CAT::GetString(std::int32_t id, std::wstring& value) { return current_->GetStrings()->Get(id, value); }

// The status is dropped: when the read fails, the starting false stands, so a metric slot without
// an entry reads as not selected. The second argument is ignored, here and in the getters below.
bool CModel_CAT::IsMetricSelected(std::int32_t id, std::int32_t) {
  bool value = false;
  GetMetricSelected(id, value);
  return value;
}

bool CModel_CAT::IsOptionSet(std::int32_t id, std::int32_t) {
  bool value = false;
  GetOption(id, value);
  return value;
}

std::int32_t CModel_CAT::GetNumericIntValue(std::int32_t id, std::int32_t) {
  std::int32_t value = 0;
  GetNumericInt(id, value);
  return value;
}

// If a read fails without storing a value, the result is 0.0, which ParameterNotSet takes for a
// value that is set. Use GetNumeric and its status where the difference matters.
double CModel_CAT::GetNumericValue(std::int32_t id, std::int32_t) {
  double value = 0.0;
  GetNumeric(id, value);
  return value;
}

std::wstring CModel_CAT::GetStringValue(std::int32_t id, std::int32_t) {
  std::wstring value;
  GetString(id, value);
  return value;
}

int CModel_CAT::CountSelectedMetrics(std::int32_t level, bool userOnly) {
  return current_->GetMetrics()->CountSelected(level, userOnly);
}

// Returns 1 whether or not there is a dataset, so the caller has to test the layer for null.
int CModel_CAT::GetDataset(std::shared_ptr<ILayer_INT32>& layer) {
  layer = dataset_;
  return 1;
}

// The batch is made on first demand by the maker given to the constructor, and later calls return
// the same one. The first call therefore writes to the model.
std::shared_ptr<IGrd_Batch> CModel_CAT::GetBatch() {
  if (!batch_) batch_ = makers_.batch();
  return batch_;
}

// The table belongs to the scenario current at the time of the call, as for the getters below; ask
// again after SelectScenario.
ITable_SquarePLX* CModel_CAT::GetEdgeDepthTable(std::int32_t unused) {
  return current_->GetTables()->GetEdgeDepthTable(unused);
}
int CModel_CAT::SelectEdgeDepthTable(std::int32_t kind) { return current_->GetTables()->SelectEdgeDepthTable(kind); }
ITable_SquarePLX* CModel_CAT::GetEdgeContrastTable() { return current_->GetTables()->GetEdgeContrastTable(); }
ITable_SquarePLX* CModel_CAT::GetSimilarityTable() { return current_->GetTables()->GetSimilarityTable(); }
ITable_SquarePLX* CModel_CAT::GetResistanceTable() { return current_->GetTables()->GetResistanceTable(); }
ITable_SquarePLX* CModel_CAT::GetSourceProbabilityTable() {
  return current_->GetTables()->GetSourceProbabilityTable();
}
std::shared_ptr<ITable_ClassDescriptors> CModel_CAT::GetClassDescriptors() {
  return current_->GetTables()->GetClassDescriptors();
}

int CModel_CAT::GetNumericIntRange(std::int32_t id, std::int32_t& minimum, std::int32_t& maximum) {
  return current_->GetNumerics()->GetIntRange(id, minimum, maximum);
}
int CModel_CAT::GetNumericRange(std::int32_t id, double& minimum, double& maximum) {
  return current_->GetNumerics()->GetRange(id, minimum, maximum);
}
// The answer comes back in inRange; the return value is the status of the query and must not be
// read as the answer.
int CModel_CAT::IsNumericIntInRange(std::int32_t id, std::int32_t value, bool& inRange) {
  return current_->GetNumerics()->IntInRange(id, value, inRange);
}
int CModel_CAT::IsNumericInRange(std::int32_t id, double value, bool& inRange) {
  return current_->GetNumerics()->InRange(id, value, inRange);
}

// An index outside the list is ignored and the current scenario stays: with one scenario only
// index 0 has an effect.
void CModel_CAT::SelectScenario(std::int32_t index) {
  if (index < 0) return;
  // numeric_cast throws when the size does not fit the type, where a plain cast could give a wrong
  // bound.
  if (index >= boost::numeric_cast<std::int32_t>(scenarios_.size())) return;
  auto it = scenarios_.begin();
  std::advance(it, index);
  GetChangeTracker()->NotifyChanged(*it != current_);
  current_ = *it;
}

void CModel_CAT::SelectScenarioByName(const std::wstring& name) {
  // Every match is selected in turn, so the last one stays current.
  std::int32_t index = 0;
  // The position counted in GetScenarios is used by SelectScenario as a position in scenarios_, so
  // both have to run in the same order. A name that matches nothing changes nothing.
  for (const std::shared_ptr<IScenario>& scenario : GetScenarios()) {
    if (scenario->GetName() == name) SelectScenario(index);
    ++index;
  }
}

bool CModel_CAT::IsMetricActive(std::int32_t id) { return current_->GetMetrics()->IsActive(id); }
// Asks for the user's choice alone, whereas IsMetricSelected goes through GetSelected, which wants
// both flags of the entry's selection.
bool CModel_CAT::IsMetricSelectedByUser(std::int32_t id) { return current_->GetMetrics()->IsSelectedByUser(id); }

}  // namespace plx
