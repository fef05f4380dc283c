#include "model/MetricAcronyms.h"

#include <mutex>

#include "model/ParameterIds.h"

namespace plx {

namespace {

// Readers on a worker thread (result sets) may meet a metric set being built
// on the user-interface thread, so the map is guarded; it is far off any hot
// path.
struct AcronymMap {
  std::mutex mutex;
  std::map<std::int32_t, std::wstring> acronyms;
};

AcronymMap& Map() {
  static AcronymMap map;
  return map;
}

}  // namespace

std::wstring GetMetricAcronym(std::int32_t id) {
  AcronymMap& map = Map();
  std::lock_guard<std::mutex> lock(map.mutex);
  const auto found = map.acronyms.find(id);
  return found == map.acronyms.end() ? std::wstring(BAD_ID_TEXT) : found->second;
}

std::map<std::int32_t, std::wstring> CopyMetricAcronyms() {
  AcronymMap& map = Map();
  std::lock_guard<std::mutex> lock(map.mutex);
  return map.acronyms;
}

void StoreMetricAcronym(std::int32_t id, const std::wstring& acronym) {
  AcronymMap& map = Map();
  std::lock_guard<std::mutex> lock(map.mutex);
  map.acronyms[id] = acronym;
}

}  // namespace plx
