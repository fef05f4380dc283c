// Notes on an input's own content, logged once within a run however often the
// input is read again, and every time outside one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LogOncePerRun.h"
#include "core/PlxConstants.h"
#include "support/RecordingLog.h"

using plxtest::LogRecord;
using plxtest::TestLog;

namespace {

TEST(LogOncePerRun, ATextComesOnceInARunAndEveryTimeOutsideOne) {
  plx::LogOncePerRun(plx::LOG_WARNING, L"a");
  plx::LogOncePerRun(plx::LOG_WARNING, L"a");
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{3, L"a"}, {3, L"a"}}));

  for (int run = 0; run < 2; ++run) {
    TestLog().Clear();
    {
      const plx::RunMessageScope scope;
      for (int raster = 0; raster < 3; ++raster) {
        plx::LogOncePerRun(plx::LOG_WARNING, L"a");
        plx::LogOncePerRun(plx::LOG_WARNING, L"b");
        {
          // A scope inside the run's forgets nothing when it ends.
          const plx::RunMessageScope inner;
          plx::LogOncePerRun(plx::LOG_WARNING, L"a");
        }
      }
    }
    // Each run says each text once: the texts of the first are forgotten.
    EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{3, L"a"}, {3, L"b"}})) << run;
  }
}

}  // namespace

namespace {

// A note that holds for some of a run's rasters comes once when the run ends,
// with the count of rasters it held for out of those its group was read for;
// outside a run nothing is counted (the caller logs the note itself).
TEST(LogOncePerRun, ACountedNoteComesOnceAtTheRunsEndWithItsCount) {
  const auto text = [](const std::wstring& what) {
    return [what](int count, int of) { return what + L" " + std::to_wstring(count) + L"/" + std::to_wstring(of); };
  };
  EXPECT_FALSE(plx::CountRunItem(L"t.kcd"));
  EXPECT_FALSE(plx::CountInRun(plx::LOG_INFO, L"t.kcd", L"7", text(L"seven")));
  EXPECT_TRUE(TestLog().Records().empty());
  for (int run = 0; run < 2; ++run) {
    TestLog().Clear();
    {
      const plx::RunMessageScope scope;
      for (int raster = 0; raster < 6; ++raster) {
        ASSERT_TRUE(plx::CountRunItem(L"t.kcd"));
        if (raster % 2 == 0) plx::CountRunItem(L"u.kcd");
        ASSERT_TRUE(plx::CountInRun(plx::LOG_INFO, L"t.kcd", L"7", text(L"seven")));
        if (raster >= 4) plx::CountInRun(plx::LOG_INFO, L"t.kcd", L"9", text(L"nine"));
        // The same key in another group is another note.
        if (raster == 0) plx::CountInRun(plx::LOG_WARNING, L"u.kcd", L"7", text(L"u seven"));
      }
      EXPECT_TRUE(TestLog().Records().empty()) << "nothing before the run ends";
    }
    EXPECT_EQ(TestLog().Records(),
              (std::vector<LogRecord>{{4, L"seven 6/6"}, {3, L"u seven 1/3"}, {4, L"nine 2/6"}}))
        << run;
  }
}

}  // namespace
