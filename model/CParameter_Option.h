#pragma once

#include <string>

namespace plx {

// One boolean option: a fixed name and a value. A real change of the value is
// announced to the process-wide change tracker before it is stored.
class CParameter_Option {
 public:
  CParameter_Option(std::wstring name, bool value);

  const std::wstring& GetName() const { return name_; }
  bool GetValue() const { return value_; }
  void SetValue(bool value);

 private:
  const std::wstring name_;
  bool value_;
};

}  // namespace plx
