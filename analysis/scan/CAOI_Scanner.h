#pragma once
// The user tile scanner: a flood fill under the 8-neighbour rule over the
// landscape cells of a tile grid, which writes each region's cells to its
// group's cell file as it fills.

#include <cstdint>
#include <vector>

#include "analysis/scan/IAOI_Scanner.h"

namespace plx {

class CAOI_Group;
class CCheckMap;

class CAOI_Scanner : public IAOI_Scanner {
 public:
  CAOI_Scanner() { stack_.reserve(1024); }
  void Scan(std::shared_ptr<IAOI_Group>& group, std::shared_ptr<ILayer_INT32> tileLayer) override;

 private:
  struct StackCell {
    std::int32_t col;
    std::int32_t row;
  };
  void Fill(CAOI_Group& group, std::int32_t row, std::int32_t col, CCheckMap& visited, CCheckMap& queued);

  std::vector<StackCell> stack_;
  ILayer_INT32* layer_ = nullptr;
};

}  // namespace plx
