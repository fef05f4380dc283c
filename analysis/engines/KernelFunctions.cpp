/*
 * Turns a kernel's bandwidth into a reach in cells, and the cost left at each reached cell into a
 * distance and a weight. GetBandwidthCells validates the input; the other two functions do not
 * check bandwidth or cell size.
 */
#include "analysis/engines/KernelFunctions.h"

#include <cmath>

#include "core/Format.h"
#include "core/plx_exception.h"

namespace plx {

void GetBandwidthCells(std::int32_t function, double bandwidth, double cellSize, std::int32_t& radius,
                       double& cells) {
  if (function < KERNEL_GAUSSIAN || function > KERNEL_NEGATIVE_EXPONENTIAL)
    throw plx_exception(L"Input error: ", FormatText(L"unknown kernel type [%d]", function));
  // Written as a negated comparison so that NaN is rejected too.
  if (!(bandwidth > 0) || !std::isfinite(bandwidth))
    throw plx_exception(L"Bad parameter: ", FormatText(L"kernel bandwidth %s is not above 0.", bandwidth));
  if (!(cellSize > 0) || !std::isfinite(cellSize))
    throw plx_exception(L"Bad parameter: ", FormatText(L"cell size %s is not above 0.", cellSize));
  cells = bandwidth / cellSize;
  // The cap keeps the cast within 32 bits. Bandwidth 100 with cell size 30 gives cells 3.33 and
  // radius 3.
  radius = static_cast<std::int32_t>(std::min(std::trunc(cells), 1073741824.0));
}

double KernelWeight(std::int32_t function, double distance, double bandwidth) {
  switch (function) {
    case KERNEL_GAUSSIAN: {
      // The bandwidth spans three sigmas, so the weight at its edge is exp(-4.5), about 0.011.
      const double sigma = bandwidth / 3.0;
      return std::exp(-distance * distance / (2.0 * sigma * sigma));
    }
    case KERNEL_LINEAR:
      return 1.0 - distance / bandwidth;
    case KERNEL_NEGATIVE_EXPONENTIAL:
      // Falls from 1 at distance 0 to 0.01 at the bandwidth.
      return std::exp(std::log(0.01) * distance / bandwidth);
    default:
      throw plx_exception(L"Parameter error: ", L"unknown kernel type");
  }
}

void ApplyKernelFunction(std::vector<KernelCell>& records, std::int32_t function, double cells, double bandwidth,
                         double cellSize) {
  for (KernelCell& r : records) {
    if (r.unreached) {
      r.costDistance = 0.0;
      r.weight = 0.0;
      continue;
    }
    // Budget spent, in map units: cells 10, remaining 4 and cellSize 30 give 180.
    r.costDistance = (cells - r.remaining) * cellSize;
    r.weight = KernelWeight(function, r.costDistance, bandwidth);
  }
}

}  // namespace plx
