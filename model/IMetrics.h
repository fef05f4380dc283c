#pragma once
// The metric selection set of a scenario: the whole catalogue, one entry per
// metric, each with its own selection state.
//
// Operations that take an id accept a metric id (10000 + catalogue index) or a
// bare catalogue index (0 to 9999); any other value throws the bare narrow
// text "Bad id or index" (a const char*) before anything is touched.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/IParameter_Metric.h"
#include "model/MetricAcronyms.h"

namespace plx {

class IMetrics {
 public:
  // Set by every successful SetSelected, changed or not; never cleared.
  virtual bool IsModified() = 0;
  // Whether the internal or alias name (exact, case-sensitive) is a metric's.
  virtual bool HasMetric(const std::wstring& name) = 0;
  // Whether the exact id is a catalogue id (a bare index is not).
  virtual bool HasMetricId(std::int32_t id) = 0;
  // Entries of that level selected by the user (userOnly) or by any source.
  virtual std::int32_t CountSelected(std::int32_t level, bool userOnly) = 0;
  // Sets or clears the user's selection: 1 done, 3 failed (no such metric, or
  // the change notification threw; nothing changes then).
  virtual std::int32_t SetSelected(std::int32_t id, bool value) = 0;
  // 1 and whether the metric is selected with the user among its sources; 3
  // for no such metric (out value left as it was).
  virtual std::int32_t GetSelected(std::int32_t id, bool& selected) = 0;
  // The ids from FirstId up to, not including, EndId cover every table slot.
  virtual std::int32_t FirstId() = 0;
  virtual std::int32_t EndId() = 0;
  // The entry itself (shared, not a copy), or null for an empty slot.
  virtual std::shared_ptr<IParameter_Metric> GetMetric(std::int32_t id) = 0;
  // The id of an internal or alias name, or -1.
  virtual std::int32_t IdByName(const std::wstring& name) = 0;
  // A copy of the process-wide id-to-acronym map.
  virtual std::map<std::int32_t, std::wstring> GetAcronyms() = 0;
  // Selected by any source; false for an empty slot.
  virtual bool IsActive(std::int32_t id) = 0;
  // Selected with the user among the sources; false for an empty slot.
  virtual bool IsSelectedByUser(std::int32_t id) = 0;
  // The internal name (never the alias), or "BAD_ID_VALUE".
  virtual std::wstring NameById(std::int32_t id) = 0;
  // The 313 catalogue ids in ascending order; valid while the set lives.
  virtual const std::vector<std::int32_t>& GetIds() = 0;
  virtual ~IMetrics() = default;
};

// A new metric set holding the whole catalogue, nothing selected.
std::shared_ptr<IMetrics> CreateMetrics();

}  // namespace plx
