#pragma once
// A cell-code transformer that gives every cell one value: the ID grids start
// from a layer filled with -1.

#include <cstdint>

#include "core/ITransformerINT32.h"

namespace plx {

template <std::int32_t Value>
class t_fill : public ITransformerINT32 {
 public:
  std::int32_t Apply(std::int32_t) override { return Value; }
};

}  // namespace plx
