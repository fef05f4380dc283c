#include "analysis/scan/CScanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/PatchShape.h"
#include "analysis/scan/NeighbourRule.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/plx_exception.h"
#include "files/CTable_ClassDescriptors.h"
#include "files/ITable_ClassDescriptors.h"
#include "model/IModel_CAT.h"

namespace plx {

namespace {
constexpr std::size_t kStackStep = 10000000;  // largest growth of the fill stack at once
}

CScanner::CScanner(std::shared_ptr<IModel_CAT> model, std::shared_ptr<IProgressReporter> progress)
    : model_(std::move(model)), progress_(std::move(progress)) {
  stack_.reserve(1024);
}

std::shared_ptr<CScanner> MakeScanner(std::shared_ptr<IModel_CAT> model, std::shared_ptr<IProgressReporter> progress) {
  return std::make_shared<CScanner>(std::move(model), std::move(progress));
}

void CScanner::Push(std::int32_t col, std::int32_t row) {
  if (stack_.size() >= stackLimit_) throw std::bad_alloc();
  if (stack_.size() == stack_.capacity()) {
    const std::size_t n = std::max<std::size_t>(stack_.capacity(), 1);
    stack_.reserve(std::min(2 * n, n + kStackStep));
  }
  stack_.push_back(StackCell{col, row});
}

void CScanner::DropPartialScan() {
  landscape_.reset();
  queued_ = LinearBits();
  std::vector<EdgeCell>().swap(edgeScratch_);
}

void CScanner::Scan(std::shared_ptr<CLandscape>& landscape, std::shared_ptr<ILayer_INT32> layer,
                    std::shared_ptr<ILayer_INT32> patchIds) {
  landscape.reset();
  // Whatever this scan ends in, the landscape and distribution of an earlier
  // scan no longer describe the layer the scanner last saw.
  landscape_.reset();
  distribution_.reset();
  if (!layer || !model_) throw plx_exception(L"Input error: ", L"no layer or model to scan");
  const std::int32_t rule = ReadNeighbourRule(*model_);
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
  rule_ = rule;
  layer_ = layer;
  patchIds_ = patchIds;
  const bool writeIds = static_cast<bool>(patchIds);
  landscape_ = std::make_shared<CLandscape>(model_, distribution_, progress_);
  auto& L = *landscape_;

  try {
    const std::int64_t maxInside = census->GetMaxInsideCount();
    if (static_cast<std::int64_t>(stack_.capacity()) < maxInside) stack_.reserve(static_cast<std::size_t>(maxInside));

    codes_ = layer->GetCells();
    ids_ = writeIds ? patchIds->GetCells() : nullptr;
    stride_ = layer->GetTotalCols();
    cellSize_ = layer->GetCellSize();
    queued_ = LinearBits(static_cast<std::uint64_t>(layer->GetTotalRows()) * static_cast<std::uint64_t>(stride_));
    const std::int32_t end = std::max<std::int32_t>(distribution_->GetEndIndex(), 3);
    background_.assign(static_cast<std::size_t>(end), 0);
    for (std::int32_t k = 0; k < end; ++k) background_[static_cast<std::size_t>(k)] = distribution_->IsBackground(k) ? 1 : 0;
    registered_.assign(static_cast<std::size_t>(end), 0);
    L.RegisterClass(2, false);
    registered_[2] = 1;

    const std::int32_t firstRow = layer->GetFirstRow(), endRow = layer->GetEndRow();
    const std::int32_t firstCol = layer->GetFirstCol(), endCol = layer->GetEndCol();
    if (progress_) {
      progress_->SetRange(firstRow, endRow);
      progress_->SetText(L"Scanning landscape for patches.");
    }
    const std::int64_t s = stride_;
    const std::size_t bgSize = background_.size();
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
        std::shared_ptr<CPatch> patch = FillPatch(row, col, writeIds);
        if (patch) L.AddPatch(std::move(patch));
      }
    }
    std::stable_sort(L.patches.begin(), L.patches.end(),
                     [](const std::shared_ptr<CPatch>& a, const std::shared_ptr<CPatch>& b) {
                       return a->classCode < b->classCode;
                     });
    L.AttachDescriptors(*descriptors);
  } catch (const std::bad_alloc&) {
    if (auto log = GetLog()) log->Add(LOG_ERROR, L"Cannot allocate memory for landscape components.");
    DropPartialScan();
    throw;
  } catch (...) {
    // A stop request or an error: the partly built landscape is dropped here,
    // not kept (with the bit grid) until the next scan.
    DropPartialScan();
    throw;
  }
  queued_ = LinearBits();
  landscape = landscape_;
}

std::shared_ptr<CPatch> CScanner::FillPatch(std::int32_t row, std::int32_t col, bool writeIds) {
  stack_.clear();
  const std::int64_t s = stride_;
  const std::int64_t seed = static_cast<std::int64_t>(row) * s + col;
  const std::int32_t d = codes_[seed];
  CLandscape& L = *landscape_;
  if (registered_[static_cast<std::size_t>(d)] != 2) {
    L.RegisterClass(d, true);
    registered_[static_cast<std::size_t>(d)] = 2;
  }
  std::shared_ptr<CPatch> patch;
  try {
    patch = std::make_shared<CPatch>(d, nextPatchId_, row, col);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Cannot allocate memory for new patches.");
  }
  ++nextPatchId_;
  CPatch& p = *patch;
  queued_.Set(static_cast<std::uint64_t>(seed));
  // N, E, S, W, NE, SE, SW, NW
  const std::int64_t off[8] = {-s, 1, s, -1, -s + 1, s + 1, s - 1, -s - 1};
  const int dRow[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
  const int dCol[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  const int n = rule_ == 4 ? 4 : 8;
  const std::int32_t* codes = codes_;
  const std::uint8_t* background = background_.data();
  const std::size_t bgSize = background_.size();
  double contig = 0, like = 0;
  std::int32_t edgeCount = 0;
  double eOtherIn = 0, eBgIn = 0, eSameOut = 0, eOtherOut = 0, eBgOut = 0;
  edgeScratch_.clear();
  StackCell current{col, row};
  bool haveCell = true;
  while (haveCell) {
    const std::int64_t idx = static_cast<std::int64_t>(current.row) * s + current.col;
    if (writeIds) ids_[idx] = p.id;
    const std::int32_t* c = codes + idx;
    contig += 1 + 2 * ((c[-s] == d) + (c[1] == d) + (c[s] == d) + (c[-1] == d)) + (c[-s + 1] == d) +
              (c[s + 1] == d) + (c[s - 1] == d) + (c[-s - 1] == d);
    bool edge = false;
    for (int k = 0; k < n; ++k) {
      const std::int32_t f = c[off[k]];
      const bool orth = k < 4;
      if (f == d) {
        if (orth) like += 1;
        const std::uint64_t nb = static_cast<std::uint64_t>(idx + off[k]);
        if (!queued_.Test(nb)) {
          queued_.Set(nb);
          Push(current.col + dCol[k], current.row + dRow[k]);
        }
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
    if (edge) edgeScratch_.push_back(EdgeCell{current.row, current.col});
    if (stack_.empty()) {
      haveCell = false;
    } else {
      current = stack_.back();
      stack_.pop_back();
    }
  }
  // The edge cells are gathered apart and copied once, so that every patch
  // holds exactly its own edge cells without the slack of a growing vector.
  p.edgeCells.assign(edgeScratch_.begin(), edgeScratch_.end());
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
