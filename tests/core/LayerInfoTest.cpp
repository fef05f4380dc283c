/*
 * Checks what a grid description holds when new and which fields survive each way of duplicating
 * it. The clone methods keep the band count but drop the external path, and they convert the
 * no-data and background values when the cell type changes, with a range check from float to
 * integer. CopyLayerInfoINT32 resets the band count instead and drops the path only on request.
 * Clones come back as raw pointers that the caller owns, so the tests wrap them in a unique_ptr at
 * once.
 */
#include <cmath>

#include <boost/numeric/conversion/cast.hpp>
#include <gtest/gtest.h>

#include "core/CLayer_INFO.h"

using plx::CLayer_INFO;
using plx::ILayer_INFO;

namespace {
// Each number here differs from its default and the related ones differ from each other, such as
// 80 rows and 40 columns, so a field that is forgotten or swapped in a copy shows up.
void FillAllFields(ILayer_INFO<int>& d) {
  d.SetNameExternal(L"/data/map.tif");
  d.SetNameInternal(L"map");
  d.SetNameCpf(L"/data/map.kcd");
  d.SetReferencePath(L"/data/ref.tif");
  d.SetExtension(L".tif");
  d.SetIOInfo(L"[BAND:3]");
  d.SetDescription(L"a landscape");
  d.SetXll(10.5);
  d.SetYll(20.5);
  d.SetXur(110.5);
  d.SetYur(220.5);
  d.SetCellSize(2.5);
  d.SetRowCount(80);
  d.SetColCount(40);
  d.SetBand(3);
  d.SetBandCount(4);
  d.SetAllowClassZero(false);
  d.SetNoDataValue(-9999);
  d.SetBackgroundValue(77);
}
}  // namespace

TEST(LayerInfo, NewDescriptionsHoldTheirDefaults) {
  CLayer_INFO<int> d(L"IDF_ID", L"Driver name", L"GDAL");
  EXPECT_STREQ(d.GetDriverId(), L"IDF_ID");
  EXPECT_STREQ(d.GetDriverName(), L"Driver name");
  EXPECT_STREQ(d.GetDriverLib(), L"GDAL");
  EXPECT_STREQ(d.GetNameExternal(), L"");
  EXPECT_STREQ(d.GetDescription(), L"");
  // -1 marks a coordinate, cell size or count as not yet set; the band and band count start at 1
  // instead.
  for (double v : {d.GetXll(), d.GetYll(), d.GetXur(), d.GetYur(), d.GetCellSize()}) EXPECT_EQ(v, -1.0);
  EXPECT_EQ(d.GetRowCount(), -1);
  EXPECT_EQ(d.GetColCount(), -1);
  EXPECT_EQ(d.GetBand(), 1);
  EXPECT_EQ(d.GetBandCount(), 1);
  EXPECT_TRUE(d.GetAllowClassZero());
  EXPECT_EQ(d.GetNoDataValue(), 9999);
  EXPECT_EQ(d.GetBackgroundValue(), 999);

  CLayer_INFO<float> f(L"a", L"b", L"c");
  EXPECT_EQ(f.GetNoDataValue(), 9999.0f);
  EXPECT_EQ(f.GetBackgroundValue(), 999.0f);

  // The factory takes only an id and a name and fills in the library text itself.
  auto c = plx::CreateLayerInfoINT32(L"IDF_X", L"X grid");
  EXPECT_STREQ(c->GetDriverLib(), L"built-in");
  EXPECT_STREQ(c->GetDriverId(), L"IDF_X");
}

TEST(LayerInfo, CloneCopiesEverythingButThePath) {
  CLayer_INFO<int> d(L"IDF_GeoTIFF", L"GeoTIFF", L"GDAL");
  FillAllFields(d);
  std::unique_ptr<ILayer_INFO<int>> c(d.CloneINT32());
  // The external name is the one field that is not carried over, so a clone does not point at its
  // source's file.
  EXPECT_STREQ(c->GetNameExternal(), L"");
  EXPECT_STREQ(c->GetNameInternal(), L"map");
  EXPECT_STREQ(c->GetNameCpf(), L"/data/map.kcd");
  EXPECT_STREQ(c->GetReferencePath(), L"/data/ref.tif");
  EXPECT_STREQ(c->GetExtension(), L".tif");
  EXPECT_STREQ(c->GetIOInfo(), L"[BAND:3]");
  EXPECT_STREQ(c->GetDescription(), L"a landscape");
  EXPECT_STREQ(c->GetDriverId(), L"IDF_GeoTIFF");
  EXPECT_STREQ(c->GetDriverName(), L"GeoTIFF");
  EXPECT_STREQ(c->GetDriverLib(), L"GDAL");
  EXPECT_EQ(c->GetXll(), 10.5);
  EXPECT_EQ(c->GetYll(), 20.5);
  EXPECT_EQ(c->GetXur(), 110.5);
  EXPECT_EQ(c->GetYur(), 220.5);
  EXPECT_EQ(c->GetCellSize(), 2.5);
  EXPECT_EQ(c->GetRowCount(), 80);
  EXPECT_EQ(c->GetColCount(), 40);
  EXPECT_EQ(c->GetBand(), 3);
  EXPECT_EQ(c->GetBandCount(), 4);
  EXPECT_FALSE(c->GetAllowClassZero());
  EXPECT_EQ(c->GetNoDataValue(), -9999);
  EXPECT_EQ(c->GetBackgroundValue(), 77);

  // Changing the cell type converts the two special values; -9999 is exact as a float.
  std::unique_ptr<ILayer_INFO<float>> f(d.CloneFLT32());
  EXPECT_EQ(f->GetNoDataValue(), -9999.0f);
  EXPECT_EQ(f->GetBandCount(), 4);
  EXPECT_STREQ(f->GetNameExternal(), L"");
}

