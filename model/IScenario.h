#pragma once
// A scenario: a named, complete parameter set of a model (metric selection,
// options, numerics, texts) with the class property tables that belong to it.

#include <cstdint>
#include <memory>
#include <string>

#include "model/IMetrics.h"
#include "model/INumerics.h"
#include "model/IOptions.h"
#include "model/IStrings.h"
#include "model/ITables.h"

namespace plx {

class IScenario {
 public:
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetDescription() = 0;
  // Neither setter marks the model changed.
  virtual void SetName(const std::wstring& name) = 0;
  virtual void SetDescription(const std::wstring& description) = 0;
  // The member sets, shared with the caller.
  virtual std::shared_ptr<IMetrics> GetMetrics() = 0;
  virtual std::shared_ptr<IOptions> GetOptions() = 0;
  virtual std::shared_ptr<INumerics> GetNumerics() = 0;
  virtual std::shared_ptr<IStrings> GetStrings() = 0;
  virtual std::shared_ptr<ITables> GetTables() = 0;
  virtual std::int32_t CountSelectedMetrics(std::int32_t level, bool userOnly) = 0;
  virtual ~IScenario() = default;
};

// A scenario with every set at its defaults, no description and no tables.
std::shared_ptr<IScenario> CreateScenario(const std::wstring& name);

}  // namespace plx
