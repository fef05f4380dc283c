/*
 * Makes the base class itself, whose Check accepts every value, NaN included.
 */
#include "files/IValidatorDBL64.h"

namespace plx {

std::shared_ptr<IValidatorDBL64> MakeValidator() { return std::make_shared<IValidatorDBL64>(); }

}  // namespace plx
