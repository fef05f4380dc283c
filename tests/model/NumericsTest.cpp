/*
 * Checks the numeric parameter set from plx::CreateNumerics against a table of ids, names,
 * defaults and ranges, then its conversions, notifications and failure paths. One stored double
 * serves both the double and the int calls; ranges only answer queries and do not restrict what is
 * stored. Failures come in three forms: a status with the out parameter left alone, a runtime
 * error that names the id, or bare text from the name lookup. Notifications go to a process-wide
 * tracker that a test must put back after replacing it.
 */
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/INumerics.h"
#include "ParameterTestSupport.h"

using plxtest::BareTextThrownBy;
using plxtest::RuntimeErrorThrownBy;
using plxtest::TrackerScope;

namespace {

// One expected numeric. The int range operations are checked against the same minimum and maximum,
// cast to int.
struct NumericCase {
  int id;
  std::wstring name;
  double value;
  double minimum;
  double maximum;
};

// Registration order, 30006 twice.
const std::vector<NumericCase> kNumerics = {
    {30000, L"clBGND_PART_EDGE_VAL", 0, 0, 100},
    {30003, L"pclSEARCH_RADIUS", -1, 30, 3000},
    {30005, L"pclEDGE_DEPTH_FIXED_VAL", -1, 30, 1000},
    {30006, L"clTHRESHOLD_DISTANCE", -1, 30, 1000},
    {30006, L"clTHRESHOLD_DISTANCE", -1, 30, 1000},
    {30009, L"lMAX_CLASS_NUMBER", -1, 1, 1000},
    {30010, L"NEIGHBORHOOD_RULE", 8, 4, 8},
    {30011, L"KERNEL_SHAPE", 0, 0, 2},
    {30012, L"KERNEL_SQUARE_SIDE", 100, 1, 1000},
    {30013, L"KERNEL_CIRCLE_RADIUS", 100, 1, 1000},
    {30014, L"KERNEL_HEXAGON_RADIUS", 100, 1, 1000},
    {30015, L"ANALYSIS_TYPE", 1, 1, 10},
    {30016, L"KERNEL_SHAPE_XMWA", 0, 0, 2},
    {30017, L"KERNEL_SHAPE_RNOV", 0, 0, 2},
    {30018, L"KERNEL_SHAPE_RWOV", 0, 0, 2},
    {30019, L"TILE_SIZE_XUNI", 100, 1, 1000},
    {30020, L"BORDER_PERCENT_XUNI", 0, 0, 99},
    {30021, L"KERNEL_SQUARE_SIDE_XMWA", 100, 1, 1000},
    {30022, L"KERNEL_CIRCLE_RADIUS_XMWA", 100, 1, 1000},
    {30023, L"KERNEL_HEXAGON_RADIUS_XMWA", 100, 1, 1000},
    {30024, L"KERNEL_SQUARE_SIDE_RNOV", 100, 1, 1000},
    {30025, L"KERNEL_CIRCLE_RADIUS_RNOV", 100, 1, 1000},
    {30026, L"KERNEL_HEXAGON_RADIUS_RNOV", 100, 1, 1000},
    {30027, L"KERNEL_SQUARE_SIDE_RWOV", 100, 1, 1000},
    {30028, L"KERNEL_CIRCLE_RADIUS_RWOV", 100, 1, 1000},
    {30029, L"KERNEL_HEXAGON_RADIUS_RWOV", 100, 1, 1000},
    {30030, L"SAMPLE_COUNT_RNOV", 100, 0, 0},
    {30031, L"SAMPLE_COUNT_RWOV", 100, 0, 0},
    {30032, L"KERNEL_CIRCLE_RADIUS_PUPP", 100, 1, 1000},
    {30033, L"KERNEL_HEXAGON_RADIUS_PUPP", 100, 1, 1000},
    {30034, L"KERNEL_SQUARE_SIDE_PUPP", 100, 1, 1000},
    {30035, L"BORDER_PERCENT_PUPP", 0, 0, 99},
    {30036, L"BORDER_PERCENT_XMWA", 0, 0, 99},
    {30037, L"BORDER_PERCENT_RWOV", 0, 0, 99},
    {30038, L"BORDER_PERCENT_RNOV", 0, 0, 99},
    {30039, L"KERNEL_SHAPE_PUPP", 0, 0, 2},
    {30040, L"UNIPOINTS_PERCENTAGE", 0, 0, 100},
    {30041, L"UNIPOINTS_BANDWIDTH", 0, 0, 1000},
    {30042, L"UNIPOINTS_CELL_DISTANCE", 0, 0, 0},
    {30043, L"XMWKW_BANDWIDTH", 0, 0, 0},
    {30044, L"XMWKW_KERNEL_SHAPE", 100, 0, 0},
    {30045, L"UNIPOINTS_KERNEL_FUNCTION", 0, 0, 0},
    {30046, L"UNIPOINTS_INTENSITY_TYPE", 1, 0, 100},
    {30047, L"UNIPOINTS_KERNEL_TYPE", 0, 0, 0},
};

// Ids for the get and set calls to refuse: gaps in the numbering, 30048 just past the last
// numeric, 29999 just before the first, and the int limits. 3 is the bare index of 30003, which
// NameById accepts but these calls do not.
const std::vector<int> kNotNumerics = {30001, 30002, 30004, 30007, 30008, 30048, 29999,
                                       3,     -1,    INT_MIN, INT_MAX};

// NaN is unequal to everything, itself included, which the notification and range tests rely on.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(Numerics, NewSetHoldsEveryDefaultRangeAndNameInRegistrationOrder) {
  auto numerics = plx::CreateNumerics();
  std::vector<int> expectedIds;
  for (const NumericCase& c : kNumerics) {
    expectedIds.push_back(c.id);
    // No default has this value, so a call that reports success without writing is caught.
    double value = 12345;
    EXPECT_EQ(numerics->GetDouble(c.id, value), 1) << c.id;
    EXPECT_EQ(value, c.value) << c.id;
    EXPECT_EQ(numerics->NameById(c.id), c.name) << c.id;
    // The bare index is the id minus 30000 and must lead to the same name.
    EXPECT_EQ(numerics->NameById(c.id - 30000), c.name) << c.id;
    if (c.id == 30000) continue;  // the range operations leave 30000 out
    double minimum = 0, maximum = 0;
    EXPECT_EQ(numerics->GetRange(c.id, minimum, maximum), 1) << c.id;
    EXPECT_EQ(minimum, c.minimum) << c.id;
    EXPECT_EQ(maximum, c.maximum) << c.id;
    int intMinimum = -5, intMaximum = -5;
    EXPECT_EQ(numerics->GetIntRange(c.id, intMinimum, intMaximum), 1) << c.id;
    EXPECT_EQ(intMinimum, static_cast<int>(c.minimum)) << c.id;
    EXPECT_EQ(intMaximum, static_cast<int>(c.maximum)) << c.id;
  }
  // GetIds keeps the registration order and the repeated 30006, so its 44 entries are not 44
  // different ids. Code that builds a unique key from them has to allow for that.
  EXPECT_EQ(numerics->GetIds(), expectedIds);
  EXPECT_EQ(numerics->GetIds().size(), 44u);
  int neighbours = 0;
  EXPECT_EQ(numerics->GetInt(30010, neighbours), 1);
  EXPECT_EQ(neighbours, 8);
  EXPECT_FALSE(numerics->IsModified());
}

