// The machine's memory figures: /proc/meminfo's text read to the byte, text
// without the two figures refused, and the source that tests install in place
// of the machine's.

#include <gtest/gtest.h>

#include "core/MemoryStatus.h"
#include "core/plx_exception.h"

namespace {

TEST(MemoryStatus, MemInfoTextGivesTotalAndAvailableInBytes) {
  const struct {
    const char* text;
    bool ok;
    std::uint64_t total, available;
  } cases[] = {
      {"MemTotal:       16384 kB\nMemFree:          100 kB\nMemAvailable:    8192 kB\n", true, 16384ull * 1024,
       8192ull * 1024},
      // Lines in any order; the available figure is MemAvailable, not MemFree.
      {"MemAvailable: 3 kB\nBuffers: 9 kB\nMemTotal: 5 kB\n", true, 5 * 1024, 3 * 1024},
      {"MemTotal: 5 kB\nMemFree: 3 kB\n", false, 0, 0},  // a kernel without MemAvailable
      {"MemTotal: 5 MB\nMemAvailable: 3 kB\n", false, 0, 0},
      {"MemTotal: five kB\nMemAvailable: 3 kB\n", false, 0, 0},
      {"MemTotal: 18446744073709551615 kB\nMemAvailable: 3 kB\n", false, 0, 0},  // beyond 64 bits in bytes
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    plx::MemoryStatus status{7, 7};
    EXPECT_EQ(plx::ParseMemInfo(c.text, status), c.ok) << c.text;
    EXPECT_EQ(status.total, c.ok ? c.total : 7u) << c.text;
    EXPECT_EQ(status.available, c.ok ? c.available : 7u) << c.text;
  }
}

TEST(MemoryStatus, TheMachinesFiguresAreReadAndAnInstalledSourceTakesTheirPlace) {
  const plx::MemoryStatus machine = plx::GetMemoryStatus();
  EXPECT_GT(machine.total, 0u);
  EXPECT_LE(machine.available, machine.total);
  auto previous = plx::SetMemoryStatusSource([] { return plx::MemoryStatus{1000, 400}; });
  EXPECT_FALSE(previous);
  EXPECT_EQ(plx::GetMemoryStatus().available, 400u);
  auto installed = plx::SetMemoryStatusSource(nullptr);
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed().total, 1000u);
  EXPECT_GT(plx::GetMemoryStatus().total, 1000u);
}

}  // namespace
