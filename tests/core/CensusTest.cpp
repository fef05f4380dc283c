#include <climits>
#include <map>

#include <gtest/gtest.h>

#include "core/CCensus.h"
#include "core/plx_exception.h"
#include "support/RecordingLog.h"

using plx::CCensus;
using plx::CensusRecord;

namespace {
void ExpectRecord(const CensusRecord& r, int value, long long inside, long long outside, int index) {
  EXPECT_EQ(r.value, value);
  EXPECT_EQ(r.insideCount, inside);
  EXPECT_EQ(r.outsideCount, outside);
  EXPECT_EQ(r.index, index);
}

const wchar_t* kClashText =
    L"Background value and NO_DATA cannot share the same value (+/-999). Please fix the input dataset and re-run "
    L"the analysis";
}  // namespace

TEST(Census, NewCensusHoldsReservedNodataAndBackground) {
  CCensus c(0, 9999, 999);
  ASSERT_EQ(c.GetEndIndex(), 3u);
  ExpectRecord(c.GetRecord(0), 0, 0, 0, 0);
  ExpectRecord(c.GetRecord(1), 9999, 0, 0, 1);
  ExpectRecord(c.GetRecord(2), 999, 0, 0, 2);
  EXPECT_EQ(c.CountPresentClasses(), 0u);
  EXPECT_EQ(c.GetTotalCount(), 0u);
  EXPECT_EQ(c.GetFirstIndex(true), 1);
  EXPECT_EQ(c.GetFirstIndex(false), 2);
  EXPECT_EQ(c.CopyIndexMap(), (std::map<int, int>{{999, 2}, {9999, 1}}));
}

TEST(Census, NodataAndBackgroundOfEqualMagnitudeAreRefused) {
  for (auto [nd, bg] : {std::pair{-999, 999}, std::pair{999, 999}, std::pair{999, -999}}) {
    plxtest::TestLog().Clear();
    try {
      CCensus c(0, nd, bg);
      FAIL() << "no exception for " << nd << ", " << bg;
    } catch (const plx_exception& e) {
      EXPECT_EQ(e.wtext(), L"Data error encountered: NO_DATA equals +/-BACKGROUND, see log for more details");
    }
    EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR), std::vector<std::wstring>{kClashText});
  }
}

TEST(Census, EncodesSignedValuesIntoSignedIndexesAndCounts) {
  CCensus c(0, 9999, 999);
  EXPECT_EQ(c.Encode(-5, false), -3);
  ExpectRecord(c.GetRecord(3), 5, 0, 1, 3);
  EXPECT_EQ(c.Encode(5, false), 3);
  ExpectRecord(c.GetRecord(-3), 5, 1, 1, 3);
  EXPECT_EQ(c.Decode(-3), -5);
  EXPECT_EQ(c.Decode(3), 5);

  EXPECT_EQ(c.Encode(999, false), 2);
  EXPECT_EQ(c.Encode(-999, false), -2);
  ExpectRecord(c.GetRecord(2), 999, 1, 1, 2);
  EXPECT_EQ(c.Encode(9999, false), 1);
  ExpectRecord(c.GetRecord(1), 9999, 1, 0, 1);
  EXPECT_EQ(c.GetTotalCount(), 5u);
  // background and 5 are present; nodata does not count as a class
  EXPECT_EQ(c.CountPresentClasses(), 2u);

  EXPECT_EQ(c.IndexOf(5), 3);
  EXPECT_EQ(c.IndexOf(-5), 3);
  EXPECT_EQ(c.IndexOf(7), 0);
  EXPECT_TRUE(c.Contains(9999));
  EXPECT_TRUE(c.Contains(-999));
  EXPECT_FALSE(c.Contains(7));
  EXPECT_EQ(c.GetMaxInsideCount(), 1);
}

TEST(Census, ClassesGetIndexesInOrderOfFirstMeeting) {
  CCensus c(0, 9999, 999);
  // small, large (beyond the direct table) and zero values mixed
  const int values[] = {7, 3000000, 0, -7, 2147483647, 3000000, 12};
  const int codes[] = {3, 4, 5, -3, 6, 4, 7};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c.Encode(values[i], false), codes[i]) << values[i];
  EXPECT_EQ(c.GetEndIndex(), 8u);
  EXPECT_EQ(c.Decode(-6), -2147483647);
  EXPECT_EQ(c.IndexOf(-3000000), 4);
  EXPECT_EQ(c.CopyIndexMap().size(), 7u);
}

TEST(Census, CodedEncodeCountsWithoutLookup) {
  CCensus c(0, 9999, 999);
  c.Encode(5, false);
  EXPECT_EQ(c.Encode(-3, true), -3);
  ExpectRecord(c.GetRecord(3), 5, 1, 1, 3);
  EXPECT_EQ(c.GetEndIndex(), 4u);  // nothing registered
}