TEST(Numerics, IdsWithoutANumericAnswerFiveAndChangeNothing) {
  TrackerScope tracker;
  auto numerics = plx::CreateNumerics();
  for (int id : kNotNumerics) {
    EXPECT_EQ(numerics->SetDouble(id, 7.5), 5) << id;
    EXPECT_EQ(numerics->SetInt(id, 7), 5) << id;
    double value = 3.25;
    EXPECT_EQ(numerics->GetDouble(id, value), 5) << id;
    EXPECT_EQ(value, 3.25) << id;
    int intValue = 3;
    EXPECT_EQ(numerics->GetInt(id, intValue), 5) << id;
    EXPECT_EQ(intValue, 3) << id;
  }
  EXPECT_TRUE(tracker->notifications.empty());
  // None of the refused writes may have landed on a neighbouring numeric.
  for (const NumericCase& c : kNumerics) EXPECT_EQ(numerics->GetDoubleValue(c.id), c.value);
}

// The int reading truncates toward zero. Values that have no int (NaN, beyond
// the int range, infinite) can come from a model file; they read as 0 for NaN
// and as the nearest int limit otherwise, instead of an undefined conversion.
TEST(Numerics, IntReadingTruncatesTowardZeroAndSaturatesWhatHasNoInt) {
  auto numerics = plx::CreateNumerics();
  // Either side of each limit is covered: 2147483647.9 still truncates to INT_MAX, while
  // 2147483648.0 has no int and is held at INT_MAX. Below zero, -2147483648.9 truncates to INT_MIN
  // and -2147483649.0 is held there.
  const std::vector<std::pair<double, int>> cases = {
      {2.7, 2},
      {-2.7, -2},
      {2.9, 2},
      {-0.5, 0},
      {2147483647.0, INT_MAX},
      {2147483647.9, INT_MAX},
      {2147483648.0, INT_MAX},
      {1e300, INT_MAX},
      {kInf, INT_MAX},
      {-2147483648.0, INT_MIN},
      {-2147483648.9, INT_MIN},
      {-2147483649.0, INT_MIN},
      {-1e300, INT_MIN},
      {-kInf, INT_MIN},
      {kNaN, 0},
  };
  for (const auto& [stored, expected] : cases) {
    // The range of 30019 is 1 to 1000, but storing is not limited by it, so these extreme values
    // get through to the int reading.
    ASSERT_EQ(numerics->SetDouble(30019, stored), 1);
    int value = 12345;
    // A saturated or NaN reading still reports success, so the status does not reveal that the
    // stored value had no int.
    EXPECT_EQ(numerics->GetInt(30019, value), 1) << stored;
    EXPECT_EQ(value, expected) << stored;
    EXPECT_EQ(numerics->GetIntValue(30019), expected) << stored;
  }
}

