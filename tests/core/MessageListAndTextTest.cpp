#include <gtest/gtest.h>

#include "core/MessageList.h"
#include "core/TextUtil.h"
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
  const std::vector<LogRecord> once = {{3, L"front"}, {2, L"A"}, {2, L"C"}};
  EXPECT_EQ(TestLog().Records(), once);
  list.FlushToLog();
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

// Blanks, tabs and line ends go from both ends only; what lies between stays,
// and a text of blanks alone becomes empty.
TEST(TextUtil, TrimSpaceRemovesWhiteSpaceAtBothEndsOnly) {
  const struct {
    std::wstring text;
    std::wstring trimmed;
  } cases[] = {
      {L"", L""},
      {L" \t\r\n\v\f", L""},
      {L"a", L"a"},
      {L"  /m/c d.asc \t", L"/m/c d.asc"},
      {L"\r\n# comment\r", L"# comment"},
      {L"x , y", L"x , y"},
      {L"\u00e9t\u00e9 ", L"\u00e9t\u00e9"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimSpace(c.text), c.trimmed) << NarrowString(c.text);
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
  EXPECT_EQ(NarrowString(odd), "a\xEF\xBF\xBD" "b");
  // Bytes that are not UTF-8 (a Latin-1 message) keep one character each.
  EXPECT_EQ(WidenString("caf\xE9 ok"), L"café ok");
  EXPECT_EQ(WidenString("\xC3"), L"\u00C3");
  EXPECT_EQ(WidenString(""), L"");
}

// The first and last character of every UTF-8 length, and the characters
// around the surrogate block, where an encoder most easily goes wrong. The
// bytes are those of the UTF-8 definition.
TEST(TextUtil, CharactersAtTheEncodingBoundariesKeepTheirBytes) {
  struct Case {
    char32_t character;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    const std::wstring wide(1, static_cast<wchar_t>(c.character));
    EXPECT_EQ(NarrowString(wide), c.bytes) << std::hex << static_cast<std::uint32_t>(c.character);
    EXPECT_EQ(WidenString(c.bytes), wide) << std::hex << static_cast<std::uint32_t>(c.character);
  }
}

// Values that are no character (the last surrogate, past U+10FFFF, a negative
// wchar_t) each become one U+FFFD; byte runs that are not UTF-8 (an overlong
// form, an encoded surrogate, a value past U+10FFFF, a cut-off sequence) keep
// one character per byte. Nothing turns into NUL and nothing is dropped.
TEST(TextUtil, WhatIsNoCharacterOrNoUtf8IsReplacedOrKeptNeverDropped) {
  for (wchar_t odd : {static_cast<wchar_t>(0xDFFF), static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1)}) {
    EXPECT_EQ(NarrowString(std::wstring(L"[") + odd + L"]"), "[\xEF\xBF\xBD]") << static_cast<long>(odd);
  }
  struct Case {
    std::string bytes;
    std::wstring wide;
  };
  const std::vector<Case> cases = {
      {"\xC0\xAF", L"\u00C0\u00AF"},                  // overlong "/"
      {"\xED\xA0\x80", L"\u00ED\u00A0\u0080"},        // U+D800 written out
      {"\xF4\x90\x80\x80", L"\u00F4\u0090\u0080\u0080"},  // U+110000
      {"a\xE2\x82", L"a\u00E2\u0082"},                // sequence cut off at the end
      {"\xE2\x82" "b", L"\u00E2\u0082b"},            // cut off before an ASCII byte
  };
  for (const auto& c : cases) {
    const std::wstring got = WidenString(c.bytes);
    EXPECT_EQ(got, c.wide);
    EXPECT_EQ(got.find(L'\0'), std::wstring::npos);
  }
}
