// The records a save or a claim keeps beside what it makes: what a write
// that fails leaves of itself.

#include "core/RecordFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A write cut short part-way (a full disk, here a file-size limit) leaves
// nothing of itself: the next addition follows the last whole one, and the
// record reads whole once its maker is gone, sealed or not. (Its bytes once
// stayed: a sealed record was then not whole, and a claim's later fields no
// longer lined up, so either was left for good.)
TEST(RecordFile, AWriteCutShortLeavesNothingOfItself) {
  for (const bool sealed : {false, true}) {
    SCOPED_TRACE(sealed ? "sealed" : "not sealed");
    plxtest::TempDir dir;
    const fs::path path = dir.path() / ".r~record";
    std::error_code error;
    auto record = plx::RecordFile::Make(path, "plx-test 1", {"maker"}, false, error, sealed);
    ASSERT_TRUE(record) << error.message();
    const std::uintmax_t size = fs::file_size(path);
    {
      const plxtest::FileSizeLimit limit(size + 10);
      ASSERT_TRUE(limit.active());
      EXPECT_FALSE(record->Append({std::string(100, 'a')}, false));
    }
    EXPECT_EQ(fs::file_size(path), size);
    EXPECT_TRUE(record->Append({"b"}, false));
    record.reset();

    const plx::FoundRecord found(path, "plx-test 1", 1, nullptr, sealed);
    const std::wstring& why = found.Why();
    ASSERT_EQ(found.GetState(), plx::FoundRecord::State::kAbandoned) << std::string(why.begin(), why.end());
    ASSERT_FALSE(found.Fields().empty());
    EXPECT_EQ(found.Fields().back(), "b");
    for (const std::string& field : found.Fields()) EXPECT_EQ(field.find("aaaa"), std::string::npos) << field;
  }
}

}  // namespace
