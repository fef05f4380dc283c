#include "analysis/scan/CWindowScanner.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "analysis/scan/CClass.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/CWindowDISTRO.h"
#include "analysis/scan/PatchRoutines.h"
#include "analysis/scan/PatchShape.h"
#include "analysis/scan/PatchWorkspace.h"
#include "core/CCensus.h"
#include "core/CLayer_INT32MEM.h"
#include "core/CStencil.h"
#include "core/ILayer_INT32.h"
#include "core/plx_exception.h"
#include "files/CTable_ClassDescriptors.h"
#include "model/ITable_ClassDescriptors.h"
#include "model/ITable_SquarePLX.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

// The number of bits set in a 4-bit value.
constexpr int kBitCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// Adds GyrationDistance of the cells at column offsets [first, end) of one
// row offset to `sum`, one after the other: the same terms in the same order,
// their roots taken two at a time where the processor can.
double AddGyrationTerms(double sum, std::int64_t first, std::int64_t end, std::int64_t rowOffset, double medianCol,
                        double medianRow) {
  std::int64_t col = first;
#ifdef __SSE2__
  const double dj = static_cast<double>(rowOffset) + 0.5 - medianRow;
  const __m128d djSq = _mm_set1_pd(dj * dj);
  const __m128d half = _mm_set1_pd(0.5), median = _mm_set1_pd(medianCol), least = _mm_set1_pd(0.0001);
  for (; col + 1 < end; col += 2) {
    const __m128d offsets = _mm_set_pd(static_cast<double>(col + 1), static_cast<double>(col));
    const __m128d dk = _mm_sub_pd(_mm_add_pd(offsets, half), median);
    const __m128d sq = _mm_add_pd(_mm_mul_pd(dk, dk), djSq);
    const __m128d root = _mm_and_pd(_mm_sqrt_pd(sq), _mm_cmpge_pd(sq, least));
    double terms[2];
    _mm_storeu_pd(terms, root);
    sum += terms[0];
    sum += terms[1];
  }
#endif
  for (; col < end; ++col) sum += GyrationDistance(col, rowOffset, medianCol, medianRow);
  return sum;
}

// A record reused for another window: every sum back to 0, the storage of
// its lists kept.
void ResetClassRecord(CClass& c, std::int32_t endIndex) {
  std::vector<AdjacencyCount> adjacency = std::move(c.data.adjacency);
  c.data = CClassDATA();
  adjacency.assign(static_cast<std::size_t>(endIndex > 0 ? endIndex : 0), AdjacencyCount{});
  c.data.adjacency = std::move(adjacency);
  c.patches.clear();
  c.hasPatches = false;
  c.minPatchArea = 0;
  c.maxPatchArea = 0;
  c.patchStatistic.Invalidate();
}

void ResetPatchRecord(CPatch& p, std::int32_t code, std::int32_t id, std::int32_t row, std::int32_t col) {
  p.id = id;
  p.classCode = code;
  p.seedCol = p.minCol = p.maxCol = col;
  p.seedRow = p.minRow = p.maxRow = row;
  p.area = 0;
  p.coreArea = 0;
  p.cores.clear();
  p.edgeCells.clear();
  p.edgeCount = 0;
  p.shape = p.frac = p.para = p.gyrate = p.contrastEdge = 0;
  p.enn = -1;
  p.prox = p.simi = p.contig = p.circle = p.likeAdjacencies = 0;
  p.edgeOtherInside = p.edgeBackgroundInside = p.edgeSameOutside = p.edgeOtherOutside = p.edgeBackgroundOutside = 0;
}

ITable_SquarePLX* RequiredTable(ITable_SquarePLX* table, const wchar_t* text) {
  if (!table) throw plx_exception(L"Model error: ", text);
  return table;
}

}  // namespace

