/*
 * Sets up a linear store with default 0 and the setting's rule for files; the linear store ignores
 * the second default.
 */
#include "files/CTable_SourceProbability.h"

#include "files/IValidatorDBL64.h"
#include "model/PlxIds.h"
#include "model/SettingFile.h"

namespace plx {

CTable_SourceProbability::CTable_SourceProbability(std::int32_t firstIndex, std::int32_t endIndex)
    : CTable_StoreBacked(firstIndex, endIndex, 0.0f, 0.0f, MakeValidator(),
                         {L"Source probability table", TableValueRule(text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE)}) {}

}  // namespace plx
