#pragma once
// Turns an option row of a model file into the id and name the current model
// uses: files of older model versions stored some options under other ids.

#include <cstdint>
#include <string>

namespace plx {

class IOptions;

class IOptionImporter {
 public:
  // The option id and name produced by the last Import.
  virtual std::int32_t GetId() = 0;
  virtual std::wstring GetName() = 0;
  virtual void Import(IOptions& options, std::int32_t storedId, const std::wstring& storedName) = 0;
  virtual ~IOptionImporter() = default;
};

}  // namespace plx
