// The numbered names runs claim for their grids in a folder that every run
// of the machine shares (tile and sample ID grids beside the inputs; the
// temporary patch-ID grids of an earlier version, whose names these cases
// keep).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CIO_ServicesDISK.h"
#include "core/CLayer_INFO.h"
#include "core/NumberedGridName.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const wchar_t* kAsciiGuid = L"460A5C48-CE0B-4ead-B3B9-BA4FFD118AC2";

std::wstring ClaimTempGridName(plx::IIO_Services& io, const std::wstring& folder, const plx::ILayer_INFO<int>& info,
                               std::unique_ptr<plx::TempFileHold>& hold) {
  bool made = false;
  return plx::ClaimNumberedGridName(io, folder, L"~pid_tmp%dv", info, hold, made);
}

// A run whose grid's save is replacing "~pid_tmp1v.asc" has no file under the
// name for a moment, but holds its claim: another run takes the next free
// name, never one whose number a file of any form still carries (the
// leftover "~pid_tmp3v.prj"), and makes its file. Once every grid is let go,
// nothing of the claims is left.
TEST(TempGridName, ARunTakesNoNameAnotherRunClaimedNorANumberAFileCarries) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  auto io = plx::CreateIOServicesDISK();
  auto info = plx::CreateLayerInfoINT32(kAsciiGuid, L"");

  std::unique_ptr<plx::TempFileHold> replacing;
  EXPECT_EQ(ClaimTempGridName(*io, d.wstring(), *info, replacing), (d / "~pid_tmp1v.asc").wstring());
  ASSERT_TRUE(replacing);
  fs::remove(d / "~pid_tmp1v.asc");  // the save's move aside
  plxtest::WriteBytes(d / "~pid_tmp3v.prj", "");

  std::vector<std::unique_ptr<plx::TempFileHold>> holds(2);
  EXPECT_EQ(ClaimTempGridName(*io, d.wstring(), *info, holds[0]), (d / "~pid_tmp2v.asc").wstring());
  EXPECT_EQ(ClaimTempGridName(*io, d.wstring(), *info, holds[1]), (d / "~pid_tmp4v.asc").wstring());
  EXPECT_TRUE(holds[0] && holds[1]);
  EXPECT_TRUE(fs::exists(d / "~pid_tmp2v.asc") && fs::exists(d / "~pid_tmp4v.asc"));

  // Claimed apart from any other process, too.
  bool unusable = true;
  EXPECT_FALSE(plx::TempFileHold::Claim(d, "~pid_tmp2v", unusable));
  EXPECT_FALSE(unusable);

  for (const char* name : {"~pid_tmp2v.asc", "~pid_tmp3v.prj", "~pid_tmp4v.asc"}) fs::remove(d / name);
  replacing.reset();
  holds.clear();
  EXPECT_EQ(plxtest::FolderNames(d), std::vector<std::string>{});
}

// A lock file of the name an earlier version held numbers in, planted as a
// link to another place, stops no claim: the run takes the first free name
// with its claim, and the link's target stays untouched.
TEST(TempGridName, APlantedLockFileStopsNoClaim) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  fs::create_directory(d / "elsewhere");
  fs::create_symlink(d / "elsewhere" / "locks", d / ("~plx_holds_" + std::to_string(::geteuid())));
  plxtest::WriteBytes(d / "~pid_tmp1v.asc", "");
  auto io = plx::CreateIOServicesDISK();
  auto info = plx::CreateLayerInfoINT32(kAsciiGuid, L"");
  std::unique_ptr<plx::TempFileHold> hold;
  EXPECT_EQ(ClaimTempGridName(*io, d.wstring(), *info, hold), (d / "~pid_tmp2v.asc").wstring());
  EXPECT_TRUE(hold);
  EXPECT_TRUE(fs::exists(d / "~pid_tmp2v.asc"));
  EXPECT_TRUE(fs::is_empty(d / "elsewhere"));
}

// A long batch leaves its grids in the folder until its sets go: past 1000
// numbers carried, a run's next grids are still claimed (a grid of a run
// killed outright is removed by a later run only through its claim). The
// first claim of the process and the later ones take the same way.
TEST(TempGridName, NumbersCarriedByManyGridsLeaveLaterGridsClaimed) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  for (int n = 1; n <= 1005; ++n) plxtest::WriteBytes(d / ("~pid_tmp" + std::to_string(n) + "v.asc"), "");
  auto io = plx::CreateIOServicesDISK();
  auto info = plx::CreateLayerInfoINT32(kAsciiGuid, L"");
  std::vector<std::unique_ptr<plx::TempFileHold>> holds(3);
  for (std::size_t k = 0; k < holds.size(); ++k) {
    const std::string name = "~pid_tmp" + std::to_string(1006 + k) + "v";
    EXPECT_EQ(ClaimTempGridName(*io, d.wstring(), *info, holds[k]), (d / (name + ".asc")).wstring()) << k;
    EXPECT_TRUE(holds[k]) << k;
    EXPECT_TRUE(fs::exists(d / ("." + name + "~plxclaim"))) << k;
  }
  // Numbers freed below the carried ones are taken again, claimed.
  fs::remove(d / "~pid_tmp7v.asc");
  std::unique_ptr<plx::TempFileHold> freed;
  EXPECT_EQ(ClaimTempGridName(*io, d.wstring(), *info, freed), (d / "~pid_tmp7v.asc").wstring());
  EXPECT_TRUE(freed);
}

}  // namespace
