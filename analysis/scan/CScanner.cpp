#include "analysis/scan/CScanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/PatchShape.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/ParallelProgress.h"
#include "core/RunMemoryBudget.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "files/CTable_ClassDescriptors.h"
#include "model/ITable_ClassDescriptors.h"
#include "core/IModel_CAT.h"

namespace plx {

namespace {
constexpr std::size_t kStackStep = 10000000;  // largest growth of a fill stack at once
// A layer is cut into stripes of at least this many rows, and a layer of
// fewer cells is scanned on one thread: below that, sharing costs more than
// it saves.
constexpr std::int32_t kMinStripeRows = 32;
constexpr std::int64_t kMinSharedCells = std::int64_t{1} << 20;
// Patches filled in one block of the scan in stripes.
constexpr std::size_t kFillBlock = 256;
// The least a patch takes while the scan in stripes fills it: its record with
// the shared count beside it, an edge cell (every patch has one), its entries
// in the landscape's lists and in the list by id.
constexpr std::size_t kLeastPatchBytes = sizeof(CPatch) + 2 * sizeof(long) + sizeof(EdgeCell) +
                                         sizeof(std::shared_ptr<CPatch>) + 2 * sizeof(CPatch*) +
                                         sizeof(std::shared_ptr<CPatch>);

// The root of a cell's label: labels point to the label of an earlier cell
// of the same patch, a root to itself. Halves the path on the way.
std::int32_t FindRoot(std::int32_t* labels, std::int64_t cell) {
  std::int32_t x = static_cast<std::int32_t>(cell);
  while (labels[x] != x) {
    labels[x] = labels[labels[x]];
    x = labels[x];
  }
  return x;
}

// What the labelling of one stripe of rows finds besides the labels.
struct StripeFindings {
  std::int64_t backgroundBoundaryEdges = 0;
  std::int64_t boundaryClassCells = 0;
  // Per code magnitude: the first cell (linear index) of a class met inside
  // or outside the landscape, -1 for none; whether it has patch cells.
  std::vector<std::int64_t> firstSeen;
  std::vector<std::uint8_t> hasPatches;
  // The first cells of the stripe's patches, in row order.
  std::vector<std::int64_t> seeds;
};

// The stripes of a scan in stripes: the layer's rows cut into stripes of
// `stripeRows` (the last one shorter), and which codes are patch cells.
struct StripeGrid {
  StripeGrid(const ILayer_INT32& layer, const std::int32_t* cells, std::int64_t rowStride, std::int32_t rows,
             bool eightNeighbours, const std::vector<std::uint8_t>& backgroundCodes)
      : codes(cells),
        stride(rowStride),
        firstRow(layer.GetFirstRow()),
        endRow(layer.GetEndRow()),
        firstCol(layer.GetFirstCol()),
        endCol(layer.GetEndCol()),
        stripeRows(rows),
        eight(eightNeighbours),
        background(backgroundCodes),
        patchCode(backgroundCodes.size(), 0) {
    // A patch cell: a class inside the landscape that is not background.
    for (std::size_t k = 3; k < patchCode.size(); ++k) patchCode[k] = background[k] ? 0 : 1;
  }
  std::size_t Count() const { return static_cast<std::size_t>((endRow - firstRow + stripeRows - 1) / stripeRows); }
  std::int32_t Start(std::size_t t) const { return firstRow + static_cast<std::int32_t>(t) * stripeRows; }
  std::int32_t End(std::size_t t) const { return std::min(endRow, Start(t) + stripeRows); }
  bool IsPatchCell(std::int32_t k) const {
    return k > 0 && static_cast<std::size_t>(k) < patchCode.size() && patchCode[static_cast<std::size_t>(k)];
  }

