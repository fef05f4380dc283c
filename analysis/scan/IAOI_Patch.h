#pragma once
// One connected region of a user tile grid: its tile id and its cells, which
// lie in the group's cell file until they are visited.

#include <cstdint>

namespace plx {

class CCell_Visitor;

class IAOI_Patch {
 public:
  // The tile value of the region's cells.
  virtual std::int32_t GetId() const = 0;
  // Calls the visitor for each cell of the region, in the order the fill met
  // them. Throws plx_exception ("IO error: ") when the cells cannot be read
  // back.
  virtual void Visit(CCell_Visitor& visitor) = 0;
  virtual ~IAOI_Patch() = default;
};

}  // namespace plx
