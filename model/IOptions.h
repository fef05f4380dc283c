#pragma once
// The boolean options of a scenario, addressed by option id (50003-50005,
// 50009-50054).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plx {

class IOptions {
 public:
  // Always false: the set keeps no modified state of its own.
  virtual bool IsModified() = 0;
  // 1 on success; 4 when the id names no option (nothing stored or announced).
  virtual int Set(std::int32_t id, bool value) = 0;
  // 1 and the value; 4 when the id names no option (value left as it was).
  virtual int Get(std::int32_t id, bool& value) = 0;
  // Set / Get that throw std::runtime_error("Bad option id: <id>") on failure.
  virtual void SetOrThrow(std::int32_t id, bool value) = 0;
  virtual bool GetValue(std::int32_t id) = 0;
  // The option's name for an id or a bare index; "BAD_ID_VALUE" when there is
  // none; throws the bare text "Bad id or index" for a value that is neither.
  virtual std::wstring NameById(std::int32_t id) = 0;
  // The 49 option ids in registration (ascending) order.
  virtual const std::vector<std::int32_t>& GetIds() = 0;
  virtual ~IOptions() = default;
};

// A new option set with its 49 options, all false.
std::shared_ptr<IOptions> CreateOptions();

}  // namespace plx
