#include "files/CTable_EdgeContrast.h"

#include "files/IValidatorDBL64.h"

namespace plx {

CTable_EdgeContrast::CTable_EdgeContrast(std::int32_t firstIndex, std::int32_t endIndex)
    : CTable_SquareBacked(firstIndex, endIndex, 0.0f, 0.0f, MakeValidator(),
                          {L"Edge contrast table", ClassTableValues::OUTSIDE_UNIT_WARNED}) {}

}  // namespace plx
