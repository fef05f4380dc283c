/*
 * Declares the scenario, which ties a name and description to its metric, option, numeric, string
 * and table sets. The getters share the live sets rather than copies, so a change made through one
 * is seen by every holder.
 */
#pragma once

#include <memory>
#include <string>

#include "model/IScenario.h"

namespace plx {

class CScenario : public IScenario {
 public:
  explicit CScenario(const std::wstring& name);

  std::wstring GetName() override { return name_; }
  std::wstring GetDescription() override { return description_; }
  void SetName(const std::wstring& name) override { name_ = name; }
  void SetDescription(const std::wstring& description) override { description_ = description; }
  std::shared_ptr<IMetrics> GetMetrics() override { return metrics_; }
  std::shared_ptr<IOptions> GetOptions() override { return options_; }
  std::shared_ptr<INumerics> GetNumerics() override { return numerics_; }
  std::shared_ptr<IStrings> GetStrings() override { return strings_; }
  std::shared_ptr<ITables> GetTables() override { return tables_; }
  std::int32_t CountSelectedMetrics(std::int32_t level, bool userOnly) override {
    return metrics_->CountSelected(level, userOnly);
  }

 private:
  std::wstring name_;
  std::wstring description_;
  std::shared_ptr<IMetrics> metrics_;
  std::shared_ptr<IOptions> options_;
  std::shared_ptr<INumerics> numerics_;
  std::shared_ptr<IStrings> strings_;
  // Built last, from the options, numerics and strings above; replacing one of those pointers
  // alone would leave the tables reading the old set.
  std::shared_ptr<ITables> tables_;
};

}  // namespace plx
