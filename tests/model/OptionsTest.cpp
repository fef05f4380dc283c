/*
 * Checks the option set that plx::CreateOptions returns: its table of ids and names, the status
 * answers of Set and Get, the throwing calls, and the notices sent to the change tracker. Most
 * tests build a fresh set and hold it against kOptions, or against kNotOptions for ids that must
 * be refused. The tracker is installed through plx::SetChangeTracker and outlives a single set, so
 * the tests that replace it put the previous one back. Status 1 stands for success and 4 for a
 * refused or failed call.
 */
#include <climits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/IOptions.h"
#include "ParameterTestSupport.h"

using plxtest::BareTextThrownBy;
using plxtest::RuntimeErrorThrownBy;
using plxtest::TrackerScope;

namespace {

// The order counts as well as the pairs, because GetIds is compared with this list element by
// element. The ids have gaps, such as 50006 to 50008.
const std::vector<std::pair<int, std::wstring>> kOptions = {
    {50003, L"clBGND_NO_EDGE"},
    {50004, L"clBGND_ALL_EDGE"},
    {50005, L"clBGND_PART_EDGE"},
    {50009, L"pclEDGE_DEPTH_FIXED_USE"},
    {50010, L"DO_STD_CELL_LEVEL_STATS"},
    {50011, L"DO_STD_PATCH_LEVEL_STATS"},
    {50012, L"DO_STD_CLASS_LEVEL_STATS"},
    {50013, L"DO_STD_LANDS_LEVEL_STATS"},
    {50014, L"DO_MWA_CELL_LEVEL_STATS"},
    {50015, L"DO_MWA_CLASS_LEVEL_STATS"},
    {50016, L"DO_MWA_LANDS_LEVEL_STATS"},
    {50017, L"AUTO_SAVE_RESULTS"},
    {50018, L"GENERATE_PATCH_ID_FILE"},
    {50019, L"DO_NSTD_CELL_LEVEL_STATS"},
    {50020, L"DO_NSTD_PATCH_LEVEL_STATS"},
    {50021, L"DO_NSTD_CLASS_LEVEL_STATS"},
    {50022, L"DO_NSTD_LANDS_LEVEL_STATS"},
    {50023, L"DO_XUPT_CELL_LEVEL_STATS"},
    {50024, L"DO_XUPT_PATCH_LEVEL_STATS"},
    {50025, L"DO_XUPT_CLASS_LEVEL_STATS"},
    {50026, L"DO_XUPT_LANDS_LEVEL_STATS"},
    {50027, L"DO_XUNI_CELL_LEVEL_STATS"},
    {50028, L"DO_XUNI_PATCH_LEVEL_STATS"},
    {50029, L"DO_XUNI_CLASS_LEVEL_STATS"},
    {50030, L"DO_XUNI_LANDS_LEVEL_STATS"},
    {50031, L"DO_XMWA_CELL_LEVEL_STATS"},
    {50032, L"DO_XMWA_CLASS_LEVEL_STATS"},
    {50033, L"DO_PUPP_CELL_LEVEL_STATS"},
    {50034, L"DO_XMWA_LANDS_LEVEL_STATS"},
    {50035, L"DO_PUPP_PATCH_LEVEL_STATS"},
    {50036, L"DO_PUPP_CLASS_LEVEL_STATS"},
    {50037, L"DO_PUPP_LANDS_LEVEL_STATS"},
    {50038, L"DO_RNOV_CELL_LEVEL_STATS"},
    {50039, L"DO_RNOV_PATCH_LEVEL_STATS"},
    {50040, L"DO_RNOV_CLASS_LEVEL_STATS"},
    {50041, L"DO_RNOV_LANDS_LEVEL_STATS"},
    {50042, L"DO_RWOV_CELL_LEVEL_STATS"},
    {50043, L"DO_RWOV_PATCH_LEVEL_STATS"},
    {50044, L"DO_RWOV_CLASS_LEVEL_STATS"},
    {50045, L"DO_RWOV_LANDS_LEVEL_STATS"},
    {50046, L"PUPP_USE_GRID"},
    {50047, L"UNAVAILABLE_LEVEL_STATS"},
    {50048, L"xUSE_SOURCE_PROBABILITY_TABLE"},
    {50049, L"xUSE_SOURCE_PROBABILITY_GRID"},
    {50050, L"xUSE_SOURCE_PROBABILITY_NONE"},
    {50051, L"xUSE_RESISTANCE_TABLE"},
    {50052, L"xUSE_RESISTANCE_GRID"},
    {50053, L"DO_UNIK_CELL_LEVEL_STATS"},
    {50054, L"DO_XMWK_CELL_LEVEL_STATS"},
};

// Ids that address no option: empty slots, the ends of the table, bare indexes
// and ids far from the base.
const std::vector<int> kNotOptions = {50000, 50002, 50006, 50008, 50055, 3, 17, 0, -1,
                                      INT_MIN, INT_MAX};

}  // namespace

