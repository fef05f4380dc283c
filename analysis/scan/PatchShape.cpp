#include "analysis/scan/PatchShape.h"

#include <cmath>

#include "analysis/scan/CPatch.h"
#include "analysis/scan/MinimumPerimeter.h"

namespace plx {

void FinishPatchShape(CPatch& p, double cellSize) {
  const double A = p.area;
  const double P = p.edgeOtherInside + p.edgeBackgroundInside + p.edgeSameOutside + p.edgeOtherOutside +
                   p.edgeBackgroundOutside;
  const double c = cellSize;
  p.para = P * 10000 / (c * A);
  p.shape = P / MinimumPerimeter(A);
  const double t = c * c * A;
  // One square metre makes FRAC 0 / 0, defined as 1. Cell sizes such as
  // 0.1 m reach it only up to rounding (0.1 x 0.1 x 100 is not exactly 1),
  // which would otherwise divide by a logarithm of about 1e-16.
  if (std::fabs(t - 1) <= 1e-12)
    p.frac = 1;
  else if (P != 0)
    p.frac = 2 * std::log(0.25 * P * c) / std::log(t);
  p.contig = (p.contig / A - 1) / 12;
}

}  // namespace plx
