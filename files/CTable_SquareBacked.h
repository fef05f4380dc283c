#pragma once
// The common body of the property tables that keep their values in a square
// store: Set and Get take both class indexes; the rest is the store-backed body.

#include <cstdint>
#include <memory>

#include "files/CTable_Square.h"
#include "files/CTable_StoreBacked.h"

namespace plx {

template <typename Interface>
class CTable_SquareBacked : public CTable_StoreBacked<Interface, CTable_Square> {
 public:
  bool Set(std::int32_t i, std::int32_t j, double value) override { return this->table_.Set(i, j, value); }
  double Get(std::int32_t i, std::int32_t j) const override { return this->table_.Get(i, j); }

 protected:
  CTable_SquareBacked(std::int32_t firstIndex, std::int32_t endIndex, float offDiagonalDefault,
                      float diagonalDefault, std::shared_ptr<IValidatorDBL64> validator, ClassTableValues fileValues)
      : CTable_StoreBacked<Interface, CTable_Square>(firstIndex, endIndex, offDiagonalDefault, diagonalDefault,
                                                     std::move(validator), fileValues) {}
};

}  // namespace plx
