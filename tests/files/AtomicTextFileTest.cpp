// Writing a file beside its target and moving it into place: what a save keeps
// of the file and the name it replaces.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "files/AtomicTextFile.h"
#include "files/TableTestSupport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using tabletest::FolderNames;
using tabletest::ReadBytes;
using tabletest::WriteBytes;

namespace {

// A save through a link replaces the file the link names; the link stays a
// link, so the user's other references to the file see the new content.
TEST(AtomicTextFile, SaveThroughALinkReplacesTheLinkedFile) {
  plxtest::TempDir dir;
  fs::create_directory(dir.path() / "real");
  WriteBytes(dir.File(L"real/t.ksq"), "old");
  fs::create_symlink("real/t.ksq", dir.path() / "link.ksq");
  ASSERT_TRUE(plx::WriteAtomicTextFile(dir.File(L"link.ksq"), "new\r\n"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.ksq"));
  EXPECT_EQ(ReadBytes(dir.File(L"real/t.ksq")), "new\r\n");
  EXPECT_EQ(FolderNames(dir.path() / "real"), std::vector<std::string>{"t.ksq"});

  // A link whose file does not exist yet gets that file.
  fs::create_symlink("real/n.kcd", dir.path() / "dangling.kcd");
  ASSERT_TRUE(plx::WriteAtomicTextFile(dir.File(L"dangling.kcd"), "x"));
  EXPECT_EQ(ReadBytes(dir.File(L"real/n.kcd")), "x");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.kcd"));
}

// The replaced file's permissions and owner stay with the name: a private
// table does not become readable by others through a save.
TEST(AtomicTextFile, ReplacedFileKeepsItsPermissionsAndOwner) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"private.kln");
  WriteBytes(path, "old");
  ASSERT_EQ(::chmod(NarrowString(path).c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(NarrowString(path).c_str(), 4321, 4322), 0);
  }
  ASSERT_TRUE(plx::WriteAtomicTextFile(path, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(NarrowString(path).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
  EXPECT_EQ(ReadBytes(path), "new");
}

// What is not a replaceable file is refused without a trace: a folder, a
// missing folder, an empty path; a read-only file when the saver could not
// have written it in place (not as root).
TEST(AtomicTextFile, RefusedTargetsStayAsTheyWere) {
  plxtest::TempDir dir;
  fs::create_directory(dir.path() / "folder");
  EXPECT_FALSE(plx::WriteAtomicTextFile(dir.File(L"folder"), "x"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
  EXPECT_FALSE(plx::WriteAtomicTextFile(dir.File(L"missing/t.ksq"), "x"));
  EXPECT_FALSE(plx::WriteAtomicTextFile(L"", "x"));
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"folder"});

  if (::geteuid() != 0) {
    const std::wstring path = dir.File(L"locked.ksq");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(NarrowString(path).c_str(), 0444), 0);
    EXPECT_FALSE(plx::WriteAtomicTextFile(path, "new"));
    EXPECT_EQ(ReadBytes(path), "old");
  }
}

// Files beside the target named as an earlier version named its fresh
// copies, which nothing proves a save's, are not in the way, and stay as
// they are: the save leaves nothing of its own behind.
TEST(AtomicTextFile, FilesNamedLikeAnEarlierVersionsCopiesStay) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"t.kcd");
  WriteBytes(path + L".~plx1", "leftover");
  WriteBytes(path + L".~plx2", "leftover");
  ASSERT_TRUE(plx::WriteAtomicTextFile(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(ReadBytes(path + L".~plx1"), "leftover");
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"t.kcd", "t.kcd.~plx1", "t.kcd.~plx2"}));
}

}  // namespace
