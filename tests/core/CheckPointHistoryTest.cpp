/*
 * Checks a ring of check point numbers that formats its newest entries, oldest of them first, one
 * bracketed number a line, as narrow or wide text. The first three tests use histories of their
 * own; the last one uses the history shared by the whole process.
 */
#include <gtest/gtest.h>

#include "core/CCheckPointHistory.h"

TEST(CheckPointHistory, FreshHistoryIsEmpty) {
  stx::CCheckPointHistory h;
  EXPECT_FALSE(h.HasEntries());
  EXPECT_EQ(h.FormatNarrow(100), "");
  EXPECT_EQ(h.FormatWide(100), L"");
}

TEST(CheckPointHistory, FormatsTheMostRecentOldestFirst) {
  stx::CCheckPointHistory h;
  for (int c : {107, 101, 103, 105}) h.Push(c);
  EXPECT_TRUE(h.HasEntries());
  // The limit picks the newest two, which still print in the order pushed.
  EXPECT_EQ(h.FormatNarrow(2), "[103]\n[105]\n");
  EXPECT_EQ(h.FormatWide(100), L"[107]\n[101]\n[103]\n[105]\n");
  EXPECT_EQ(h.FormatNarrow(0), "");
  EXPECT_EQ(h.FormatNarrow(-1), "");
}

TEST(CheckPointHistory, RingWrapsAroundAfterCapacity) {
  auto h = std::make_unique<stx::CCheckPointHistory>();
  for (int k = 0; k < 10003; ++k) h->Push(k);
  // The first three pushes are overwritten; pushes 3..10002 remain, in order,
  // reading from position 3 through 9999 and on at 0.
  std::string expected;
  for (int k = 3; k < 10003; ++k) expected += "[" + std::to_string(k) + "]\n";
  EXPECT_EQ(h->FormatNarrow(10000), expected);
  EXPECT_EQ(h->FormatNarrow(20000), expected);
  std::wstring wide(expected.begin(), expected.end());
  EXPECT_EQ(h->FormatWide(10000), wide);
  // These two lie at positions 1 and 2, past the wrap.
  EXPECT_EQ(h->FormatNarrow(2), "[10001]\n[10002]\n");
}

TEST(CheckPointHistory, ProcessWideHistoryIsShared) {
  plx::PushCheckPoint(-42);
  EXPECT_TRUE(plx::GetCheckPointHistory().HasEntries());
  // Only the newest entry is checked, since others may have pushed before.
  EXPECT_EQ(plx::GetCheckPointHistory().FormatNarrow(1), "[-42]\n");
}