TEST(Options, NewSetHasEveryOptionFalseWithItsNameInRegistrationOrder) {
  auto options = plx::CreateOptions();
  std::vector<int> expectedIds;
  for (const auto& [id, name] : kOptions) {
    expectedIds.push_back(id);
    // Starts as true so that a Get that answers 1 without writing the value is caught.
    bool value = true;
    EXPECT_EQ(options->Get(id, value), 1) << id;
    EXPECT_FALSE(value) << id;
    EXPECT_FALSE(options->GetValue(id)) << id;
    EXPECT_EQ(options->NameById(id), name) << id;
    EXPECT_EQ(options->NameById(id - 50000), name) << id;  // bare index
  }
  // Vector equality also compares length, so an option registered but absent from kOptions fails
  // here.
  EXPECT_EQ(options->GetIds(), expectedIds);
  EXPECT_FALSE(options->IsModified());
}

TEST(Options, IdsWithoutAnOptionAnswerFourAndChangeNothing) {
  TrackerScope tracker;
  auto options = plx::CreateOptions();
  for (int id : kNotOptions) {
    EXPECT_EQ(options->Set(id, true), 4) << id;
    bool value = true;
    EXPECT_EQ(options->Get(id, value), 4) << id;
    EXPECT_TRUE(value) << "out-parameter written for " << id;
  }
  // Bare indexes are refused by Set, although NameById takes them: Set(3, true) and Set(17, true)
  // must not have reached 50003 and 50017.
  for (const auto& [id, name] : kOptions) EXPECT_FALSE(options->GetValue(id)) << id;
  EXPECT_TRUE(tracker->notifications.empty());
}

TEST(Options, OnlyARealChangeIsAnnouncedAndBeforeTheValueIsStored) {
  TrackerScope tracker;
  auto options = plx::CreateOptions();
  EXPECT_EQ(options->Set(50017, true), 1);
  EXPECT_EQ(tracker->notifications, std::vector<bool>{true});
  EXPECT_EQ(options->Set(50017, true), 1);
  // 50018 is already false, so the call succeeds but adds no notice, like the repeated true above.
  EXPECT_EQ(options->Set(50018, false), 1);
  EXPECT_EQ(tracker->notifications.size(), 1u);
  EXPECT_TRUE(options->GetValue(50017));
  EXPECT_FALSE(options->GetValue(50018));

  EXPECT_EQ(options->Set(50017, false), 1);
  // Switching off is a change too, and its notice is again true, not the new value. The extra
  // parentheses keep the macro from splitting the list at its comma.
  EXPECT_EQ(tracker->notifications, (std::vector<bool>{true, true}));
  EXPECT_FALSE(options->GetValue(50017));
  EXPECT_FALSE(options->IsModified());
}

TEST(Options, AFailingChangeTrackerLeavesTheValueAndAnswersFour) {
  auto previous = plx::SetChangeTracker(std::make_shared<plxtest::ThrowingChangeTracker>());
  auto options = plx::CreateOptions();
  // Set turns the tracker's exception into status 4, the same answer as for an unknown id.
  const int status = options->Set(50046, true);
  const std::string thrown = RuntimeErrorThrownBy([&] { options->SetOrThrow(50046, true); });
  plx::SetChangeTracker(previous);
  EXPECT_EQ(status, 4);
  // The id is valid, yet the message is the one for a bad id; the tracker's own text does not come
  // through.
  EXPECT_EQ(thrown, "Bad option id: 50046");
  // Still false because the notice goes out before the store, so a throw leaves the old value.
  EXPECT_FALSE(options->GetValue(50046));
}

TEST(Options, ThrowingVariantsNameTheBadId) {
  auto options = plx::CreateOptions();
  EXPECT_EQ(RuntimeErrorThrownBy([&] { options->SetOrThrow(50008, true); }), "Bad option id: 50008");
  EXPECT_EQ(RuntimeErrorThrownBy([&] { options->GetValue(50000); }), "Bad option id: 50000");
  EXPECT_EQ(RuntimeErrorThrownBy([&] { options->GetValue(-7); }), "Bad option id: -7");
  options->SetOrThrow(50017, true);
  EXPECT_TRUE(options->GetValue(50017));
}

TEST(Options, NameLookupTakesAnIdOrABareIndex) {
  auto options = plx::CreateOptions();
  EXPECT_EQ(options->NameById(50046), L"PUPP_USE_GRID");
  EXPECT_EQ(options->NameById(46), L"PUPP_USE_GRID");
  // Both accepted ranges are 10000 wide: 0 to 9999 and 50000 to 59999. Inside them an unused slot
  // gives the placeholder name, as 50055 does with index 55.
  for (int id : {50006, 50000, 50055, 59999, 9999, 7, 0}) {
    EXPECT_EQ(options->NameById(id), L"BAD_ID_VALUE") << id;
  }
  // 10000, 49999, 60000 and -1 lie just outside the two ranges, where the lookup throws a bare
  // text instead of a std::exception.
  for (int id : {10000, 60003, -1, 49999, 60000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(BareTextThrownBy([&] { options->NameById(id); }), "Bad id or index") << id;
  }
}
