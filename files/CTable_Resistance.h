#pragma once
// The model's resistance of stepping from one class into another, 0 at first.

#include <cstdint>

#include "files/CTable_SquareBacked.h"

namespace plx {

class CTable_Resistance : public CTable_SquareBacked<ITable_Resistance> {
 public:
  CTable_Resistance(std::int32_t firstIndex, std::int32_t endIndex);
  void FillUnset(double value) override { table_.FillUnset(value); }
};

}  // namespace plx
