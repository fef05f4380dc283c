/*
 * Manages a packed bit grid whose buffer and sizes change together in Resize. The sizing
 * constructor and MakeCircle both go through it, so a new grid starts with clear bits. MakeCircle
 * turns a grid into a round stencil, and ClearWindow then lays such a stencil over another grid
 * and clears the cells under it.
 */
#include "core/CCheckMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Format.h"
#include "core/ILog.h"

namespace plx {

CCheckMap::CCheckMap(std::int32_t width, std::int32_t height, std::int32_t rowOffset, std::int32_t colOffset)
    : rowOffset_(rowOffset), colOffset_(colOffset) {
  // The result is not checked: a zero or negative size leaves a grid without bits and with sizes
  // 0, on which Test is true everywhere.
  Resize(width, height);
}

CCheckMap::CCheckMap(const CCheckMap& other)
    : rowOffset_(other.rowOffset_),
      colOffset_(other.colOffset_),
      width_(other.width_),
      height_(other.height_),
      byteCount_(other.byteCount_),
      bitCount_(other.bitCount_),
      w_(other.w_),
      h_(other.h_) {
  if (other.bits_) {
    bits_.reset(new std::uint8_t[byteCount_]);
    std::memcpy(bits_.get(), other.bits_.get(), byteCount_);
  }
}

CCheckMap& CCheckMap::operator=(const CCheckMap& other) {
  if (this != &other) {
    // The copy is made before anything here changes, so a failed allocation leaves this grid as it
    // was.
    CCheckMap copy(other);
    *this = std::move(copy);
  }
  return *this;
}

bool CCheckMap::Resize(std::int32_t width, std::int32_t height) {
  if (width == 0 || height == 0) return false;
  if (width < 0 || height < 0) {
    LogError(FormatText(L"Bit grid size out of range: %d x %d.", width, height));
    return false;
  }
  // Both factors are below 2^31, so the product fits 64 bits.
  const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // The extra byte holds the bits left over by the division: 10 x 10 cells give 100 / 8 + 1 = 13
  // bytes. An exact multiple of 8 gets one spare byte.
  const std::uint64_t bytes = bits / 8 + 1;
  std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[bytes]);
  std::memset(fresh.get(), 0, bytes);
  bits_ = std::move(fresh);
  width_ = width;
  height_ = height;
  w_ = static_cast<std::uint64_t>(width);
  h_ = static_cast<std::uint64_t>(height);
  byteCount_ = bytes;
  bitCount_ = bits;
  return true;
}

void CCheckMap::ClearAll() {
  if (bits_) std::memset(bits_.get(), 0, byteCount_);
}

bool CCheckMap::MakeCircle(double radius, bool mode, std::int32_t maxRadius) {
  if (!std::isfinite(radius)) {
    LogError(FormatText(L"Cannot draw a circle of radius %s cells.", radius));
    return false;
  }
  // The side 2R + 1 must stay a 32-bit size.
  maxRadius = std::clamp<std::int32_t>(maxRadius, 1, (std::numeric_limits<std::int32_t>::max() - 1) / 2);
  if (radius > maxRadius) radius = maxRadius;
  std::int64_t R;
  double limit;
  if (mode) {
    if (radius < 0.5) {
      ClearAll();
      return true;
    }
    // Radius 3.2 gives R = trunc(3.7) - 1 = 2 and limit 2.7: a 5 x 5 square without its corners,
    // which lie 2.83 from the centre. With mode false it gives R = 3 and limit 3.2, a 7 x 7
    // square.
    R = static_cast<std::int64_t>(std::trunc(radius + 0.5)) - 1;
    limit = radius - 0.5;
  } else {
    if (radius < 0.4) {
      ClearAll();
      return true;
    }
    R = static_cast<std::int64_t>(std::trunc(radius));
    limit = radius;
  }
  const std::int64_t side = 2 * R + 1;
  if (!Resize(static_cast<std::int32_t>(side), static_cast<std::int32_t>(side))) return false;
  // The loop stops before row R, so the centre is set here; for R = 0 it is the whole circle.
  Set(static_cast<std::uint64_t>(R), static_cast<std::uint64_t>(R));
  const std::int64_t last = 2 * R;
  for (std::int64_t i = 0; i < R; ++i) {
    // Only one eighth of the circle is measured; the Set calls mirror it into the other seven. On
    // the diagonal (j == i) swapping the coordinates gives the same cells, so that half is
    // skipped.
    for (std::int64_t j = i; j <= R; ++j) {
      const std::int64_t dx = j - R;
      const std::int64_t dy = i - R;
      if (std::sqrt(static_cast<double>(dx * dx + dy * dy)) > limit) continue;
      Set(j, i);
      Set(j, last - i);
      Set(last - j, i);
      Set(last - j, last - i);
      if (j != i) {
        Set(i, j);
        Set(last - i, j);
        Set(i, last - j);
        Set(last - i, last - j);
      }
    }
  }
  return true;
}

void CCheckMap::ClearWindow(const CCheckMap& stencil, std::int64_t x, std::int64_t y) {
  if (stencil.width_ == 0 || stencil.height_ == 0 || !bits_) return;
  const std::int64_t hx = (static_cast<std::int64_t>(stencil.width_) - 1) / 2;
  const std::int64_t hy = (static_cast<std::int64_t>(stencil.height_) - 1) / 2;
  // Signed arithmetic lets the window start before the grid. With hx = 2 and x = 1, j runs from 0
  // instead of -1, and the stencil is read from its column 1.
  const std::int64_t i0 = std::max<std::int64_t>(y - hy, 0);
  const std::int64_t i1 = std::min<std::int64_t>(y + hy, static_cast<std::int64_t>(height_) - 1);
  const std::int64_t j0 = std::max<std::int64_t>(x - hx, 0);
  const std::int64_t j1 = std::min<std::int64_t>(x + hx, static_cast<std::int64_t>(width_) - 1);
  for (std::int64_t i = i0; i <= i1; ++i) {
    for (std::int64_t j = j0; j <= j1; ++j) {
      if (stencil.Test(static_cast<std::uint64_t>(j - x + hx), static_cast<std::uint64_t>(i - y + hy))) {
        Clear(static_cast<std::uint64_t>(j), static_cast<std::uint64_t>(i));
      }
    }
  }
}

}  // namespace plx