CWindowScanner::CWindowScanner(std::shared_ptr<IModel_CAT> model, const RunSettings& settings,
                               std::shared_ptr<ILayer_INT32> dataset, const CStencil& stencil, double borderPercent)
    : dataset_(std::move(dataset)), borderPercent_(borderPercent), model_(std::move(model)) {
  if (!model_ || !dataset_ || !dataset_->GetCensus())
    throw plx_exception(L"Input error: ", L"no dataset with a class census or no model for the window scanner");
  source_ = dataset_->GetCells();
  sourceStride_ = dataset_->GetTotalCols();
  side_ = stencil.rows;
  if (side_ < 3 || stencil.cols != side_)
    throw plx_exception(L"Input error: ", L"the window stencil needs a square of at least three cells");

  // The inside cells of every stencil row form one run (squares and circles
  // are convex); the edge ring is listed cell by cell.
  insideBegin_.assign(static_cast<std::size_t>(side_), 0);
  insideEnd_.assign(static_cast<std::size_t>(side_), 0);
  for (std::int32_t i = 0; i < side_; ++i) {
    std::int32_t first = -1, last = -1;
    for (std::int32_t j = 0; j < side_; ++j) {
      const std::int32_t v = stencil.At(i, j);
      if (v == 0) {
        if (first < 0) first = j;
        else if (last != j - 1) throw plx_exception(L"Input error: ", L"a window stencil row holds two runs");
        last = j;
        ++insideCells_;
      } else if (v == 1) {
        ring_.push_back(i * side_ + j);
      }
    }
    insideBegin_[static_cast<std::size_t>(i)] = first < 0 ? 0 : first;
    insideEnd_[static_cast<std::size_t>(i)] = first < 0 ? 0 : last + 1;
  }

  rule_ = settings.neighbourRule;
  cellSize_ = dataset_->GetCellSize();
  needs_ = GetAnalysisNeeds(*model_);
  circleNeeded_ = CircleNeeded(*model_);
  joinsNeeded_ = JoinsNeeded(*model_);
  backgroundFraction_ = settings.backgroundEdgeShare;
  if (needs_.needsEdgeContrast) {
    contrastTable_ = RequiredTable(model_->GetEdgeContrastTable(),
                                   L"The edge contrast table that contrast-weighted edges need is missing.");
    backgroundContrast_ = contrastTable_->Get(2, 2);
  }
  if (needs_.needsCoreArea)
    depthTable_ = RequiredTable(model_->GetEdgeDepthTable(0), L"The edge depth table that core areas need is missing.");
  if (needs_.needsSimilarity)
    pairs_.similarityTable = RequiredTable(model_->GetSimilarityTable(),
                                           L"The similarity table that similarity sums need is missing.");
  pairs_.nearestNeighbour = needs_.needsNearestNeighbour;
  pairs_.proximity = needs_.needsProximity;
  pairs_.similarity = needs_.needsSimilarity;
  pairs_.joins = joinsNeeded_;
  pairs_.rule = rule_;
  pairs_.radius = settings.searchRadius / cellSize_;
  pairs_.threshold = settings.thresholdDistance / cellSize_;

  // The window layer, whose census is the dataset's as that of every copied
  // window (the patch routines read its end index).
  std::shared_ptr<ILayer_INFO<int>> info(dataset_->GetInfo()->CloneINT32());
  info->SetRowCount(side_ - 2);
  info->SetColCount(side_ - 2);
  auto census = std::dynamic_pointer_cast<CCensus>(dataset_->GetCensus());
  if (!census) throw plx_exception(L"Input error: ", L"the dataset's census is not the class census");
  window_ = std::make_shared<CLayer_INT32MEM>(info, 1, *census);
  codes_ = window_->GetCells();

  std::shared_ptr<ITable_ClassDescriptors> descriptors = model_->GetClassDescriptors();
  if (!descriptors) descriptors = std::make_shared<CTable_ClassDescriptors>(dataset_->GetCensus(), dataset_->GetInfo());
  distribution_ = std::make_shared<CWindowDISTRO>(MakeClassDISTRO(dataset_->GetCensus(), descriptors));
  endIndex_ = distribution_->GetEndIndex();
  const std::int32_t codeCount = std::max(endIndex_, 3);
  background_.assign(static_cast<std::size_t>(codeCount), 0);
  for (std::int32_t k = 0; k < codeCount; ++k) background_[static_cast<std::size_t>(k)] = distribution_->IsBackground(k);
  registered_.assign(static_cast<std::size_t>(codeCount), 0);
  joinsByCode_.assign(static_cast<std::size_t>(codeCount), 0);
  patchesOfCode_.assign(static_cast<std::size_t>(codeCount) + 1, 0);
  landscape_ = std::make_shared<CLandscape>(model_, settings, distribution_, nullptr);
  classPool_.resize(static_cast<std::size_t>(codeCount));
  for (std::int32_t k = 0; k < codeCount; ++k) {
    auto record = MakeClass(k, distribution_);
    record->descriptor = k < descriptors->EndIndex() ? descriptors->At(k) : nullptr;
    ResetClassRecord(*record, endIndex_);
    classPool_[static_cast<std::size_t>(k)] = std::move(record);
  }

  workspace_.reset(new PatchWorkspace(*window_));
  const std::size_t cells = static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_);
  labels_.assign(cells, -1);
  // A cell is put on the stack at most once, and a slot beyond the top is
  // written before the fill knows whether the cell goes on.
  stack_.resize(cells + 1);
  keepCells_ = needs_.needsCoreArea;
  if (keepCells_) cells_.reserve(cells);
  // The contrast-weighted edge is summed over a patch's edge cells in the
  // order of the scanner's fill, and the core areas take each patch's cells
  // as a list: with those the patches are filled as the scanner fills them;
  // without, labelled by runs.
  byRuns_ = !needs_.needsEdgeContrast && !needs_.needsCoreArea;
  pairs_.edgeCellsByRow = byRuns_;
  rowRuns_.assign(static_cast<std::size_t>(side_) + 1, 0);
  if (byRuns_) {
    runs_.reserve(cells);
    // Bands as wide as a window and 255 further windows along the row: the
    // rows are read once for many windows at little memory.
    bandStride_ = side_ + 255;
    runEnds_.assign(static_cast<std::size_t>(side_) * static_cast<std::size_t>(bandStride_), 0);
    closedEnds_.assign(runEnds_.size(), 0);
    pairCounts_.assign(static_cast<std::size_t>(side_ - 1) * 3 * (static_cast<std::size_t>(bandStride_) + 1), 0);
  }
}

