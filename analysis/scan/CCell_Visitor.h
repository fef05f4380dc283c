#pragma once
// Receives the cells of an area of interest one by one (total-grid row and
// column of the layer it was found in).

#include <cstdint>

namespace plx {

class CCell_Visitor {
 public:
  virtual void Visit(std::int32_t row, std::int32_t col) = 0;

 protected:
  ~CCell_Visitor() = default;
};

}  // namespace plx
