// A run's reporter made its thread's: every raster driver reading a file on
// that thread ends with user_interruption once a stop is pending, and reads
// the file whole while none is, on a thread without a reporter and after the
// reporter's scope has ended, when the one before is its thread's again.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/CProgressReporter.h"
#include "core/PlxConstants.h"
#include "core/ThreadStopReporter.h"
#include "core/io/RasterTestUtil.h"
#include "core/plx_exception.h"

namespace {

using Rows = std::vector<std::vector<std::int32_t>>;

// Every driver's raster of 3 x 4 cells, written through the session's
// services, and a description that reads it back.
std::vector<std::shared_ptr<plx::ILayer_INFO<int>>> WrittenRasters(plxtest::SessionScope& scope,
                                                                    plxtest::TempDir& dir, const Rows& values) {
  plxtest::MakeRaster("ref", dir.File(L"ref.tif"));
  auto& io = plx::GetSession()->GetIOServices();
  auto registry = scope.session->GetRegistry();
  std::vector<std::shared_ptr<plx::ILayer_INFO<int>>> rasters;
  for (std::int32_t d = 0; d < static_cast<std::int32_t>(registry->Count()); ++d) {
    auto driver = registry->GetByIndex(d);
    auto info = driver->NewLayerInfoINT32();
    info->SetNoDataValue(99);
    info->SetBackgroundValue(98);
    info->SetReferencePath(dir.File(L"ref.tif").c_str());
    const std::wstring path = dir.File(L"r" + std::to_wstring(d) + driver->GetExtension());
    info->SetNameExternal(path.c_str());
    info->SetCellSize(30.0);
    EXPECT_EQ(plx::STATUS_OK, io.SaveLayerINT32(plxtest::MakeLayer(info, values), L"")) << driver->GetName();
    auto back = driver->NewLayerInfoINT32();
    back->SetNameExternal(path.c_str());
    back->SetNoDataValue(99);
    back->SetBackgroundValue(98);
    back->SetRowCount(3);
    back->SetColCount(4);
    back->SetCellSize(30.0);
    driver->ReadAttributes(back);
    rasters.push_back(back);
  }
  return rasters;
}

TEST(ThreadStopReporter, DriversReadingOnTheRunsThreadSeeItsStop) {
  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  const Rows values = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  const auto rasters = WrittenRasters(scope, dir, values);
  ASSERT_EQ(rasters.size(), 10u);
  auto& io = plx::GetSession()->GetIOServices();
  plx::CProgressReporter running, stopped;
  stopped.SetState(plx::PROGRESS_CANCEL_REQUESTED);
  for (const auto& raster : rasters) {
    SCOPED_TRACE(NarrowString(raster->GetNameExternal()));
    {
      const plx::ThreadStopReporter outer(&running);
      {
        const plx::ThreadStopReporter inner(&stopped);
        EXPECT_THROW(io.LoadLayer(raster), user_interruption);
        // Another thread is not the run's.
        std::shared_ptr<plx::ILayer_INT32> elsewhere;
        std::thread([&] { elsewhere = io.LoadLayer(raster); }).join();
        ASSERT_TRUE(elsewhere);
        EXPECT_EQ(plxtest::Rows(*elsewhere), values);
      }
      // The reporter before is the thread's again: no stop is pending there.
      auto loaded = io.LoadLayer(raster);
      ASSERT_TRUE(loaded);
      EXPECT_EQ(plxtest::Rows(*loaded), values);
    }
    auto loaded = io.LoadLayer(raster);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(plxtest::Rows(*loaded), values);
  }
}

}  // namespace
