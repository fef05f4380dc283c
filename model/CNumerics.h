/*
 * Declares the numeric parameter set of a scenario: doubles held as CParameter_Numeric entries and
 * addressed by id. Value access and range queries use separate lookups, because 30000 has a value
 * but no range to report.
 */
#pragma once

#include <memory>
#include <vector>

#include "model/CParameter_Numeric.h"
#include "model/INumerics.h"

namespace plx {

class CNumerics : public INumerics {
 public:
  CNumerics();

  bool IsModified() override;
  int SetDouble(std::int32_t id, double value) override;
  int SetInt(std::int32_t id, std::int32_t value) override;
  int GetDouble(std::int32_t id, double& value) override;
  int GetInt(std::int32_t id, std::int32_t& value) override;
  void SetIntOrThrow(std::int32_t id, std::int32_t value) override;
  void SetDoubleOrThrow(std::int32_t id, double value) override;
  std::int32_t GetIntValue(std::int32_t id) override;
  double GetDoubleValue(std::int32_t id) override;
  int GetRange(std::int32_t id, double& minimum, double& maximum) override;
  int GetIntRange(std::int32_t id, std::int32_t& minimum, std::int32_t& maximum) override;
  int InRange(std::int32_t id, const double& value, bool& inRange) override;
  int IntInRange(std::int32_t id, const std::int32_t& value, bool& inRange) override;
  std::wstring NameById(std::int32_t id) override;
  const std::vector<std::int32_t>& GetIds() override;

 private:
  // The pointer is borrowed from numerics_, so it must not outlive the set.
  CParameter_Numeric* Find(std::int32_t id) const;
  // The numeric for the range operations, which leave slot 0 (30000) out.
  CParameter_Numeric* FindRanged(std::int32_t id) const;

  // Stays false by the INumerics contract; CParameter_Numeric::SetValue tells the change tracker
  // instead.
  bool modified_ = false;
  // Registration order, with 30006 listed twice, so a position here is not a slot in numerics_.
  std::vector<std::int32_t> ids_;
  std::vector<std::shared_ptr<CParameter_Numeric>> numerics_;
};

}  // namespace plx
