#include "analysis/scan/CKernelSpreader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/ILayer_INT32.h"
#include "core/IProgressReporter.h"
#include "core/plx_exception.h"

namespace plx {

namespace {

constexpr double kLeastImprovement = 1e-4;
// Costs counted in fifths of a cell: 1 and 1.4 are 5 and 7 of them.
constexpr double kStepsPerCell = CKernelSpreader::kStepsPerCell;
// Beyond this many buckets the heap serves better.
constexpr double kMostSteps = 1 << 22;
constexpr std::int32_t kNotReached = std::numeric_limits<std::int32_t>::max();

// Orders the queue so that the largest remaining value leaves first.
struct ByValue {
  template <typename Item>
  bool operator()(const Item& a, const Item& b) const {
    return a.value < b.value;
  }
};

// Cells taken from the queue or a bucket, copied or listed between two looks
// at the reporter: well under a millisecond of work. The count runs on from
// one spread to the next, so that many small kernels look as often as one
// large one.
constexpr std::uint32_t kCellsPerPoll = 1 << 14;

std::int32_t WholeRadius(double radius, const ILayer_INT32& dataset) {
  const double limit = static_cast<double>(dataset.GetEndRow() - dataset.GetFirstRow()) +
                       static_cast<double>(dataset.GetEndCol() - dataset.GetFirstCol());
  if (!(radius > 0)) return 0;
  return static_cast<std::int32_t>(std::min(std::trunc(radius), limit));
}

// Costs in whole fifths: resistance a whole number everywhere.
bool Whole(const ResistanceSurface& r) {
  if (r.kind == ResistanceSurface::CONSTANT)
    return r.constant >= 0 && r.constant == std::floor(r.constant) && r.constant <= kMostSteps;
  return r.kind == ResistanceSurface::CELL_GRID && r.wholeValues;
}

// The dearest cost in fifths that still leaves more than the least value.
double DearestSteps(double startValue) { return std::ceil(kStepsPerCell * (startValue - kLeastImprovement)) - 1; }

}  // namespace

std::int32_t CKernelSpreader::MostSteps(const ResistanceSurface& resistance, double startValue) {
  const double most = DearestSteps(startValue);
  if (!Whole(resistance) || !(most < kMostSteps)) return -1;
  return static_cast<std::int32_t>(std::max(most, -1.0));
}

CKernelSpreader::Extent CKernelSpreader::ExtentOf(const ILayer_INT32& dataset, double radius) {
  const std::int32_t r = WholeRadius(radius, dataset);
  const std::int32_t rows = std::max(dataset.GetEndRow() - dataset.GetFirstRow(), 1);
  const std::int32_t cols = std::max(dataset.GetEndCol() - dataset.GetFirstCol(), 1);
  Extent e;
  e.radius = r;
  e.rowReach = std::min(r, rows - 1);
  e.colReach = std::min(r, cols - 1);
  return e;
}

std::uint64_t CKernelSpreader::WorkBytes(const ILayer_INT32& dataset, const ResistanceSurface& resistance,
                                         double startValue, double radius) {
  const Extent e = ExtentOf(dataset, radius);
  const std::uint64_t height = 2 * static_cast<std::uint64_t>(e.rowReach) + 3;
  const std::uint64_t width = 2 * static_cast<std::uint64_t>(e.colReach) + 3;
  const std::uint64_t cells = height * width;
  // Every class cell of the square may become a record and pass through the
  // queue (the heap) or a bucket (costs in steps) at least once.
  std::uint64_t perCell = sizeof(std::int32_t) + sizeof(KernelCell);
  if (resistance.kind == ResistanceSurface::CELL_GRID) perCell += sizeof(float);
  const std::int32_t most = MostSteps(resistance, startValue);
  std::uint64_t bytes = 0;
  if (most >= 0) {
    perCell += 2 * sizeof(std::int32_t);
    bytes += (static_cast<std::uint64_t>(most) + 1) * sizeof(std::vector<std::int32_t>);
  } else {
    perCell += sizeof(double) + sizeof(QueueItem);
  }
  return bytes + cells * perCell + height * sizeof(std::int32_t);
}

CKernelSpreader::CKernelSpreader(const ILayer_INT32& dataset, const ResistanceSurface& resistance,
                                 double startValue, double radius, bool diagonal)
    : cells_(dataset.GetCells()),
      totalCols_(dataset.GetTotalCols()),
      firstRow_(dataset.GetFirstRow()),
      endRow_(dataset.GetEndRow()),
      firstCol_(dataset.GetFirstCol()),
      endCol_(dataset.GetEndCol()),
      resistance_(resistance),
      startValue_(startValue),
      radius_(WholeRadius(radius, dataset)),
      rowReach_(ExtentOf(dataset, radius).rowReach),
      colReach_(ExtentOf(dataset, radius).colReach),
      height_(2 * rowReach_ + 3),
      side_(2 * colReach_ + 3),
      neighbourhood_(&grid_, 8, diagonal) {
  for (std::int32_t k = 0; k < 8; ++k) {
    const CNeighborhood::Direction& d = neighbourhood_.At(k);
    offsets_[k] = d.rowStep * side_ + d.colStep;
    weights_[k] = d.weight;
  }
  const std::size_t n = static_cast<std::size_t>(height_) * static_cast<std::size_t>(side_);
  grid_.rows = height_;
  grid_.cols = side_;
  codes_.assign(n, 0);
  if (resistance_.kind == ResistanceSurface::CELL_GRID) cellCosts_.assign(n, 0.0f);
  // The circle: cells within the radius of the centre, row by row; no row
  // reaches beyond the columns a landscape cell can lie in.
  span_.assign(static_cast<std::size_t>(height_), -1);
  const std::int64_t r2 = static_cast<std::int64_t>(radius_) * radius_;
  std::size_t circleCells = 0;
  for (std::int32_t i = 1; i < height_ - 1; ++i) {
    const std::int64_t di = i - rowReach_ - 1;
    std::int64_t w = static_cast<std::int64_t>(std::sqrt(static_cast<double>(r2 - di * di)));
    while (w > 0 && di * di + w * w > r2) --w;
    while (w < colReach_ && di * di + (w + 1) * (w + 1) <= r2) ++w;
    span_[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::min<std::int64_t>(w, colReach_));
    circleCells += 2 * static_cast<std::size_t>(span_[static_cast<std::size_t>(i)]) + 1;
  }
  // No kernel lists more cells than its circle or the landscape holds.
  const std::size_t landscape = static_cast<std::size_t>(std::max(endRow_ - firstRow_, 0)) *
                                static_cast<std::size_t>(std::max(endCol_ - firstCol_, 0));
  mostRecords_ = std::min(circleCells, landscape);

  const double most = DearestSteps(startValue_);
  if (Whole(resistance_) && most < kMostSteps) {
    inSteps_ = true;
    maxSteps_ = static_cast<std::int32_t>(std::max(most, -1.0));
    for (std::int32_t k = 0; k < 8; ++k)
      stepCost_[k] = static_cast<std::int32_t>(std::lround(weights_[k] * kStepsPerCell));
    steps_.assign(n, -1);
    buckets_.resize(static_cast<std::size_t>(maxSteps_ + 1));
  } else {
    grid_.cells.assign(n, grid_.defaultValue);
  }
}

void CKernelSpreader::Poll() const {
  if (progress_ && progress_->GetState() == PROGRESS_CANCEL_REQUESTED) throw user_interruption();
}

void CKernelSpreader::Tick(std::uint32_t cells) {
  sincePoll_ += cells;
  if (sincePoll_ < kCellsPerPoll) return;
  sincePoll_ = 0;
  Poll();
}

std::vector<KernelCell> CKernelSpreader::Spread(std::int32_t seedRow, std::int32_t seedCol) {
  std::vector<KernelCell> out;
  Spread(seedRow, seedCol, out);
  return out;
}

void CKernelSpreader::Spread(std::int32_t seedRow, std::int32_t seedCol, std::vector<KernelCell>& out) {
  if (inSteps_) {
    std::fill(steps_.begin(), steps_.end(), -1);
    std::int32_t* steps = steps_.data();
    Prepare(seedRow, seedCol, [steps](std::size_t k) { steps[k] = kNotReached; });
    if (resistance_.kind == ResistanceSurface::CELL_GRID) RunInSteps<true>();
    else RunInSteps<false>();
    const double start = startValue_;
    Collect(out, [steps, start](std::int32_t k) {
      const std::int32_t s = steps[k];
      return s < 0 ? -1.0 : s == kNotReached ? 0.0 : start - static_cast<double>(s) / kStepsPerCell;
    });
    return;
  }
  std::fill(grid_.cells.begin(), grid_.cells.end(), grid_.defaultValue);
  double* g = grid_.cells.data();
  Prepare(seedRow, seedCol, [g](std::size_t k) { g[k] = 0.0; });
  g[SeedIndex()] = startValue_;
  queue_.clear();
  queue_.push_back({startValue_, SeedIndex()});
  switch (resistance_.kind) {
    case ResistanceSurface::CLASS_TABLE:
      RunHeap<ResistanceSurface::CLASS_TABLE>();
      break;
    case ResistanceSurface::CELL_GRID:
      RunHeap<ResistanceSurface::CELL_GRID>();
      break;
    case ResistanceSurface::CONSTANT:
      RunHeap<ResistanceSurface::CONSTANT>();
      break;
  }
  Collect(out, [g](std::int32_t k) { return g[k]; });
}

template <typename Open>
void CKernelSpreader::Prepare(std::int32_t seedRow, std::int32_t seedCol, Open&& open) {
  grid_.firstRow = seedRow - rowReach_ - 1;
  grid_.firstCol = seedCol - colReach_ - 1;
  const std::int32_t top = std::max(grid_.firstRow, firstRow_), bottom = std::min(grid_.firstRow + height_, endRow_);
  const std::int32_t left = std::max(grid_.firstCol, firstCol_), right = std::min(grid_.firstCol + side_, endCol_);
  std::fill(codes_.begin(), codes_.end(), 0);
  for (std::int32_t row = top; row < bottom; ++row) {
    const std::int32_t i = row - grid_.firstRow;
    const std::size_t base = static_cast<std::size_t>(i) * static_cast<std::size_t>(side_);
    const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(base) + (left - grid_.firstCol);
    const std::int32_t* source = cells_ + row * totalCols_;
    std::copy(source + left, source + right, codes_.begin() + from);
    const std::int32_t w = span_[static_cast<std::size_t>(i)];
    const std::int32_t first = std::max(left, seedCol - w), end = std::min(right, seedCol + w + 1);
    for (std::int32_t col = first; col < end; ++col) {
      const std::size_t k = base + static_cast<std::size_t>(col - grid_.firstCol);
      if (codes_[k] >= 3) open(k);
    }
    if (resistance_.kind == ResistanceSurface::CELL_GRID) {
      const float* costs = resistance_.cellValues + row * static_cast<std::int64_t>(resistance_.totalCols);
      std::copy(costs + left, costs + right, cellCosts_.begin() + from);
    }
    Tick(static_cast<std::uint32_t>(right - left));
  }
}

template <ResistanceSurface::Kind K>
void CKernelSpreader::RunHeap() {
  double* g = grid_.cells.data();
  const std::int32_t* codes = codes_.data();
  while (!queue_.empty()) {
    Tick(1);
    std::pop_heap(queue_.begin(), queue_.end(), ByValue());
    const QueueItem item = queue_.back();
    queue_.pop_back();
    const double value = g[item.index];
    if (value > item.value) continue;  // a better value was found since
    const double* tableRow = nullptr;
    if constexpr (K == ResistanceSurface::CLASS_TABLE)
      tableRow = resistance_.classTable +
                 static_cast<std::int64_t>(std::abs(codes[item.index])) * resistance_.tableSize;
    for (std::int32_t d = 0; d < 8; ++d) {
      const std::int32_t n = item.index + offsets_[d];
      const double current = g[n];
      if (current < 0) continue;
      double cost;
      if constexpr (K == ResistanceSurface::CLASS_TABLE) cost = tableRow[std::abs(codes[n])];
      else if constexpr (K == ResistanceSurface::CELL_GRID) cost = cellCosts_[static_cast<std::size_t>(n)];
      else cost = resistance_.constant;
      const double left = value - cost * weights_[d];
      if (left > 0 && left - current > kLeastImprovement) {
        g[n] = left;
        queue_.push_back({left, n});
        std::push_heap(queue_.begin(), queue_.end(), ByValue());
      }
    }
  }
}

// Dijkstra's search with a bucket per whole cost: cells leave in order of
// cost, each bucket in the order its cells arrived. Closed cells hold -1,
// which no cost undercuts.
template <bool Grid>
void CKernelSpreader::RunInSteps() {
  std::int32_t* steps = steps_.data();
  const std::int32_t seed = SeedIndex();
  steps[seed] = 0;
  if (maxSteps_ < 0) return;
  const float* costs = cellCosts_.data();
  std::int32_t offsets[8];
  std::int64_t stepCost[8];
  for (std::int32_t d = 0; d < 8; ++d) {
    offsets[d] = offsets_[d];
    stepCost[d] = Grid ? stepCost_[d] : stepCost_[d] * static_cast<std::int64_t>(resistance_.constant);
  }
  const std::int64_t most = maxSteps_;
  const float dearest = static_cast<float>(maxSteps_);
  // Cells that a spread a stop ended left in the buckets are passed over (a
  // cell is taken only at the cost it has now, and then it has been queued
  // anew at that cost, so taking it twice changes nothing).
  buckets_[0].push_back(seed);
  std::int32_t last = 0;
  std::uint32_t taken = sincePoll_;
  for (std::int32_t cost = 0; cost <= last; ++cost) {
    std::vector<std::int32_t>& bucket = buckets_[static_cast<std::size_t>(cost)];
    // A step of cost 0 adds to the bucket being emptied.
    for (std::size_t k = 0; k < bucket.size(); ++k) {
      const std::int32_t cell = bucket[k];
      if (steps[cell] != cost) continue;  // reached more cheaply since
      if (++taken >= kCellsPerPoll) {
        taken = 0;
        Poll();
      }
      for (std::int32_t d = 0; d < 8; ++d) {
        const std::int32_t n = cell + offsets[d];
        std::int64_t reached = cost + stepCost[d];
        if constexpr (Grid) {
          const float v = costs[n];
          if (!(v <= dearest)) continue;  // impassable, or dearer than the kernel
          reached = cost + stepCost[d] * static_cast<std::int64_t>(v);
        }
        if (reached > most || reached >= steps[n]) continue;
        steps[n] = static_cast<std::int32_t>(reached);
        buckets_[static_cast<std::size_t>(reached)].push_back(n);
        if (reached > last) last = static_cast<std::int32_t>(reached);
      }
    }
    bucket.clear();
  }
  sincePoll_ = taken;
}

template <typename Value>
void CKernelSpreader::Collect(std::vector<KernelCell>& out, Value&& value) {
  out.clear();
  // Room for the largest kernel at once: a list grown record by record
  // copies itself again and again, each time into fresh memory, and a large
  // kernel's list is tens of megabytes.
  out.reserve(mostRecords_);
  const std::int32_t centre = colReach_ + 1;
  for (std::int32_t i = 1; i < height_ - 1; ++i) {
    const std::int32_t w = span_[static_cast<std::size_t>(i)];
    const std::int64_t di = i - rowReach_ - 1;
    for (std::int32_t j = centre - w; j <= centre + w; ++j) {
      const std::int32_t k = i * side_ + j;
      if (std::abs(codes_[static_cast<std::size_t>(k)]) <= 2) continue;
      const double v = value(k);
      if (v < 0) continue;
      bool reached = v > 0;
      for (std::int32_t d = 0; d < 8 && !reached; ++d) reached = value(k + offsets_[d]) > 0;
      KernelCell cell;
      cell.row = grid_.firstRow + i;
      cell.column = grid_.firstCol + j;
      cell.unreached = reached ? 0 : 1;
      const double dj = j - centre;
      cell.seedDistance = std::sqrt(static_cast<double>(di * di) + dj * dj);
      cell.remaining = v;
      out.push_back(cell);
    }
    Tick(static_cast<std::uint32_t>(2 * w + 1));
  }
}

}  // namespace plx
