#include "analysis/scan/PatchPairs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_reduce.h>

#include "analysis/scan/CClass.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/EdgeCellGrid.h"
#include "analysis/scan/EdgeCellTree.h"
#include "analysis/scan/EdgeSides.h"
#include "core/ILayer_INT32.h"
#include "core/ParallelProgress.h"
#include "model/ITable_SquarePLX.h"

namespace plx {

namespace {

// Patches per block of work: small enough that a stop request is seen soon
// and the threads share the work evenly, large enough that a block costs far
// more than its scheduling.
constexpr std::size_t kPatchBlock = 256;

// Patch positions grouped by class code, each group ascending.
std::vector<std::vector<std::int32_t>> GroupByClass(const std::vector<std::shared_ptr<CPatch>>& patches) {
  std::map<std::int32_t, std::vector<std::int32_t>> groups;
  for (std::size_t i = 0; i < patches.size(); ++i) groups[patches[i]->classCode].push_back(static_cast<std::int32_t>(i));
  std::vector<std::vector<std::int32_t>> out;
  out.reserve(groups.size());
  for (auto& g : groups) out.push_back(std::move(g.second));
  return out;
}

// Whether every class's patches lie side by side in the list, as the scan
// sorts them: then "a patch of the same class" is a test of the position
// alone, without a look at the layer.
bool ClassesAreRuns(const std::vector<std::vector<std::int32_t>>& groups) {
  for (const auto& g : groups)
    if (!g.empty() && g.back() - g.front() + 1 != static_cast<std::int32_t>(g.size())) return false;
  return true;
}

// Calls body(keep) with the test of the grid searches for an edge cell of
// another patch of the class of the patch at `self` (code `code`, group
// `members` of the list).
template <class Body>
void WithSameClassTest(bool runs, const std::vector<std::int32_t>& members, std::int32_t self, std::int32_t code,
                       const std::int32_t* codes, Body&& body) {
  if (runs) {
    const std::int32_t first = members.front();
    const std::uint32_t count = static_cast<std::uint32_t>(members.size());
    body([=](std::int32_t pos, std::int64_t) {
      return static_cast<std::uint32_t>(pos - first) < count && pos != self;
    });
  } else {
    body([=](std::int32_t pos, std::int64_t cell) { return pos >= 0 && pos != self && codes[cell] == code; });
  }
}

EdgeCellTree BuildTree(const std::vector<std::shared_ptr<CPatch>>& patches, const std::vector<std::int32_t>& members) {
  std::size_t total = 0;
  for (std::int32_t i : members) total += patches[static_cast<std::size_t>(i)]->edgeCells.size();
  std::vector<IndexedCell> cells;
  cells.reserve(total);
  for (std::int32_t i : members)
    for (const EdgeCell& e : patches[static_cast<std::size_t>(i)]->edgeCells) cells.push_back({e.row, e.col, i});
  EdgeCellTree tree;
  tree.Build(std::move(cells));
  return tree;
}

// Similarity of two class codes: the table read once for every pair of codes
// of the landscape beforehand, so that the threads only read.
class SimilarityMatrix {
 public:
  SimilarityMatrix(const ITable_SquarePLX* table, std::int32_t end) : table_(table), end_(end > 0 ? end : 0) {
    if (!table_ || static_cast<std::int64_t>(end_) * end_ > (1 << 22)) return;
    values_.resize(static_cast<std::size_t>(end_) * static_cast<std::size_t>(end_));
    for (std::int32_t i = 0; i < end_; ++i)
      for (std::int32_t j = 0; j < end_; ++j) values_[static_cast<std::size_t>(i * end_ + j)] = table_->Get(i, j);
  }
  double Get(std::int32_t a, std::int32_t b) const {
    const std::int64_t i = std::llabs(static_cast<std::int64_t>(a)), j = std::llabs(static_cast<std::int64_t>(b));
    if (values_.empty() || i >= end_ || j >= end_) return table_->Get(a, b);
    return values_[static_cast<std::size_t>(i * end_ + j)];
  }

