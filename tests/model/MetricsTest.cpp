/*
 * Drives the metric set built by plx::CreateMetrics through selection, lookup and counting, and
 * reads the outcome from statuses, counts and the notifications a TrackerScope records. A
 * selection has two sources, the user and one other, set through the set or directly on an entry;
 * a metric is active while either source holds it. A change of selection goes to the process-wide
 * change tracker, so a test that swaps the tracker has to put the old one back. Statuses used here
 * are 1 for success and 3 for a slot without a metric or a tracker that throws.
 */
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlxConstants.h"
#include "model/IMetrics.h"
#include "ParameterTestSupport.h"

using plxtest::BareTextThrownBy;
using plxtest::TrackerScope;

TEST(Metrics, NewSetHasNothingSelected) {
  auto metrics = plx::CreateMetrics();
  EXPECT_FALSE(metrics->IsModified());
  // The loop also covers levels 0 and 5, which still count nothing once metrics are selected, as
  // CountsFollowLevelsAndSources checks.
  for (int level = 0; level <= 5; ++level) {
    EXPECT_EQ(metrics->CountSelected(level, true), 0) << level;
    EXPECT_EQ(metrics->CountSelected(level, false), 0) << level;
  }
  // Starts as true so that the false below can only have been written by the call.
  bool selected = true;
  EXPECT_EQ(metrics->GetSelected(10004, selected), 1);
  EXPECT_FALSE(selected);
  for (int id : metrics->GetIds()) {
    EXPECT_FALSE(metrics->IsActive(id)) << id;
    EXPECT_FALSE(metrics->IsSelectedByUser(id)) << id;
  }
}

TEST(Metrics, UserSelectionIsAnnouncedOnlyWhenItChangesTheSelection) {
  TrackerScope tracker;
  auto metrics = plx::CreateMetrics();
  EXPECT_EQ(metrics->SetSelected(10004, true), 1);
  // Repeating the same value still returns 1 but adds no second notification.
  EXPECT_EQ(metrics->SetSelected(10004, true), 1);
  EXPECT_EQ(tracker->notifications, std::vector<bool>{true});
  EXPECT_TRUE(metrics->IsModified());
  EXPECT_TRUE(metrics->IsSelectedByUser(10004));
  EXPECT_TRUE(metrics->IsActive(10004));
  bool selected = false;
  EXPECT_EQ(metrics->GetSelected(10004, selected), 1);
  EXPECT_TRUE(selected);
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_PATCH, true), 1);
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_CLASS, true), 0);

  EXPECT_EQ(metrics->SetSelected(10004, false), 1);
  // Deselecting also reports true: the flag says that something changed, not what the new
  // selection is.
  EXPECT_EQ(tracker->notifications, (std::vector<bool>{true, true}));
  EXPECT_FALSE(metrics->IsActive(10004));
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_PATCH, false), 0);
}

TEST(Metrics, ModifiedIsSetEvenByACallThatChangesNothing) {
  TrackerScope tracker;
  auto metrics = plx::CreateMetrics();
  // 10101 starts unselected, so this is no change and stays silent, yet the set counts as modified
  // afterwards. IsModified therefore cannot be read as "a selection differs".
  EXPECT_EQ(metrics->SetSelected(10101, false), 1);
  EXPECT_TRUE(tracker->notifications.empty());
  EXPECT_TRUE(metrics->IsModified());
}

TEST(Metrics, CountsFollowLevelsAndSources) {
  auto metrics = plx::CreateMetrics();
  // The eight ids split into 1 cell, 2 patch, 3 class and 2 landscape metrics. 10382 below is a
  // second cell metric held only by the other source, so the cell count is 1 for the user and 2
  // for both sources.
  for (int id : {10377, 10004, 10005, 10101, 10374, 10376, 10233, 10375}) {
    ASSERT_EQ(metrics->SetSelected(id, true), 1);
  }
  metrics->GetMetric(10382)->SetSelected(true, false);  // other source only
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_CELL, true), 1);
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_CELL, false), 2);
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_PATCH, true), 2);
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_CLASS, true), 3);
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_LANDSCAPE, true), 2);
  EXPECT_EQ(metrics->CountSelected(0, false), 0);
  EXPECT_EQ(metrics->CountSelected(5, false), 0);
}

TEST(Metrics, IdAndBareIndexAddressTheSameEntry) {
  auto metrics = plx::CreateMetrics();
  // A bare index is the id minus 10000, so 4 and 10004 reach the same entry.
  EXPECT_EQ(metrics->SetSelected(4, true), 1);
  EXPECT_TRUE(metrics->IsSelectedByUser(10004));
  EXPECT_EQ(metrics->GetMetric(4), metrics->GetMetric(10004));
  EXPECT_EQ(metrics->GetMetric(10004)->GetIndex(), 4);
  EXPECT_EQ(metrics->NameById(4), L"pAREA");
  EXPECT_TRUE(metrics->HasMetricId(10004));
  // Unlike the lookups above, HasMetricId takes full ids only. 10034 and 10000 are full ids whose
  // slots hold no metric.
  EXPECT_FALSE(metrics->HasMetricId(4));
  EXPECT_FALSE(metrics->HasMetricId(10034));
  EXPECT_FALSE(metrics->HasMetricId(10000));
}

