#pragma once
// The categorical analysis model. Every parameter and table operation is
// forwarded to the current scenario; the consistency check lives in
// CModel_CAT_Check.cpp, dataset preparation and the requirement queries in
// CModel_CAT_Prepare.cpp.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/ILayer_INT32.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "model/IScenario.h"
#include "model/ModelMakers.h"

namespace plx {

class CModel_CAT : public IModelRuntime_CAT {
 public:
  CModel_CAT(std::int32_t kind, ModelMakers makers);
  ~CModel_CAT() override = default;

  std::int32_t GetModelId() override { return model_id_; }
  std::wstring GetName() override { return name_; }
  std::wstring GetVersion() override;
  std::wstring GetDescription() override { return description_; }
  bool CheckConsistency() override;
  bool PrepareDataset(std::shared_ptr<ILayer_INT32> layer) override;
  void ReleaseDataset() override { dataset_.reset(); }
  void SetModelId(std::int32_t id) override;
  void SetName(const std::wstring& name) override;
  void SetDescription(const std::wstring& description) override;
  std::int32_t GetModelType() override { return kind_; }
  std::int32_t GetAnalysisType() override;
  int SetAnalysisType(std::int32_t type) override;
  bool SetFlag(bool flag) override;
  bool GetFlag() override { return flag_; }
  std::map<int, std::wstring> GetClassNames() override;
  std::map<int, std::wstring> GetMetricAcronyms() override;

  int SetMetricSelected(std::int32_t id, bool selected) override;
  int SetOption(std::int32_t id, bool value) override;
  int SetNumericInt(std::int32_t id, std::int32_t value) override;
  int SetNumeric(std::int32_t id, double value) override;
  int SetString(std::int32_t id, const std::wstring& value) override;
  int GetMetricSelected(std::int32_t id, bool& selected) override;
  int GetOption(std::int32_t id, bool& value) override;
  int GetNumericInt(std::int32_t id, std::int32_t& value) override;
  int GetNumeric(std::int32_t id, double& value) override;
  int GetString(std::int32_t id, std::wstring& value) override;
  int PutMetricSelected(std::int32_t id, bool selected) override { return SetMetricSelected(id, selected); }
  int PutOption(std::int32_t id, bool value) override { return SetOption(id, value); }
  int PutNumericInt(std::int32_t id, std::int32_t value) override { return SetNumericInt(id, value); }
  int PutNumeric(std::int32_t id, double value) override { return SetNumeric(id, value); }
  void PutString(std::int32_t id, const std::wstring& value) override { SetString(id, value); }

  bool IsMetricSelected(std::int32_t id, std::int32_t unused) override;
  bool IsOptionSet(std::int32_t id, std::int32_t unused) override;
  std::int32_t GetNumericIntValue(std::int32_t id, std::int32_t unused) override;
  double GetNumericValue(std::int32_t id, std::int32_t unused) override;
  std::wstring GetStringValue(std::int32_t id, std::int32_t unused) override;

  bool NeedsNearestNeighbour() override;
  bool NeedsProximity() override;
  bool NeedsGyration() override;
  bool NeedsSimilarity(bool patch, bool cls, bool landscape) override;
  bool NeedsEdgeContrast(bool patch, bool cls, bool landscape) override;
  bool NeedsCoreArea(bool patch, bool cls, bool landscape) override;
  int CountSelectedMetrics(std::int32_t level, bool userOnly) override;

  int SetDataset(std::shared_ptr<ILayer_INT32> layer, bool reload) override;
  int GetDataset(std::shared_ptr<ILayer_INT32>& layer) override;
  std::shared_ptr<IGrd_Batch> GetBatch() override;

  ITable_SquarePLX* GetEdgeDepthTable(std::int32_t unused) override;
  int SelectEdgeDepthTable(std::int32_t kind) override;
  ITable_SquarePLX* GetEdgeContrastTable() override;
  ITable_SquarePLX* GetSimilarityTable() override;
  ITable_SquarePLX* GetResistanceTable() override;
  ITable_SquarePLX* GetSourceProbabilityTable() override;
  std::shared_ptr<ITable_ClassDescriptors> GetClassDescriptors() override;

  int ReservedTextOperation(const std::wstring&) override { return 10; }
  int ReservedOperation() override { return 10; }
  int GetNumericIntRange(std::int32_t id, std::int32_t& minimum, std::int32_t& maximum) override;
  int GetNumericRange(std::int32_t id, double& minimum, double& maximum) override;
  int IsNumericIntInRange(std::int32_t id, std::int32_t value, bool& inRange) override;
  int IsNumericInRange(std::int32_t id, double value, bool& inRange) override;
  std::shared_ptr<IScenario> GetCurrentScenario() override { return current_; }
  std::list<std::shared_ptr<IScenario>> GetScenarios() override { return scenarios_; }
  void SelectScenarioByName(const std::wstring& name) override;
  void SelectScenario(std::int32_t index) override;
  bool GetReservedFlag() override { return reserved_flag_; }

  bool IsMetricActive(std::int32_t id) override;
  bool IsMetricSelectedByUser(std::int32_t id) override;

 private:
  // The per-type part of the consistency check; returns the new result.
  bool CheckAnalysisType(std::int32_t type, bool result);
  // The level test of dataset preparation for the analysis type.
  bool CheckLevels(std::int32_t type, bool cell, bool patch, bool cls, bool landscape);
  // SetDataset's work; with onlyNeeded, only the tables the metrics of the
  // type's computed levels use are read (the preparation of a run).
  void BindDataset(std::shared_ptr<ILayer_INT32> layer, bool reload, bool onlyNeeded);
  // Logs why the levels that are on cannot report: no level at all, or, level
  // by level, no metric selected by the user; with `nameOptions` (the
  // consistency check), each followed by the options of the type's levels,
  // and a level on whose selected metrics are all ones no analysis type
  // computes, naming them. False when there was a reason.
  bool CheckLevelMetrics(bool cell, bool patch, bool cls, bool landscape, bool nameOptions = false);

  std::int32_t model_id_ = 0;
  std::wstring name_ = L"default";
  std::wstring description_;
  bool reserved_flag_ = false;
  bool flag_ = false;
  std::int32_t kind_;
  std::int32_t analysis_type_ = 1;
  std::shared_ptr<ILayer_INT32> dataset_;
  ModelMakers makers_;
  std::shared_ptr<IGrd_Batch> batch_;
  std::shared_ptr<IScenario> current_;
  std::list<std::shared_ptr<IScenario>> scenarios_;
};

}  // namespace plx
