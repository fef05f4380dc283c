#pragma once
// The neighbour directions of a kernel spread, in the order the spread tries
// them: N, S, E, W, then NE, NW, SE, SW. A straight step weighs 1; a diagonal
// step weighs 1.4 when diagonal weighting is on (a step across a cell's
// corner crosses more of the surface than a step across its side) and 1
// otherwise. Type 4 uses the first four directions, type 8 all eight.

#include <array>
#include <cstdint>

#include "analysis/scan/KernelGrid.h"

namespace plx {

class CNeighborhood {
 public:
  struct Direction {
    const char* name;
    std::int32_t row;  // current position, -1 until centred
    std::int32_t col;
    std::int32_t rowStep;
    std::int32_t colStep;
    double weight;
  };

  static constexpr double kDiagonalWeight = 1.4;

  // A type other than 4 is taken as 8.
  CNeighborhood(KernelGrid* grid, std::int32_t type, bool diagonal);
  virtual ~CNeighborhood() = default;

  // Centres the neighbourhood: each direction's position becomes the centre
  // plus its steps.
  void Update(std::int32_t row, std::int32_t col);

  std::int32_t Count() const { return count_; }
  const Direction& At(std::int32_t k) const { return directions_[static_cast<std::size_t>(k)]; }
  KernelGrid* Grid() const { return grid_; }

 private:
  KernelGrid* grid_;
  std::int32_t type_;
  std::int32_t count_;
  std::int32_t centreRow_ = -1;
  std::int32_t centreCol_ = -1;
  std::array<Direction, 8> directions_;
};

}  // namespace plx
