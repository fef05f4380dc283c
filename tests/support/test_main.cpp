// Test main for the core: the recording logger is installed before anything of
// the core runs (the core writes to the logger without testing it), the
// memory limits of the machine are left out, and a watchdog ends a test
// program that hangs.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/AddressSpace.h"
#include "core/CgroupMemory.h"
#include "core/ILog.h"
#include "support/RecordingLog.h"

namespace plxtest {

namespace {
std::shared_ptr<RecordingLog> g_log;

class ClearLogListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { g_log->Clear(); }
};
}  // namespace

RecordingLog& TestLog() { return *g_log; }

}  // namespace plxtest

int main(int argc, char** argv) {
  plxtest::g_log = std::make_shared<plxtest::RecordingLog>();
  plx::SetLog(plxtest::g_log);
  // The memory plans see the machine's figures (or those a test installs),
  // not the limits of the container or shell the tests happen to run in;
  // the tests of those limits install theirs.
  plx::SetCgroupFilesRoot(std::string());
  plx::SetAddressSpaceSource([] { return plx::AddressSpace{}; });
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new plxtest::ClearLogListener);

  const char* limit = std::getenv("PLX_TEST_WATCHDOG_SECONDS");
  const int seconds = limit ? std::atoi(limit) : 600;
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::fprintf(stderr, "watchdog: test program still running after %d s, ending it\n", seconds);
    std::_Exit(3);
  }).detach();

  return RUN_ALL_TESTS();
}