TEST(Census, CodedZeroAndUnknownCodesAreLoggedAndCountedOnTheReservedRecord) {
  CCensus c(0, 9999, 999);
  EXPECT_EQ(c.Encode(0, true), 0);
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR),
            std::vector<std::wstring>{L"Erroneous cell value: 0 [idx: 0, a: 1]"});
  EXPECT_EQ(c.GetRecord(0).insideCount, 1);
  // a code beyond the end index must not reach memory past the records
  EXPECT_EQ(c.Encode(-40, true), 0);
  EXPECT_EQ(c.GetRecord(0).outsideCount, 1);
  EXPECT_EQ(c.Decode(40), 0);
  EXPECT_THROW(c.GetRecord(40), plx_exception);
}

TEST(Census, ResetCountsKeepsReservedAndNodataRecords) {
  CCensus c(0, 9999, 999);
  c.Encode(0, true);
  c.Encode(9999, false);
  c.Encode(-999, false);
  c.Encode(4, false);
  c.ResetCounts();
  EXPECT_EQ(c.GetTotalCount(), 0u);
  ExpectRecord(c.GetRecord(0), 0, 1, 0, 0);
  ExpectRecord(c.GetRecord(1), 9999, 1, 0, 1);
  ExpectRecord(c.GetRecord(2), 999, 0, 0, 2);
  ExpectRecord(c.GetRecord(3), 4, 0, 0, 3);
  EXPECT_EQ(c.CountPresentClasses(), 0u);
  EXPECT_EQ(c.GetMaxInsideCount(), 0);
}

TEST(Census, ClassLimitCountsThePresentClasses) {
  {
    CCensus c(2, 9999, 999);
    c.Encode(999, false);
    c.Encode(1, false);  // two present classes: allowed
    try {
      c.Encode(2, false);
      FAIL() << "no exception";
    } catch (const too_many_classes_in_layer& e) {
      EXPECT_EQ(e.wtext(), L"Too many classes in layer: 3");
    }
    // counted and registered before the refusal
    EXPECT_EQ(c.IndexOf(2), 4);
    EXPECT_EQ(c.GetRecord(4).insideCount, 1);
  }
  {
    CCensus c(2, 9999, 999);
    c.Encode(1, false);
    EXPECT_EQ(c.Encode(2, false), 4);  // without background cells the same cell passes
  }
}

TEST(Census, DuplicateClassIsRefused) {
  CCensus c(0, 9999, 999);
  EXPECT_EQ(c.AddClass(5), 3);
  try {
    c.AddClass(5);
    FAIL() << "no exception";
  } catch (const duplicate_class_in_census& e) {
    EXPECT_EQ(e.wtext(),
              L"Class census error. Most likely caused by NODATA and BACKGROUND having the same value.5");
  }
  EXPECT_THROW(c.AddClass(-999), duplicate_class_in_census);
}

TEST(Census, CloneIsIndependent) {
  auto source = std::make_unique<CCensus>(0, 9999, 999);
  source->Encode(5, false);
  auto clone = std::dynamic_pointer_cast<CCensus>(source->Clone());
  ASSERT_TRUE(clone);
  auto second = std::dynamic_pointer_cast<CCensus>(source->Clone());
  source->Encode(6, false);
  EXPECT_EQ(second->Encode(70000000, false), 4);  // beyond the direct table
  EXPECT_EQ(source->IndexOf(70000000), 0);
  EXPECT_EQ(second->IndexOf(6), 0);
  source.reset();
  EXPECT_EQ(clone->GetEndIndex(), 4u);
  EXPECT_EQ(clone->GetTotalCount(), 1u);
  EXPECT_EQ(clone->IndexOf(6), 0);
  EXPECT_EQ(clone->IndexOf(70000000), 0);
  EXPECT_EQ(clone->Encode(-8, false), -4);
  EXPECT_EQ(clone->Decode(-4), -8);
  EXPECT_EQ(clone->CopyIndexMap(), (std::map<int, int>{{5, 3}, {8, 4}, {999, 2}, {9999, 1}}));
  EXPECT_EQ(second->IndexOf(8), 0);
}