 private:
  const ITable_SquarePLX* table_;
  std::int32_t end_;
  std::vector<double> values_;
};

// The partners a patch met in its searches, with the smallest squared
// distance to each once Reduce has run; one list per thread, reused. A small
// hash table of the positions met keeps one entry per partner, so that
// Reduce sorts the partners rather than every cell met; a patch that meets
// more partners than the table holds keeps the rest as they come.
class PartnerList {
 public:
  void Clear() {
    hits_.clear();
    ++stamp_;
    unique_ = true;
  }
  void Add(std::int32_t pos, std::int64_t d2) {
    // Neighbouring cells mostly belong to the partner just met.
    if (!hits_.empty() && hits_.back().first == pos) {
      if (d2 < hits_.back().second) hits_.back().second = d2;
      return;
    }
    if (unique_) {
      std::uint32_t slot = (static_cast<std::uint32_t>(pos) * 2654435761u) >> (32 - kSlotBits);
      for (;; slot = (slot + 1) & (kSlots - 1)) {
        Slot& s = slots_[slot];
        if (s.stamp != stamp_) {
          if (hits_.size() >= kSlots / 2) break;  // full enough: no more entries
          s = Slot{stamp_, pos, static_cast<std::uint32_t>(hits_.size())};
          hits_.emplace_back(pos, d2);
          return;
        }
        if (s.pos == pos) {
          std::int64_t& best = hits_[s.index].second;
          if (d2 < best) best = d2;
          return;
        }
      }
      unique_ = false;
    }
    hits_.emplace_back(pos, d2);
  }
  // Sorts by position and keeps each position's smallest distance.
  const std::vector<std::pair<std::int32_t, std::int64_t>>& Reduce() {
    std::sort(hits_.begin(), hits_.end());
    if (unique_) return hits_;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hits_.size(); ++i)
      if (kept == 0 || hits_[kept - 1].first != hits_[i].first) hits_[kept++] = hits_[i];
    hits_.resize(kept);
    return hits_;
  }

 private:
  static constexpr int kSlotBits = 8;
  static constexpr std::uint32_t kSlots = 1u << kSlotBits;
  struct Slot {
    std::uint64_t stamp = 0;
    std::int32_t pos = 0;
    std::uint32_t index = 0;
  };
  std::vector<std::pair<std::int32_t, std::int64_t>> hits_;
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
  std::uint64_t stamp_ = 1;  // above every slot's first stamp
  bool unique_ = true;
};

// The squared distance below which ENN looks for partners in the grid before
// it asks the class's tree: within ten cells most patches find theirs, and
// few need the tree, so most classes never build one.
constexpr std::int64_t kEnnProbeSq = 100;

}  // namespace

void NearestNeighbours(std::vector<std::shared_ptr<CPatch>>& patches, const ILayer_INT32& layer,
                       const EdgeCellGrid& grid, ParallelProgress& progress) {
  const std::int32_t* codes = layer.GetCells();
  const std::int64_t rows = layer.GetTotalRows(), cols = layer.GetTotalCols();
  const std::vector<std::vector<std::int32_t>> groups = GroupByClass(patches);
  std::vector<std::size_t> groupOf(patches.size());
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::int32_t i : groups[g]) groupOf[static_cast<std::size_t>(i)] = g;
  const bool runs = ClassesAreRuns(groups);

  // Near partners first: a disc around every edge cell settles, exactly,
  // every patch whose partner lies within it (the search only looks where its
  // open sides face, EdgeSides.h).
  std::vector<std::int64_t> best(patches.size(), EdgeCellTree::kNone);
  ForEachBlock(patches.size(), BlockFor(patches.size(), kPatchBlock), &progress, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      const std::vector<std::int32_t>& members = groups[groupOf[i]];
      if (members.size() < 2) continue;
      const CPatch& m = *patches[i];
      std::int64_t b = EdgeCellTree::kNone;
      WithSameClassTest(runs, members, static_cast<std::int32_t>(i), m.classCode, codes, [&](auto keep) {
        for (const EdgeCell& e : m.edgeCells) {
          grid.NearestWhere(e.row, e.col, keep, kEnnProbeSq, b, OpenSides(codes, rows, cols, e.row, e.col, m.classCode));
          if (b <= 1) break;
        }
      });
      best[i] = b;
    }
  });
  // The few left look once more on the grid, as far as it serves, so that a
  // class whose patches all find a partner there never builds its tree.
  std::vector<std::int32_t> farther;
  for (std::size_t i = 0; i < patches.size(); ++i)
    if (best[i] == EdgeCellTree::kNone && groups[groupOf[i]].size() >= 2) farther.push_back(static_cast<std::int32_t>(i));
  ForEachBlock(farther.size(), BlockFor(farther.size(), kPatchBlock), nullptr, [&](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k) {
      const std::size_t i = static_cast<std::size_t>(farther[k]);
      const CPatch& m = *patches[i];
      std::int64_t b = EdgeCellTree::kNone;
      WithSameClassTest(runs, groups[groupOf[i]], static_cast<std::int32_t>(i), m.classCode, codes, [&](auto keep) {
        for (const EdgeCell& e : m.edgeCells) {
          grid.NearestWhere(e.row, e.col, keep, EdgeCellGrid::kMaxGridSq, b,
                            OpenSides(codes, rows, cols, e.row, e.col, m.classCode));
          if (b <= 1) break;
        }
      });
      best[i] = b;
    }
  });
  // The others ask their class's tree, built once for the class.
  for (const std::vector<std::int32_t>& members : groups) {
    if (members.size() < 2) continue;
    std::vector<std::int32_t> open;
    for (std::int32_t i : members)
      if (best[static_cast<std::size_t>(i)] == EdgeCellTree::kNone) open.push_back(i);
    if (open.empty()) continue;
    progress.Check();
    const EdgeCellTree tree = BuildTree(patches, members);
    ForEachBlock(open.size(), BlockFor(open.size(), kPatchBlock), nullptr, [&](std::size_t first, std::size_t last) {
      for (std::size_t k = first; k < last; ++k) {
        const std::int32_t i = open[k];
        const CPatch& m = *patches[static_cast<std::size_t>(i)];
        std::int64_t& b = best[static_cast<std::size_t>(i)];
        for (const EdgeCell& e : m.edgeCells) {
          tree.NearestOther(e.row, e.col, i, b, OpenSides(codes, rows, cols, e.row, e.col, m.classCode));
          if (b <= 1) break;
        }
      }
      progress.Check();
    });
  }
  ForEachBlock(patches.size(), 4096, nullptr, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      if (best[i] == EdgeCellTree::kNone) continue;
      CPatch& m = *patches[i];
      const double k = std::sqrt(static_cast<double>(best[i]));
      if (m.enn < 0 || m.enn > k) m.enn = k;
    }
  });
}

