#pragma once
// The process-wide map from metric id to acronym, for column headers and
// labels where no model is at hand. Every metric set fills it when it is
// built; it is never cleared.

#include <cstdint>
#include <map>
#include <string>

namespace plx {

// The acronym of a metric id, such as "AREA" for 10004; "BAD_ID_VALUE" for an
// unknown id, a bare index, or before any metric set was built.
std::wstring GetMetricAcronym(std::int32_t id);

// A copy of the whole map.
std::map<std::int32_t, std::wstring> CopyMetricAcronyms();

// Enters the acronym of one id (used while a metric set is built).
void StoreMetricAcronym(std::int32_t id, const std::wstring& acronym);

}  // namespace plx
