#pragma once
// Decides which values a class property table accepts. The interface itself is
// the validator that accepts every value.

#include <memory>

namespace plx {

class IValidatorDBL64 {
 public:
  // True when the value may be stored.
  virtual bool Check(double /*value*/) const { return true; }
  // The text logged when Check refuses a value; null when nothing is refused.
  virtual const wchar_t* GetMessage() const { return nullptr; }
  virtual ~IValidatorDBL64() = default;
};

// A validator that accepts every value.
std::shared_ptr<IValidatorDBL64> MakeValidator();

}  // namespace plx