CWindowScanner::~CWindowScanner() = default;

bool CWindowScanner::CopyWindow(std::int32_t top, std::int32_t left) {
  top_ = top;
  left_ = left;
  const bool tolerate = borderPercent_ > 0;
  std::int64_t outside = 0;
  for (std::int32_t i = 0; i < side_; ++i) {
    const std::int32_t* src = source_ + (static_cast<std::int64_t>(top) + i) * sourceStride_ + left;
    std::int32_t* dst = codes_ + static_cast<std::int64_t>(i) * side_;
    const std::int32_t a = insideBegin_[static_cast<std::size_t>(i)], b = insideEnd_[static_cast<std::size_t>(i)];
    std::fill(dst, dst + a, -2);
    for (std::int32_t j = a; j < b; ++j) {
      const std::int32_t s = src[j];
      dst[j] = s;
      if (s < 0) {
        if (!tolerate) return false;
        ++outside;
      }
    }
    std::fill(dst + b, dst + side_, -2);
  }
  for (const std::int32_t pos : ring_) {
    const std::int32_t i = pos / side_, j = pos % side_;
    const std::int32_t s = source_[(static_cast<std::int64_t>(top) + i) * sourceStride_ + left + j];
    codes_[pos] = s < 0 ? s : -s;
  }
  const double fraction = static_cast<double>(outside) / static_cast<double>(insideCells_);
  return fraction * 100 <= borderPercent_ && fraction * 100 < 100;
}

void CWindowScanner::ResetLandscape() {
  CLandscape& L = *landscape_;
  L.data = CLandscapeDATA();
  L.boundaryContrastEdge = 0;
  L.patches.clear();
  L.patchList.clear();
  L.classes.clear();
  L.classesWithPatches = 0;
  L.patchStatistic.Invalidate();
  std::fill(registered_.begin(), registered_.end(), std::uint8_t{0});
  patchCount_ = 0;
  cells_.clear();
  cellsEnd_.clear();
  // Only the fill marks cells; the runs carry their patch themselves.
  if (!byRuns_) std::fill(labels_.begin(), labels_.end(), -1);
  backgroundBoundaryEdges_ = boundaryClassCells_ = totalCells_ = landscapeCells_ = 0;
}

void CWindowScanner::RegisterClass(std::int32_t code, bool hasPatches) {
  std::uint8_t& state = registered_[static_cast<std::size_t>(code)];
  CClass& record = *classPool_[static_cast<std::size_t>(code)];
  if (state == 0) {
    ResetClassRecord(record, endIndex_);
    record.hasPatches = hasPatches;
    landscape_->classes.push_back(classPool_[static_cast<std::size_t>(code)]);
    if (hasPatches) ++landscape_->classesWithPatches;
    state = hasPatches ? 2 : 1;
  } else if (hasPatches && state == 1) {
    record.hasPatches = true;
    ++landscape_->classesWithPatches;
    state = 2;
  }
}

CPatch& CWindowScanner::AcquirePatch(std::int32_t code, std::int32_t row, std::int32_t col) {
  const std::int32_t id = patchCount_ + 1;
  if (static_cast<std::size_t>(patchCount_) == patchPool_.size())
    patchPool_.push_back(std::make_shared<CPatch>(code, id, row, col));
  CPatch& p = *patchPool_[static_cast<std::size_t>(patchCount_)];
  ++patchCount_;
  ResetPatchRecord(p, code, id, row, col);
  return p;
}

bool CWindowScanner::Scan() {
  ResetLandscape();
  RegisterClass(2, false);
  if (byRuns_)
    ScanByRuns();
  else
    ScanByFill();
  if (landscapeCells_ < 1) return false;
  distribution_->SetCellCounts(totalCells_, landscapeCells_);
  landscape_->data.backgroundBoundaryEdges = backgroundBoundaryEdges_;
  landscape_->data.boundaryClassCells = boundaryClassCells_;
  SortPatchesByClass();
  PatchPhase();
  ClassAndLandscapePhases();
  return true;
}

void CWindowScanner::VisitOtherCell(std::int64_t idx) {
  const std::int64_t s = side_;
  const std::int32_t* codes = codes_;
  const std::int32_t k = codes[idx];
  const std::size_t m = static_cast<std::size_t>(std::llabs(static_cast<std::int64_t>(k)));
  if (m >= background_.size() || background_[m]) {
    if (k >= 0) {
      backgroundBoundaryEdges_ +=
          (codes[idx - s] < 0) + (codes[idx + 1] < 0) + (codes[idx + s] < 0) + (codes[idx - 1] < 0);
      if (k >= 2) totalCells_ += 1;  // the census counts inside cells from the background index on
    }
  } else if (k < 0 && !registered_[m]) {
    RegisterClass(static_cast<std::int32_t>(m), false);
  }
}

