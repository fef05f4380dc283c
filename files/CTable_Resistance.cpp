#include "files/CTable_Resistance.h"

#include "files/IValidatorDBL64.h"

namespace plx {

CTable_Resistance::CTable_Resistance(std::int32_t firstIndex, std::int32_t endIndex)
    : CTable_SquareBacked(firstIndex, endIndex, 0.0f, 0.0f, MakeValidator(),
                          {L"Resistance table", ClassTableValues::ANY}) {}

}  // namespace plx