TEST(Numerics, OnlyARealChangeOrANaNIsAnnounced) {
  TrackerScope tracker;
  auto numerics = plx::CreateNumerics();
  EXPECT_EQ(numerics->SetInt(30010, 4), 1);
  EXPECT_EQ(tracker->notifications, std::vector<bool>{true});
  EXPECT_EQ(numerics->SetInt(30010, 4), 1);
  // 4.0 equals the value SetInt stored, so switching to the double setter is no change.
  EXPECT_EQ(numerics->SetDouble(30010, 4.0), 1);
  EXPECT_EQ(tracker->notifications.size(), 1u);
  EXPECT_EQ(numerics->GetDoubleValue(30010), 4.0);

  tracker->Clear();
  // Since NaN never equals the stored value, even setting NaN over NaN counts as a change, and all
  // three calls are announced.
  EXPECT_EQ(numerics->SetDouble(30041, kNaN), 1);  // from 0 to NaN
  EXPECT_EQ(numerics->SetDouble(30041, kNaN), 1);  // NaN again
  EXPECT_EQ(numerics->SetDouble(30041, 0.0), 1);   // from NaN to 0
  EXPECT_EQ(tracker->notifications, (std::vector<bool>{true, true, true}));
  // The announced changes leave the modified mark unset, unlike in the metric set, where a
  // selection call sets it.
  EXPECT_FALSE(numerics->IsModified());
}

TEST(Numerics, AFailingChangeTrackerLeavesTheValueAndAnswersFive) {
  auto previous = plx::SetChangeTracker(std::make_shared<plxtest::ThrowingChangeTracker>());
  auto numerics = plx::CreateNumerics();
  const int status = numerics->SetInt(30015, 5);
  // The old tracker goes back before the checks so that the throwing one does not reach later
  // tests.
  plx::SetChangeTracker(previous);
  // A tracker that throws gives the same 5 as an unknown id, and the value stays at its default of
  // 1.
  EXPECT_EQ(status, 5);
  EXPECT_EQ(numerics->GetIntValue(30015), 1);
}

TEST(Numerics, RangesAreDataForTheQueriesAndAreNotEnforced) {
  auto numerics = plx::CreateNumerics();
  // Out-of-range values are stored as given.
  EXPECT_EQ(numerics->SetDouble(30010, 12), 1);
  EXPECT_EQ(numerics->SetDouble(30015, 0), 1);
  EXPECT_EQ(numerics->GetDoubleValue(30010), 12.0);
  EXPECT_EQ(numerics->GetDoubleValue(30015), 0.0);

  struct RangeCase {
    int id;
    double value;
    bool inRange;
  };
  // Both ends belong to the range: for 30020, 0 and 99 are in, 99.5 and -0.5 are out, and NaN is
  // never in. The ranges of 30030 and 30044 are 0 to 0, so their own default of 100 counts as out
  // of range.
  const std::vector<RangeCase> cases = {
      {30020, 0, true},     {30020, 99, true},     {30020, 99.5, false}, {30020, -0.5, false},
      {30020, kNaN, false}, {30030, 100, false},   {30030, 0, true},     {30044, 100, false},
      {30003, 30, true},    {30003, 3000, true},   {30003, 29.99, false}, {30015, 10, true},
  };
  for (const RangeCase& c : cases) {
    // Starts as the opposite of the expected answer, so a call that does not write it fails the
    // check.
    bool inRange = !c.inRange;
    EXPECT_EQ(numerics->InRange(c.id, c.value, inRange), 1) << c.id << " " << c.value;
    EXPECT_EQ(inRange, c.inRange) << c.id << " " << c.value;
  }
  bool inRange = false;
  EXPECT_EQ(numerics->IntInRange(30010, 4, inRange), 1);
  EXPECT_TRUE(inRange);
  // 9 is above the maximum of 8, while 4 before it is the minimum itself and is accepted.
  EXPECT_EQ(numerics->IntInRange(30010, 9, inRange), 1);
  EXPECT_FALSE(inRange);
}

