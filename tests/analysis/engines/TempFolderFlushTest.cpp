// A whole-landscape run keeps its temporary patch-ID grids in a folder that
// holds nothing anyone needs after a crash: nothing there is flushed to disk,
// so a disk whose every flush fails costs the run nothing.

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/EngineTestFixture.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/ILayer_INFO.h"
#include "support/SystemCallHooks.h"

namespace temp_folder_flush_test {

namespace fs = std::filesystem;

class TempFolderFlush : public plxtest::EngineFixture {};

// Every flush (fsync, syncfs) fails while the run goes: both rasters are
// analysed, each set keeps its temporary grid in the run's folder, and the
// run asked for no flush at all; the folder goes with the sets.
TEST_F(TempFolderFlush, ARunWhoseEveryFlushFailsAnalysesAndKeepsItsGrids) {
  EnablePatchLevel();
  AddGrid("a.asc", "1 1 2\n1 2 2\n3 3 2\n", 3, 3);
  AddGrid("b.asc", "2 2 2\n1 1 3\n1 3 3\n", 3, 3);
  int flushes = 0;
  std::vector<std::shared_ptr<plx::IResultsetSTD>> sets;
  {
    const plxtest::ScopedFsyncHook fsyncs([&](int, plxtest::FsyncTag) {
      ++flushes;
      errno = EIO;
      return -1;
    });
    const plxtest::ScopedSyncfsHook syncfss([&](int) {
      ++flushes;
      errno = EIO;
      return -1;
    });
    plx::CEngine_NSTD engine(model_, &counter_);
    sets = engine.Run();
    EXPECT_EQ(engine.GetOutcome().analysed, 2);
  }
  EXPECT_EQ(flushes, 0);
  ASSERT_EQ(sets.size(), 2u);
  const fs::path folder = plxtest::RunFolderIn(dir_.path() / "tmp");
  for (const auto& set : sets) {
    ASSERT_TRUE(set->GetPatchIdInfo());
    const fs::path grid = set->GetPatchIdInfo()->GetNameExternal();
    EXPECT_EQ(grid.parent_path(), folder);
    EXPECT_TRUE(fs::is_regular_file(grid)) << grid;
  }
  sets.clear();
  EXPECT_TRUE(fs::is_empty(dir_.path() / "tmp"));
}

}  // namespace temp_folder_flush_test
