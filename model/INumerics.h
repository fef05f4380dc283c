#pragma once
// The numeric parameters of a scenario, addressed by numeric id (30000, 30003,
// 30005, 30006, 30009-30047). Every value is a double; whole-number settings
// are read through the int access.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plx {

class INumerics {
 public:
  // Always false: the set keeps no modified state of its own.
  virtual bool IsModified() = 0;
  // 1 on success; 5 when the id names no numeric (nothing stored or announced).
  virtual int SetDouble(std::int32_t id, double value) = 0;
  virtual int SetInt(std::int32_t id, std::int32_t value) = 0;
  // 1 and the value; 5 when the id names no numeric (value left as it was).
  virtual int GetDouble(std::int32_t id, double& value) = 0;
  // The value truncated toward zero, saturated to the int range; NaN reads 0.
  virtual int GetInt(std::int32_t id, std::int32_t& value) = 0;
  // The four above, throwing std::runtime_error("Bad numeric property id: <id>")
  // on failure.
  virtual void SetIntOrThrow(std::int32_t id, std::int32_t value) = 0;
  virtual void SetDoubleOrThrow(std::int32_t id, double value) = 0;
  virtual std::int32_t GetIntValue(std::int32_t id) = 0;
  virtual double GetDoubleValue(std::int32_t id) = 0;
  // 1 and the registered range; 10 for 30000 and for an id that names no
  // numeric (out-parameters left as they were).
  virtual int GetRange(std::int32_t id, double& minimum, double& maximum) = 0;
  // As GetRange; a bound outside the int range throws boost's numeric overflow.
  virtual int GetIntRange(std::int32_t id, std::int32_t& minimum, std::int32_t& maximum) = 0;
  // 1 and whether minimum <= value <= maximum (NaN is outside); 10 as GetRange.
  virtual int InRange(std::int32_t id, const double& value, bool& inRange) = 0;
  virtual int IntInRange(std::int32_t id, const std::int32_t& value, bool& inRange) = 0;
  // The numeric's name for an id or a bare index; "BAD_ID_VALUE" when there is
  // none; throws the bare text "Bad id or index" for a value that is neither.
  virtual std::wstring NameById(std::int32_t id) = 0;
  // The ids in registration order: 44 entries, 30006 twice.
  virtual const std::vector<std::int32_t>& GetIds() = 0;
  virtual ~INumerics() = default;
};

// A new numeric set with every parameter at its default.
std::shared_ptr<INumerics> CreateNumerics();

}  // namespace plx
