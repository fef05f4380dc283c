// Where an output base path writes: beside the model file for a base without
// a folder of its own, whatever the working folder is.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/OutputFolder.h"

namespace {

// Puts the model file of the process back when the test ends.
class ResolveOutputBase : public ::testing::Test {
 protected:
  void TearDown() override { plx::SetOutputModelFile(std::wstring()); }
};

TEST_F(ResolveOutputBase, ARelativeBaseIsTakenFromTheModelFilesFolder) {
  const struct {
    const wchar_t* modelFile;
    const wchar_t* base;
    const wchar_t* resolved;
  } cases[] = {
      {L"/data/models/lc.kca", L"bigrun", L"/data/models/bigrun"},
      {L"/data/models/lc.kca", L"out/bigrun", L"/data/models/out/bigrun"},
      {L"/data/models/lc.kca", L"/results/bigrun", L"/results/bigrun"},  // absolute: as given
      {L"/data/models/lc.kca", L"", L""},                                // no base stays none
      {L"/lc.kca", L"bigrun", L"/bigrun"},
  };
  for (const auto& c : cases) {
    plx::SetOutputModelFile(c.modelFile);
    EXPECT_EQ(c.resolved, plx::ResolveOutputBase(c.base)) << c.modelFile << " " << c.base;
  }
}

// A model never saved has no folder: its bare base goes into the home folder.
TEST_F(ResolveOutputBase, AModelWithoutAFileSavesInTheHomeFolder) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(nullptr, home);
  plx::SetOutputModelFile(std::wstring());
  EXPECT_EQ(std::wstring(home, home + std::char_traits<char>::length(home)) + L"/bigrun",
            plx::ResolveOutputBase(L"bigrun"));
}

}  // namespace
