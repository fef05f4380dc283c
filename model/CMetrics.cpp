/*
 * Holds a set of metric entries in a table with one slot per catalogue index, beside a list of
 * their ids and a map from names to ids. The constructor fills all three from the metric
 * catalogue; later calls change only the selection inside the entries and the modified flag. Most
 * queries by id go through Entry, which turns an id or a bare index into a slot, and answer with
 * false, a failure status or a fixed text when it gives null.
 */
#include "model/CMetrics.h"

#include <algorithm>
#include <utility>

#include "core/PlxConstants.h"
#include "model/CParameter_Metric.h"
#include "model/MetricCatalogue.h"
#include "model/ParameterIds.h"

namespace plx {

std::shared_ptr<IMetrics> CreateMetrics() { return std::make_shared<CMetrics>(); }

CMetrics::CMetrics() { BuildMetricCatalogue(); }

void CMetrics::BuildMetricCatalogue() {
  // Slots that no catalogue row fills stay null, which is why the readers test the entry before
  // using it.
  table_.assign(METRIC_SLOT_COUNT, nullptr);
  for (const MetricCatalogueRow& row : GetMetricCatalogue()) {
    const std::int32_t id = METRIC_ID_BASE + row.index;
    const std::wstring name = MetricLevelPrefix(row.level) + row.acronym;
    std::vector<std::int32_t> prerequisites;
    if (row.prerequisite != 0) prerequisites.push_back(row.prerequisite);
    table_[row.index] = std::make_shared<CParameter_Metric>(
        row.index, row.level, name, row.acronym, std::move(prerequisites), row.measure);
    ids_.push_back(id);
    ids_by_name_[name] = id;
    // An alias is a second key to the same id: IdByName and HasMetric accept either spelling,
    // while ids_ lists the metric once.
    if (row.alias) ids_by_name_[row.alias] = id;
    StoreMetricAcronym(id, row.acronym);
  }
}

// The pointer is borrowed; table_ keeps the entry alive. GetMetric does the same lookup but shares
// ownership.
IParameter_Metric* CMetrics::Entry(std::int32_t id) const {
  const std::int32_t index = IndexOfIdOrIndex(id, METRIC_ID_BASE);
  if (!IndexInTable(index, table_.size())) return nullptr;
  return table_[index].get();
}

bool CMetrics::IsModified() { return modified_; }

bool CMetrics::HasMetric(const std::wstring& name) { return ids_by_name_.count(name) != 0; }

// Compares with full ids only, unlike Entry, which takes a bare index too.
bool CMetrics::HasMetricId(std::int32_t id) {
  return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

std::int32_t CMetrics::CountSelected(std::int32_t level, bool userOnly) {
  std::int32_t count = 0;
  for (const auto& entry : table_) {
    if (!entry || entry->GetLevel() != level) continue;
    if (userOnly ? entry->IsSelectedByUser() : entry->IsSelected()) ++count;
  }
  return count;
}

std::int32_t CMetrics::SetSelected(std::int32_t id, bool value) {
  IParameter_Metric* entry = Entry(id);
  if (!entry) return STATUS_METRIC_FAILED;
  try {
    entry->SetSelected(value, true);
  } catch (...) {
    return STATUS_METRIC_FAILED;
  }
  // Set after every successful call, even when the selection was already the one asked for.
  modified_ = true;
  return STATUS_OK;
}

// The output is written only on success, so a caller's starting value survives a failure status;
// CModel_CAT::IsMetricSelected gets its false that way.
std::int32_t CMetrics::GetSelected(std::int32_t id, bool& selected) {
  IParameter_Metric* entry = Entry(id);
  if (!entry) return STATUS_METRIC_FAILED;
  bool any = false;
  bool byUser = false;
  try {
    entry->GetSelection(any, byUser);
  } catch (...) {
    return STATUS_METRIC_FAILED;
  }
  selected = any && byUser;
  return STATUS_OK;
}

std::int32_t CMetrics::FirstId() { return METRIC_ID_BASE; }

// One past the last slot, so FirstId up to but not including EndId spans the table, unfilled slots
// included.
std::int32_t CMetrics::EndId() { return METRIC_ID_BASE + METRIC_SLOT_COUNT; }

std::shared_ptr<IParameter_Metric> CMetrics::GetMetric(std::int32_t id) {
  const std::int32_t index = IndexOfIdOrIndex(id, METRIC_ID_BASE);
  if (!IndexInTable(index, table_.size())) return nullptr;
  return table_[index];
}

std::int32_t CMetrics::IdByName(const std::wstring& name) {
  const auto found = ids_by_name_.find(name);
  return found == ids_by_name_.end() ? -1 : found->second;
}

std::map<std::int32_t, std::wstring> CMetrics::GetAcronyms() { return CopyMetricAcronyms(); }

bool CMetrics::IsActive(std::int32_t id) {
  IParameter_Metric* entry = Entry(id);
  return entry && entry->IsActive();
}

bool CMetrics::IsSelectedByUser(std::int32_t id) {
  IParameter_Metric* entry = Entry(id);
  return entry && entry->IsSelectedByUser();
}

std::wstring CMetrics::NameById(std::int32_t id) {
  IParameter_Metric* entry = Entry(id);
  return entry ? entry->GetName() : std::wstring(BAD_ID_TEXT);
}

const std::vector<std::int32_t>& CMetrics::GetIds() { return ids_; }

}  // namespace plx
