// GDAL's own messages go to the program's log, never raw to standard error:
// a warning once in a run, an error not at all (the program's own line where
// the call failed carries GDAL's text).

#include <gtest/gtest.h>

#include <cpl_error.h>

#include <string>
#include <vector>

#include "core/LogOncePerRun.h"
#include "core/PlxConstants.h"
#include "core/io/GdalMessageRoute.h"
#include "support/RecordingLog.h"

using plxtest::LogRecord;
using plxtest::TestLog;

namespace {

TEST(GdalMessageRoute, AWarningComesOnceInARunAndAnErrorIsLeftToTheProgram) {
  plx_io::RouteGdalMessagesToLog();
  TestLog().Clear();
  testing::internal::CaptureStderr();
  {
    const plx::RunMessageScope run;
    for (int grid = 0; grid < 3; ++grid) {
      CPLError(CE_Warning, CPLE_NotSupported, "driver HFA does not support the creation option %s", "COMPRESS");
      CPLError(CE_Failure, CPLE_OpenFailed, "%s: No such file or directory", "/gone.tif");
    }
    CPLDebug("GTiff", "a debug line");
  }
  const std::string raw = testing::internal::GetCapturedStderr();
  CPLErrorReset();
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{
                {plx::LOG_WARNING, L"GDAL: driver HFA does not support the creation option COMPRESS"}}));
  EXPECT_EQ(raw, "");
}

}  // namespace
