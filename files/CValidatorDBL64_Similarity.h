#pragma once
// Similarity values are fractions: only 0 to 1 is accepted.

#include <memory>
#include <string>

#include "files/IValidatorDBL64.h"

namespace plx {

class CValidatorDBL64_Similarity : public IValidatorDBL64 {
 public:
  CValidatorDBL64_Similarity();
  // True exactly when 0 <= value <= 1; NaN is refused.
  bool Check(double value) const override;
  const wchar_t* GetMessage() const override { return message_.c_str(); }

 private:
  std::wstring message_;
};

std::shared_ptr<IValidatorDBL64> MakeSimilarityValidator();

}  // namespace plx
