/*
 * Checks that a message list posts its entries to the recording log in list order, and that
 * converting text between wide strings and UTF-8 loses no character, even where the input is
 * malformed.
 */
#include <gtest/gtest.h>

#include "files/MessageList.h"
#include "files/TextUtil.h"
#include "support/RecordingLog.h"

using plxtest::LogRecord;
using plxtest::TestLog;

TEST(MessageList, FlushPostsEntriesInOrderAndKeepsThem) {
  MessageList list;
  list.FlushToLog();
  EXPECT_TRUE(TestLog().Records().empty());

  list.AddIf(2, L"A", true);
  list.AddIf(4, L"B", false);
  list.AddIf(2, L"C", true);
  list.AddFrontIf(3, L"front", true);
  list.AddFrontIf(3, L"not", false);
  list.FlushToLog();
  // Entries added with a false condition leave no trace, and the front entry comes before A
  // although it was added last.
  const std::vector<LogRecord> once = {{3, L"front"}, {2, L"A"}, {2, L"C"}};
  EXPECT_EQ(TestLog().Records(), once);
  list.FlushToLog();
  // Flushing does not empty the list, so the second flush posts the same three again: 3 + 3 = 6.
  EXPECT_EQ(TestLog().Records().size(), 6u);
  list.Clear();
  EXPECT_TRUE(list.empty());
}

TEST(MessageList, AddFrontReversesOrder) {
  MessageList list;
  list.AddFrontIf(2, L"A", true);
  list.AddFrontIf(2, L"B", true);
  list.FlushToLog();
  EXPECT_EQ(TestLog().Texts(), (std::vector<std::wstring>{L"B", L"A"}));
}

TEST(TextUtil, EndsWith) {
  EXPECT_TRUE(EndsWith(L"layer.tif", L".tif"));
  EXPECT_FALSE(EndsWith(L"layer.TIF", L".tif"));
  EXPECT_TRUE(EndsWith(L"abc", L""));
  EXPECT_TRUE(EndsWith(L"", L""));
  EXPECT_FALSE(EndsWith(L"if", L".tif"));
  EXPECT_TRUE(EndsWith(L".tif", L".tif"));
}

TEST(TextUtil, NarrowAndWidenRoundTripEveryCharacterAsUtf8) {
  const std::wstring path = L"/data/Ümlaut café/日本/\U0001F332 map.tif";
  const std::string narrow = NarrowString(path);
  EXPECT_EQ(narrow, "/data/\xC3\x9Cmlaut caf\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x8C\xB2 map.tif");
  EXPECT_EQ(narrow.find('\0'), std::string::npos);
  EXPECT_EQ(WidenString(narrow), path);
}

TEST(TextUtil, NoCharacterBecomesNulOrIsDropped) {
  // A lone surrogate value has no character form: it is replaced, not cut.
  std::wstring odd = L"a";
  odd.push_back(static_cast<wchar_t>(0xD800));
  odd += L"b";
  // The replacement character U+FFFD is EF BF BD in UTF-8. The literal is split because "b" is a
  // hex digit and would otherwise be read as part of the last escape.
  EXPECT_EQ(NarrowString(odd), "a\xEF\xBF\xBD" "b");
  // Bytes that are not UTF-8 (a Latin-1 message) keep one character each.
  EXPECT_EQ(WidenString("caf\xE9 ok"), L"café ok");
  // C3 opens a two-byte sequence that never ends, so it too is kept as the one character with that
  // value.
  EXPECT_EQ(WidenString("\xC3"), L"\u00C3");
  EXPECT_EQ(WidenString(""), L"");
}
