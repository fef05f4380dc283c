#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PathText.h"
#include "core/TextUtil.h"

namespace {

struct PathCase {
  std::wstring path;
  std::wstring parent;
  std::wstring name;
};

}  // namespace

// Either separator splits, as stored paths from another system hold "\".
TEST(PathText, SplitsFolderAndNameAtEitherSeparator) {
  const std::vector<PathCase> cases = {
      {L"/out/run", L"/out", L"run"},
      {L"C:\\out\\run.tif", L"C:\\out", L"run.tif"},
      {L"a\\b/c.tif", L"a\\b", L"c.tif"},
      {L"a/b\\c.tif", L"a/b", L"c.tif"},
      {L"out//run", L"out", L"run"},  // the folder ends before a run of separators
      {L"out\\/\\run", L"out", L"run"},
      {L"out/", L"out", L""},  // trailing separator: no name
      {L"out\\\\", L"out", L""},
      {L"run.tif", L"", L"run.tif"},  // no separator: no folder
      {L"", L"", L""},
      {L"/", L"/", L""},  // the root keeps its separator
      {L"\\", L"\\", L""},
      {L"/run", L"/", L"run"},
      {L"//run", L"/", L"run"},
      {L"\\run", L"\\", L"run"},
      {L"C:run", L"", L"C:run"},  // a drive letter alone is no separator
      {L"/a b/\u00e9t\u00e9.asc", L"/a b", L"\u00e9t\u00e9.asc"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(NarrowString(c.path));
    EXPECT_EQ(ParentPathText(c.path), c.parent);
    EXPECT_EQ(FileNameText(c.path), c.name);
    // The name always starts where FileNameStart says, and the text before it
    // is the folder with its separators.
    EXPECT_EQ(c.path.substr(FileNameStart(c.path)), c.name);
  }
}
