/*
 * Declares the abstract interface through which callers configure a categorical analysis and query
 * what it requires. Settings are addressed by a numeric id within a value kind (metric selection,
 * option, integer, real number, text), and each kind has its own accessors. A layer is attached as
 * the dataset, and the property tables are then reached through the model for the current
 * scenario. IModelRuntime_CAT extends the interface with queries about where a metric's selection
 * comes from.
 */
#pragma once
// The categorical analysis model: every setting of an analysis is read and
// written through it by parameter id.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/PlxConstants.h"

namespace plx {

class ILayer_INT32;
class IGrd_Batch;
class IScenario;
class ITable_SquarePLX;
class ITable_ClassDescriptors;

class IModel_CAT {
 public:
  virtual std::int32_t GetModelId() = 0;
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetVersion() = 0;
  virtual std::wstring GetDescription() = 0;
  virtual bool CheckConsistency() = 0;
  virtual bool PrepareDataset(std::shared_ptr<ILayer_INT32> layer) = 0;
  virtual void ReleaseDataset() = 0;
  virtual void SetModelId(std::int32_t id) = 0;
  virtual void SetName(const std::wstring& name) = 0;
  virtual void SetDescription(const std::wstring& description) = 0;
  virtual std::int32_t GetModelType() = 0;
  virtual std::int32_t GetAnalysisType() = 0;
  virtual int SetAnalysisType(std::int32_t type) = 0;
  virtual bool SetFlag(bool flag) = 0;
  virtual bool GetFlag() = 0;
  // Returned by value, so the map is the caller's own copy: editing it leaves the model unchanged,
  // and it does not follow later changes.
  virtual std::map<int, std::wstring> GetClassNames() = 0;
  virtual std::map<int, std::wstring> GetMetricAcronyms() = 0;

  virtual int SetMetricSelected(std::int32_t id, bool selected) = 0;
  virtual int SetOption(std::int32_t id, bool value) = 0;
  // The value kind is in the method name because C++ converts silently between them: 2.7 passed
  // here arrives as 2, whereas SetNumeric keeps 2.7.
  virtual int SetNumericInt(std::int32_t id, std::int32_t value) = 0;
  virtual int SetNumeric(std::int32_t id, double value) = 0;
  virtual int SetString(std::int32_t id, const std::wstring& value) = 0;
  // The answer arrives in the reference argument; the int result is separate and must not be read
  // as the selection itself.
  virtual int GetMetricSelected(std::int32_t id, bool& selected) = 0;
  virtual int GetOption(std::int32_t id, bool& value) = 0;
  virtual int GetNumericInt(std::int32_t id, std::int32_t& value) = 0;
  virtual int GetNumeric(std::int32_t id, double& value) = 0;
  virtual int GetString(std::int32_t id, std::wstring& value) = 0;
  virtual int PutMetricSelected(std::int32_t id, bool selected) = 0;
  virtual int PutOption(std::int32_t id, bool value) = 0;
  virtual int PutNumericInt(std::int32_t id, std::int32_t value) = 0;
  virtual int PutNumeric(std::int32_t id, double value) = 0;
  // Unlike the other Put methods this one returns nothing, so a caller learns the outcome only by
  // reading the text back.
  virtual void PutString(std::int32_t id, const std::wstring& value) = 0;

  // Value readers: the second argument is ignored; a failed read yields
  // false, 0, 0.0 or an empty text.
  virtual bool IsMetricSelected(std::int32_t id, std::int32_t unused) = 0;
  virtual bool IsOptionSet(std::int32_t id, std::int32_t unused) = 0;
  // A 0 may be a stored 0 or a failed read; use GetNumericInt where the two must be told apart.
  virtual std::int32_t GetNumericIntValue(std::int32_t id, std::int32_t unused) = 0;
  virtual double GetNumericValue(std::int32_t id, std::int32_t unused) = 0;
  virtual std::wstring GetStringValue(std::int32_t id, std::int32_t unused) = 0;

  // What the selected metrics require of the landscape phases.
  virtual bool NeedsNearestNeighbour() = 0;
  virtual bool NeedsProximity() = 0;
  virtual bool NeedsGyration() = 0;
  // The three flags are positional bools, so swapping two of them still compiles; keep the order
  // patch, class, landscape.
  virtual bool NeedsSimilarity(bool patch, bool cls, bool landscape) = 0;
  virtual bool NeedsEdgeContrast(bool patch, bool cls, bool landscape) = 0;
  virtual bool NeedsCoreArea(bool patch, bool cls, bool landscape) = 0;
  virtual int CountSelectedMetrics(std::int32_t level, bool userOnly) = 0;

  virtual int SetDataset(std::shared_ptr<ILayer_INT32> layer, bool reload) = 0;
  virtual int GetDataset(std::shared_ptr<ILayer_INT32>& layer) = 0;
  virtual std::shared_ptr<IGrd_Batch> GetBatch() = 0;

  // Property tables of the current scenario for the active dataset, or null.
  virtual ITable_SquarePLX* GetEdgeDepthTable(std::int32_t unused) = 0;
  virtual int SelectEdgeDepthTable(std::int32_t kind) = 0;
  // A raw pointer does not keep its table alive, and the table belongs to one scenario and
  // dataset: test for null, and fetch it again after either changes.
  virtual ITable_SquarePLX* GetEdgeContrastTable() = 0;
  virtual ITable_SquarePLX* GetSimilarityTable() = 0;
  virtual ITable_SquarePLX* GetResistanceTable() = 0;
  virtual ITable_SquarePLX* GetSourceProbabilityTable() = 0;
  virtual std::shared_ptr<ITable_ClassDescriptors> GetClassDescriptors() = 0;

  virtual int ReservedTextOperation(const std::wstring& text) = 0;
  virtual int ReservedOperation() = 0;
  virtual int GetNumericIntRange(std::int32_t id, std::int32_t& minimum, std::int32_t& maximum) = 0;
  virtual int GetNumericRange(std::int32_t id, double& minimum, double& maximum) = 0;
  // The verdict is written to inRange; using the int result as a condition would not test the
  // range.
  virtual int IsNumericIntInRange(std::int32_t id, std::int32_t value, bool& inRange) = 0;
  virtual int IsNumericInRange(std::int32_t id, double value, bool& inRange) = 0;
  virtual std::shared_ptr<IScenario> GetCurrentScenario() = 0;
  // The list is a copy but its elements are shared, so a change made to a scenario through it
  // reaches the same object other holders see.
  virtual std::list<std::shared_ptr<IScenario>> GetScenarios() = 0;
  virtual void SelectScenarioByName(const std::wstring& name) = 0;
  virtual void SelectScenario(std::int32_t index) = 0;
  virtual bool GetReservedFlag() = 0;
  virtual ~IModel_CAT() = default;
};

// The run-time view of the model: selection from any source.
class IModelRuntime_CAT : public IModel_CAT {
 public:
  // Can be true where IsMetricSelectedByUser is false, since a selection need not come from the
  // user.
  virtual bool IsMetricActive(std::int32_t id) = 0;
  virtual bool IsMetricSelectedByUser(std::int32_t id) = 0;
};

}  // namespace plx
