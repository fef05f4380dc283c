/*
 * Sets up a square store with 0 off the diagonal and 1 on it; the validator guards Set, the
 * setting's rule guards files.
 */
#include "files/CTable_Similarity.h"

#include "files/CValidatorDBL64_Similarity.h"
#include "model/PlxIds.h"
#include "model/SettingFile.h"

namespace plx {

CTable_Similarity::CTable_Similarity(std::int32_t firstIndex, std::int32_t endIndex)
    : CTable_SquareBacked(firstIndex, endIndex, 0.0f, 1.0f, MakeSimilarityValidator(),
                          {L"Similarity table", TableValueRule(text::pclTABLE_PATH_SIMILARITY)}) {}

}  // namespace plx
