#pragma once
// The model's edge contrast weights, 0 everywhere at first. A file whose
// weights are not all from 0 to 1 is refused whole (the setting's rule): a
// weight in percent would make the contrast-weighted edge a hundred times
// too long.

#include <cstdint>

#include "files/CTable_SquareBacked.h"

namespace plx {

class CTable_EdgeContrast : public CTable_SquareBacked<ITable_EdgeContrast> {
 public:
  CTable_EdgeContrast(std::int32_t firstIndex, std::int32_t endIndex);
};

}  // namespace plx
