// Patch records are cut from pooled blocks that live as long as the last
// record does: a record kept after its scanner and its landscape are gone
// still reads its values (a checked build reports any use of freed storage),
// and a later scan by the same scanner makes records of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ScanTestUtil.h"
#include "analysis/scan/PatchRecordAllocator.h"

using namespace plxtest;

namespace {

TEST(PatchRecordPool, RecordsOutliveTheirScannerAndLandscape) {
  // The first patch (class 1, three cells under the 4-cell rule) is kept.
  auto layer = MakeLayer(3, 4, {1, 1, 2, 2,  //
                                BG, 1, 2, BG,  //
                                1, BG, BG, 1});
  auto model = MakeModel(layer, 4);
  std::shared_ptr<plx::CPatch> kept;
  {
    auto l = ScanLayer(layer, model);
    ASSERT_TRUE(l);
    ASSERT_GE(l->patches.size(), 3u);
    kept = l->patches.front();
    auto again = ScanLayer(layer, model);  // another scan's records
    ASSERT_TRUE(again);
    EXPECT_NE(again->patches.front().get(), kept.get());
  }
  EXPECT_EQ(kept->classCode, CodeAt(*layer, 0, 0));
  EXPECT_EQ(kept->area, 3);
  EXPECT_EQ(kept->edgeCells.size(), 3u);
}

TEST(PatchRecordPool, LargeBlocksAndSmallOnesComeBackWhole) {
  // Blocks below and above the huge-page size, written end to end.
  for (std::size_t bytes : {std::size_t{64} << 10, std::size_t{3} << 20}) {
    void* p = plx::PatchRecordBlocks()->allocate(bytes, 64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
    std::fill_n(static_cast<unsigned char*>(p), bytes, 0xA5);
    plx::PatchRecordBlocks()->deallocate(p, bytes, 64);
  }
}

}  // namespace
