/*
 * Stands in for the model interface with plain public members in place of stored settings. A test
 * fills the maps, flags and table pointers directly or through the setters, then hands the object
 * to the code under test, whose getters read that same state back. Integer and floating-point
 * numerics share one map, so a value set through either pair of calls is visible to the other. The
 * three level-dependent needs queries also write: they note the flags they were called with, so a
 * test can check what was asked for.
 */
#pragma once
// A model for tests of the scanning and analysis code: every operation is a
// harmless default, and what the scanner and the phases read can be set
// directly (analysis type, options, numerics, metric selection, the needs
// flags, the property tables and the class descriptors). Header only, so that
// the benchmarks can use it as well.

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plxtest {

class FakeModel : public plx::IModel_CAT {
 public:
  FakeModel();

  // Settable state.
  std::int32_t analysisType = 1;
  // An id missing here and one stored as false look alike to IsOptionSet, but GetOption tells them
  // apart by its return code.
  std::map<std::int32_t, bool> options;
  std::map<std::int32_t, double> numerics;  // defaults: rule 8, search radius -1, threshold -1, 0 otherwise
  std::set<std::int32_t> selectedMetrics;
  // These flags are plain answers: they are not worked out from selectedMetrics or the options, so
  // selecting a metric does not raise the need that goes with it.
  bool needsNearestNeighbour = false;
  bool needsProximity = false;
  bool needsGyration = false;
  bool needsSimilarity = false;
  bool needsEdgeContrast = false;
  bool needsCoreArea = false;
  // The level flags last passed to the level-dependent needs.
  bool lastPatch = false, lastClass = false, lastLandscape = false;
  // The five table pointers are borrowed: the getters hand them out as they are and nothing here
  // deletes them, so the test must keep the tables alive while the model is in use. Null until
  // set.
  plx::ITable_SquarePLX* edgeDepth = nullptr;
  plx::ITable_SquarePLX* edgeContrast = nullptr;
  plx::ITable_SquarePLX* similarity = nullptr;
  plx::ITable_SquarePLX* resistance = nullptr;
  plx::ITable_SquarePLX* sourceProbability = nullptr;
  // Shared with whoever calls GetClassDescriptors, so it may outlive this model; empty until a
  // test sets it.
  std::shared_ptr<plx::ITable_ClassDescriptors> descriptors;

  // Selects every metric the phases look at and asks for every attribute.
  void NeedEverything();

  std::int32_t GetModelId() override { return 0; }
  std::wstring GetName() override { return L"default"; }
  std::wstring GetVersion() override { return L"4.2"; }
  std::wstring GetDescription() override { return L""; }
  bool CheckConsistency() override { return true; }
  bool PrepareDataset(std::shared_ptr<plx::ILayer_INT32>) override { return true; }
  void ReleaseDataset() override {}
  void SetModelId(std::int32_t) override {}
  void SetName(const std::wstring&) override {}
  void SetDescription(const std::wstring&) override {}
  std::int32_t GetModelType() override { return 1; }
  std::int32_t GetAnalysisType() override { return analysisType; }
  // Changes analysisType only. The ANALYSIS_TYPE entry in numerics keeps its own value, so a test
  // whose code reads both has to set both.
  int SetAnalysisType(std::int32_t type) override {
    analysisType = type;
    return 1;
  }
  bool SetFlag(bool) override { return false; }
  bool GetFlag() override { return false; }
  std::map<int, std::wstring> GetClassNames() override { return {}; }
  std::map<int, std::wstring> GetMetricAcronyms() override { return {}; }

  int SetMetricSelected(std::int32_t id, bool selected) override;
  int SetOption(std::int32_t id, bool value) override;
  int SetNumericInt(std::int32_t id, std::int32_t value) override;
  int SetNumeric(std::int32_t id, double value) override;
  int SetString(std::int32_t, const std::wstring&) override { return 1; }
  int GetMetricSelected(std::int32_t id, bool& selected) override;
  int GetOption(std::int32_t id, bool& value) override;
  int GetNumericInt(std::int32_t id, std::int32_t& value) override;
  int GetNumeric(std::int32_t id, double& value) override;
  int GetString(std::int32_t, std::wstring& value) override {
    value.clear();
    return 1;
  }
  // The Put calls forward to the virtual Set calls, so a derived fake that overrides a setter
  // catches both routes.
  int PutMetricSelected(std::int32_t id, bool selected) override { return SetMetricSelected(id, selected); }
  int PutOption(std::int32_t id, bool value) override { return SetOption(id, value); }
  int PutNumericInt(std::int32_t id, std::int32_t value) override { return SetNumericInt(id, value); }
  int PutNumeric(std::int32_t id, double value) override { return SetNumeric(id, value); }
  void PutString(std::int32_t, const std::wstring&) override {}

  // The second argument is ignored here and in the three value getters below that read the maps: a
  // setting has one value, whatever is passed.
  bool IsMetricSelected(std::int32_t id, std::int32_t) override { return selectedMetrics.count(id) != 0; }
  bool IsOptionSet(std::int32_t id, std::int32_t) override;
  std::int32_t GetNumericIntValue(std::int32_t id, std::int32_t) override;
  double GetNumericValue(std::int32_t id, std::int32_t) override;
  std::wstring GetStringValue(std::int32_t, std::int32_t) override { return L""; }

  // These three take no level flags and so leave lastPatch, lastClass and lastLandscape as they
  // were.
  bool NeedsNearestNeighbour() override { return needsNearestNeighbour; }
  bool NeedsProximity() override { return needsProximity; }
  bool NeedsGyration() override { return needsGyration; }
  bool NeedsSimilarity(bool p, bool c, bool l) override;
  bool NeedsEdgeContrast(bool p, bool c, bool l) override;
  bool NeedsCoreArea(bool p, bool c, bool l) override;
  // Counts the whole selection whatever the arguments, so it gives no separate number per group.
  int CountSelectedMetrics(std::int32_t, bool) override { return static_cast<int>(selectedMetrics.size()); }

  int SetDataset(std::shared_ptr<plx::ILayer_INT32>, bool) override { return 1; }
  // No layer is ever held, even after SetDataset reports 1: the caller's pointer is cleared and
  // the code is 10 instead of 1.
  int GetDataset(std::shared_ptr<plx::ILayer_INT32>& layer) override {
    layer.reset();
    return 10;
  }
  std::shared_ptr<plx::IGrd_Batch> GetBatch() override { return nullptr; }

  // One table serves every id, and SelectEdgeDepthTable does not change which one is returned.
  plx::ITable_SquarePLX* GetEdgeDepthTable(std::int32_t) override { return edgeDepth; }
  int SelectEdgeDepthTable(std::int32_t) override { return 1; }
  plx::ITable_SquarePLX* GetEdgeContrastTable() override { return edgeContrast; }
  plx::ITable_SquarePLX* GetSimilarityTable() override { return similarity; }
  plx::ITable_SquarePLX* GetResistanceTable() override { return resistance; }
  plx::ITable_SquarePLX* GetSourceProbabilityTable() override { return sourceProbability; }
  std::shared_ptr<plx::ITable_ClassDescriptors> GetClassDescriptors() override { return descriptors; }

  int ReservedTextOperation(const std::wstring&) override { return 10; }
  int ReservedOperation() override { return 10; }
  // Both range queries report 0 to 0, while the two in-range checks below accept every value; the
  // two answers are independent of each other.
  int GetNumericIntRange(std::int32_t, std::int32_t& minimum, std::int32_t& maximum) override {
    minimum = maximum = 0;
    return 1;
  }
  int GetNumericRange(std::int32_t, double& minimum, double& maximum) override {
    minimum = maximum = 0;
    return 1;
  }
  int IsNumericIntInRange(std::int32_t, std::int32_t, bool& inRange) override {
    inRange = true;
    return 1;
  }
  int IsNumericInRange(std::int32_t, double, bool& inRange) override {
    inRange = true;
    return 1;
  }
  std::shared_ptr<plx::IScenario> GetCurrentScenario() override { return nullptr; }
  std::list<std::shared_ptr<plx::IScenario>> GetScenarios() override { return {}; }
  void SelectScenarioByName(const std::wstring&) override {}
  void SelectScenario(std::int32_t) override {}
  bool GetReservedFlag() override { return false; }
};

// Ids without an entry read as 0, so the settings that must start at another value are entered
// here. Having an entry also makes GetNumeric and GetNumericInt return 1 for them instead of 5.
inline FakeModel::FakeModel() {
  numerics[plx::numeric::NEIGHBORHOOD_RULE] = 8;
  numerics[plx::numeric::pclSEARCH_RADIUS] = -1;
  numerics[plx::numeric::pclEDGE_DEPTH_FIXED_VAL] = -1;
  numerics[plx::numeric::clTHRESHOLD_DISTANCE] = -1;
  numerics[plx::numeric::lMAX_CLASS_NUMBER] = -1;
  numerics[plx::numeric::ANALYSIS_TYPE] = 1;
}

inline void FakeModel::NeedEverything() {
  needsNearestNeighbour = needsProximity = needsGyration = needsSimilarity = needsEdgeContrast = needsCoreArea = true;
  // Walks the ids from pLID to xKCWEDI, both included, and adds to the selection without clearing
  // it. It relies on the metric ids lying between these two; options, numerics and tables stay
  // untouched.
  for (std::int32_t id = plx::metric::pLID; id <= plx::metric::xKCWEDI; ++id) selectedMetrics.insert(id);
}

inline int FakeModel::SetMetricSelected(std::int32_t id, bool selected) {
  if (selected)
    selectedMetrics.insert(id);
  else
    selectedMetrics.erase(id);
  return 1;
}

inline int FakeModel::SetOption(std::int32_t id, bool value) {
  options[id] = value;
  return 1;
}

inline int FakeModel::SetNumericInt(std::int32_t id, std::int32_t value) {
  // Every 32-bit integer fits a double exactly, so GetNumericInt gives back the same number.
  numerics[id] = value;
  return 1;
}

inline int FakeModel::SetNumeric(std::int32_t id, double value) {
  numerics[id] = value;
  return 1;
}

inline int FakeModel::GetMetricSelected(std::int32_t id, bool& selected) {
  selected = selectedMetrics.count(id) != 0;
  return 1;
}

inline int FakeModel::GetOption(std::int32_t id, bool& value) {
  auto it = options.find(id);
  // Leaves value as the caller had it when the option was never set, so the return code has to be
  // checked first.
  if (it == options.end()) return 4;
  value = it->second;
  return 1;
}

inline int FakeModel::GetNumericInt(std::int32_t id, std::int32_t& value) {
  // The value is written even for an unknown id: the caller then gets 0 together with the code 5.
  value = GetNumericIntValue(id, 0);
  return numerics.count(id) ? 1 : 5;
}

inline int FakeModel::GetNumeric(std::int32_t id, double& value) {
  value = GetNumericValue(id, 0);
  return numerics.count(id) ? 1 : 5;
}

inline bool FakeModel::IsOptionSet(std::int32_t id, std::int32_t) {
  auto it = options.find(id);
  return it != options.end() && it->second;
}

inline std::int32_t FakeModel::GetNumericIntValue(std::int32_t id, std::int32_t) {
  // Drops the fraction toward zero, so 2.9 reads as 2 and -1.5 as -1. The stored number must fit
  // 32 bits, since the cast is undefined beyond that.
  return static_cast<std::int32_t>(std::trunc(GetNumericValue(id, 0)));
}

inline double FakeModel::GetNumericValue(std::int32_t id, std::int32_t) {
  // Uses find, not operator[], because indexing would add the id with 0 and the count check in
  // GetNumeric would then report it as set.
  auto it = numerics.find(id);
  return it == numerics.end() ? 0.0 : it->second;
}

inline bool FakeModel::NeedsSimilarity(bool p, bool c, bool l) {
  // The three needs queries overwrite the same fields, so a test sees the flags of the latest call
  // only and must look before the next query is made.
  lastPatch = p, lastClass = c, lastLandscape = l;
  return needsSimilarity;
}

inline bool FakeModel::NeedsEdgeContrast(bool p, bool c, bool l) {
  lastPatch = p, lastClass = c, lastLandscape = l;
  return needsEdgeContrast;
}

inline bool FakeModel::NeedsCoreArea(bool p, bool c, bool l) {
  lastPatch = p, lastClass = c, lastLandscape = l;
  return needsCoreArea;
}

}  // namespace plxtest
