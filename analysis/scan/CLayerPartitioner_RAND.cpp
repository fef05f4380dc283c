/*
 * Draws window centres at random and hands out the accepted windows one at a time. The constructor
 * rules out centres off the landscape and tabulates how far apart two windows must lie to share no
 * cell. Next draws until a centre passes the bit look-up and its window passes the cut, then
 * records the sample. ruledOut_ and free_ change together through RuleOut, and samples_ supplies
 * the numbering, the current count and the ID grid.
 */
#include "analysis/scan/CLayerPartitioner_RAND.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/scan/CLayerPartition.h"
#include "analysis/scan/RandomInt.h"
#include "analysis/scan/SampleIdGrid.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"

namespace plx {

namespace {

// Failed draws between two progress texts.
constexpr std::int64_t kAttemptsPerReport = 1 << 16;
// Cells of refused windows cut between two progress texts: each refused
// window costs a whole cut, so on a map where every window holds some nodata
// a report per so many attempts would come only after many seconds. About
// ten milliseconds of cutting.
constexpr std::int64_t kRefusedCellsPerReport = 1 << 22;

// Half the width of the window's row `i` rows from its centre (|i| <= r).
std::int32_t HalfWidth(std::int32_t shape, std::int64_t r, std::int64_t i) {
  // Shape 0 is a square, as wide in every row; any other shape is treated as a disc.
  if (shape == 0) return static_cast<std::int32_t>(r);
  // The root is only a first guess, which the two loops correct in whole numbers so that rounding
  // cannot shift the disc's edge. For r = 5 and i = 3 the result is 4, since 9 + 16 <= 25 but 9 +
  // 25 > 25.
  std::int64_t w = static_cast<std::int64_t>(std::sqrt(static_cast<double>(r * r - i * i)));
  while (w > 0 && i * i + w * w > r * r) --w;
  while (i * i + (w + 1) * (w + 1) <= r * r) ++w;
  return static_cast<std::int32_t>(w);
}

}  // namespace

// The initialisers depend on the order of the member declarations: frame_ reads layer_, and
// limits_ reads both layer_ and stencil_, after the arguments have been moved from.
CLayerPartitioner_RAND::CLayerPartitioner_RAND(std::shared_ptr<ILayer_INT32> layer, std::shared_ptr<CStencil> stencil,
                                               std::int32_t count, double borderPercent, bool overlap)
    : overlap_(overlap),
      layer_(std::move(layer)),
      frame_(*layer_),
      count_(count),
      border_(borderPercent),
      stencil_(std::move(stencil)),
      limits_(*layer_, stencil_->radius),
      maxAttempts_(50 * static_cast<std::int64_t>(count)) {
  if (count_ <= 0) return;
  // Next tests Empty() as well, so the bits left unsized here are not indexed.
  if (limits_.Empty()) {
    LogWindowTooLarge(*layer_, stencil_->radius);
    return;
  }
  const std::int64_t rows = static_cast<std::int64_t>(limits_.lastRow) - limits_.firstRow + 1;
  const std::int64_t cols = static_cast<std::int64_t>(limits_.lastCol) - limits_.firstCol + 1;
  // The bits and the full count must be set before the first RuleOut, which indexes the one and
  // lowers the other.
  ruledOut_.assign(static_cast<std::size_t>(rows * cols), false);
  free_ = rows * cols;
  for (std::int32_t row = limits_.firstRow; row <= limits_.lastRow; ++row)
    for (std::int32_t col = limits_.firstCol; col <= limits_.lastCol; ++col)
      if (layer_->GetCode(row, col) <= 0) RuleOut(row, col);
  // Two windows share a cell when one's row i and the other's row d - i
  // both exist and their spans, each centred on its own centre, meet.
  const std::int64_t r = stencil_->radius;
  std::vector<std::int32_t> half(static_cast<std::size_t>(2 * r + 1));
  for (std::int64_t i = -r; i <= r; ++i) half[static_cast<std::size_t>(i + r)] = HalfWidth(stencil_->shape, r, i);
  reach_.assign(static_cast<std::size_t>(2 * r + 1), -1);
  // For each row distance d, the widest sum of half widths over the shared rows decides. A disc of
  // radius 2 has half widths 0, 1, 2, 1, 0, which gives reaches 4, 3, 2, 1, 0 for d = 0 to 4; a
  // square of radius 2 gives 4 throughout.
  for (std::int64_t d = 0; d <= 2 * r; ++d) {
    std::int32_t& reach = reach_[static_cast<std::size_t>(d)];
    for (std::int64_t i = d - r; i <= r; ++i)
      reach = std::max(reach, half[static_cast<std::size_t>(i + r)] + half[static_cast<std::size_t>(d - i + r)]);
  }
}

std::shared_ptr<ILayerPartition_INT32> CLayerPartitioner_RAND::Next() {
  if (GetCurrent() >= count_ || limits_.Empty()) return nullptr;
  for (;;) {
    // attempts_ is not reset between calls, so all samples draw on one budget; an accepted draw
    // does not add to it.
    if (attempts_ > maxAttempts_) {
      Log(LOG_INFO, FormatText(L"Maximum number of point generation attempts reached [%d];", attempts_ - 1));
      return nullptr;
    }
    // Without this test the loop would go on drawing ruled-out centres until the attempts ran out.
    if (free_ == 0) {
      if (!freeLogged_) {
        freeLogged_ = true;
        Log(LOG_WARNING, FormatText(L"No free window centre remains: %d of the %d samples asked for were "
                                    L"placed.",
                                    GetCurrent(), count_));
      }
      return nullptr;
    }
    // Row before column, and both from the full range: changing either would change the windows a
    // seed gives.
    const std::int32_t row = RandomInt(limits_.firstRow, limits_.lastRow);
    const std::int32_t col = RandomInt(limits_.firstCol, limits_.lastCol);
    // A centre ruled out is off the landscape, refused before, or (without
    // overlap) too near an accepted window: what the tests below would find.
    bool refused = false;
    if (!ruledOut_[static_cast<std::size_t>(CentreIndex(row, col))]) {
      // The one stencil is moved to each centre in turn, so its position holds only until the next
      // cut.
      CStencil& s = *stencil_;
      s.centreRow = row;
      s.centreCol = col;
      s.topRow = row - s.rows / 2;
      s.leftCol = col - s.cols / 2;
      // The number follows from the accepted samples, so a refused window leaves no gap in the
      // numbering.
      const std::int32_t number = GetCurrent() + 1;
      std::shared_ptr<ILayer_INT32> sample = CutSample(*layer_, s, FormatText(L"point_%04d", number), border_);
      if (sample) {
        samples_.push_back(Sample{number, row, col});
        // This also rules out the accepted centre itself. With overlap nothing is ruled out here,
        // so the same centre can be drawn and accepted again.
        if (!overlap_) RuleOutAround(row, col);
        const std::int32_t r = stencil_->radius;
        return std::make_shared<CLayerPartition>(sample, number,
                                                 frame_.Place(row, col, row - r, row + r, col - r, col + r));
      }
      RuleOut(row, col);
      refused = true;
      refusedCells_ += static_cast<std::int64_t>(s.rows) * s.cols;
    }
    ++attempts_;
    // Either limit triggers a report. Refused windows of 1025 by 1025 cells reach the cell limit
    // at the fourth, with 4202500 cells against 4194304.
    if (attempts_ % kAttemptsPerReport == 0 || refusedCells_ >= kRefusedCellsPerReport) {
      // Cleared before the report, since setting the text may throw on a stop request.
      refusedCells_ = 0;
      ReportAttempts();
    }
    // A stop is acted on before the next window is cut, whether or not the
    // text was set.
    if (refused) ThrowIfStopRequested(progress_.get());
  }
}

void CLayerPartitioner_RAND::ReportAttempts() {
  if (!progress_) return;
  progress_->SetText(
      FormatText(L"Drawing sample %d of %d(max): %d attempts so far.", GetCurrent() + 1, count_, attempts_).c_str());
}

// Expects a centre within limits_. With firstRow and firstCol 3 and lastCol 12 a row holds 10
// centres, so (5, 7) has index 2 * 10 + 4 = 24.
std::int64_t CLayerPartitioner_RAND::CentreIndex(std::int32_t row, std::int32_t col) const {
  const std::int64_t cols = static_cast<std::int64_t>(limits_.lastCol) - limits_.firstCol + 1;
  return (static_cast<std::int64_t>(row) - limits_.firstRow) * cols + (col - limits_.firstCol);
}

void CLayerPartitioner_RAND::RuleOut(std::int32_t row, std::int32_t col) {
  std::vector<bool>::reference bit = ruledOut_[static_cast<std::size_t>(CentreIndex(row, col))];
  // Surroundings of accepted windows can overlap, so a centre may come here repeatedly; it must
  // lower free_ only once.
  if (bit) return;
  bit = true;
  --free_;
}

// Visits rows up to 2r away, cut to limits_ because CentreIndex has no range check. For a disc of
// radius 2 at (10, 10), row 12 loses columns 8 to 12 and row 14 only column 10.
void CLayerPartitioner_RAND::RuleOutAround(std::int32_t row, std::int32_t col) {
  const std::int64_t e = 2 * static_cast<std::int64_t>(stencil_->radius);
  const std::int64_t top = std::max<std::int64_t>(limits_.firstRow, row - e);
  const std::int64_t bottom = std::min<std::int64_t>(limits_.lastRow, row + e);
  for (std::int64_t r = top; r <= bottom; ++r) {
    const std::int64_t reach = Reach(std::llabs(r - row));
    const std::int64_t left = std::max<std::int64_t>(limits_.firstCol, col - reach);
    const std::int64_t right = std::min<std::int64_t>(limits_.lastCol, col + reach);
    for (std::int64_t c = left; c <= right; ++c) RuleOut(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c));
  }
}

