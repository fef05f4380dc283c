#pragma once
// The set-up of the in-process engine tests: a real session and model, and a
// temporary folder for the inputs and for the system's temporary files
// (TMPDIR), restored afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/FreshOutputFolder.h"
#include "core/PlxConstants.h"
#include "core/RunTempFolder.h"
#include "core/TempFileHold.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "support/FakeUI.h"
#include "support/FileBytes.h"
#include "support/RecordingLog.h"
#include "support/RunFolderName.h"
#include "support/TempDir.h"
#include "files/CreateModel.h"

namespace plxtest {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    hadTmp_ = tmp != nullptr;
    if (tmp) oldTmp_ = tmp;
    std::filesystem::create_directory(dir_.path() / "tmp");
    setenv("TMPDIR", (dir_.path() / "tmp").c_str(), 1);
    session_ = plx::CreateSession(std::make_shared<plxtest::FakeUI>(), plx::CreateIOServicesDISK(),
                                  plx::EngineBuilders());
    previous_ = plx::SetSession(session_);
    model_ = plx::CreateModel(1);
    session_->SetModel(model_);
    counter_ = 0;
  }
  void TearDown() override {
    plx::SetSession(previous_);
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  // Writes a text grid into the folder and lists it in the batch.
  std::wstring AddGrid(const std::string& name, const std::string& rows, int nrows, int ncols, double cellSize = 10) {
    const std::filesystem::path path = dir_.path() / name;
    WriteBytes(path, rows);
    return AddEntry(path.wstring(), nrows, ncols, cellSize);
  }
  std::wstring AddEntry(const std::wstring& path, int nrows, int ncols, double cellSize = 10) {
    EXPECT_EQ(model_->GetBatch()->AddLine(TextGridLine(path, nrows, ncols, cellSize), true), plx::STATUS_OK);
    return path;
  }
  // The batch line of a text grid: background 999, nodata 9999.
  static std::wstring TextGridLine(const std::wstring& path, int nrows, int ncols, double cellSize = 10) {
    std::wstringstream line;
    line << path << L", " << cellSize << L", 999, " << nrows << L", " << ncols << L", 1, 9999, IDF_ASCII";
    return line.str();
  }
  // Dataset preparation refuses a model without a level that has a selected
  // metric, so the run-loop tests switch the patch level on with pAREA.
  void EnablePatchLevel() {
    model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
    ASSERT_EQ(model_->SetMetricSelected(plx::metric::pAREA, true), plx::STATUS_OK);
  }
  // The run's folder of the temporary folder (its name random) that the
  // first line of the log about a temporary grid names.
  std::filesystem::path LoggedRunFolder() const {
    return dir_.path() / "tmp" / plxtest::RunFolderNamed(plxtest::TestLog().Texts());
  }
  // The files in the temporary folder, but for the claims of the names held
  // there (TempFileHold), which are there while a grid is held.
  // The files of the temporary folder, claims left out, and in a run's
  // own folder there ("~plx_run" and a random suffix) the files but its mark.
  std::vector<std::filesystem::path> TempFiles() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "tmp")) {
      const std::string name = e.path().filename().string();
      if (plx::IsClaimName(name)) continue;
      if (name.rfind(plx::RunTempFolder::kPrefix, 0) != 0 || !e.is_directory()) {
        out.push_back(e.path());
        continue;
      }
      for (const auto& f : std::filesystem::directory_iterator(e.path()))
        if (f.path().filename() != plx::FreshOutputFolder::kMark) out.push_back(f.path());
    }
    return out;
  }

  plxtest::TempDir dir_;
  std::shared_ptr<plx::CSession> session_;
  std::shared_ptr<plx::ISession> previous_;
  std::shared_ptr<plx::IModel_CAT> model_;
  std::int32_t counter_ = 0;
  bool hadTmp_ = false;
  std::string oldTmp_;
};

}  // namespace plxtest
