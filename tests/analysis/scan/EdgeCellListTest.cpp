// Edge-cell lists that read cells lent by the scan's record storage: no list
// but the lender's patch may point into that storage, none may write into it,
// and a patch's cells are exactly its boundary cells in fill order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ScanTestUtil.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/EdgeCellList.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_PIDMEM.h"
#include "support/TestRunSettings.h"

using namespace plxtest;

namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells CellsOf(const plx::EdgeCellList& list) {
  Cells out;
  for (const plx::EdgeCell& e : list) out.emplace_back(e.row, e.col);
  return out;
}

// Every way a list can leave its lender: after each, the lender's storage is
// overwritten, and the list must still read the lent cells (and a checked
// build sees no read of the lender's storage once it is gone); a list that
// grows must leave the lender's cells as they were.
TEST(EdgeCellList, ListsMadeFromLentCellsKeepTheirOwn) {
  const Cells lentCells = {{1, 2}, {1, 3}, {2, 2}};
  struct Case {
    const char* name;
    Cells (*use)(const plx::EdgeCellList& lent);
  };
  const Case cases[] = {
      {"copy", [](const plx::EdgeCellList& lent) { return CellsOf(plx::EdgeCellList(lent)); }},
      {"copy-assign over own cells",
       [](const plx::EdgeCellList& lent) {
         plx::EdgeCellList own;
         for (int k = 0; k < 9; ++k) own.push_back({k, k});
         own = lent;
         return CellsOf(own);
       }},
  };
  for (const Case& c : cases) {
    auto storage = std::make_unique<plx::EdgeCell[]>(3);
    for (std::size_t k = 0; k < 3; ++k) storage[k] = {lentCells[k].first, lentCells[k].second};
    plx::EdgeCellList lent;
    lent.Lend(storage.get(), 3);
    ASSERT_TRUE(lent.IsLent());
    EXPECT_EQ(c.use(lent), lentCells) << c.name;
  }

  // Moves, a copy kept past the lender's storage and growth of a lent list.
  auto storage = std::make_unique<plx::EdgeCell[]>(3);
  for (std::size_t k = 0; k < 3; ++k) storage[k] = {lentCells[k].first, lentCells[k].second};
  plx::EdgeCellList lent, moved, movedInto, copied, grown;
  lent.Lend(storage.get(), 3);
  copied = lent;
  grown.Lend(storage.get(), 3);
  grown.push_back({7, 8});
  {
    plx::EdgeCellList source;
    source.Lend(storage.get(), 3);
    moved = plx::EdgeCellList(std::move(source));
    plx::EdgeCellList other;
    other.Lend(storage.get(), 3);
    movedInto = std::move(other);
  }
  EXPECT_EQ(CellsOf(plx::EdgeCellList(lent)), lentCells);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(storage[k].row, lentCells[k].first) << "the lender's cell " << k;
  lent.clear();
  EXPECT_TRUE(lent.empty());
  storage.reset();  // the lender's storage is gone
  for (const plx::EdgeCellList* list : {&moved, &movedInto, &copied}) {
    EXPECT_FALSE(list->IsLent());
    EXPECT_EQ(CellsOf(*list), lentCells);
  }
  Cells withOne = lentCells;
  withOne.emplace_back(7, 8);
  EXPECT_EQ(CellsOf(grown), withOne);
}

TEST(EdgeCellList, CountsBeyondThirtyTwoBitsAreRefusedNotCut) {
  plx::EdgeCell cell{0, 0};
  plx::EdgeCellList list;
  const std::size_t tooMany = std::size_t{std::numeric_limits<std::uint32_t>::max()} + 1;
  EXPECT_THROW(list.Lend(&cell, tooMany), std::length_error);
  EXPECT_TRUE(list.empty());
  list.Lend(&cell, 1);
  EXPECT_EQ(list.size(), 1u);
}

// Each patch's edge cells, read from the patch-ID grid alone: its cells with
// an orthogonal neighbour of another code (outside cells and the border
// included), each once.
TEST(EdgeCellList, ScannedPatchesHoldExactlyTheirBoundaryCells) {
  std::mt19937 rng(23);
  for (int map = 0; map < 6; ++map) {
    const int rows = 31 + map, cols = 27 + 2 * map;
    auto layer = MakeLayer(rows, cols, RandomValues(rng, rows, cols, 2 + map, 0.15, map % 2 ? 0.15 : 0.0));
    for (int rule : {4, 8}) {
      for (int stripe : {0, 5}) {
        const std::string label = "map " + std::to_string(map) + " rule " + std::to_string(rule) +
                                  (stripe ? " in stripes" : " by rows");
        auto ids = plx::CreateLayerPIDMEM(plx::CopyLayerInfoINT32(layer->GetInfo(), true));
        auto model = MakeModel(layer, rule);
        plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), nullptr);
        if (stripe) scanner.SetStripeRows(stripe);
        std::shared_ptr<plx::CLandscape> l;
        scanner.Scan(l, layer, ids);
        ASSERT_TRUE(l) << label;
        const std::int32_t* codes = layer->GetCells();
        const std::int32_t* id = ids->GetCells();
        const std::int64_t s = layer->GetTotalCols();
        std::vector<Cells> expected(l->patches.size() + 1);
        for (std::int64_t r = layer->GetFirstRow(); r < layer->GetEndRow(); ++r)
          for (std::int64_t c = layer->GetFirstCol(); c < layer->GetEndCol(); ++c) {
            const std::int64_t i = r * s + c;
            if (id[i] < 1) continue;
            const std::int32_t d = codes[i];
            if (codes[i - s] != d || codes[i + 1] != d || codes[i + s] != d || codes[i - 1] != d)
              expected[static_cast<std::size_t>(id[i])].emplace_back(static_cast<int>(r), static_cast<int>(c));
          }
        for (const auto& p : l->patches) {
          Cells got = CellsOf(p->edgeCells);
          std::sort(got.begin(), got.end());
          EXPECT_EQ(got, expected[static_cast<std::size_t>(p->id)]) << label << " patch " << p->id;
        }
      }
    }
  }
}

}  // namespace
