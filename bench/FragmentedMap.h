#pragma once

// The fragmented land-cover map of the engine benchmarks: Gaussian noise
// smoothed with a Gaussian of sigma 2 cells and cut at its octiles into the
// classes 1 to 8, no background. Under the 8-cell rule its patches hold about
// 8 cells each, the common case of classified land cover (the clustered map
// of ClusteredMap.h has far larger ones). The same side gives the same map on
// every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/TiledGeoTiff.h"

#include "bench/XorShift64.h"

namespace plxbench {

// The map's cells, row by row, side x side.
inline std::vector<std::int16_t> FragmentedMapCells(int side) {
  const std::size_t n = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  XorShift64 next;
  const double kTwoPi = 6.283185307179586;
  auto uniform = [&] { return (static_cast<double>(next() >> 11) + 0.5) * (1.0 / 9007199254740992.0); };
  std::vector<float> field(n);
  for (std::size_t i = 0; i < n; ++i)  // Box-Muller, one deviate per pair
    field[i] = static_cast<float>(std::sqrt(-2.0 * std::log(uniform())) * std::cos(kTwoPi * uniform()));

  // Separable Gaussian of sigma 2, cut at 4 sigma, mirrored at the map's sides.
  const int radius = 8;
  std::vector<double> weights(2 * radius + 1);
  double sum = 0;
  for (int k = -radius; k <= radius; ++k) sum += weights[k + radius] = std::exp(-0.125 * k * k);
  for (double& w : weights) w /= sum;
  auto mirror = [side](int i) { return i < 0 ? -i - 1 : (i >= side ? 2 * side - i - 1 : i); };
  std::vector<float> pass(n);
  std::vector<double> line(static_cast<std::size_t>(side));
  for (int r = 0; r < side; ++r) {
    const float* row = &field[static_cast<std::size_t>(r) * side];
    for (int c = 0; c < side; ++c) {
      double v = 0;
      for (int k = -radius; k <= radius; ++k) v += weights[k + radius] * row[mirror(c + k)];
      pass[static_cast<std::size_t>(r) * side + c] = static_cast<float>(v);
    }
  }
  for (int c = 0; c < side; ++c) {
    for (int r = 0; r < side; ++r) line[r] = pass[static_cast<std::size_t>(r) * side + c];
    for (int r = 0; r < side; ++r) {
      double v = 0;
      for (int k = -radius; k <= radius; ++k) v += weights[k + radius] * line[mirror(r + k)];
      field[static_cast<std::size_t>(r) * side + c] = static_cast<float>(v);
    }
  }

  // The octiles, then each cell's class.
  std::vector<float> sorted = field;
  std::vector<float> cuts;
  for (int q = 1; q < 8; ++q) {
    auto at = sorted.begin() + static_cast<std::ptrdiff_t>(n * q / 8);
    std::nth_element(sorted.begin(), at, sorted.end());
    cuts.push_back(*at);
  }
  std::vector<std::int16_t> cells(n);
  for (std::size_t i = 0; i < n; ++i)
    cells[i] = static_cast<std::int16_t>(1 + (std::upper_bound(cuts.begin(), cuts.end(), field[i]) - cuts.begin()));
  return cells;
}

// Writes the map as a tiled Int16 GeoTIFF of side x side cells of 30 m.
inline void MakeFragmentedRaster(const std::filesystem::path& path, int side) {
  const std::vector<std::int16_t> cells = FragmentedMapCells(side);
  WriteTiledInt16GeoTiff(path, side, [&cells, side](int r, std::vector<std::int16_t>& row) {
    const auto first = cells.begin() + static_cast<std::ptrdiff_t>(r) * side;
    std::copy(first, first + side, row.begin());
  });
}

}  // namespace plxbench
