#pragma once
// The model's edge depth per class pair, 0 everywhere at first. A file whose
// depths are not all finite and 0 or more is refused whole: a negative depth
// means nothing, and the core areas of the rest would be wrong.

#include <cstdint>

#include "files/CTable_SquareBacked.h"

namespace plx {

class CTable_EdgeDepthVARIABLE : public CTable_SquareBacked<ITable_EdgeDepth> {
 public:
  CTable_EdgeDepthVARIABLE(std::int32_t firstIndex, std::int32_t endIndex);
  bool IsFixed() const override { return false; }
};

}  // namespace plx