TEST(LayerInfo, FloatToIntegerCloneTruncatesAndChecksRange) {
  CLayer_INFO<float> f(L"", L"", L"GDAL");
  // The fraction is cut off towards zero, so -99.7 becomes -99, where rounding would give -100.
  f.SetNoDataValue(-99.7f);
  f.SetBackgroundValue(99.9f);
  std::unique_ptr<ILayer_INFO<int>> c(f.CloneINT32());
  EXPECT_EQ(c->GetNoDataValue(), -99);
  EXPECT_EQ(c->GetBackgroundValue(), 99);

  // The special values must fit the integer type. The exception tells the direction: 3.0e9 lies
  // above 2147483647 and its negative below -2147483648.
  f.SetNoDataValue(3.0e9f);
  EXPECT_THROW(std::unique_ptr<ILayer_INFO<int>>(f.CloneINT32()), boost::numeric::positive_overflow);
  f.SetNoDataValue(-3.0e9f);
  EXPECT_THROW(std::unique_ptr<ILayer_INFO<int>>(f.CloneINT32()), boost::numeric::negative_overflow);
  // 2^31 is exactly representable as a float and is one more than the largest int.
  f.SetNoDataValue(2147483648.0f);
  EXPECT_THROW(std::unique_ptr<ILayer_INFO<int>>(f.CloneINT32()), boost::numeric::positive_overflow);
  // The boundaries: -2^31 itself is refused, the floats just inside convert.
  f.SetNoDataValue(-2147483648.0f);
  EXPECT_THROW(std::unique_ptr<ILayer_INFO<int>>(f.CloneINT32()), boost::numeric::negative_overflow);
  // Just below 2^31 neighbouring floats lie 128 apart, so 2147483520, which is 2^31 - 128, is the
  // largest float that still converts.
  f.SetNoDataValue(-2147483520.0f);
  f.SetBackgroundValue(2147483520.0f);
  c.reset(f.CloneINT32());
  EXPECT_EQ(c->GetNoDataValue(), -2147483520);
  EXPECT_EQ(c->GetBackgroundValue(), 2147483520);
  // The no-data value is made harmless first, so that only the NaN background can cause the
  // exception.
  f.SetNoDataValue(1.0f);
  f.SetBackgroundValue(std::nanf(""));
  EXPECT_THROW(std::unique_ptr<ILayer_INFO<int>>(f.CloneINT32()), boost::numeric::bad_numeric_cast);
}

TEST(LayerInfo, IntegerToFloatCloneRoundsToNearestFloat) {
  CLayer_INFO<int> d(L"", L"", L"");
  // 2^24 + 1 is 16777217, the first positive integer without a float of its own. It lies halfway
  // between 16777216 and 16777218 and goes to the even neighbour, so the float value no longer
  // equals the integer one.
  d.SetNoDataValue((1 << 24) + 1);
  std::unique_ptr<ILayer_INFO<float>> f(d.CloneFLT32());
  EXPECT_EQ(f->GetNoDataValue(), 16777216.0f);
}

TEST(LayerInfo, CopyDropsBandCountAndOptionallyThePath) {
  CLayer_INFO<int> d(L"IDF_ASCII", L"Raw ASCII grid", L"built-in");
  FillAllFields(d);
  auto with = plx::CopyLayerInfoINT32(&d, false);
  EXPECT_STREQ(with->GetNameExternal(), L"/data/map.tif");
  EXPECT_EQ(with->GetBand(), 3);
  // The band itself is kept at 3 while the count falls back to its default of 1, unlike in a
  // clone.
  EXPECT_EQ(with->GetBandCount(), 1);
  EXPECT_EQ(with->GetNoDataValue(), -9999);
  EXPECT_STREQ(with->GetDriverId(), L"IDF_ASCII");
  auto without = plx::CopyLayerInfoINT32(std::shared_ptr<ILayer_INFO<int>>(d.CloneINT32()), true);
  EXPECT_STREQ(without->GetNameExternal(), L"");
  EXPECT_STREQ(without->GetDescription(), L"a landscape");

  // Straight from a source that has a path: only the path is left out.
  auto direct = plx::CopyLayerInfoINT32(&d, true);
  EXPECT_STREQ(direct->GetNameExternal(), L"");
  EXPECT_STREQ(direct->GetNameInternal(), L"map");
  EXPECT_STREQ(direct->GetReferencePath(), L"/data/ref.tif");
  EXPECT_EQ(direct->GetBand(), 3);
  EXPECT_EQ(direct->GetBandCount(), 1);
  // Leaving the path out affects the copy alone; the source still has its own.
  EXPECT_STREQ(d.GetNameExternal(), L"/data/map.tif");

  // A null source is allowed and gives a description with default values, an empty id and an empty
  // name.
  auto none = plx::CopyLayerInfoINT32(nullptr, false);
  EXPECT_STREQ(none->GetDriverId(), L"");
  EXPECT_STREQ(none->GetDriverName(), L"");
  EXPECT_STREQ(none->GetDriverLib(), L"built-in");
  EXPECT_EQ(none->GetRowCount(), -1);
}

TEST(LayerInfo, TextsAreCopiedAndEmptyAllowed) {
  CLayer_INFO<int> d(L"x", L"y", L"z");
  std::wstring id = L"{0F1E-GUID}";
  d.SetDriverId(id.c_str());
  // Changing the caller's buffer after the call shows that the setter stored its own copy and not
  // the pointer.
  id[0] = L'#';
  EXPECT_STREQ(d.GetDriverId(), L"{0F1E-GUID}");
  d.SetDriverId(L"");
  EXPECT_STREQ(d.GetDriverId(), L"");
}
