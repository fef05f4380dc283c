#pragma once
// The derived patch metrics of fifteen attributes: standard deviates and
// percentile ranks of a patch's value within its class and within the
// landscape, kept in the patch's deviates block (four blocks of 19 slots:
// class deviates, class percentiles, landscape deviates, landscape
// percentiles). -1000000 (deviate) and -1 (percentile) mean no value.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plx {

class CPatch;

constexpr double kNoDeviate = -1000000.0;
constexpr double kNoPercentile = -1.0;

enum DeviateBlockKind : int {
  BLOCK_CLASS_DEVIATE = 0,
  BLOCK_CLASS_PERCENTILE = 1,
  BLOCK_LAND_DEVIATE = 2,
  BLOCK_LAND_PERCENTILE = 3,
};

struct DeviateTarget {
  int slot = -1;   // attribute slot 0..18, -1 for an id without slot
  int block = -1;  // DeviateBlockKind
  // The position of the slot in a patch's deviates (blocks of 19 slots).
  std::size_t Index() const { return static_cast<std::size_t>(block * 19 + slot); }
};

// The slot and block that a derived metric id fills.
DeviateTarget FindDeviateTarget(std::int32_t id);

// The value of a slot's attribute for deviates, or for percentiles (CAI as a
// plain ratio there).
double DeviateValue(const CPatch& patch, int slot, bool forPercentile);

// The slot of the ENN attribute.
constexpr int kEnnSlot = 16;

// Percentile rank of every listed value within `values` (unsorted), by sort
// and binary search: a run of values each within 0.0001 of the previous
// shares the position of its first member; a value not found exactly gets -1.
// `n` is the count the ranks divide by (n - 1).
void RankPercentiles(std::vector<double> values, double n, const std::vector<double>& query,
                     std::vector<double>& out);

}  // namespace plx