std::int32_t CLayerPartitioner_RAND::Reach(std::int64_t rows) const {
  // Beyond the table the answer is -1, which no column distance can be at or below.
  if (rows < 0 || rows >= static_cast<std::int64_t>(reach_.size())) return -1;
  return reach_[static_cast<std::size_t>(rows)];
}

// Answers from the accepted samples alone: it does not consult the landscape's codes or the
// windows refused earlier.
bool CLayerPartitioner_RAND::IsFree(std::int32_t row, std::int32_t col) const {
  return overlap_ ? IsNewCentre(row, col) : IsApart(row, col);
}

bool CLayerPartitioner_RAND::IsNewCentre(std::int32_t row, std::int32_t col) const {
  for (const Sample& s : samples_)
    if (s.row == row && s.col == col) return false;
  return true;
}

// For a disc of radius 2, centres 2 rows and 2 columns apart share a cell; 2 rows and 3 columns
// apart they do not.
bool CLayerPartitioner_RAND::IsApart(std::int32_t row, std::int32_t col) const {
  for (const Sample& s : samples_) {
    const std::int64_t dr = std::llabs(static_cast<std::int64_t>(s.row) - row);
    const std::int64_t dc = std::llabs(static_cast<std::int64_t>(s.col) - col);
    if (dc <= Reach(dr)) return false;
  }
  return true;
}

// A negative count changes nothing. The bits, free_ and attempts_ keep their state, so a later
// Next would reuse the dropped numbers without regaining their centres.
void CLayerPartitioner_RAND::KeepFirst(std::int32_t count) {
  if (count >= 0 && static_cast<std::size_t>(count) < samples_.size()) samples_.resize(static_cast<std::size_t>(count));
}

bool CLayerPartitioner_RAND::WriteIdGrid(std::int32_t) {
  const IdGridTexts texts{L"points%05d", L"Error(s) encountered while trying to create output Sample ID grid.",
                          L"Sample ID file saved as: %s", L"Failed to save Sample ID file as: %s"};
  // Writes what samples_ holds at the time of the call, so KeepFirst must come before it to have
  // an effect.
  return WriteSampleIdGrid(layer_, texts, [this](ILayer_INT32& grid) {
    for (const Sample& s : samples_) grid.SetCode(s.row, s.col, s.id);
  });
}

}  // namespace plx
