#pragma once
// The median of one patch attribute over a list of patches, kept until another
// attribute is asked for; minimum and maximum are left beside it for the range
// statistics.

#include <cstdint>
#include <vector>

namespace plx {

class CPatch;

// Attribute codes of PatchStatisticCache::Get.
enum PatchAttribute : std::int32_t {
  ATTR_AREA = 1,
  ATTR_GYRATE = 2,
  ATTR_SHAPE = 3,
  ATTR_FRAC = 4,
  ATTR_PARA = 5,
  ATTR_CORE_AREA = 6,
  ATTR_CORE_AREA_INDEX = 7,
  ATTR_PROX = 8,
  ATTR_ENN = 9,
  ATTR_SIMI = 10,
  ATTR_CONTRAST = 11,
  ATTR_CIRCLE = 12,
  ATTR_CONTIG = 13,
  ATTR_NONE = 14,
};

class PatchStatisticCache {
 public:
  explicit PatchStatisticCache(const std::vector<CPatch*>* list) : patchList(list) {}

  // The median of the attribute (negative medians as 0; 0 when no value);
  // minimum and maximum are stored (0 when no value).
  double Get(std::int32_t code);
  // Forgets the cached attribute, for a list that now holds other patches
  // (a record reused for the next window of a moving-window sweep).
  void Invalidate() { lastCode = ATTR_NONE; }

  const std::vector<CPatch*>* patchList;
  std::int32_t lastCode = ATTR_NONE;
  double minimum = 0;
  double maximum = 0;
  double median = 0;

 private:
  // The attribute's values, kept between calls so that a record asked again
  // and again (window after window) sorts without allocating.
  std::vector<double> values_;
};

}  // namespace plx
