/*
 * Checks how one result value becomes text or a number. A CResult holds a type, a number and a
 * code; Format chooses the form by type, asks a StringDecoder for the text of a code, and keeps
 * the text it made, so the order of calls on one object matters. The real form is compared with
 * printf, first on a short hand-picked list and then on a large generated one. Further tests cover
 * the number given for types that have none, and counts that do not fit an int.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <boost/numeric/conversion/converter_policies.hpp>

#include "analysis/engines/results/CResult.h"
#include "analysis/engines/results/StringDecoder.h"

namespace {

using plx::CResult;
using plx::StringDecoder;

// Knows one code only, so "forest" in a result shows that the value's own code reached the
// decoder, while any other code would give "?".
class TableDecoder : public StringDecoder {
 public:
  std::wstring Decode(int code) const override { return code == 7 ? L"forest" : L"?"; }
};

// One row of the table: reals and counts use numeric, codes use code, and the field a type does
// not use is 0. Width -1 asks for the type's standard width.
struct FormatCase {
  int type;
  double numeric;
  int code;
  int width;
  const wchar_t* expected;
};

TEST(ResultValue, FormatsEachTypeAtStandardAndGivenWidths) {
  const FormatCase cases[] = {
      {plx::RESULT_REAL, 1.5, 0, -1, L"      1.5000"},
      {plx::RESULT_REAL, -0.00004, 0, -1, L"     -0.0000"},
      {plx::RESULT_REAL, 123456789.5, 0, -1, L"123456789.5000"},  // wider than 12, not cut
      {plx::RESULT_REAL, 2.0 / 3.0, 0, 8, L"  0.6667"},
      {plx::RESULT_REAL, 2.5, 0, 0, L"2.5000"},
      {plx::RESULT_REAL, 1.5, 0, -8, L"1.5000  "},  // a negative width left-aligns, as printf does
      {plx::RESULT_COUNT, 7, 0, -1, L"           7"},
      {plx::RESULT_COUNT, -42, 0, -1, L"         -42"},
      {plx::RESULT_COUNT, 7.9, 0, -1, L"           7"},    // truncated toward zero
      {plx::RESULT_COUNT, -7.9, 0, 4, L"  -7"},
      {plx::RESULT_COUNT, 2147483647.0, 0, -1, L"  2147483647"},
      {plx::RESULT_COUNT, -2147483648.0, 0, -1, L" -2147483648"},
      {plx::RESULT_CODE, 0, 7, -1, L"forest"},           // no padding at the standard width
      {plx::RESULT_CODE, 0, 7, 9, L"   forest"},
      {plx::RESULT_CODE, 0, 7, 3, L"forest"},            // never cut
      {plx::RESULT_NO_VALUE, 0, 0, -1, L"N/A"},
      {plx::RESULT_NO_VALUE, 0, 0, 5, L"  N/A"},
      {0, 1.0, 0, -1, L"Type error"},
      {9, 1.0, 0, 5, L"Type error"},
  };
  const TableDecoder decoder;
  for (const auto& c : cases) {
    // A new object for each row: one that had already been formatted could answer width -1 with
    // its earlier text.
    const CResult r(1, c.type, c.numeric, c.code);
    EXPECT_EQ(r.Format(decoder, c.width), c.expected) << "type " << c.type << " value " << c.numeric
                                                      << " width " << c.width;
  }
}

// The real form must be printf's %12.4f digit for digit, rounding included.
TEST(ResultValue, RealFormMatchesPrintf) {
  // Decimals such as 0.00005 have no exact binary form, so their rounding depends on the double
  // actually stored, not on the digits written here.
  const double values[] = {0.0,     -0.0,        0.00005,  0.00015,     1.00005,     2.5e-5,  -2.5e-5,
                           1e-7,    0.1 + 0.2,   123.45675, 99999.99995, 1e20,        -1e15,   1.0 / 3.0,
                           6.02e23, 4294967295.5, 1e300,   std::numeric_limits<double>::infinity()};
  const StringDecoder decoder;
  for (double v : values) {
    // 1e300 prints 301 digits, a point and four decimals, 306 characters in all, so the buffer has
    // to be far wider than the field of 12.
    char expected[512];
    std::snprintf(expected, sizeof expected, "%12.4f", v);
    const std::string e(expected);
    EXPECT_EQ(CResult(1, plx::RESULT_REAL, v, 0).Format(decoder, -1), std::wstring(e.begin(), e.end())) << v;
  }
}

// The same over many values of every magnitude the metrics take, with the
// values that lie exactly on a tie of the fourth decimal (odd multiples of
// 1/32) and their nearest neighbours either side, which printf rounds by the
// exact binary value.
TEST(ResultValue, RealFormMatchesPrintfAcrossMagnitudesAndTies) {
  std::vector<double> values;
  for (double whole : {0.0, 1.0, 7.0, 12345.0, 99999999.0, 1e10, 99999999999.0}) {
    // k = 1 gives 0.03125, exactly halfway between 0.0312 and 0.0313. Five fraction bits still fit
    // a double beside the largest whole part, so each tie is exact.
    for (int k = 1; k < 32; k += 2) {
      const double tie = whole + k / 32.0;
      for (double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
        values.push_back(v);
        values.push_back(-v);
      }
    }
  }
  // The fixed seed repeats the same engine sequence on each run, so a mismatch can be reproduced.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int exponent = -9; exponent <= 13; ++exponent)
    for (int i = 0; i < 4000; ++i) {
      const double v = mantissa(rng) * std::pow(10.0, exponent);
      values.push_back(i % 2 ? v : -v);
    }
  const StringDecoder decoder;
  int wrong = 0;
  for (double v : values) {
    char expected[512];
    std::snprintf(expected, sizeof expected, "%12.4f", v);
    const std::string e(expected);
    // The increment runs only on a mismatch: the first five are printed, later ones are just
    // counted for the final check.
    if (CResult::FormatFields(plx::RESULT_REAL, v, 0, decoder, -1) != std::wstring(e.begin(), e.end()) &&
        ++wrong <= 5)
      ADD_FAILURE() << "%12.4f of " << std::hexfloat << v << " is " << e;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ResultValue, NumericIsMinus999ExceptForRealsAndCounts) {
  EXPECT_EQ(CResult(3, plx::RESULT_REAL, 2.25, 0).GetNumeric(), 2.25);
  EXPECT_EQ(CResult(3, plx::RESULT_COUNT, 5, 0).GetNumeric(), 5.0);
  EXPECT_EQ(CResult(3, plx::RESULT_CODE, 4, 2).GetNumeric(), -999.0);
  EXPECT_EQ(CResult(3, plx::RESULT_NO_VALUE, 4, 0).GetNumeric(), -999.0);
  const CResult r(3, plx::RESULT_CODE, 0, 2);
  EXPECT_EQ(r.GetRunId(), 3);
  EXPECT_EQ(r.GetType(), plx::RESULT_CODE);
  EXPECT_EQ(r.GetCode(), 2);
}

// The calls build on each other: width 20 fills the kept text, -1 accepts it whatever its width,
// and 12 replaces it, which the last -1 then shows.
TEST(ResultValue, CachedTextServesStandardWidthAndMatchingWidthOnly) {
  const StringDecoder decoder;
  const CResult r(1, plx::RESULT_REAL, 1.5, 0);
  const std::wstring wide = r.Format(decoder, 20);
  EXPECT_EQ(wide, L"              1.5000");
  EXPECT_EQ(r.Format(decoder, -1), wide);  // the 20-wide text again
  EXPECT_EQ(r.Format(decoder, 20), wide);
  EXPECT_EQ(r.Format(decoder, 12), L"      1.5000");  // formats again
  EXPECT_EQ(r.Format(decoder, -1), L"      1.5000");
}

// The limits apply after truncation toward zero: -2147483648.5 becomes -2147483648 and still fits,
// while -2147483649 is the first whole number too low.
TEST(ResultValue, CountOutsideIntRangeThrows) {
  const StringDecoder decoder;
  EXPECT_THROW(CResult(1, plx::RESULT_COUNT, 2147483648.0, 0).Format(decoder, -1),
               boost::numeric::positive_overflow);
  EXPECT_THROW(CResult(1, plx::RESULT_COUNT, -2147483649.0, 0).Format(decoder, -1),
               boost::numeric::negative_overflow);
  EXPECT_THROW(CResult(1, plx::RESULT_COUNT, std::nan(""), 0).Format(decoder, -1),
               boost::numeric::bad_numeric_cast);
  EXPECT_EQ(CResult(1, plx::RESULT_COUNT, -2147483648.5, 0).Format(decoder, -1), L" -2147483648");
}

TEST(ResultValue, BaseDecoderAnswersOopsAndEchoesTexts) {
  const StringDecoder decoder;
  EXPECT_EQ(decoder.Decode(0), L"OOPS");
  EXPECT_EQ(decoder.Decode(std::wstring(L"abc")), L"abc");
  EXPECT_EQ(CResult(1, plx::RESULT_CODE, 0, 3).Format(decoder, -1), L"OOPS");
}

}  // namespace