CPatch& CWindowScanner::StartPatch(std::int32_t row, std::int32_t col) {
  const std::int64_t idx = static_cast<std::int64_t>(row) * side_ + col;
  const std::int32_t* c = codes_ + idx;
  const std::int32_t d = *c;
  if (c[-side_] < 0 || c[1] < 0 || c[side_] < 0 || c[-1] < 0) boundaryClassCells_ += 1;
  if (registered_[static_cast<std::size_t>(d)] != 2) RegisterClass(d, true);
  return AcquirePatch(d, row, col);
}

inline unsigned CWindowScanner::AddPatchCell(std::int64_t idx, std::int32_t d, AdjacencyCount* adjacency, CellSums& sums) {
  const std::int64_t s = side_;
  const std::int32_t* c = codes_ + idx;
  // Bit k: the neighbour in direction k (N, E, S, W, NE, SE, SW, NW) holds
  // the patch's code.
  const unsigned same = static_cast<unsigned>(c[-s] == d) | static_cast<unsigned>(c[1] == d) << 1 |
                        static_cast<unsigned>(c[s] == d) << 2 | static_cast<unsigned>(c[-1] == d) << 3 |
                        static_cast<unsigned>(c[-s + 1] == d) << 4 | static_cast<unsigned>(c[s + 1] == d) << 5 |
                        static_cast<unsigned>(c[s - 1] == d) << 6 | static_cast<unsigned>(c[-s - 1] == d) << 7;
  const int orthogonal = kBitCount[same & 0x0Fu];
  sums.contig += 1 + 2 * orthogonal + kBitCount[same >> 4];
  sums.like += orthogonal;
  const std::int64_t off[4] = {-s, 1, s, -1};
  for (unsigned side = ~same & 0x0Fu; side != 0; side &= side - 1)
    AddOpenSide(c[off[__builtin_ctz(side)]], d, adjacency, sums);
  return same;
}

inline void CWindowScanner::AddOpenSide(std::int32_t f, std::int32_t d, AdjacencyCount* adjacency, CellSums& sums) {
  const std::size_t m = static_cast<std::size_t>(std::llabs(static_cast<std::int64_t>(f)));
  const bool bg = m >= background_.size() || background_[m];
  const bool outside = f < 0;
  if (bg)
    ++sums.sides[(outside || m == 1) ? 4 : 1];
  else
    ++sums.sides[outside ? (f == -d ? 2 : 3) : 0];
  // The class adjacencies: sides against cells of another class, inside or
  // outside the landscape (a side against the class itself outside the
  // landscape is none).
  if (!bg && m != static_cast<std::size_t>(d) && m < static_cast<std::size_t>(endIndex_)) {
    if (outside)
      adjacency[m].outside += 1;
    else
      adjacency[m].inside += 1;
  }
}

void CWindowScanner::PrepareRows() {
  if (bandTop_ == top_ && left_ >= bandLeft_ && left_ + side_ <= bandLeft_ + bandCols_) return;
  bandTop_ = top_;
  bandLeft_ = left_;
  bandCols_ = static_cast<std::int32_t>(std::min<std::int64_t>(bandStride_, sourceStride_ - left_));
  const std::int32_t n = bandCols_;
  const std::size_t stride = static_cast<std::size_t>(bandStride_);
  auto row = [&](std::int32_t i) { return source_ + (static_cast<std::int64_t>(top_) + i) * sourceStride_ + left_; };
  // The inside rows only: the ring rows start no run.
  for (std::int32_t i = 1; i < side_ - 1; ++i) {
    const std::int32_t* line = row(i);
    std::int32_t* ends = runEnds_.data() + static_cast<std::size_t>(i) * stride;
    ends[n - 1] = n;
    for (std::int32_t c = n - 2; c >= 0; --c) ends[c] = line[c + 1] == line[c] ? ends[c + 1] : c + 1;
    const std::int32_t* upper = row(i - 1);
    const std::int32_t* lower = row(i + 1);
    std::int32_t* closed = closedEnds_.data() + static_cast<std::size_t>(i) * stride;
    std::int32_t next = n;
    for (std::int32_t c = n - 1; c >= 0; --c) {
      if (upper[c] != line[c] || lower[c] != line[c]) next = c;
      closed[c] = next;
    }
  }
  for (std::int32_t i = 0; i + 1 < side_; ++i) {
    const std::int32_t* upper = row(i);
    const std::int32_t* lower = row(i + 1);
    std::int32_t* straight = pairCounts_.data() + static_cast<std::size_t>(i) * 3 * (stride + 1);
    std::int32_t* right = straight + (stride + 1);
    std::int32_t* left = right + (stride + 1);
    straight[0] = right[0] = left[0] = 0;
    for (std::int32_t c = 0; c < n; ++c) {
      const bool inBand = c + 1 < n;
      straight[c + 1] = straight[c] + (upper[c] == lower[c]);
      right[c + 1] = right[c] + (inBand && upper[c] == lower[c + 1]);
      left[c + 1] = left[c] + (inBand && upper[c + 1] == lower[c]);
    }
  }
}

