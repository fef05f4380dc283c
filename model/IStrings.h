#pragma once
// The text parameters of a scenario (table paths, the result base path and the
// sampling inputs), addressed by text id 60001-60013.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plx {

class IStrings {
 public:
  // 1 on success; 4 when the id names no text parameter (nothing stored or
  // announced).
  virtual int Set(std::int32_t id, std::wstring value) = 0;
  // 1 and a copy of the text; 4 when the id names no text parameter (value
  // left as it was).
  virtual int Get(std::int32_t id, std::wstring& value) = 0;
  // Set / Get that throw std::runtime_error("Bad string id: <id>") on failure.
  virtual void SetOrThrow(std::int32_t id, std::wstring value) = 0;
  virtual std::wstring GetValue(std::int32_t id) = 0;
  // The parameter's name for an id or a bare index; "BAD_ID_VALUE" when there
  // is none; throws the bare text "Bad id or index" for a value that is neither.
  virtual std::wstring NameById(std::int32_t id) = 0;
  // The 13 ids in registration (ascending) order.
  virtual const std::vector<std::int32_t>& GetIds() = 0;
  virtual ~IStrings() = default;
};

// A new text set with every text empty.
std::shared_ptr<IStrings> CreateStrings();

}  // namespace plx
