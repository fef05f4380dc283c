#include "files/CValidatorDBL64_Similarity.h"

#include "core/MessageText.h"

namespace plx {

namespace {
constexpr std::int32_t kSimilarityRangeMessage = 22;
}

CValidatorDBL64_Similarity::CValidatorDBL64_Similarity()
    : message_(GetMessageText(kSimilarityRangeMessage)) {}

bool CValidatorDBL64_Similarity::Check(double value) const {
  // Written so that a NaN fails both comparisons and is refused.
  return value >= 0.0 && value <= 1.0;
}

std::shared_ptr<IValidatorDBL64> MakeSimilarityValidator() {
  return std::make_shared<CValidatorDBL64_Similarity>();
}

}  // namespace plx
