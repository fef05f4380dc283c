/*
 * Configures the shared square table base for depths that may differ by class pair.
 */
#include "files/CTable_EdgeDepthVARIABLE.h"

#include "files/IValidatorDBL64.h"
#include "model/PlxIds.h"
#include "model/SettingFile.h"

namespace plx {

// The id passed here selects the rule for depths; it must stay paired with this table.
CTable_EdgeDepthVARIABLE::CTable_EdgeDepthVARIABLE(std::int32_t firstIndex, std::int32_t endIndex)
    : CTable_SquareBacked(firstIndex, endIndex, 0.0f, 0.0f, MakeValidator(),
                          {L"Edge depth table", TableValueRule(text::pclTABLE_PATH_EDGE_DEPTH)}) {}

}  // namespace plx