TEST(Numerics, RangeOperationsRefuse30000AndIdsWithoutANumeric) {
  auto numerics = plx::CreateNumerics();
  // 30000 does hold a numeric that can be read and set, but the range operations refuse it with 10
  // just like ids without one. Bare indexes such as 0 and 3 are refused as well.
  for (int id : {30000, 30002, 30007, 30048, 0, 3, -1, INT_MIN}) {
    double minimum = -9, maximum = -9;
    EXPECT_EQ(numerics->GetRange(id, minimum, maximum), 10) << id;
    EXPECT_EQ(minimum, -9) << id;
    EXPECT_EQ(maximum, -9) << id;
    int intMinimum = -9, intMaximum = -9;
    EXPECT_EQ(numerics->GetIntRange(id, intMinimum, intMaximum), 10) << id;
    EXPECT_EQ(intMinimum, -9) << id;
    EXPECT_EQ(intMaximum, -9) << id;
    bool inRange = true;
    EXPECT_EQ(numerics->InRange(id, 50.0, inRange), 10) << id;
    EXPECT_EQ(numerics->IntInRange(id, 50, inRange), 10) << id;
    EXPECT_TRUE(inRange) << id;
  }
}

TEST(Numerics, ThrowingVariantsNameTheBadId) {
  auto numerics = plx::CreateNumerics();
  // GetIntValue and GetDoubleValue return the value directly and have no status, so a bad id can
  // only be reported by a throw. The message carries the id exactly as passed, including the minus
  // sign of -30003 below, which is not taken for 30003.
  EXPECT_EQ(RuntimeErrorThrownBy([&] { numerics->GetIntValue(30007); }),
            "Bad numeric property id: 30007");
  EXPECT_EQ(RuntimeErrorThrownBy([&] { numerics->GetDoubleValue(30048); }),
            "Bad numeric property id: 30048");
  EXPECT_EQ(RuntimeErrorThrownBy([&] { numerics->SetIntOrThrow(30001, 1); }),
            "Bad numeric property id: 30001");
  EXPECT_EQ(RuntimeErrorThrownBy([&] { numerics->SetDoubleOrThrow(-30003, 1.5); }),
            "Bad numeric property id: -30003");
  numerics->SetIntOrThrow(30012, 250);
  numerics->SetDoubleOrThrow(30003, 120.5);
  EXPECT_EQ(numerics->GetIntValue(30012), 250);
  EXPECT_EQ(numerics->GetDoubleValue(30003), 120.5);
}

TEST(Numerics, NameLookupTakesAnIdOrABareIndex) {
  auto numerics = plx::CreateNumerics();
  EXPECT_EQ(numerics->NameById(30015), L"ANALYSIS_TYPE");
  EXPECT_EQ(numerics->NameById(15), L"ANALYSIS_TYPE");
  // These fall inside the accepted ranges, 0 to 9999 and 30000 to 39999, but on no numeric, so
  // they give the placeholder. 48 and 30048 are the same slot, the first past the table.
  for (int id : {30001, 48, 30048, 39999, 9999}) {
    EXPECT_EQ(numerics->NameById(id), L"BAD_ID_VALUE") << id;
  }
  // These lie outside both ranges: 10000 and 29999 are the edges of the gap between them, and
  // 40000 and -1 lie just beyond the outer ends. They throw instead of giving the placeholder.
  for (int id : {10000, 29999, 40000, -1}) {
    EXPECT_EQ(BareTextThrownBy([&] { numerics->NameById(id); }), "Bad id or index") << id;
  }
}
