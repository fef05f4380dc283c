/*
 * Exercises the core's process-wide services: the message catalogue and its formatting, the
 * logger, exception texts, the change tracker, the session and the version object. Log output is
 * read back through TestLog(), the logger in force when a test begins, and mostly compared as a
 * whole record list, so a stray, missing or reordered post fails. Those tests count on TestLog()
 * being empty at their start. The installed services are shared by the whole process, so a test
 * that swaps one keeps the value the setter returned and puts it back before it ends.
 */
#include <functional>

#include <gtest/gtest.h>

#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CPLX_Version.h"
#include "core/CSession.h"
#include "core/Format.h"
#include "core/IChangeTracker.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/MessageList.h"
#include "core/MessageText.h"
#include "core/plx_exception.h"
#include "support/FakeUI.h"
#include "support/RecordingChangeTracker.h"
#include "support/RecordingLog.h"

using plxtest::TestLog;

// Every text of the catalogue, exactly: readers and the log show them as they are.
TEST(MessageText, CatalogueTextsAreReturnedUnformatted) {
  // Id 17 is left out because the catalogue has no such text; the next test covers it. Texts with
  // a placeholder, such as 16, 19 and 29, are expected with their "%s" or "%d" still in place, as
  // GetMessageText fills nothing in.
  const std::vector<std::pair<int, std::wstring>> cases = {
      {1, L"ID"},
      {2, L"IDX"},
      {3, L"Name"},
      {4, L"Enabled"},
      {5, L"Border"},
      {6, L"Background"},
      {7, L"Output"},
      {8, L"Class descriptor file export failed."},
      {9, L"Class descriptor file import failed."},
      {10, L"Table file import failed."},
      {11, L"Table file export failed."},
      {12, L"Missing or invalid header."},
      {13, L"Data row count not matching table header size."},
      {14, L"Some data rows not matching table header size."},
      {15, L"No classes in table match current landscape."},
      {16, L"Mismatched classes found in imported table: %s"},
      {18, L"Multiple instances of the same class encountered in header."},
      {19, L"Cannot open model file [%s]"},
      {20, L"No landscape layer to save."},
      {21, L"No open model to save into."},
      {22, L"Wrong value entered. Similarity values can only be between 0 and 1."},
      {23, L"Cannot write model file."},
      {24, L"Model cannot run without an input layer, please select one first."},
      {25, L"No level selected for the analysis, please select at least one level."},
      {26, L"No metrics selected for the patch level."},
      {27, L"No metrics selected for the class level."},
      {28, L"No metrics selected for the landscape level."},
      {29, L"Starting run %d."},
      {30, L"Run %d ended."},
      {31, L"Preparing to analyze file:"},
      {32, L"Preparation completed successfully."},
      {33, L"Preparation failed."},
      {34, L"Loading model:"},
      {35, L"Checking model consistency"},
      {36, L"Wrong number of layers in the batch list. This analysis type only supports single layer runs."},
      {37, L"No point table provided for the analysis. Please correct the sampling parameters and try again."},
      {38, L"No point grid provided for the analysis. Please correct the sampling parameters and try again."},
      {39, L"No tile grid provided for the analysis. Please correct the sampling parameters and try again."},
      {40, L"No metrics selected for the cell level."},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(plx::GetMessageText(id), text) << id;
}

// The ids cover the gap inside the catalogue (17), the first one past its end (41), zero, a
// negative one and both ends of the int range.
TEST(MessageText, UnknownIdsYieldTheFallbackWithTheIdWrittenIn) {
  // The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int: negating it
  // gives a wider type, which the braces would reject as a narrowing conversion.
  const std::vector<std::pair<int, std::wstring>> cases = {
      {17, L"Unknown message ID = 17"},
      {0, L"Unknown message ID = 0"},
      {-5, L"Unknown message ID = -5"},
      {41, L"Unknown message ID = 41"},
      {2147483647, L"Unknown message ID = 2147483647"},
      {-2147483647 - 1, L"Unknown message ID = -2147483648"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(plx::GetMessageText(id), text) << id;
}

// Messages take wide arguments: "%s" must print wide text on Linux, and no
// argument or pattern may make formatting read the wrong type or throw.
TEST(MessageText, FormattingIsTypeSafe) {
  const std::wstring path = L"/d/\u00FCber \u65E5\u672C/model.kca";
  // The 64-bit row uses 2^40 = 1099511627776, which a 32-bit read would cut to 0. In the row with
  // two placeholders, "%s" also has to print a number.
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {plx::FormatText(plx::GetMessageText(19), path), L"Cannot open model file [" + path + L"]"},
      {plx::FormatText(plx::GetMessageText(29), 12), L"Starting run 12."},
      {plx::FormatText(L"%d", std::int64_t{1} << 40), L"1099511627776"},
      {plx::FormatText(L"%d cells", L"many"), L"many cells"},  // the argument decides, not the letter
      {plx::FormatText(L"%s and %s", 1), L"1 and "},         // a missing argument prints nothing
      {plx::FormatText(L"%d.", 1, 2), L"1."},                // a surplus argument is dropped
      {plx::FormatText(L"at 50%"), L"at 50%"},               // not a format: the text itself
      {plx::FormatText(L"%.4f", 25.5), L"25.5000"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(Log, RangeAndListPostEachTextInOrderAtOneLevel) {
  std::vector<std::wstring> texts = {L"a", L"b", L"c"};
  // The range is half open and starts at the second element, so "b" and "c" are posted and "a" is
  // not.
  plx::GetLog()->AddRange(3, texts.begin() + 1, texts.end());
  plx::GetLog()->AddList(2, texts);
  // Neither an empty list nor an empty range may post a record. Both use level 4, which no other
  // call here uses, so a stray record would stand out in the comparison.
  plx::GetLog()->AddList(4, std::vector<std::wstring>{});
  plx::GetLog()->AddRange(4, texts.begin(), texts.begin());
  const std::vector<plxtest::LogRecord> expected = {
      {3, L"b"}, {3, L"c"}, {2, L"a"}, {2, L"b"}, {2, L"c"}};
  EXPECT_EQ(TestLog().Records(), expected);
}

TEST(Log, LogErrorPostsAtLevelTwoAndDoesNothingWithoutALogger) {
  plx::LogError(L"first");
  // The parentheses around the vector are needed: the preprocessor does not group by braces, so
  // the commas inside would split the macro's arguments.
  EXPECT_EQ(TestLog().Records(), (std::vector<plxtest::LogRecord>{{plx::LOG_ERROR, L"first"}}));
  // The returned pointer has to be kept, as it is what puts the test logger back two lines further
  // on; otherwise later tests would post to nobody.
  auto installed = plx::SetLog(nullptr);
  plx::LogError(L"to nobody");  // must not reach through the empty logger
  plx::SetLog(installed);
  EXPECT_EQ(TestLog().Records().size(), 1u);
}

TEST(Log, LogPostsAtTheLevelGivenAndNothingWithoutALogger) {
  plx::Log(plx::LOG_INFO, L"info");
  plx::Log(plx::LOG_WARNING, L"warning");
  plx::Log(plx::LOG_ERROR, L"error");
  {
    plxtest::NoLoggerScope none;
    EXPECT_EQ(plx::GetLog(), nullptr);
    for (std::uint32_t level : {plx::LOG_FATAL, plx::LOG_ERROR, plx::LOG_WARNING, plx::LOG_INFO, plx::LOG_DEBUG})
      plx::Log(level, L"to nobody");
  }
  const std::vector<plxtest::LogRecord> expected = {
      {plx::LOG_INFO, L"info"}, {plx::LOG_WARNING, L"warning"}, {plx::LOG_ERROR, L"error"}};
  // Compared after the scope has ended, so the five posts made inside it must not turn up late
  // either.
  EXPECT_EQ(TestLog().Records(), expected);
}

// A message list posted while no logger is installed is dropped, not a crash;
// it stays whole for a later post.
TEST(Log, MessageListPostsNothingWithoutALogger) {
  MessageList list;
  list.AddIf(plx::LOG_WARNING, L"kept");
  {
    plxtest::NoLoggerScope none;
    list.FlushToLog();
  }
  EXPECT_TRUE(TestLog().Records().empty());
  // The logger is back once the scope ends. Exactly one record must follow: the earlier flush
  // neither used the message up nor left a second copy.
  list.FlushToLog();
  EXPECT_EQ(TestLog().Records(), (std::vector<plxtest::LogRecord>{{plx::LOG_WARNING, L"kept"}}));
}

// A handler of any standard exception reads the core's message, in UTF-8.
TEST(Exceptions, WhatCarriesTheTextAsUtf8) {
  // The details hold characters of two, three and four UTF-8 bytes: U+00E9, U+6797 and U+1F332.
  const plx_exception data(L"Class census error: ", L"\u00e9t\u00e9 \u6797 \U0001F332");
  // Calling through the base class proves that what() is overridden, not hidden. In the expected
  // bytes a hex escape runs on over every hex digit after it; the "t" and the spaces end it here,
  // but a letter from a to f would be swallowed.
  EXPECT_STREQ(static_cast<const std::exception&>(data).what(),
               "Class census error: \xc3\xa9t\xc3\xa9 \xe6\x9e\x97 \xf0\x9f\x8c\xb2");
  EXPECT_STREQ(user_interruption().what(), "Analysis interrupted by user.");
  try {
    throw too_many_classes_in_layer(L"70000");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Too many classes in layer: 70000");
  }
}

// The scripted interface keeps the interface's promise for both choosers: a
// chosen path comes back silently; a cancel (an empty answer, or no answer
// left) logs the cancel message at level 4 and yields an empty path.
TEST(FakeUI, PicksLogTheCancelMessageAtLevelFourOnlyWhenCancelled) {
  using Pick = std::function<std::wstring(plxtest::FakeUI&, const std::wstring&)>;
  // The two choosers take different parameters, so each is wrapped in a function of one shape and
  // the same script runs against both.
  const std::vector<std::pair<const char*, Pick>> choosers = {
      {"folder",
       [](plxtest::FakeUI& ui, const std::wstring& cancel) { return ui.PickFolder(L"m", L"", cancel); }},
      {"file",
       [](plxtest::FakeUI& ui, const std::wstring& cancel) {
         return ui.PickFile(L"m", L"", L"", L"*.x", cancel, plx::PICK_OPEN);
       }},
  };
  for (const auto& [name, pick] : choosers) {
    SCOPED_TRACE(name);
    // Both choosers run within one test; without this the second would also find the first one's
    // two records.
    TestLog().Clear();
    plxtest::FakeUI ui;
    // Two answers serve three picks: a path, an empty answer, then none left.
    ui.answers = {L"/chosen", L""};
    EXPECT_EQ(pick(ui, L"first cancelled"), L"/chosen");
    EXPECT_EQ(pick(ui, L"second cancelled"), L"");
    EXPECT_EQ(pick(ui, L"third cancelled"), L"");
    const std::vector<plxtest::LogRecord> expected = {{4, L"second cancelled"},
                                                      {4, L"third cancelled"}};
    EXPECT_EQ(TestLog().Records(), expected);
  }
}

TEST(ProcessServices, EachSetterReturnsThePreviousValue) {
  // Logger: the test logger is in force; a second one replaces it.
  auto second = std::make_shared<plxtest::RecordingLog>();
  auto first = plx::SetLog(second);
  EXPECT_EQ(first.get(), &TestLog());
  plx::GetLog()->Add(4, L"to the second");
  EXPECT_EQ(second->Texts(), std::vector<std::wstring>{L"to the second"});
  // Putting the first logger back also shows that the setter hands back the very object installed
  // above.
  EXPECT_EQ(plx::SetLog(first), second);
  EXPECT_EQ(plx::GetLog(), first);

  // Change tracker: the do-nothing tracker is in force before any document.
  auto initial = plx::GetChangeTracker();
  // An assertion that stops the test, since the lines below call through this pointer.
  ASSERT_TRUE(initial);
  EXPECT_NE(dynamic_cast<CChangeTracker_NULL*>(initial.get()), nullptr);
  initial->NotifyChanged(true);  // silently accepted
  auto rec = std::make_shared<plxtest::RecordingChangeTracker>();
  EXPECT_EQ(plx::SetChangeTracker(rec), initial);
  plx::GetChangeTracker()->NotifyChanged(true);
  EXPECT_EQ(rec->notifications, std::vector<bool>{true});
  EXPECT_EQ(plx::SetChangeTracker(initial), rec);

  // Session: empty until one is installed; each replacement hands back the
  // session it replaces.
  EXPECT_EQ(plx::GetSession(), nullptr);
  auto io = plx::CreateIOServicesDISK();
  std::shared_ptr<plx::ISession> one = plx::CreateSession(std::make_shared<plxtest::FakeUI>(), io, plx::EngineBuilders());
  std::shared_ptr<plx::ISession> two = plx::CreateSession(std::make_shared<plxtest::FakeUI>(), io, plx::EngineBuilders());
  EXPECT_EQ(plx::SetSession(one), nullptr);
  EXPECT_EQ(plx::GetSession(), one);
  EXPECT_EQ(plx::SetSession(two), one);
  EXPECT_EQ(plx::GetSession(), two);
  // Setting null uninstalls the session, which leaves the process as the check before the first
  // SetSession expects to find it.
  EXPECT_EQ(plx::SetSession(nullptr), two);
  EXPECT_EQ(plx::GetSession(), nullptr);
}

TEST(ProcessServices, VersionObjectIsCreatedOnceWithItsBanner) {
  auto a = plx::GetVersionInfo();
  auto b = plx::GetVersionInfo();
  ASSERT_TRUE(a);
  // Compares the pointers, not the contents: both calls must give the same object.
  EXPECT_EQ(a, b);
  // The banner repeats the build date checked on the next line, so the two expected texts have to
  // change together.
  EXPECT_EQ(a->GetBanner(), L"Patchlens v6.0.934 [x64] [built on 2026-09-03]");
  EXPECT_EQ(a->GetBuildDate(), L"2026-09-03");
  EXPECT_FALSE(a->GetCopyright().empty());
}
