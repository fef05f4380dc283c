#pragma once
// The shortest perimeter, in cell sides, of a group of `area` cells: an n x n
// square (n = floor(sqrt(area))) with the cells left over laid along one of
// its sides (+2) or, when they are more than n, along two (+4). SHAPE divides
// a patch's perimeter by it, LSI and the aggregation index a class's.

#include <cmath>

namespace plx {

inline double MinimumPerimeter(double area) {
  const double n = std::floor(std::sqrt(area));
  const double left = area - n * n;
  if (left == 0) return 4 * n;
  return left > n ? 4 * n + 4 : 4 * n + 2;
}

}  // namespace plx
