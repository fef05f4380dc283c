// A stop request in the kernel sweep of a map of small kernels: every sample
// looks for it before its kernel, so once it is requested each worker spreads
// at most the kernel it has begun, in both orders of work, on one thread and
// on several; and the ordered sweep moves its position on inside a tile, not
// only after it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include "analysis/engines/kernels/CKernelSweep.h"
#include "analysis/engines/kernels/KernelTestSupport.h"
#include "analysis/scan/ResistanceSurface.h"
#include "core/CProgressReporter.h"
#include "core/ILayer_INT32.h"
#include "core/plx_exception.h"

namespace {

// 48 x 48 cells of one class, every one a sample; kernels of radius 2 (25 m
// on cells of 10 m), a few dozen cells each: far fewer than a spread takes
// between two looks at the reporter, and far fewer samples than a block.
constexpr int kSide = 48;

class KernelSweepStop : public plxtest::KernelFixture {
 protected:
  void SetUp() override {
    KernelFixture::SetUp();
    dataset_ = LoadMap("one.asc", std::vector<int>(kSide * kSide, 1), kSide, kSide);
    for (int r = dataset_->GetFirstRow(); r < dataset_->GetEndRow(); ++r)
      for (int c = dataset_->GetFirstCol(); c < dataset_->GetEndCol(); ++c) samples_.push_back({0.0, r, c});
    kernel_.bandwidth = 25.0;
    kernel_.cellSize = 10.0;
    kernel_.cells = 2.5;
    kernel_.radius = 2;
  }

  std::shared_ptr<plx::ILayer_INT32> dataset_;
  std::vector<plx::SampleCell> samples_;
  plx::KernelSettings kernel_;
  plx::ResistanceSurface one_;  // resistance 1 everywhere
};

// Records the positions set.
class PositionReporter : public plx::CProgressReporter {
 public:
  bool SetPos(std::int32_t position) override {
    positions.push_back(position);
    return CProgressReporter::SetPos(position);
  }
  std::vector<std::int32_t> positions;
};

TEST_F(KernelSweepStop, EachWorkerEndsWithTheKernelItHasBegun) {
  for (const bool ordered : {false, true}) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(testing::Message() << (ordered ? "ordered" : "any order") << ", " << threads << " threads");
      plx::CProgressReporter reporter;
      plx::CKernelSweep sweep(*dataset_, one_, kernel_, samples_, &reporter);
      std::atomic<int> visits{0}, afterStop{0};
      std::atomic<bool> stopped{false};
      // The tenth kernel's visit asks for the stop; a visit that sees it
      // asked for is counted (the request comes first, so that a worker that
      // counts one looks at the requested stop before its next kernel).
      auto visit = [&](std::size_t, plx::CKernelSweep::Worker&) {
        if (stopped) ++afterStop;
        if (++visits == 10) {
          reporter.SetState(plx::PROGRESS_CANCEL_REQUESTED);
          stopped = true;
        }
      };
      tbb::task_arena arena(threads);
      arena.execute([&] {
        if (ordered) EXPECT_THROW(sweep.EachSampleOrdered(visit), user_interruption);
        else EXPECT_THROW(sweep.EachSample(visit), user_interruption);
      });
      // The worker that asked stops before its next kernel; every other one
      // may finish the kernel it was spreading.
      EXPECT_LE(afterStop.load(), threads - 1);
    }
  }
}

// One tile holds every sample of the map: its position moves on before the
// tile is done, block by block, and ends at the number of samples.
TEST_F(KernelSweepStop, TheOrderedSweepReportsInsideATile) {
  PositionReporter reporter;
  plx::CKernelSweep sweep(*dataset_, one_, kernel_, samples_, &reporter);
  tbb::task_arena arena(1);
  arena.execute([&] { sweep.EachSampleOrdered([](std::size_t, plx::CKernelSweep::Worker&) {}); });
  ASSERT_FALSE(reporter.positions.empty());
  EXPECT_EQ(reporter.positions.back(), kSide * kSide);
  EXPECT_GE(reporter.positions.size(), static_cast<std::size_t>(kSide * kSide / 256));
  EXPECT_LT(reporter.positions.front(), kSide * kSide);
}

}  // namespace