std::int64_t CWindowScanner::EqualPairs(std::int32_t pair, int kind, std::int32_t begin, std::int32_t end) const {
  if (begin >= end) return 0;
  const std::size_t stride = static_cast<std::size_t>(bandStride_) + 1;
  const std::int32_t* counts =
      pairCounts_.data() + (static_cast<std::size_t>(pair) * 3 + static_cast<std::size_t>(kind)) * stride;
  const std::int32_t shift = left_ - bandLeft_;
  return counts[end + shift] - counts[begin + shift];
}

void CWindowScanner::AddRun(const RunRecord& run, AdjacencyCount* adjacency, CellSums& sums, CPatch& p) {
  const std::int64_t s = side_;
  const std::int32_t* line = codes_ + run.row * s;
  const std::int32_t* up = line - s;
  const std::int32_t* down = line + s;
  const std::int32_t d = run.code;
  // The same sums as cell by cell: inside a run the cells are neighbours
  // along the row, and the cells beside its ends hold other codes. A
  // neighbour holds the run's code only inside the window (the ring and the
  // cells beyond it never do), where it is the dataset's cell: the pairs of
  // equal codes of the dataset's rows, counted over the columns where the
  // neighbour row is inside.
  const std::size_t i = static_cast<std::size_t>(run.row);
  const std::int32_t b = run.begin, e = run.end;
  const std::int32_t upBegin = insideBegin_[i - 1], upEnd = insideEnd_[i - 1];
  const std::int32_t downBegin = insideBegin_[i + 1], downEnd = insideEnd_[i + 1];
  const std::int32_t above = run.row - 1, below = run.row;
  const std::int64_t vertical = EqualPairs(above, 0, std::max(b, upBegin), std::min(e, upEnd)) +
                                EqualPairs(below, 0, std::max(b, downBegin), std::min(e, downEnd));
  const std::int64_t diagonal = EqualPairs(above, 1, std::max(b - 1, upBegin), std::min(e - 1, upEnd)) +
                                EqualPairs(above, 2, std::max(b, upBegin - 1), std::min(e, upEnd - 1)) +
                                EqualPairs(below, 2, std::max(b - 1, downBegin), std::min(e - 1, downEnd)) +
                                EqualPairs(below, 1, std::max(b, downBegin - 1), std::min(e, downEnd - 1));
  const std::int64_t length = run.end - run.begin;
  const std::int64_t like = 2 * (length - 1) + vertical;
  sums.like += like;
  sums.contig += length + 2 * like + diagonal;
  AddOpenSide(line[run.begin - 1], d, adjacency, sums);
  AddOpenSide(line[run.end], d, adjacency, sums);
  // The cells between the run's ends whose neighbours above and below are
  // inside and hold the run's code add nothing: they are passed over by
  // stretches.
  const std::int32_t closedBegin = std::max(std::max(upBegin, downBegin), b + 1);
  const std::int32_t closedEnd = std::min(std::min(upEnd, downEnd), e - 1);
  const std::int32_t shift = left_ - bandLeft_;
  const std::int32_t* closed = closedEnds_.data() + i * static_cast<std::size_t>(bandStride_);
  for (std::int32_t col = run.begin; col < run.end;) {
    if (col >= closedBegin && col < closedEnd) {
      const std::int32_t next = std::min(closed[col + shift] - shift, closedEnd);
      if (next > col) {
        col = next;
        continue;
      }
    }
    const bool openUp = up[col] != d, openDown = down[col] != d;
    if (openUp) AddOpenSide(up[col], d, adjacency, sums);
    if (openDown) AddOpenSide(down[col], d, adjacency, sums);
    if (openUp || openDown || col == run.begin || col == run.end - 1)
      p.edgeCells.push_back(EdgeCell{run.row, col});
    ++col;
  }
}

void CWindowScanner::FinishPatch(CPatch& p, const CellSums& sums) {
  p.contig = static_cast<double>(sums.contig);
  p.likeAdjacencies = static_cast<double>(sums.like);
  p.edgeCount = sums.sides[0] + sums.sides[1] + sums.sides[2] + sums.sides[3] + sums.sides[4];
  p.edgeOtherInside = sums.sides[0];
  p.edgeBackgroundInside = sums.sides[1];
  p.edgeSameOutside = sums.sides[2];
  p.edgeOtherOutside = sums.sides[3];
  p.edgeBackgroundOutside = sums.sides[4];
  FinishPatchShape(p, cellSize_);
  classPool_[static_cast<std::size_t>(p.classCode)]->AddPatch(&p);
  landscapeCells_ += p.area;
  totalCells_ += p.area;
}

