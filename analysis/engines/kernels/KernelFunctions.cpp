#include "analysis/engines/kernels/KernelFunctions.h"

#include <cmath>

#include "analysis/scan/CKernelSpreader.h"
#include "core/Format.h"
#include "core/plx_exception.h"
#include "model/SettingDeclaration.h"

namespace plx {

namespace {

// Sets the cost distance and the weight of every record: 0 and 0 where the
// kernel did not reach, else the spent bandwidth in map units and
// weightOf(record, spent bandwidth in cells).
template <typename WeightOf>
void Weigh(std::vector<KernelCell>& records, double cells, double cellSize, WeightOf&& weightOf) {
  for (KernelCell& r : records) {
    if (r.unreached) {
      r.costDistance = 0.0;
      r.weight = 0.0;
      continue;
    }
    const double spent = cells - r.remaining;
    r.costDistance = spent * cellSize;
    r.weight = weightOf(r, spent);
  }
}

}  // namespace

void GetBandwidthCells(std::int32_t function, double bandwidth, double cellSize, std::int32_t& radius,
                       double& cells) {
  RequireAccepted(kKernelFunctionRule, function);
  RequireAccepted(kBandwidthRule, bandwidth);
  if (!(cellSize > 0) || !std::isfinite(cellSize))
    throw plx_exception(L"Bad parameter: ", FormatText(L"cell size %s is not above 0.", cellSize));
  // A kernel shorter than a cell reaches no cell but its centre.
  RequireCoversACell(kBandwidthRule, bandwidth, cellSize);
  cells = bandwidth / cellSize;
  radius = static_cast<std::int32_t>(std::min(std::trunc(cells), 1073741824.0));
}

double KernelWeight(std::int32_t function, double distance, double bandwidth) {
  switch (function) {
    case KERNEL_GAUSSIAN: {
      const double sigma = bandwidth / 3.0;
      return std::exp(-distance * distance / (2.0 * sigma * sigma));
    }
    case KERNEL_LINEAR:
      return 1.0 - distance / bandwidth;
    case KERNEL_NEGATIVE_EXPONENTIAL:
      return std::exp(std::log(0.01) * distance / bandwidth);
    default:
      throw plx_exception(L"Parameter error: ", L"unknown kernel type");
  }
}

void ApplyKernelFunction(std::vector<KernelCell>& records, std::int32_t function, double cells, double bandwidth,
                         double cellSize) {
  Weigh(records, cells, cellSize,
        [&](const KernelCell&, double spent) { return KernelWeight(function, spent * cellSize, bandwidth); });
}

std::vector<double> KernelWeightsInSteps(std::int32_t function, double bandwidth, double cellSize, std::int32_t most) {
  std::vector<double> weights;
  for (std::int32_t s = 0; s <= most; ++s)
    weights.push_back(KernelWeight(function, s / CKernelSpreader::kStepsPerCell * cellSize, bandwidth));
  weights.push_back(KernelWeight(function, bandwidth, bandwidth));
  return weights;
}

void ApplyKernelWeightsInSteps(std::vector<KernelCell>& records, const std::vector<double>& weights, double cells,
                               double cellSize) {
  // The remaining value is the start value less s fifths: s comes back
  // whole. A cell the kernel reached but could not enter (remaining 0) lies
  // at the full bandwidth: the table's last entry.
  Weigh(records, cells, cellSize, [&](const KernelCell& r, double spent) {
    const long s = r.remaining > 0 ? static_cast<long>(spent * CKernelSpreader::kStepsPerCell + 0.5) : -1;
    return s >= 0 && static_cast<std::size_t>(s) + 1 < weights.size() ? weights[static_cast<std::size_t>(s)]
                                                                       : weights.back();
  });
}

}  // namespace plx