TEST(Metrics, IdsOutsideBothRangesThrowTheBareTextBeforeTouchingAnything) {
  TrackerScope tracker;
  auto metrics = plx::CreateMetrics();
  // Bare indexes run from 0 to 9999 and ids from 10000 to 19999, so 20000 and -1 are the nearest
  // values outside; the int limits guard against overflow when the id is turned into an index.
  for (int id : {20000, -1, INT_MIN, INT_MAX}) {
    bool selected = true;
    EXPECT_EQ(BareTextThrownBy([&] { metrics->SetSelected(id, true); }), "Bad id or index") << id;
    EXPECT_EQ(BareTextThrownBy([&] { metrics->GetSelected(id, selected); }), "Bad id or index");
    EXPECT_EQ(BareTextThrownBy([&] { metrics->GetMetric(id); }), "Bad id or index");
    EXPECT_EQ(BareTextThrownBy([&] { metrics->IsActive(id); }), "Bad id or index");
    EXPECT_EQ(BareTextThrownBy([&] { metrics->IsSelectedByUser(id); }), "Bad id or index");
    EXPECT_EQ(BareTextThrownBy([&] { metrics->NameById(id); }), "Bad id or index");
    // The throw must come before the out parameter is written.
    EXPECT_TRUE(selected);
  }
  EXPECT_FALSE(metrics->IsModified());
  EXPECT_TRUE(tracker->notifications.empty());
}

TEST(Metrics, EmptySlotsAndIdsPastTheTableAnswerNothing) {
  TrackerScope tracker;
  auto metrics = plx::CreateMetrics();
  // All of these lie inside the accepted ranges but reach no metric, so they give null, a
  // placeholder name or status 3 where an id outside the ranges throws. 10383 and 383 are the same
  // slot, the first past the table; 19999 and 9999 are the last values of the two ranges.
  for (int id : {10000, 10034, 10229, 10383, 19999, 0, 383, 9999}) {
    EXPECT_EQ(metrics->GetMetric(id), nullptr) << id;
    EXPECT_EQ(metrics->NameById(id), L"BAD_ID_VALUE") << id;
    EXPECT_EQ(metrics->SetSelected(id, true), 3) << id;
    bool selected = true;
    EXPECT_EQ(metrics->GetSelected(id, selected), 3) << id;
    EXPECT_TRUE(selected) << id;
    EXPECT_FALSE(metrics->IsActive(id)) << id;
    EXPECT_FALSE(metrics->IsSelectedByUser(id)) << id;
  }
  EXPECT_FALSE(metrics->IsModified());
  EXPECT_TRUE(tracker->notifications.empty());
}

TEST(Metrics, AFailingChangeTrackerGivesThreeAndChangesNothing) {
  auto metrics = plx::CreateMetrics();
  // SetChangeTracker returns the tracker it replaces. That one is put back before the checks so
  // that later tests do not run with the throwing tracker.
  auto previous = plx::SetChangeTracker(std::make_shared<plxtest::ThrowingChangeTracker>());
  const int status = metrics->SetSelected(10107, true);
  plx::SetChangeTracker(previous);
  // The tracker's exception comes out as status 3, and neither the selection nor the modified mark
  // may be left behind.
  EXPECT_EQ(status, 3);
  EXPECT_FALSE(metrics->IsModified());
  EXPECT_FALSE(metrics->IsActive(10107));
}

TEST(Metrics, TheOtherSourceSelectsWithoutTheUser) {
  TrackerScope tracker;
  auto metrics = plx::CreateMetrics();
  auto entry = metrics->GetMetric(10158);
  // The second argument names the source: false is the other source, true the user.
  entry->SetSelected(true, false);
  EXPECT_EQ(tracker->notifications, std::vector<bool>{true});
  EXPECT_TRUE(entry->IsActive());
  EXPECT_TRUE(entry->IsSelected());
  EXPECT_FALSE(entry->IsSelectedByUser());
  EXPECT_TRUE(metrics->IsActive(10158));
  EXPECT_FALSE(metrics->IsSelectedByUser(10158));
  bool selected = true;
  // GetSelected on the set answers for the user alone, while IsSelected on the entry is true for
  // either source.
  EXPECT_EQ(metrics->GetSelected(10158, selected), 1);
  EXPECT_FALSE(selected);
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_CLASS, false), 1);
  EXPECT_EQ(metrics->CountSelected(plx::LEVEL_CLASS, true), 0);

  // The user joins: the selection does not change, so nothing is announced.
  EXPECT_EQ(metrics->SetSelected(10158, true), 1);
  EXPECT_EQ(tracker->notifications.size(), 1u);
  EXPECT_TRUE(metrics->IsSelectedByUser(10158));

  // The user leaves: announced, but the other source keeps it selected.
  EXPECT_EQ(metrics->SetSelected(10158, false), 1);
  // Joining was silent but leaving is announced although the metric stays active, so a listener
  // cannot take a notification as proof that IsActive changed.
  EXPECT_EQ(tracker->notifications, (std::vector<bool>{true, true}));
  EXPECT_TRUE(metrics->IsActive(10158));
  EXPECT_FALSE(metrics->IsSelectedByUser(10158));
  bool any = false, byUser = true;
  entry->GetSelection(any, byUser);
  EXPECT_TRUE(any);
  EXPECT_FALSE(byUser);

  // The other source leaves too: now unselected.
  entry->SetSelected(false, false);
  EXPECT_FALSE(entry->IsActive());
  // The three notices are the other source selecting, the user leaving and the other source
  // leaving.
  EXPECT_EQ(tracker->notifications.size(), 3u);
}

