#pragma once
// The stored value of the standard result set: immutable but for the cached
// text of its last formatting.

#include <memory>
#include <string>

#include "analysis/engines/results/IResult.h"

namespace plx {

class CResult : public IResult {
 public:
  CResult(int runId, int type, double numeric, int code);

  int GetRunId() const override { return run_id_; }
  int GetType() const override { return type_; }
  double GetNumeric() const override;
  std::wstring Format(const StringDecoder& decoder, int width) const override;
  // The string-table code of a code value, 0 for the other types.
  int GetCode() const { return code_; }

  // The text form of a value given by its fields, as Format gives it but
  // without touching any cache: holders of many values format through this
  // and keep no text per value.
  static std::wstring FormatFields(int type, double numeric, int code, const StringDecoder& decoder, int width);

  // The text of a real, count or no-value at the standard width (-1) added to
  // `out`, without a text of its own: the result text writer formats
  // millions of values. Throws, with `out` untouched, where FormatFields
  // throws (a count outside the int range). A code value's text is its
  // string-table text, which the caller adds itself.
  static void AppendNumber(std::wstring& out, int type, double numeric);

 private:
  int run_id_;
  int type_;
  double numeric_;
  int code_;
  mutable bool formatted_ = false;
  mutable std::wstring formatted_text_;
};

// A new value held by a shared pointer.
std::shared_ptr<IResult> MakeResult(int runId, int type, double numeric, int code);

}  // namespace plx
