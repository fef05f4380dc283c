/*
 * Sets up a square store with 0 everywhere and takes the rule for file values from the setting
 * that names the table.
 */
#include "files/CTable_Resistance.h"

#include "files/IValidatorDBL64.h"
#include "model/PlxIds.h"
#include "model/SettingFile.h"

namespace plx {

CTable_Resistance::CTable_Resistance(std::int32_t firstIndex, std::int32_t endIndex)
    : CTable_SquareBacked(firstIndex, endIndex, 0.0f, 0.0f, MakeValidator(),
                          {L"Resistance table", TableValueRule(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE)}) {}

}  // namespace plx
