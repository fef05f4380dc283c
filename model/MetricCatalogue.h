#pragma once
// The catalogue of the 313 metrics the system computes. A metric's id (10000
// plus its catalogue index) is its persistent identity: model files store
// selections by id, results are written under it.

#include <cstdint>
#include <string>
#include <vector>

namespace plx {

// Table slots of a metric set: catalogue indexes 0 to 382, 70 of them empty.
constexpr std::int32_t METRIC_SLOT_COUNT = 383;

struct MetricCatalogueRow {
  std::int32_t index;         // 1 to 382; the id is 10000 + index
  std::int32_t level;         // MetricLevel
  const wchar_t* acronym;     // the internal name is the level prefix + acronym
  std::int32_t prerequisite;  // id of the metric this one is derived from, 0 for none
  const wchar_t* alias;       // a second name the lookups accept, or nullptr
  bool measure;               // false for identifier columns (LID, PID, TYPE)
};

// The catalogue rows in ascending index order.
const std::vector<MetricCatalogueRow>& GetMetricCatalogue();

// The level prefix of internal names: "x" cell, "p" patch, "c" class, "l"
// landscape; empty for any other level.
std::wstring MetricLevelPrefix(std::int32_t level);

}  // namespace plx
