#include "model/CScenario.h"

namespace plx {

CScenario::CScenario(const std::wstring& name) : name_(name) {
  strings_ = CreateStrings();
  metrics_ = CreateMetrics();
  options_ = CreateOptions();
  numerics_ = CreateNumerics();
  // The table set shares these sets, so it always reads the scenario's
  // current paths and edge depth settings.
  tables_ = CreateTables(options_, numerics_, strings_);
}

std::shared_ptr<IScenario> CreateScenario(const std::wstring& name) { return std::make_shared<CScenario>(name); }

}  // namespace plx
