/*
 * Implements the model interface with almost no state, so that store code can run against it
 * without a catalogue of parameters behind it. Name and description pass straight from setter to
 * getter, and the batch is built on first request and then kept. The remaining setters drop their
 * arguments, and apart from a fixed version text the remaining getters answer with zero, false, an
 * empty value or null. No call has to come before another.
 */
#pragma once
// A model with a name, a description and a real batch list but no scenarios:
// enough for the model file store's layer rows, schema and failure paths,
// which do not depend on the full model.

#include <list>
#include <map>
#include <memory>
#include <string>

#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "files/CGrd_Batch.h"

namespace plxtest {

// Since each method is marked override, a changed signature in IModel_CAT stops the build here,
// and this list has to follow it.
class StubModel : public plx::IModel_CAT {
 public:
  std::wstring GetName() override { return name_; }
  void SetName(const std::wstring& name) override { name_ = name; }
  // The same text that ModelStoreTest.cpp expects in the model_version row of a saved file.
  std::wstring GetVersion() override { return L"4.2"; }
  std::wstring GetDescription() override { return description_; }
  void SetDescription(const std::wstring& d) override { description_ = d; }
  // The list is made once and kept, so layers added through one returned pointer are seen through
  // the next. A caller never gets the empty batch_ that the object starts with.
  std::shared_ptr<plx::IGrd_Batch> GetBatch() override {
    if (!batch_) batch_ = plx::CreateGrd_Batch();
    return batch_;
  }
  // A loop over this result runs zero times, so no parameter values are ever asked for by way of a
  // scenario.
  std::list<std::shared_ptr<plx::IScenario>> GetScenarios() override { return {}; }

  std::int32_t GetModelId() override { return 0; }
  bool CheckConsistency() override { return false; }
  bool PrepareDataset(std::shared_ptr<plx::ILayer_INT32>) override { return false; }
  void ReleaseDataset() override {}
  // The id is dropped: GetModelId still returns 0 after SetModelId(7).
  void SetModelId(std::int32_t) override {}
  std::int32_t GetModelType() override { return 0; }
  std::int32_t GetAnalysisType() override { return 0; }
  int SetAnalysisType(std::int32_t) override { return 0; }
  bool SetFlag(bool) override { return false; }
  bool GetFlag() override { return false; }
  std::map<int, std::wstring> GetClassNames() override { return {}; }
  std::map<int, std::wstring> GetMetricAcronyms() override { return {}; }
  // Zero means the value was not taken; the tests of the full model expect 1 from the same setter
  // when it succeeds.
  int SetMetricSelected(std::int32_t, bool) override { return 0; }
  int SetOption(std::int32_t, bool) override { return 0; }
  int SetNumericInt(std::int32_t, std::int32_t) override { return 0; }
  int SetNumeric(std::int32_t, double) override { return 0; }
  int SetString(std::int32_t, const std::wstring&) override { return 0; }
  // The getters with a reference argument return 0 without writing to it, so a caller must
  // initialise the variable and look at the result before using it.
  int GetMetricSelected(std::int32_t, bool&) override { return 0; }
  int GetOption(std::int32_t, bool&) override { return 0; }
  int GetNumericInt(std::int32_t, std::int32_t&) override { return 0; }
  int GetNumeric(std::int32_t, double&) override { return 0; }
  int GetString(std::int32_t, std::wstring&) override { return 0; }
  int PutMetricSelected(std::int32_t, bool) override { return 0; }
  int PutOption(std::int32_t, bool) override { return 0; }
  int PutNumericInt(std::int32_t, std::int32_t) override { return 0; }
  int PutNumeric(std::int32_t, double) override { return 0; }
  void PutString(std::int32_t, const std::wstring&) override {}
  bool IsMetricSelected(std::int32_t, std::int32_t) override { return false; }
  bool IsOptionSet(std::int32_t, std::int32_t) override { return false; }
  std::int32_t GetNumericIntValue(std::int32_t, std::int32_t) override { return 0; }
  double GetNumericValue(std::int32_t, std::int32_t) override { return 0.0; }
  std::wstring GetStringValue(std::int32_t, std::int32_t) override { return {}; }
  bool NeedsNearestNeighbour() override { return false; }
  bool NeedsProximity() override { return false; }
  bool NeedsGyration() override { return false; }
  bool NeedsSimilarity(bool, bool, bool) override { return false; }
  bool NeedsEdgeContrast(bool, bool, bool) override { return false; }
  bool NeedsCoreArea(bool, bool, bool) override { return false; }
  int CountSelectedMetrics(std::int32_t, bool) override { return 0; }
  int SetDataset(std::shared_ptr<plx::ILayer_INT32>, bool) override { return 0; }
  int GetDataset(std::shared_ptr<plx::ILayer_INT32>&) override { return 0; }
  // The table getters return a null raw pointer, which has to be tested before use.
  plx::ITable_SquarePLX* GetEdgeDepthTable(std::int32_t) override { return nullptr; }
  int SelectEdgeDepthTable(std::int32_t) override { return 0; }
  plx::ITable_SquarePLX* GetEdgeContrastTable() override { return nullptr; }
  plx::ITable_SquarePLX* GetSimilarityTable() override { return nullptr; }
  plx::ITable_SquarePLX* GetResistanceTable() override { return nullptr; }
  plx::ITable_SquarePLX* GetSourceProbabilityTable() override { return nullptr; }
  std::shared_ptr<plx::ITable_ClassDescriptors> GetClassDescriptors() override { return {}; }
  int ReservedTextOperation(const std::wstring&) override { return 0; }
  int ReservedOperation() override { return 0; }
  int GetNumericIntRange(std::int32_t, std::int32_t&, std::int32_t&) override { return 0; }
  int GetNumericRange(std::int32_t, double&, double&) override { return 0; }
  int IsNumericIntInRange(std::int32_t, std::int32_t, bool&) override { return 0; }
  int IsNumericInRange(std::int32_t, double, bool&) override { return 0; }
  // Null, in step with the empty list from GetScenarios.
  std::shared_ptr<plx::IScenario> GetCurrentScenario() override { return {}; }
  void SelectScenarioByName(const std::wstring&) override {}
  void SelectScenario(std::int32_t) override {}
  bool GetReservedFlag() override { return false; }

 private:
  // Opening a file looks for a model of this name, as the error texts in ModelStoreTest.cpp show.
  std::wstring name_ = L"default";
  std::wstring description_;
  // Null until GetBatch first runs. Shared ownership lets a caller keep the list after the stub is
  // gone.
  std::shared_ptr<plx::IGrd_Batch> batch_;
};

}  // namespace plxtest