TEST(Census, MostNegativeValueIsAcceptedOnlyAsNodata) {
  {
    CCensus c(0, INT_MIN, 999);
    EXPECT_EQ(c.IndexOf(INT_MIN), 1);
    EXPECT_EQ(c.Encode(INT_MIN, false), -1);
    EXPECT_EQ(c.Decode(-1), INT_MIN);
    EXPECT_EQ(c.Decode(1), INT_MIN);
    EXPECT_EQ(c.GetEndIndex(), 3u);
  }
  {
    CCensus c(0, 9999, 999);
    EXPECT_FALSE(c.Contains(INT_MIN));
    EXPECT_THROW(c.Encode(INT_MIN, false), plx_exception);
    EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR),
              std::vector<std::wstring>{L"Cell value out of range: -2147483648"});
    EXPECT_EQ(c.GetEndIndex(), 3u);
    EXPECT_EQ(c.GetTotalCount(), 0u);
  }
  EXPECT_THROW(CCensus(0, 9999, INT_MIN), plx_exception);
}

// A nodata value of 0 or more takes a value and its negation alike; a
// negative one (as a file declares -9999 or -1) takes itself alone, and its
// magnitude is a class like any other, under an index of its own: the class
// that a map holding both keeps. Nodata cells are counted by sign.
TEST(Census, EncodeRowTurnsNodataIntoNegatedBackground) {
  const int in[] = {-9999, 9999, 999, -999, 7, -7, 0, 9999};
  const struct {
    int nodata;
    int codes[8];
    int decoded[8];
    long long positiveNodata, negativeNodata;
  } cases[] = {
      {9999, {-2, -2, 2, -2, 3, -3, 4, -2}, {-999, -999, 999, -999, 7, -7, 0, -999}, 2, 1},
      {-9999, {-2, 3, 2, -2, 4, -4, 5, 3}, {-999, 9999, 999, -999, 7, -7, 0, 9999}, 0, 1},
  };
  for (const auto& k : cases) {
    for (std::uint64_t limit : {0u, 10u}) {
      SCOPED_TRACE(testing::Message() << "nodata " << k.nodata << ", class limit " << limit);
      CCensus c(limit, k.nodata, 999);
      int out[8] = {};
      ASSERT_TRUE(c.EncodeRow(in, 8, k.nodata, out));
      for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], k.codes[i]) << i;
      EXPECT_EQ(c.GetTotalCount(), 8u);
      EXPECT_EQ(c.GetRecord(2).outsideCount, k.positiveNodata + k.negativeNodata + 1);
      EXPECT_EQ(c.GetRecord(1).insideCount + c.GetRecord(1).outsideCount, 0);
      ExpectRecord(c.GetRecord(1), 9999, 0, 0, 1);
      EXPECT_EQ(c.GetNoDataCells(false), k.positiveNodata);
      EXPECT_EQ(c.GetNoDataCells(true), k.negativeNodata);
      int back[8];
      c.DecodeRow(out, 8, back);
      for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], k.decoded[i]) << i;
      // The class of the nodata magnitude is found under its own index.
      EXPECT_EQ(c.IndexOf(9999), k.nodata < 0 ? 3 : 1);
    }
  }
  // A census made for nodata 9999 keeps 9999 under record 1: a row read with
  // -9999 cannot give class 9999 an index of its own, and takes both.
  CCensus made(0, 9999, 999);
  const int row[] = {9999, -9999};
  int codes[2] = {};
  ASSERT_TRUE(made.EncodeRow(row, 2, -9999, codes));
  EXPECT_EQ(codes[0], -2);
  EXPECT_EQ(codes[1], -2);
}

// A nodata cell lies outside the landscape whatever the background value: a
// background of 0 has no negative code of its own (-0 is 0), and such cells
// must not count as background inside the landscape. With and without a
// class limit (the two paths of EncodeRow), and with any background that is
// no class of the row, the cells get the same codes and counts.
TEST(Census, NodataCellsLieOutsideTheLandscapeWhateverTheBackground) {
  const int in[] = {255, 5, 255, 7, -255, 5};
  const int expected[] = {-2, 3, -2, 4, -2, 3};
  for (int background : {0, 999, -11}) {
    for (std::uint64_t limit : {0u, 10u}) {
      SCOPED_TRACE(testing::Message() << "background " << background << ", class limit " << limit);
      CCensus c(limit, 255, background);
      int out[6] = {};
      ASSERT_TRUE(c.EncodeRow(in, 6, 255, out));
      for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << i;
      // Three nodata cells outside, none inside: the landscape is the three
      // class cells (5, 7, 5).
      ExpectRecord(c.GetRecord(2), background < 0 ? -background : background, 0, 3, 2);
      EXPECT_EQ(c.GetRecord(3).insideCount + c.GetRecord(4).insideCount, 3);
      EXPECT_EQ(c.GetTotalCount(), 6u);
      EXPECT_EQ(c.GetRecord(1).insideCount + c.GetRecord(1).outsideCount, 0);
    }
  }
}
