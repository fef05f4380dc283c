/*
 * Checks the string set made by plx::CreateStrings, which holds a text and a fixed name for each
 * id from 60001 to 60013. Get and Set answer 1 for an accepted id and 4 for a refusal, while
 * GetValue and SetOrThrow throw on a bad id. Tests that watch announcements install a tracker
 * before they touch the set and then read its notification list.
 */
#include <climits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/IStrings.h"
#include "ParameterTestSupport.h"

using plxtest::BareTextThrownBy;
using plxtest::RuntimeErrorThrownBy;
using plxtest::TrackerScope;

namespace {

// Row order counts: the first test compares GetIds with these ids element by element, so a new
// string belongs at its registration position.
const std::vector<std::pair<int, std::wstring>> kStrings = {
    {60001, L"pclTABLE_PATH_EDGE_DEPTH"},
    {60002, L"pclTABLE_PATH_EDGE_CONTRAST"},
    {60003, L"pclTABLE_PATH_SIMILARITY"},
    {60004, L"pclTABLE_PATH_RESISTANCE"},
    {60005, L"pclTABLE_PATH_CLASS_DESCRIPTORS"},
    {60006, L"OUTPUT_FOLDER_PATH"},
    {60007, L"PUPP_GRID_INFO"},
    {60008, L"PUPP_TABLE_PATH"},
    {60009, L"XUPT_GRID_INFO"},
    {60010, L"XCELL_CONNECTEDNESS_PROBABILITY_TABLE"},
    {60011, L"XCELL_CONNECTEDNESS_PROBABILITY_GRID"},
    {60012, L"XCELL_CONNECTEDNESS_RESISTANCE_TABLE"},
    {60013, L"XCELL_CONNECTEDNESS_RESISTANCE_GRID"},
};

}  // namespace

TEST(Strings, NewSetHasEveryTextEmptyWithItsNameInRegistrationOrder) {
  auto strings = plx::CreateStrings();
  std::vector<int> expectedIds;
  for (const auto& [id, name] : kStrings) {
    expectedIds.push_back(id);
    // Starts non-empty, so the check for an empty text proves that Get wrote to it.
    std::wstring value = L"not read";
    EXPECT_EQ(strings->Get(id, value), 1) << id;
    EXPECT_EQ(value, L"") << id;
    EXPECT_EQ(strings->NameById(id), name) << id;
    EXPECT_EQ(strings->NameById(id - 60000), name) << id;
  }
  EXPECT_EQ(strings->GetIds(), expectedIds);
  EXPECT_EQ(strings->GetValue(60005), L"");
}

TEST(Strings, IdsWithoutATextAnswerFourAndChangeNothing) {
  TrackerScope tracker;
  auto strings = plx::CreateStrings();
  // The ids just outside both ends, a bare index (6), which NameById takes but Get and Set refuse,
  // and the extremes of int.
  for (int id : {60000, 60014, 6, 0, -1, INT_MIN, INT_MAX}) {
    EXPECT_EQ(strings->Set(id, L"x"), 4) << id;
    std::wstring value = L"kept";
    EXPECT_EQ(strings->Get(id, value), 4) << id;
    EXPECT_EQ(value, L"kept") << id;
  }
  EXPECT_TRUE(tracker->notifications.empty());
  for (const auto& [id, name] : kStrings) EXPECT_EQ(strings->GetValue(id), L"") << id;
}

TEST(Strings, OnlyADifferentTextIsAnnounced) {
  TrackerScope tracker;
  auto strings = plx::CreateStrings();
  const std::wstring path = L"/data/r\u00e9sultats/run";
  EXPECT_EQ(strings->Set(60006, path), 1);
  EXPECT_EQ(tracker->notifications, std::vector<bool>{true});
  EXPECT_EQ(strings->Set(60006, path), 1);
  // Setting an equal text still answers 1 but adds no notification.
  EXPECT_EQ(tracker->notifications.size(), 1u);
  EXPECT_EQ(strings->GetValue(60006), path);

  EXPECT_EQ(strings->Set(60006, L"/data/r\u00e9sultats/ruN"), 1);  // one character
  EXPECT_EQ(strings->Set(60006, L"/data/r\u00e9sultats/ruN/"), 1);  // only longer
  EXPECT_EQ(strings->Set(60006, L""), 1);
  // One entry from the first Set plus one for each of the three changes; the repeated text added
  // none.
  EXPECT_EQ(tracker->notifications, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(strings->GetValue(60006), L"");
}

TEST(Strings, TextWithAnEmbeddedNulIsStoredWhole) {
  auto strings = plx::CreateStrings();
  // The explicit length is needed: built from the pointer alone, the string would end at the NUL
  // and hold only "a".
  const std::wstring text(L"a\0b", 3);
  EXPECT_EQ(strings->Set(60009, text), 1);
  EXPECT_EQ(strings->GetValue(60009), text);
}

TEST(Strings, AFailingChangeTrackerLeavesTheTextAndAnswersFour) {
  auto previous = plx::SetChangeTracker(std::make_shared<plxtest::ThrowingChangeTracker>());
  auto strings = plx::CreateStrings();
  const int status = strings->Set(60001, L"depth.ksq");
  // Restored before the expectations, so the throwing tracker does not stay installed for later
  // tests.
  plx::SetChangeTracker(previous);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(strings->GetValue(60001), L"");
}

TEST(Strings, ThrowingVariantsNameTheBadId) {
  auto strings = plx::CreateStrings();
  EXPECT_EQ(RuntimeErrorThrownBy([&] { strings->GetValue(60014); }), "Bad string id: 60014");
  EXPECT_EQ(RuntimeErrorThrownBy([&] { strings->SetOrThrow(60000, L"x"); }), "Bad string id: 60000");
  strings->SetOrThrow(60008, L"points.kpt");
  EXPECT_EQ(strings->GetValue(60008), L"points.kpt");
}

TEST(Strings, NameLookupTakesAnIdOrABareIndex) {
  auto strings = plx::CreateStrings();
  EXPECT_EQ(strings->NameById(60006), L"OUTPUT_FOLDER_PATH");
  EXPECT_EQ(strings->NameById(6), L"OUTPUT_FOLDER_PATH");
  // One step outside 1 to 13 or 60001 to 60013 gives the placeholder name; the values in the next
  // loop lie further out and throw.
  for (int id : {60000, 0, 14, 60014}) EXPECT_EQ(strings->NameById(id), L"BAD_ID_VALUE") << id;
  for (int id : {50003, 70000, -1}) {
    EXPECT_EQ(BareTextThrownBy([&] { strings->NameById(id); }), "Bad id or index") << id;
  }
}
