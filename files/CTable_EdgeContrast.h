#pragma once
// The model's edge contrast weights, 0 everywhere at first. Weights outside 0
// to 1 are taken from a file as they are, with one warning: the contrast
// metrics assume weights in that range.

#include <cstdint>

#include "files/CTable_SquareBacked.h"

namespace plx {

class CTable_EdgeContrast : public CTable_SquareBacked<ITable_EdgeContrast> {
 public:
  CTable_EdgeContrast(std::int32_t firstIndex, std::int32_t endIndex);
};

}  // namespace plx
