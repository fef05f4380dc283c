#pragma once

#include <string>

namespace plx {

// One text parameter: a fixed name and a wide-text value. A real change of the
// text (length or any character) is announced to the process-wide change
// tracker before it is stored.
class CParameter_String {
 public:
  CParameter_String(std::wstring name, std::wstring value);

  std::wstring GetName() const { return name_; }
  std::wstring GetValue() const { return value_; }
  void SetValue(std::wstring value);

 private:
  const std::wstring name_;
  std::wstring value_;
};

}  // namespace plx