bool ProximitySums(std::vector<std::shared_ptr<CPatch>>& patches, const ILayer_INT32& layer,
                   const EdgeCellGrid* grid, double R, bool proximity, bool similarity,
                   const ITable_SquarePLX* similarityTable, std::int32_t endIndex, ParallelProgress& progress,
                   std::vector<std::int32_t>* joinsAfter, std::int64_t joinsMaxSq) {
  const std::int64_t maxSq = EdgeCellTree::WholeSquaredDistance(R * R + 1);
  if (joinsAfter) joinsAfter->clear();
  const SimilarityMatrix sim(similarity ? similarityTable : nullptr, endIndex);
  const std::int32_t* codes = layer.GetCells();
  const std::int64_t rows = layer.GetTotalRows(), cols = layer.GetTotalCols();
  tbb::enumerable_thread_specific<PartnerList> lists;

  // The sums of the patch at `self` over the partners its searches met. A
  // pair (m, H), m before H in the list, weighs both of its terms with the
  // similarity of (m's class, H's class).
  auto addTerms = [&](std::int32_t self, const std::vector<std::pair<std::int32_t, std::int64_t>>& partners) {
    CPatch& x = *patches[static_cast<std::size_t>(self)];
    for (const auto& [pos, d2] : partners) {
      const double k = std::sqrt(static_cast<double>(d2));
      if (!(k <= R)) continue;
      const double k2 = k * k;
      const CPatch& h = *patches[static_cast<std::size_t>(pos)];
      if (proximity && x.classCode == h.classCode) x.prox += h.area / k2;
      if (similarity) {
        const double s = pos > self ? sim.Get(x.classCode, h.classCode) : sim.Get(h.classCode, x.classCode);
        x.simi += h.area * s / k2;
      }
    }
  };

  if (grid && maxSq <= EdgeCellGrid::kMaxGridSq) {
    // Short radius: the disc around every edge cell in the grid. Every
    // partner comes with its smallest squared distance (EdgeSides.h), so
    // those within joinsMaxSq are the patch's CONNECT partners.
    const bool countJoins = joinsAfter && joinsMaxSq >= 0 && joinsMaxSq <= maxSq;
    if (countJoins) joinsAfter->assign(patches.size(), 0);
    const std::vector<std::vector<std::int32_t>> groups = GroupByClass(patches);
    std::vector<std::size_t> groupOf(patches.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
      for (std::int32_t i : groups[g]) groupOf[static_cast<std::size_t>(i)] = g;
    const bool runs = ClassesAreRuns(groups);
    ForEachBlock(patches.size(), BlockFor(patches.size(), kPatchBlock), &progress, [&](std::size_t first, std::size_t last) {
      PartnerList& list = lists.local();
      for (std::size_t i = first; i < last; ++i) {
        const std::int32_t self = static_cast<std::int32_t>(i);
        const std::int32_t code = patches[i]->classCode;
        list.Clear();
        auto add = [&](std::int32_t pos, std::int64_t d2, std::int64_t) { list.Add(pos, d2); };
        auto search = [&](auto keep) {
          for (const EdgeCell& e : patches[i]->edgeCells)
            grid->ForEachWhere(e.row, e.col, maxSq, keep, add, OpenSides(codes, rows, cols, e.row, e.col, code));
        };
        if (similarity)
          search([self](std::int32_t pos, std::int64_t) { return pos >= 0 && pos != self; });
        else
          WithSameClassTest(runs, groups[groupOf[i]], self, code, codes, search);
        const auto& partners = list.Reduce();
        addTerms(self, partners);
        if (!countJoins) continue;
        std::int32_t joins = 0;
        for (const auto& [pos, d2] : partners)
          joins += pos > self && d2 <= joinsMaxSq && patches[static_cast<std::size_t>(pos)]->classCode == code;
        (*joinsAfter)[i] = joins;
      }
    });
    return countJoins;
  }
  // Long radius: a tree over the edge cells of the patches that may pair,
  // one class at a time (all patches at once for similarity).
  std::vector<std::vector<std::int32_t>> groups;
  if (similarity) {
    std::vector<std::int32_t> all(patches.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::int32_t>(i);
    groups.push_back(std::move(all));
  } else {
    groups = GroupByClass(patches);
  }
  for (const auto& members : groups) {
    if (members.size() < 2) {
      progress.Advance(static_cast<std::int64_t>(members.size()));
      continue;
    }
    const EdgeCellTree tree = BuildTree(patches, members);
    ForEachBlock(members.size(), BlockFor(members.size(), kPatchBlock), &progress, [&](std::size_t first, std::size_t last) {
      PartnerList& list = lists.local();
      for (std::size_t k = first; k < last; ++k) {
        const std::int32_t self = members[k];
        const std::int32_t code = patches[static_cast<std::size_t>(self)]->classCode;
        list.Clear();
        auto add = [&](std::int32_t pos, std::int64_t d2, std::int64_t) { list.Add(pos, d2); };
        for (const EdgeCell& e : patches[static_cast<std::size_t>(self)]->edgeCells)
          tree.ForEachOther(e.row, e.col, maxSq, self, add, OpenSides(codes, rows, cols, e.row, e.col, code));
        addTerms(self, list.Reduce());
      }
    });
  }
  return false;
}

double JoinsOnGrid(const CClass& cls, double t, const EdgeCellGrid& grid, const std::vector<std::int32_t>& positions,
                   const ILayer_INT32& layer) {
  const std::int64_t maxSq = static_cast<std::int64_t>(std::floor(t * t));
  const std::int32_t* codes = layer.GetCells();
  const std::int64_t rows = layer.GetTotalRows(), cols = layer.GetTotalCols();
  tbb::enumerable_thread_specific<std::vector<std::int32_t>> partners;
  const bool run = !positions.empty() &&
                   positions.back() - positions.front() + 1 == static_cast<std::int32_t>(positions.size());
  // Every patch counts its partners later in the list: each pair once. The
  // counts are whole numbers, so their sum does not depend on its order.
  const std::int64_t joins = tbb::parallel_reduce(
      tbb::blocked_range<std::size_t>(0, cls.patches.size(), BlockFor(cls.patches.size(), kPatchBlock)), std::int64_t{0},
      [&](const tbb::blocked_range<std::size_t>& r, std::int64_t sum) {
        std::vector<std::int32_t>& found = partners.local();
        for (std::size_t k = r.begin(); k != r.end(); ++k) {
          const CPatch& p = *cls.patches[k];
          const std::int32_t self = positions[k];
          found.clear();
          auto add = [&](std::int32_t pos, std::int64_t, std::int64_t) {
            if (found.empty() || found.back() != pos) found.push_back(pos);
          };
          auto search = [&](auto keep) {
            for (const EdgeCell& e : p.edgeCells)
              grid.ForEachWhere(e.row, e.col, maxSq, keep, add, OpenSides(codes, rows, cols, e.row, e.col, cls.classCode));
          };
          if (run) {
            const std::int32_t last = positions.back();
            search([self, last](std::int32_t pos, std::int64_t) { return pos > self && pos <= last; });
          } else {
            search([&](std::int32_t pos, std::int64_t cell) { return pos > self && codes[cell] == cls.classCode; });
          }
          std::sort(found.begin(), found.end());
          sum += std::unique(found.begin(), found.end()) - found.begin();
        }
        return sum;
      },
      [](std::int64_t a, std::int64_t b) { return a + b; });
  return static_cast<double>(joins);
}

}  // namespace plx
