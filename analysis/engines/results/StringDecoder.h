#pragma once
// Turns the code of a code-valued result into its text when the result is
// formatted. The base class knows no table: every code reads "OOPS".

#include <string>

namespace plx {

class StringDecoder {
 public:
  // The text of a string-table code.
  virtual std::wstring Decode(int code) const;
  // The text form of a given text: the text itself.
  virtual std::wstring Decode(const std::wstring& text) const;
  virtual ~StringDecoder() = default;
};

}  // namespace plx