void CWindowScanner::ScanByFill() {
  const std::int64_t s = side_;
  for (std::int32_t row = 1; row < side_ - 1; ++row) {
    for (std::int32_t col = 1; col < side_ - 1; ++col) {
      const std::int64_t idx = row * s + col;
      if (labels_[static_cast<std::size_t>(idx)] >= 0) continue;
      const std::int32_t k = codes_[idx];
      if (k > 0 && static_cast<std::size_t>(k) < background_.size() && !background_[static_cast<std::size_t>(k)])
        FillPatch(row, col);
      else
        VisitOtherCell(idx);
    }
  }
}

void CWindowScanner::FillPatch(std::int32_t row, std::int32_t col) {
  const std::int64_t s = side_;
  const std::int32_t label = patchCount_;
  CPatch& p = StartPatch(row, col);
  const std::int32_t d = p.classCode;
  AdjacencyCount* adjacency = classPool_[static_cast<std::size_t>(d)]->data.adjacency.data();
  std::int32_t* labels = labels_.data();
  labels[row * s + col] = label;
  // The scanner's order of directions, so that the patch's edge cells come in
  // the scanner's order (the contrast-weighted edge is summed in it).
  const std::int64_t off[8] = {-s, 1, s, -1, -s + 1, s + 1, s - 1, -s - 1};
  const int dRow[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
  const int dCol[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  const unsigned joining = rule_ == 4 ? 0x0Fu : 0xFFu;
  CellSums sums;
  // A stack entry is one 64-bit word (row above, column below), written and
  // read whole.
  auto pack = [](std::int32_t r, std::int32_t c) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(r)) << 32 | static_cast<std::uint32_t>(c);
  };
  std::uint64_t* stack = stack_.data();
  std::size_t top = 0;
  std::uint64_t current = pack(row, col);
  for (;;) {
    const std::int32_t cellRow = static_cast<std::int32_t>(current >> 32);
    const std::int32_t cellCol = static_cast<std::int32_t>(current & 0xFFFFFFFFu);
    const std::int64_t idx = static_cast<std::int64_t>(cellRow) * s + cellCol;
    if (keepCells_) cells_.push_back(idx);
    const unsigned same = AddPatchCell(idx, d, adjacency, sums);
    // Neighbours of the patch not met yet go on the stack, in direction order.
    for (unsigned join = same & joining; join != 0; join &= join - 1) {
      const int k = __builtin_ctz(join);
      std::int32_t& mark = labels[idx + off[k]];
      stack[top] = pack(cellRow + dRow[k], cellCol + dCol[k]);
      top += mark < 0;
      mark = label;
    }
    p.AddCell(cellRow, cellCol, false);
    if ((same & 0x0Fu) != 0x0Fu) p.edgeCells.push_back(EdgeCell{cellRow, cellCol});
    if (top == 0) break;
    current = stack[--top];
  }
  FinishPatch(p, sums);
  if (keepCells_) cellsEnd_.push_back(cells_.size());
}

std::int32_t CWindowScanner::FindRun(std::int32_t r) {
  while (runs_[static_cast<std::size_t>(r)].parent != r) {
    RunRecord& run = runs_[static_cast<std::size_t>(r)];
    run.parent = runs_[static_cast<std::size_t>(run.parent)].parent;
    r = run.parent;
  }
  return r;
}

