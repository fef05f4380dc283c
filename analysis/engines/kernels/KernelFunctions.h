#pragma once
// The kernel over the bandwidth: how much a class cell weighs in the kernel
// of a sample cell, given its cost distance from it. The bandwidth K (map
// units) is the start value of the spread; what is left of it at a cell gives
// the cell's cost distance, (B - remaining) x cell size, with B = K / cell
// size the bandwidth in cells. Three kernel functions:
//
//   0 Gaussian                exp(-d^2 / (2 (K/3)^2)), exp(-4.5) at d = K
//   1 linear                  1 - d / K, 0 at d = K
//   2 negative exponential    exp(ln(0.01) d / K), 0.01 at d = K
//
// Every function weighs the sample cell itself (d = 0) 1, and a cell the
// kernel did not reach 0.

#include <cstdint>
#include <vector>

#include "analysis/scan/KernelGrid.h"

namespace plx {

enum KernelFunction : std::int32_t {
  KERNEL_GAUSSIAN = 0,
  KERNEL_LINEAR = 1,
  KERNEL_NEGATIVE_EXPONENTIAL = 2,
};

// B = K / c and R = B truncated toward zero (kept below 2^30: no map is that
// large). Throws plx_exception "Input error: " "unknown kernel type [f]" for
// a function other than 0, 1 and 2, and "Bad parameter: " when K or c is not
// a positive finite number (a bandwidth of 0 weighs every cell 0/0) or K is
// shorter than one cell (the kernel would reach its centre alone).
void GetBandwidthCells(std::int32_t function, double bandwidth, double cellSize, std::int32_t& radius,
                       double& cells);

// The weight at cost distance d (map units) for bandwidth K; the function
// must be one of the three.
double KernelWeight(std::int32_t function, double distance, double bandwidth);

// Sets the cost distance and weight of every record of one spread: 0 and 0
// for an unreached record, (B - remaining) x c and its weight otherwise.
void ApplyKernelFunction(std::vector<KernelCell>& records, std::int32_t function, double cells, double bandwidth,
                         double cellSize);

// The weights of the whole costs of a spread counted in fifths of a cell (see
// CKernelSpreader::MostSteps): entry s for a cost distance of s / 5 cells,
// s = 0 to `most`, then the weight at the full bandwidth.
std::vector<double> KernelWeightsInSteps(std::int32_t function, double bandwidth, double cellSize, std::int32_t most);

// ApplyKernelFunction for the records of such a spread, from the weights of
// KernelWeightsInSteps instead of a kernel function per record.
void ApplyKernelWeightsInSteps(std::vector<KernelCell>& records, const std::vector<double>& weights, double cells,
                               double cellSize);

}  // namespace plx