  const std::int32_t* codes;
  std::int64_t stride;
  std::int32_t firstRow, endRow, firstCol, endCol, stripeRows;
  bool eight;
  const std::vector<std::uint8_t>& background;
  std::vector<std::uint8_t> patchCode;
};

// Labels one stripe: every patch cell gets a label (the root of its patch
// within the stripe is its first cell there); the class codes met and the
// landscape's boundary counts go into `f`.
void LabelStripe(const StripeGrid& g, std::size_t t, std::int32_t* labels, StripeFindings& f,
                 ParallelProgress& rowsDone) {
  const std::int64_t s = g.stride;
  const std::int32_t* codes = g.codes;
  const std::size_t bgSize = g.background.size();
  f.firstSeen.assign(bgSize, -1);
  f.hasPatches.assign(bgSize, 0);
  const std::int32_t r0 = g.Start(t), r1 = g.End(t);
  for (std::int32_t row = r0; row < r1; ++row) {
    const std::int64_t rowStart = static_cast<std::int64_t>(row) * s;
    const bool above = row > r0;
    for (std::int32_t col = g.firstCol; col < g.endCol; ++col) {
      const std::int64_t i = rowStart + col;
      const std::int32_t k = codes[i];
      const std::size_t m = static_cast<std::size_t>(std::llabs(static_cast<std::int64_t>(k)));
      if (m >= bgSize || g.background[m]) {
        if (k >= 0)
          f.backgroundBoundaryEdges += (codes[i - s] < 0) + (codes[i + 1] < 0) + (codes[i + s] < 0) + (codes[i - 1] < 0);
        continue;
      }
      if (f.firstSeen[m] < 0) f.firstSeen[m] = i;
      if (k < 0) continue;
      f.hasPatches[m] = 1;
      std::int32_t root = -1;
      auto join = [&](std::int64_t nb) {
        if (codes[nb] != k) return;
        const std::int32_t other = FindRoot(labels, nb);
        if (root < 0) {
          root = other;
        } else if (other < root) {
          labels[root] = other;
          root = other;
        } else if (other > root) {
          labels[other] = root;
        }
      };
      join(i - 1);
      if (above) {
        if (g.eight) join(i - s - 1);
        join(i - s);
        if (g.eight) join(i - s + 1);
      }
      labels[i] = root < 0 ? static_cast<std::int32_t>(i) : root;
    }
    // Every row's position, so that a stop request is seen at once.
    rowsDone.Advance(1);
  }
  // Every cell straight to its root: parents are earlier cells, already
  // pointing to theirs.
  for (std::int32_t row = r0; row < r1; ++row) {
    const std::int64_t rowStart = static_cast<std::int64_t>(row) * s;
    for (std::int32_t col = g.firstCol; col < g.endCol; ++col) {
      const std::int64_t i = rowStart + col;
      if (g.IsPatchCell(codes[i])) labels[i] = labels[labels[i]];
    }
  }
}

// Patches that cross a stripe's upper edge: their roots are joined, the
// later root pointing to the earlier, and every joined root then straight
// to the patch's first cell.
void JoinAcrossStripes(const StripeGrid& g, std::int32_t* labels, ParallelProgress& rowsDone) {
  const std::int64_t s = g.stride;
  std::vector<std::int32_t> joined;
  auto rootOf = [&](std::int32_t x) {
    while (labels[x] != x) x = labels[x];
    return x;
  };
  for (std::size_t t = 1; t < g.Count(); ++t) {
    const std::int64_t rowStart = static_cast<std::int64_t>(g.Start(t)) * s;
    for (std::int32_t col = g.firstCol; col < g.endCol; ++col) {
      const std::int64_t i = rowStart + col;
      const std::int32_t k = g.codes[i];
      if (!g.IsPatchCell(k)) continue;
      for (std::int64_t nb : {i - s - 1, i - s, i - s + 1}) {
        if ((!g.eight && nb != i - s) || g.codes[nb] != k) continue;
        const std::int32_t a = rootOf(labels[i]), b = rootOf(labels[nb]);
        if (a == b) continue;
        labels[std::max(a, b)] = std::min(a, b);
        joined.push_back(std::max(a, b));
      }
    }
    rowsDone.Check();
  }
  for (std::int32_t r : joined) labels[r] = rootOf(r);
}

// The first cells of the patches in one stripe, once the stripes are
// joined: the cells that are their own label.
std::size_t CountSeeds(const StripeGrid& g, std::size_t t, const std::int32_t* labels) {
  std::size_t count = 0;
  for (std::int32_t row = g.Start(t); row < g.End(t); ++row) {
    const std::int64_t rowStart = static_cast<std::int64_t>(row) * g.stride;
    for (std::int32_t col = g.firstCol; col < g.endCol; ++col) {
      const std::int64_t i = rowStart + col;
      count += g.IsPatchCell(g.codes[i]) && labels[i] == i;
    }
  }
  return count;
}

// Every cell of one stripe to its patch's first cell; the first cells are
// the seeds (`seeds` of them, room made for them), and those on the
// landscape's boundary are counted.
void CollectSeeds(const StripeGrid& g, std::size_t t, std::int32_t* labels, std::size_t seeds, StripeFindings& f) {
  const std::int64_t s = g.stride;
  const std::int32_t* codes = g.codes;
  f.seeds.reserve(seeds);
  for (std::int32_t row = g.Start(t); row < g.End(t); ++row) {
    const std::int64_t rowStart = static_cast<std::int64_t>(row) * s;
    for (std::int32_t col = g.firstCol; col < g.endCol; ++col) {
      const std::int64_t i = rowStart + col;
      if (!g.IsPatchCell(codes[i])) continue;
      const std::int32_t root = labels[i];
      if (root != i) {
        labels[i] = labels[root];
        continue;
      }
      f.seeds.push_back(i);
      if (codes[i - s] < 0 || codes[i + 1] < 0 || codes[i + s] < 0 || codes[i - 1] < 0) ++f.boundaryClassCells;
    }
  }
}

// The classes in the order the rows meet them, registered with the
// landscape, and the landscape's counts; returns every stripe's seeds in
// row order.
std::vector<std::int64_t> RegisterFindings(std::vector<StripeFindings>& found, std::vector<std::uint8_t>& registered,
                                           CLandscape& L) {
  std::vector<std::pair<std::int64_t, std::size_t>> firstCells;
  for (std::size_t m = 0; m < registered.size(); ++m) {
    std::int64_t first = -1;
    bool withPatches = false;
    for (const StripeFindings& f : found) {
      if (first < 0) first = f.firstSeen[m];
      withPatches = withPatches || f.hasPatches[m];
    }
    if (first >= 0) firstCells.emplace_back(first, m);
    registered[m] = withPatches ? 2 : 1;
  }
  std::sort(firstCells.begin(), firstCells.end());
  for (const auto& [first, m] : firstCells) L.RegisterClass(static_cast<std::int32_t>(m), registered[m] == 2);
  std::size_t count = 0;
  for (const StripeFindings& f : found) count += f.seeds.size();
  std::vector<std::int64_t> seeds;
  seeds.reserve(count);
  for (StripeFindings& f : found) {
    L.data.backgroundBoundaryEdges += static_cast<double>(f.backgroundBoundaryEdges);
    L.data.boundaryClassCells += static_cast<double>(f.boundaryClassCells);
    seeds.insert(seeds.end(), f.seeds.begin(), f.seeds.end());
    std::vector<std::int64_t>().swap(f.seeds);
  }
  return seeds;
}

}  // namespace

// Marks of the scan on one thread: the queued grid.
class CScanner::QueuedBits {
 public:
  explicit QueuedBits(LinearBits& bits) : bits_(bits) {}
  void Seed(std::int64_t cell) { bits_.Set(static_cast<std::uint64_t>(cell)); }
  bool Claim(std::int64_t cell) {
    if (bits_.Test(static_cast<std::uint64_t>(cell))) return false;
    bits_.Set(static_cast<std::uint64_t>(cell));
    return true;
  }