void CWindowScanner::ScanByRuns() {
  const std::int64_t s = side_;
  const std::int32_t last = side_ - 1;  // one past the last landscape row and column
  const std::size_t codeCount = background_.size();
  PrepareRows();
  const std::int32_t shift = left_ - bandLeft_;
  // The runs of patch cells (one code, side by side) of every row: a run
  // inside the window is the dataset's run cut at the row's last inside cell.
  runs_.clear();
  for (std::int32_t row = 1; row < last; ++row) {
    rowRuns_[static_cast<std::size_t>(row)] = static_cast<std::int32_t>(runs_.size());
    const std::int32_t* line = codes_ + row * s;
    const std::int32_t* ends = runEnds_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bandStride_);
    const std::int32_t insideEnd = insideEnd_[static_cast<std::size_t>(row)];
    for (std::int32_t col = 1; col < last;) {
      const std::int32_t k = line[col];
      if (k <= 0 || static_cast<std::size_t>(k) >= codeCount || background_[static_cast<std::size_t>(k)]) {
        ++col;
        continue;
      }
      const std::int32_t begin = col;
      col = std::min(ends[col + shift] - shift, insideEnd);
      const std::int32_t index = static_cast<std::int32_t>(runs_.size());
      runs_.push_back(RunRecord{row, begin, col, k, index, -1});
    }
  }
  rowRuns_[static_cast<std::size_t>(last)] = static_cast<std::int32_t>(runs_.size());
  // Runs of one code that touch under the rule join, the earlier run (in the
  // order of the rows) the root: each patch's root is its first run, whose
  // first cell is the cell at which the scan meets the patch.
  const std::int32_t reach = rule_ == 4 ? 0 : 1;
  for (std::int32_t row = 2; row < last; ++row) {
    std::int32_t above = rowRuns_[static_cast<std::size_t>(row - 1)];
    const std::int32_t aboveEnd = rowRuns_[static_cast<std::size_t>(row)];
    for (std::int32_t r = aboveEnd; r < rowRuns_[static_cast<std::size_t>(row + 1)]; ++r) {
      const RunRecord& run = runs_[static_cast<std::size_t>(r)];
      while (above < aboveEnd && runs_[static_cast<std::size_t>(above)].end + reach <= run.begin) ++above;
      for (std::int32_t q = above; q < aboveEnd && runs_[static_cast<std::size_t>(q)].begin < run.end + reach; ++q) {
        if (runs_[static_cast<std::size_t>(q)].code != run.code) continue;
        const std::int32_t a = FindRun(q), b = FindRun(r);
        if (a != b) runs_[static_cast<std::size_t>(std::max(a, b))].parent = std::min(a, b);
      }
    }
  }
  // Patches numbered as the scan meets them, by their first runs.
  std::int32_t patches = 0;
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    const std::int32_t root = FindRun(static_cast<std::int32_t>(r));
    runs_[r].patch = root == static_cast<std::int32_t>(r) ? patches++ : runs_[static_cast<std::size_t>(root)].patch;
  }
  runSums_.assign(static_cast<std::size_t>(patches), CellSums{});
  // The cells in scan order: the same class registrations, boundary counts
  // and sums as the fill's, every run to its patch.
  for (std::int32_t row = 1; row < last; ++row) {
    std::int32_t r = rowRuns_[static_cast<std::size_t>(row)];
    const std::int32_t rowEnd = rowRuns_[static_cast<std::size_t>(row + 1)];
    for (std::int32_t col = 1; col < last;) {
      if (r < rowEnd && runs_[static_cast<std::size_t>(r)].begin == col) {
        const RunRecord& run = runs_[static_cast<std::size_t>(r)];
        CPatch& p = run.parent == r ? StartPatch(row, col) : *patchPool_[static_cast<std::size_t>(run.patch)];
        CellSums& sums = runSums_[static_cast<std::size_t>(run.patch)];
        AdjacencyCount* adjacency = classPool_[static_cast<std::size_t>(run.code)]->data.adjacency.data();
        AddRun(run, adjacency, sums, p);
        col = run.end;
        p.area += run.end - run.begin;
        p.maxRow = row;
        p.minCol = std::min(p.minCol, run.begin);
        p.maxCol = std::max(p.maxCol, run.end - 1);
        ++r;
        continue;
      }
      VisitOtherCell(row * s + col);
      ++col;
    }
  }
  for (std::int32_t i = 0; i < patches; ++i)
    FinishPatch(*patchPool_[static_cast<std::size_t>(i)], runSums_[static_cast<std::size_t>(i)]);
}

void CWindowScanner::SortPatchesByClass() {
  // A stable sort by class code, as the scanner's: codes are small, so the
  // patches are counted into place.
  CLandscape& L = *landscape_;
  std::fill(patchesOfCode_.begin(), patchesOfCode_.end(), 0);
  for (std::int32_t i = 0; i < patchCount_; ++i) ++patchesOfCode_[static_cast<std::size_t>(patchPool_[i]->classCode) + 1];
  for (std::size_t k = 1; k < patchesOfCode_.size(); ++k) patchesOfCode_[k] += patchesOfCode_[k - 1];
  L.patches.resize(static_cast<std::size_t>(patchCount_));
  for (std::int32_t i = 0; i < patchCount_; ++i) {
    const std::shared_ptr<CPatch>& p = patchPool_[static_cast<std::size_t>(i)];
    L.patches[static_cast<std::size_t>(patchesOfCode_[static_cast<std::size_t>(p->classCode)]++)] = p;
    L.patchList.push_back(p.get());
  }
}

void CWindowScanner::RunsFromLabels() {
  const std::int64_t s = side_;
  runs_.clear();
  for (std::int32_t row = 1; row < side_ - 1; ++row) {
    const std::int32_t* line = labels_.data() + row * s;
    for (std::int32_t col = 1; col < side_ - 1;) {
      const std::int32_t label = line[col];
      if (label < 0) {
        ++col;
        continue;
      }
      const std::int32_t begin = col;
      while (++col < side_ - 1 && line[col] == label) {
      }
      runs_.push_back(RunRecord{row, begin, col, 0, 0, label});
    }
  }
}

