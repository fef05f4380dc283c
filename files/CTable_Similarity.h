#pragma once
// The model's similarity of two classes, 1 on the diagonal and 0 elsewhere at first; only 0 to 1 accepted,
// by Set one value at a time, from a file for the whole file (the setting's rule).

#include <cstdint>

#include "files/CTable_SquareBacked.h"

namespace plx {

class CTable_Similarity : public CTable_SquareBacked<ITable_Similarity> {
 public:
  CTable_Similarity(std::int32_t firstIndex, std::int32_t endIndex);
};

}  // namespace plx
