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