void CWindowScanner::Gyration() {
  // Runs of cells of one patch, in scan order, so that each patch's cells are
  // met row by row and within a row column by column.
  if (!byRuns_) RunsFromLabels();
  // The profiles of every patch, each over its box.
  gyration_.resize(static_cast<std::size_t>(patchCount_));
  std::size_t size = 0;
  for (std::int32_t i = 0; i < patchCount_; ++i) {
    const CPatch& p = *patchPool_[static_cast<std::size_t>(i)];
    GyrationPatch& g = gyration_[static_cast<std::size_t>(i)];
    g.minRow = p.minRow;
    g.minCol = p.minCol;
    g.colBase = size;
    g.rowBase = size + static_cast<std::size_t>(p.maxCol - p.minCol + 1);
    size = g.rowBase + static_cast<std::size_t>(p.maxRow - p.minRow + 1);
    g.sum = 0;
  }
  profiles_.assign(size, 0);
  std::int64_t* profiles = profiles_.data();
  // A run adds one cell to each of its columns: its columns' profile gets +1
  // at its first column and -1 after its last, summed along the box below.
  for (const RunRecord& run : runs_) {
    const GyrationPatch& g = gyration_[static_cast<std::size_t>(run.patch)];
    profiles[g.rowBase + static_cast<std::size_t>(run.row - g.minRow)] += run.end - run.begin;
    std::int64_t* cols = profiles + g.colBase - g.minCol;
    ++cols[run.begin];
    if (g.colBase + static_cast<std::size_t>(run.end - g.minCol) < g.rowBase) --cols[run.end];
  }
  for (std::int32_t i = 0; i < patchCount_; ++i) {
    const CPatch& p = *patchPool_[static_cast<std::size_t>(i)];
    GyrationPatch& g = gyration_[static_cast<std::size_t>(i)];
    std::partial_sum(profiles + g.colBase, profiles + g.rowBase, profiles + g.colBase);
    g.medianCol = InterpolatedMedian(profiles + g.colBase, g.rowBase - g.colBase, p.area / 2);
    g.medianRow = InterpolatedMedian(profiles + g.rowBase, static_cast<std::size_t>(p.maxRow - p.minRow + 1), p.area / 2);
  }
  // The distances, in the order of the whole-landscape routine's sum.
  for (const RunRecord& run : runs_) {
    GyrationPatch& g = gyration_[static_cast<std::size_t>(run.patch)];
    g.sum = AddGyrationTerms(g.sum, run.begin - g.minCol, run.end - g.minCol, run.row - g.minRow, g.medianCol,
                             g.medianRow);
  }
  for (std::int32_t i = 0; i < patchCount_; ++i) {
    CPatch& p = *patchPool_[static_cast<std::size_t>(i)];
    p.gyrate = p.area < 1.9 ? 0.5 : gyration_[static_cast<std::size_t>(i)].sum / p.area;
  }
}

void CWindowScanner::PatchPhase() {
  CLandscape& L = *landscape_;
  if (needs_.needsEdgeContrast) L.data.backgroundEdgeContrast = backgroundContrast_;
  if (needs_.needsGyration) Gyration();
  const bool perPatch = needs_.needsCoreArea || needs_.needsEdgeContrast;
  PatchWorkspace& ws = *workspace_;
  for (std::size_t i = 0; perPatch && i < L.patches.size(); ++i) {
    CPatch& m = *L.patches[i];
    if (keepCells_) {
      // The patch's cells, as a fill would list them: the routines put them
      // in row order themselves.
      const std::size_t scan = static_cast<std::size_t>(m.id - 1);
      const std::size_t begin = scan == 0 ? 0 : cellsEnd_[scan - 1];
      ws.cells.assign(cells_.begin() + static_cast<std::ptrdiff_t>(begin),
                      cells_.begin() + static_cast<std::ptrdiff_t>(cellsEnd_[scan]));
      // The marks cover only the rows of the patch at hand: move them there first.
      ws.Frame(m);
      for (std::int64_t c : ws.cells) ws.mark.Set(c);
    }
    if (needs_.needsCoreArea) PatchCoreArea(m, rule_, depthTable_, cellSize_, ws);
    if (needs_.needsEdgeContrast)
      L.boundaryContrastEdge += PatchContrastEdge(m, contrastTable_, backgroundFraction_, background_, ws);
  }
  std::fill(joinsByCode_.begin(), joinsByCode_.end(), 0.0);
  pairDistances_.Apply(L.patches, pairs_, joinsByCode_);
}

void CWindowScanner::ClassAndLandscapePhases() {
  CLandscape& L = *landscape_;
  L.BeginClassSums(cellSize_);
  for (const auto& cls : L.classes) {
    if (circleNeeded_) cls->ComputeCircle(circle_);
    cls->AccumulatePatchSums(cellSize_);  // its adjacencies were counted during the scan
    L.AddClass(*cls);
    if (joinsNeeded_ && !cls->patches.empty()) cls->data.joins += joinsByCode_[static_cast<std::size_t>(cls->classCode)];
  }
  L.FinishClassSums(cellSize_);
  L.ProcessLandscapeLevel(cellSize_);
}

}  // namespace plx