TEST(Metrics, EntriesAreSharedNotCopiedAndEachSetHasItsOwn) {
  auto first = plx::CreateMetrics();
  auto second = plx::CreateMetrics();
  EXPECT_EQ(first->GetMetric(10101), first->GetMetric(10101));
  // Writes through the entry and reads through the set, which works only if the set hands out its
  // own entry.
  first->GetMetric(10101)->SetSelected(true, true);
  EXPECT_TRUE(first->IsSelectedByUser(10101));
  EXPECT_FALSE(second->IsActive(10101));
  EXPECT_NE(first->GetMetric(10101), second->GetMetric(10101));
}

TEST(Metrics, NamesAndAliasesFindIdsExactly) {
  auto metrics = plx::CreateMetrics();
  EXPECT_EQ(metrics->IdByName(L"cSIMILAR_MN"), 10198);
  EXPECT_EQ(metrics->IdByName(L"cSIMI_MN"), 10198);
  // Both names lead to 10198, but the way back yields only this one, so a name does not always
  // survive a round trip through its id.
  EXPECT_EQ(metrics->NameById(10198), L"cSIMI_MN");
  EXPECT_TRUE(metrics->HasMetric(L"cSIMILAR_MN"));
  EXPECT_TRUE(metrics->HasMetric(L"pAREA"));
  // Each near miss must fail: a dropped prefix, another letter case or a trailing space is not
  // forgiven.
  for (const wchar_t* name : {L"SIMI_MN", L"csimi_mn", L"CSIMI_MN", L"cSIMI_MN ", L"", L"pSIMILAR"}) {
    EXPECT_EQ(metrics->IdByName(name), -1) << name;
    EXPECT_FALSE(metrics->HasMetric(name)) << name;
  }
}

TEST(Metrics, AcronymMapIsProcessWideKeyedByIdOnly) {
  auto metrics = plx::CreateMetrics();
  EXPECT_EQ(plx::GetMetricAcronym(10374), L"AI");
  // Two ids share one acronym, so an acronym cannot be turned back into an id.
  EXPECT_EQ(plx::GetMetricAcronym(10375), L"AI");
  EXPECT_EQ(plx::GetMetricAcronym(10001), L"LID");
  EXPECT_EQ(plx::GetMetricAcronym(10004), L"AREA");
  // This lookup takes full ids only: bare index 4 is refused, and -1 and 20000 give the
  // placeholder instead of the throw that NameById makes.
  for (int id : {10383, 10000, 10034, 4, -1, 20000}) {
    EXPECT_EQ(plx::GetMetricAcronym(id), L"BAD_ID_VALUE") << id;
  }
  const auto acronyms = metrics->GetAcronyms();
  EXPECT_EQ(acronyms.size(), 313u);
  for (int id : metrics->GetIds()) {
    EXPECT_EQ(acronyms.at(id), metrics->GetMetric(id)->GetAcronym()) << id;
  }

  // A second set rewrites the same values.
  auto second = plx::CreateMetrics();
  EXPECT_EQ(second->GetAcronyms(), acronyms);
  EXPECT_EQ(plx::GetMetricAcronym(10241), L"AREA_MN");
}

TEST(Metrics, WalkingFromFirstToEndIdVisitsEverySlot) {
  auto metrics = plx::CreateMetrics();
  EXPECT_EQ(metrics->FirstId(), 10000);
  EXPECT_EQ(metrics->EndId(), 10383);
  int visited = 0, entries = 0, empty = 0;
  // EndId is exclusive: 10383 - 10000 gives 383 slots, of which 313 hold a metric and 70 are
  // empty. A walk over the ids must therefore expect null entries.
  for (int id = metrics->FirstId(); id < metrics->EndId(); ++id) {
    ++visited;
    if (metrics->GetMetric(id)) {
      ++entries;
      EXPECT_EQ(metrics->GetMetric(id)->GetIndex(), id - 10000);
      EXPECT_TRUE(metrics->HasMetricId(id)) << id;
    } else {
      ++empty;
      EXPECT_FALSE(metrics->HasMetricId(id)) << id;
    }
  }
  EXPECT_EQ(visited, 383);
  EXPECT_EQ(entries, 313);
  EXPECT_EQ(empty, 70);
}
