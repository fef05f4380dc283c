#include "analysis/scan/CLayerPartitioner_RAND.h"

#include <cstdlib>

#include "analysis/scan/CLayerPartition.h"
#include "analysis/scan/RandomInt.h"
#include "analysis/scan/SampleIdGrid.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"

namespace plx {

CLayerPartitioner_RAND::CLayerPartitioner_RAND(std::shared_ptr<ILayer_INT32> layer, std::shared_ptr<CStencil> stencil,
                                               std::int32_t count, double borderPercent, bool overlap)
    : overlap_(overlap),
      layer_(std::move(layer)),
      count_(count),
      border_(borderPercent),
      stencil_(std::move(stencil)),
      limits_(*layer_, stencil_->radius),
      maxAttempts_(50 * static_cast<std::int64_t>(count)) {
  if (limits_.Empty() && count_ > 0) LogWindowTooLarge(*layer_, stencil_->radius);
}

std::shared_ptr<ILayerPartition_INT32> CLayerPartitioner_RAND::Next() {
  if (GetCurrent() >= count_ || limits_.Empty()) return nullptr;
  for (;;) {
    if (attempts_ > maxAttempts_) {
      if (auto log = GetLog())
        log->Add(LOG_INFO, FormatText(L"Maximum number of point generation attempts reached [%d];", attempts_ - 1));
      return nullptr;
    }
    const std::int32_t row = RandomInt(limits_.firstRow, limits_.lastRow);
    const std::int32_t col = RandomInt(limits_.firstCol, limits_.lastCol);
    if (layer_->GetCode(row, col) > 0 && (overlap_ || IsFree(row, col))) {
      CStencil& s = *stencil_;
      s.centreRow = row;
      s.centreCol = col;
      s.topRow = row - s.rows / 2;
      s.leftCol = col - s.cols / 2;
      const std::int32_t number = GetCurrent() + 1;
      std::shared_ptr<ILayer_INT32> sample = CutSample(*layer_, s, FormatText(L"point_%04d", number), border_);
      if (sample) {
        samples_.push_back(Sample{number, row, col});
        return std::make_shared<CLayerPartition>(sample, number);
      }
    }
    ++attempts_;
  }
}

bool CLayerPartitioner_RAND::IsFree(std::int32_t row, std::int32_t col) const {
  return overlap_ ? IsNewCentre(row, col) : IsApart(row, col);
}

bool CLayerPartitioner_RAND::IsNewCentre(std::int32_t row, std::int32_t col) const {
  for (const Sample& s : samples_)
    if (s.row == row && s.col == col) return false;
  return true;
}

bool CLayerPartitioner_RAND::IsApart(std::int32_t row, std::int32_t col) const {
  const std::int64_t e = 2 * static_cast<std::int64_t>(stencil_->radius);
  const std::int32_t shape = stencil_->shape;
  for (const Sample& s : samples_) {
    const std::int64_t dr = static_cast<std::int64_t>(s.row) - row, dc = static_cast<std::int64_t>(s.col) - col;
    if (shape == 0 && std::llabs(dr) < e && std::llabs(dc) < e) return false;
    if ((shape == 1 || shape == 2) && e * e > dr * dr + dc * dc) return false;
  }
  return true;
}

void CLayerPartitioner_RAND::WriteIdGrid(std::int32_t) {
  const IdGridTexts texts{L"points%05d", L"Error(s) encountered while trying to create output Sample ID grid.",
                          L"Sample ID file saved as: %s", L"Failed to save Sample ID file as: %s"};
  WriteSampleIdGrid(layer_, texts, [this](ILayer_INT32& grid) {
    for (const Sample& s : samples_) grid.SetCode(s.row, s.col, s.id);
  });
}

}  // namespace plx
