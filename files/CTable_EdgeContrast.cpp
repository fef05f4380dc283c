/*
 * Configures the shared square table base for edge contrast, adding no table logic here.
 */
#include "files/CTable_EdgeContrast.h"

#include "files/IValidatorDBL64.h"
#include "model/PlxIds.h"
#include "model/SettingFile.h"

namespace plx {

// The value rule is fetched by setting id, so another table's id would apply the wrong limits.
CTable_EdgeContrast::CTable_EdgeContrast(std::int32_t firstIndex, std::int32_t endIndex)
    : CTable_SquareBacked(firstIndex, endIndex, 0.0f, 0.0f, MakeValidator(),
                          {L"Edge contrast table", TableValueRule(text::pclTABLE_PATH_EDGE_CONTRAST)}) {}

}  // namespace plx