 private:
  LinearBits& bits_;
};

// Marks of a fill after labelling. Every cell of the patch holds the linear
// index of the patch's first cell until it is queued, then its bitwise
// complement (negative); a patch id written over it is smaller than that
// index (fewer patches begin before a cell than cells lie before it, the
// border's first row alone being wider than one cell). A patch's cells are
// its own, so fills of different patches never touch one mark.
class CScanner::LabelMarks {
 public:
  LabelMarks(std::int32_t* labels, std::int64_t seed) : labels_(labels), seed_(static_cast<std::int32_t>(seed)) {}
  void Seed(std::int64_t cell) { labels_[cell] = ~seed_; }
  bool Claim(std::int64_t cell) {
    if (labels_[cell] != seed_) return false;
    labels_[cell] = ~seed_;
    return true;
  }

 private:
  std::int32_t* labels_;
  std::int32_t seed_;
};

CScanner::CScanner(std::shared_ptr<IModel_CAT> model, const RunSettings& settings,
                   std::shared_ptr<IProgressReporter> progress)
    : model_(std::move(model)), settings_(settings), progress_(std::move(progress)) {
  buffers_.stack.reserve(1024);
}

std::shared_ptr<CScanner> MakeScanner(std::shared_ptr<IModel_CAT> model, const RunSettings& settings,
                                      std::shared_ptr<IProgressReporter> progress) {
  return std::make_shared<CScanner>(std::move(model), settings, std::move(progress));
}

void CScanner::Push(FillBuffers& buffers, std::int32_t col, std::int32_t row) const {
  std::vector<StackCell>& stack = buffers.stack;
  if (stack.size() >= stackLimit_) throw std::bad_alloc();
  if (stack.size() == stack.capacity()) {
    const std::size_t n = std::max<std::size_t>(stack.capacity(), 1);
    stack.reserve(std::min(2 * n, n + kStackStep));
  }
  stack.push_back(StackCell{col, row});
}

void CScanner::DropPartialScan() {
  landscape_.reset();
  queued_ = LinearBits();
  std::vector<EdgeCell>().swap(buffers_.edges);
}

std::int32_t CScanner::StripeRows() const {
  const std::int64_t rows = layer_->GetEndRow() - layer_->GetFirstRow();
  const std::int64_t total = static_cast<std::int64_t>(layer_->GetTotalRows()) * stride_;
  // Labels are linear cell indexes held in 32 bits.
  if (total > INT32_MAX || rows < 2) return 0;
  if (stripeRows_ > 0) return stripeRows_ < rows ? stripeRows_ : 0;
  const int threads = tbb::this_task_arena::max_concurrency();
  if (threads <= 1 || rows * (layer_->GetEndCol() - layer_->GetFirstCol()) < kMinSharedCells) return 0;
  const std::int64_t height = std::max<std::int64_t>(kMinStripeRows, (rows + 4 * threads - 1) / (4 * threads));
  return height < rows ? static_cast<std::int32_t>(height) : 0;
}

void CScanner::Scan(std::shared_ptr<CLandscape>& landscape, std::shared_ptr<ILayer_INT32> layer,
                    std::shared_ptr<ILayer_INT32> patchIds) {
  landscape.reset();
  // Whatever this scan ends in, the landscape and distribution of an earlier
  // scan no longer describe the layer the scanner last saw.
  landscape_.reset();
  distribution_.reset();
  if (!layer || !model_) throw plx_exception(L"Input error: ", L"no layer or model to scan");
  auto census = layer->GetCensus();
  if (!census) throw plx_exception(L"Input error: ", L"the layer to scan has no class census");
  if (layer->GetBorder() < 1)
    throw plx_exception(L"Input error: ", L"the layer to scan needs a border of at least one cell");
  if (patchIds && (patchIds->GetTotalRows() != layer->GetTotalRows() ||
                   patchIds->GetTotalCols() != layer->GetTotalCols()))
    throw plx_exception(L"Input error: ", L"the patch-ID layer does not have the geometry of the scanned layer");

  std::shared_ptr<ITable_ClassDescriptors> descriptors = model_->GetClassDescriptors();
  // A model that has not prepared this dataset yet has no descriptor table:
  // use the table the layer itself describes.
  if (!descriptors) descriptors = std::make_shared<CTable_ClassDescriptors>(census, layer->GetInfo());
  distribution_ = MakeClassDISTRO(census, descriptors);
  if (distribution_->GetLandscapeCells() < 1) return;

  nextPatchId_ = 1;
  layer_ = layer;
  patchIds_ = patchIds;
  const bool writeIds = static_cast<bool>(patchIds);
  landscape_ = std::make_shared<CLandscape>(model_, settings_, distribution_, progress_);
  auto& L = *landscape_;

  try {
    codes_ = layer->GetCells();
    ids_ = writeIds ? patchIds->GetCells() : nullptr;
    stride_ = layer->GetTotalCols();
    cellSize_ = layer->GetCellSize();
    const std::int32_t end = std::max<std::int32_t>(distribution_->GetEndIndex(), 3);
    background_.assign(static_cast<std::size_t>(end), 0);
    for (std::int32_t k = 0; k < end; ++k) background_[static_cast<std::size_t>(k)] = distribution_->IsBackground(k) ? 1 : 0;
    registered_.assign(static_cast<std::size_t>(end), 0);
    L.RegisterClass(2, false);
    registered_[2] = 1;

    if (progress_) {
      progress_->SetRange(layer->GetFirstRow(), layer->GetEndRow());
      progress_->SetText(L"Scanning landscape for patches.");
    }
    if (const std::int32_t stripeRows = StripeRows()) {
      ScanInStripes(writeIds, stripeRows);
    } else {
      const std::int64_t maxInside = census->GetMaxInsideCount();
      if (static_cast<std::int64_t>(buffers_.stack.capacity()) < maxInside)
        buffers_.stack.reserve(static_cast<std::size_t>(maxInside));
      ScanRows(writeIds);
    }
    // By ascending class code, each class's patches in scan order: the
    // class records list their patches in that order already.
    std::vector<std::shared_ptr<CPatch>> byScan;
    byScan.swap(L.patches);
    const RunMemoryCharge sorted(byScan.size() * sizeof(std::shared_ptr<CPatch>));
    L.patches.reserve(byScan.size());
    for (const auto& entry : L.classByCode)
      for (const CPatch* p : entry.second->patches)
        L.patches.push_back(std::move(byScan[static_cast<std::size_t>(p->id - 1)]));
    L.AttachDescriptors(*descriptors);
  } catch (const std::bad_alloc&) {
    Log(LOG_ERROR, L"Cannot allocate memory for landscape components.");
    buffers_.records.reset();
    DropPartialScan();
    throw;
  } catch (...) {
    // A stop request or an error: the partly built landscape is dropped here,
    // not kept (with the bit grid) until the next scan.
    buffers_.records.reset();
    DropPartialScan();
    throw;
  }
  // The records own their storage from here: the next scan starts its own.
  buffers_.records.reset();
  landscape = landscape_;
}

void CScanner::ScanRows(bool writeIds) {
  CLandscape& L = *landscape_;
  const ILayer_INT32& layer = *layer_;
  queued_ = LinearBits(static_cast<std::uint64_t>(layer.GetTotalRows()) * static_cast<std::uint64_t>(stride_));
  const std::int32_t firstRow = layer.GetFirstRow(), endRow = layer.GetEndRow();
  const std::int32_t firstCol = layer.GetFirstCol(), endCol = layer.GetEndCol();
  const std::int64_t s = stride_;
  const std::size_t bgSize = background_.size();
  QueuedBits marks(queued_);
  const RunMemoryCharge queuedBits(queued_.WordCount() * sizeof(std::uint64_t));
  for (std::int32_t row = firstRow; row < endRow; ++row) {
    if (progress_) progress_->SetPos(row);
    const std::int64_t rowStart = static_cast<std::int64_t>(row) * s;
    for (std::int32_t col = firstCol; col < endCol; ++col) {
      const std::int64_t idx = rowStart + col;
      if (queued_.Test(static_cast<std::uint64_t>(idx))) continue;
      const std::int32_t k = codes_[idx];
      const std::size_t m = static_cast<std::size_t>(std::llabs(static_cast<std::int64_t>(k)));
      if (m >= bgSize || background_[m]) {
        if (k >= 0) {
          L.data.backgroundBoundaryEdges += (codes_[idx - s] < 0) + (codes_[idx + 1] < 0) + (codes_[idx + s] < 0) +
                                            (codes_[idx - 1] < 0);
        }
        continue;
      }
      if (k < 0) {
        if (!registered_[m]) {
          L.RegisterClass(-k, false);
          registered_[m] = 1;
        }
        continue;
      }
      if (codes_[idx - s] < 0 || codes_[idx + 1] < 0 || codes_[idx + s] < 0 || codes_[idx - 1] < 0)
        L.data.boundaryClassCells += 1;
      if (registered_[m] != 2) {
        L.RegisterClass(k, true);
        registered_[m] = 2;
      }
      L.AddPatch(Fill(row, col, nextPatchId_++, writeIds, marks, buffers_));
    }
  }
  queued_ = LinearBits();
}

void CScanner::ScanInStripes(bool writeIds, std::int32_t stripeRows) {
  const ILayer_INT32& layer = *layer_;
  const StripeGrid grid(layer, codes_, stride_, stripeRows, settings_.neighbourRule != 4, background_);

  // The labels live in the patch-ID layer, whose patch cells receive their
  // ids in the end anyway; other cells are never written. Without one, in a
  // grid of the scan's own.
  std::unique_ptr<std::int32_t[]> ownLabels;
  RunMemoryCharge ownLabelsCharge;
  std::int32_t* labels = ids_;
  if (!labels) {
    ownLabelsCharge.Add(static_cast<std::uint64_t>(layer.GetTotalRows() * stride_) * sizeof(std::int32_t));
    ownLabels.reset(new std::int32_t[static_cast<std::size_t>(layer.GetTotalRows() * stride_)]);
    labels = ownLabels.get();
  }
  std::vector<StripeFindings> found(grid.Count());
  ParallelProgress rowsDone(progress_.get(), grid.firstRow);
  ForEachBlock(grid.Count(), 1, nullptr, [&](std::size_t first, std::size_t last) {
    for (std::size_t t = first; t < last; ++t) LabelStripe(grid, t, labels, found[t], rowsDone);
  });
  JoinAcrossStripes(grid, labels, rowsDone);
  // The seeds of a map of millions of patches are memory of their own: the
  // stripes' lists and the list of them all, counted before either is made.
  std::vector<std::size_t> seedCounts(grid.Count());
  ForEachBlock(grid.Count(), 1, nullptr, [&](std::size_t first, std::size_t last) {
    for (std::size_t t = first; t < last; ++t) seedCounts[t] = CountSeeds(grid, t, labels);
    rowsDone.Check();
  });
  std::size_t seedCount = 0;
  for (const std::size_t n : seedCounts) seedCount += n;
  RunMemoryCharge stripeSeedsCharge(seedCount * sizeof(std::int64_t));
  const RunMemoryCharge seedsCharge(seedCount * sizeof(std::int64_t));
  // The patches are counted now, before a record is made: a map whose
  // records cannot fit is stopped here rather than once they fill the room.
  RequireRunMemory(seedCount * kLeastPatchBytes);
  ForEachBlock(grid.Count(), 1, nullptr, [&](std::size_t first, std::size_t last) {
    for (std::size_t t = first; t < last; ++t) CollectSeeds(grid, t, labels, seedCounts[t], found[t]);
    rowsDone.Check();
  });
  const std::vector<std::int64_t> seeds = RegisterFindings(found, registered_, *landscape_);
  stripeSeedsCharge.Release();  // the stripes' lists went into the one list
  FillFromSeeds(seeds, labels, writeIds, rowsDone);
}

void CScanner::FillFromSeeds(const std::vector<std::int64_t>& seeds, std::int32_t* labels, bool writeIds,
                             ParallelProgress& rowsDone) {
  // Every patch filled from its seed, ids in the seeds' row order.
  const std::int64_t s = stride_;
  const RunMemoryCharge byIdCharge(seeds.size() * sizeof(std::shared_ptr<CPatch>));
  std::vector<std::shared_ptr<CPatch>> byId(seeds.size());
  tbb::enumerable_thread_specific<FillBuffers> buffers;
  ForEachBlock(seeds.size(), BlockFor(seeds.size(), kFillBlock), nullptr, [&](std::size_t first, std::size_t last) {
    FillBuffers& b = buffers.local();
    for (std::size_t j = first; j < last; ++j) {
      const std::int64_t seed = seeds[j];
      LabelMarks marks(labels, seed);
      byId[j] = Fill(static_cast<std::int32_t>(seed / s), static_cast<std::int32_t>(seed % s),
                     static_cast<std::int32_t>(j + 1), writeIds, marks, b);
    }
    rowsDone.Check();
  });
  nextPatchId_ = static_cast<std::int32_t>(seeds.size()) + 1;
  for (auto& patch : byId) landscape_->AddPatch(std::move(patch));
}

template <class Marks>
std::shared_ptr<CPatch> CScanner::Fill(std::int32_t row, std::int32_t col, std::int32_t id, bool writeIds,
                                       Marks& marks, FillBuffers& buffers) const {
  buffers.stack.clear();
  const std::int64_t s = stride_;
  const std::int64_t seed = static_cast<std::int64_t>(row) * s + col;
  const std::int32_t d = codes_[seed];
  // A record or edge-cell block that cannot be had (the run's memory budget
  // used up among them) ends the scan as any failed allocation does.
  if (!buffers.records) buffers.records = MakePatchRecordPool();
  std::shared_ptr<CPatch> patch =
      std::allocate_shared<CPatch>(PatchRecordAllocator<CPatch>(buffers.records), d, id, row, col);
  CPatch& p = *patch;
  marks.Seed(seed);
  // N, E, S, W, NE, SE, SW, NW
  const std::int64_t off[8] = {-s, 1, s, -1, -s + 1, s + 1, s - 1, -s - 1};
  const int dRow[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
  const int dCol[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  const int n = settings_.neighbourRule == 4 ? 4 : 8;
  const std::int32_t* codes = codes_;
  const std::uint8_t* background = background_.data();
  const std::size_t bgSize = background_.size();
  double contig = 0, like = 0;
  std::int32_t edgeCount = 0;
  double eOtherIn = 0, eBgIn = 0, eSameOut = 0, eOtherOut = 0, eBgOut = 0;
  std::vector<EdgeCell>& edges = buffers.edges;
  edges.clear();
  StackCell current{col, row};
  bool haveCell = true;
  while (haveCell) {
    const std::int64_t idx = static_cast<std::int64_t>(current.row) * s + current.col;
    if (writeIds) ids_[idx] = id;
    const std::int32_t* c = codes + idx;
    contig += 1 + 2 * ((c[-s] == d) + (c[1] == d) + (c[s] == d) + (c[-1] == d)) + (c[-s + 1] == d) +
              (c[s + 1] == d) + (c[s - 1] == d) + (c[-s - 1] == d);
    bool edge = false;
    for (int k = 0; k < n; ++k) {
      const std::int32_t f = c[off[k]];
      const bool orth = k < 4;
      if (f == d) {
        if (orth) like += 1;
        if (marks.Claim(idx + off[k])) Push(buffers, current.col + dCol[k], current.row + dRow[k]);
        continue;
      }
      const std::size_t m = static_cast<std::size_t>(std::llabs(static_cast<std::int64_t>(f)));
      const bool bg = m >= bgSize || background[m];
      if (!orth) continue;
      edge = true;
      ++edgeCount;
      if ((f < 0 || m == 1) && bg)
        eBgOut += 1;
      else if (bg)
        eBgIn += 1;
      else if (f < 0)
        (f == -d ? eSameOut : eOtherOut) += 1;
      else
        eOtherIn += 1;
    }
    p.AddCell(current.row, current.col, false);
    if (edge) edges.push_back(EdgeCell{current.row, current.col});
    if (buffers.stack.empty()) {
      haveCell = false;
    } else {
      current = buffers.stack.back();
      buffers.stack.pop_back();
    }
  }
  // The edge cells are gathered apart and copied once, beside the patch
  // records in their pool, which lives as long as the last record cut from
  // it: every patch holds exactly its own edge cells, without a heap block.
  if (!edges.empty()) {
    EdgeCell* kept =
        static_cast<EdgeCell*>(buffers.records->Cut(edges.size() * sizeof(EdgeCell), alignof(EdgeCell)));
    std::copy(edges.begin(), edges.end(), kept);
    p.edgeCells.Lend(kept, edges.size());
  }
  p.contig = contig;
  p.likeAdjacencies = like;
  p.edgeCount = edgeCount;
  p.edgeOtherInside = eOtherIn;
  p.edgeBackgroundInside = eBgIn;
  p.edgeSameOutside = eSameOut;
  p.edgeOtherOutside = eOtherOut;
  p.edgeBackgroundOutside = eBgOut;

  FinishPatchShape(p, cellSize_);
  return patch;
}

}  // namespace plx
