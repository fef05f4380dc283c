#pragma once
// The model's source probability per class (the second index is ignored),
// kept in a linear store and read and written as linear table files (*.kln).

#include <cstdint>

#include "files/CTable_Linear.h"
#include "files/CTable_StoreBacked.h"

namespace plx {

class CTable_SourceProbability : public CTable_StoreBacked<ITable_SourceProbability, CTable_Linear> {
 public:
  CTable_SourceProbability(std::int32_t firstIndex, std::int32_t endIndex);

  bool Set(std::int32_t i, std::int32_t, double value) override { return table_.Set(i, value); }
  double Get(std::int32_t i, std::int32_t) const override { return table_.Get(i); }
};

}  // namespace plx
