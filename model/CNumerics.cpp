#include "model/CNumerics.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <boost/format.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include "core/PlxConstants.h"
#include "model/ParameterIds.h"

namespace plx {

namespace {

constexpr std::size_t kNumericSlots = 48;
constexpr double kNotSet = -1.0;  // a value the user has not given yet

struct NumericRow {
  std::int32_t id;
  const wchar_t* name;
  double value;
  double minimum;
  double maximum;
};

// Registration order. The ranges are data for the range queries only; the
// (0, 0) ranges are as registered, so those parameters are in range only at 0.
// clTHRESHOLD_DISTANCE is registered twice (same slot, same values): stored
// models list it twice, and the id list keeps both entries.
const NumericRow kNumericRows[] = {
    //  id     name                            default   min   max
    {30000, L"clBGND_PART_EDGE_VAL",            0,       0,    100},
    {30003, L"pclSEARCH_RADIUS",                kNotSet, 30,   3000},
    {30005, L"pclEDGE_DEPTH_FIXED_VAL",         kNotSet, 30,   1000},
    {30006, L"clTHRESHOLD_DISTANCE",            kNotSet, 30,   1000},
    {30006, L"clTHRESHOLD_DISTANCE",            kNotSet, 30,   1000},
    {30009, L"lMAX_CLASS_NUMBER",               kNotSet, 1,    1000},
    {30010, L"NEIGHBORHOOD_RULE",               8,       4,    8},
    {30011, L"KERNEL_SHAPE",                    0,       0,    2},
    {30012, L"KERNEL_SQUARE_SIDE",              100,     1,    1000},
    {30013, L"KERNEL_CIRCLE_RADIUS",            100,     1,    1000},
    {30014, L"KERNEL_HEXAGON_RADIUS",           100,     1,    1000},
    {30015, L"ANALYSIS_TYPE",                   1,       1,    10},
    {30016, L"KERNEL_SHAPE_XMWA",               0,       0,    2},
    {30017, L"KERNEL_SHAPE_RNOV",               0,       0,    2},
    {30018, L"KERNEL_SHAPE_RWOV",               0,       0,    2},
    {30019, L"TILE_SIZE_XUNI",                  100,     1,    1000},
    {30020, L"BORDER_PERCENT_XUNI",             0,       0,    99},
    {30021, L"KERNEL_SQUARE_SIDE_XMWA",         100,     1,    1000},
    {30022, L"KERNEL_CIRCLE_RADIUS_XMWA",       100,     1,    1000},
    {30023, L"KERNEL_HEXAGON_RADIUS_XMWA",      100,     1,    1000},
    {30024, L"KERNEL_SQUARE_SIDE_RNOV",         100,     1,    1000},
    {30025, L"KERNEL_CIRCLE_RADIUS_RNOV",       100,     1,    1000},
    {30026, L"KERNEL_HEXAGON_RADIUS_RNOV",      100,     1,    1000},
    {30027, L"KERNEL_SQUARE_SIDE_RWOV",         100,     1,    1000},
    {30028, L"KERNEL_CIRCLE_RADIUS_RWOV",       100,     1,    1000},
    {30029, L"KERNEL_HEXAGON_RADIUS_RWOV",      100,     1,    1000},
    {30030, L"SAMPLE_COUNT_RNOV",               100,     0,    0},
    {30031, L"SAMPLE_COUNT_RWOV",               100,     0,    0},
    {30032, L"KERNEL_CIRCLE_RADIUS_PUPP",       100,     1,    1000},
    {30033, L"KERNEL_HEXAGON_RADIUS_PUPP",      100,     1,    1000},
    {30034, L"KERNEL_SQUARE_SIDE_PUPP",         100,     1,    1000},
    {30035, L"BORDER_PERCENT_PUPP",             0,       0,    99},
    {30036, L"BORDER_PERCENT_XMWA",             0,       0,    99},
    {30037, L"BORDER_PERCENT_RWOV",             0,       0,    99},
    {30038, L"BORDER_PERCENT_RNOV",             0,       0,    99},
    {30039, L"KERNEL_SHAPE_PUPP",               0,       0,    2},
    {30040, L"UNIPOINTS_PERCENTAGE",            0,       0,    100},
    {30041, L"UNIPOINTS_BANDWIDTH",             0,       0,    1000},
    {30042, L"UNIPOINTS_CELL_DISTANCE",         0,       0,    0},
    {30043, L"XMWKW_BANDWIDTH",                 0,       0,    0},
    {30044, L"XMWKW_KERNEL_SHAPE",              100,     0,    0},
    {30045, L"UNIPOINTS_KERNEL_FUNCTION",       0,       0,    0},
    {30046, L"UNIPOINTS_INTENSITY_TYPE",        1,       0,    100},
    {30047, L"UNIPOINTS_KERNEL_TYPE",           0,       0,    0},
};

[[noreturn]] void ThrowBadNumericId(std::int32_t id) {
  throw std::runtime_error((boost::format("Bad numeric property id: %d") % id).str());
}

// A stored value as an int, truncated toward zero. The value may come from a
// model file and be anything a double holds; converting NaN or a value beyond
// the int range with a plain cast is undefined behaviour, so such values are
// mapped instead: NaN reads as 0 and out-of-range values saturate at the
// nearest int limit.
std::int32_t TruncateToInt(double value) {
  using Limits = std::numeric_limits<std::int32_t>;
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::shared_ptr<INumerics> CreateNumerics() { return std::make_shared<CNumerics>(); }

CNumerics::CNumerics() : numerics_(kNumericSlots) {
  for (const NumericRow& row : kNumericRows) {
    numerics_[row.id - NUMERIC_ID_BASE] =
        std::make_shared<CParameter_Numeric>(row.name, row.value, row.minimum, row.maximum);
    ids_.push_back(row.id);
  }
}

CParameter_Numeric* CNumerics::Find(std::int32_t id) const {
  const auto slot = SlotOfId(id, NUMERIC_ID_BASE, numerics_.size());
  return slot ? numerics_[*slot].get() : nullptr;
}

CParameter_Numeric* CNumerics::FindRanged(std::int32_t id) const {
  const auto slot = SlotOfId(id, NUMERIC_ID_BASE, numerics_.size());
  return slot && *slot != 0 ? numerics_[*slot].get() : nullptr;
}

bool CNumerics::IsModified() { return modified_; }

int CNumerics::SetDouble(std::int32_t id, double value) {
  CParameter_Numeric* numeric = Find(id);
  if (!numeric) return STATUS_BAD_NUMERIC_ID;
  try {
    numeric->SetValue(value);
  } catch (...) {
    return STATUS_BAD_NUMERIC_ID;
  }
  return STATUS_OK;
}

int CNumerics::SetInt(std::int32_t id, std::int32_t value) {
  return SetDouble(id, static_cast<double>(value));
}

int CNumerics::GetDouble(std::int32_t id, double& value) {
  const CParameter_Numeric* numeric = Find(id);
  if (!numeric) return STATUS_BAD_NUMERIC_ID;
  value = numeric->GetValue();
  return STATUS_OK;
}

int CNumerics::GetInt(std::int32_t id, std::int32_t& value) {
  const CParameter_Numeric* numeric = Find(id);
  if (!numeric) return STATUS_BAD_NUMERIC_ID;
  value = TruncateToInt(numeric->GetValue());
  return STATUS_OK;
}

void CNumerics::SetIntOrThrow(std::int32_t id, std::int32_t value) {
  if (SetInt(id, value) != STATUS_OK) ThrowBadNumericId(id);
}

void CNumerics::SetDoubleOrThrow(std::int32_t id, double value) {
  if (SetDouble(id, value) != STATUS_OK) ThrowBadNumericId(id);
}

std::int32_t CNumerics::GetIntValue(std::int32_t id) {
  std::int32_t value = 0;
  if (GetInt(id, value) != STATUS_OK) ThrowBadNumericId(id);
  return value;
}

double CNumerics::GetDoubleValue(std::int32_t id) {
  double value = 0.0;
  if (GetDouble(id, value) != STATUS_OK) ThrowBadNumericId(id);
  return value;
}

int CNumerics::GetRange(std::int32_t id, double& minimum, double& maximum) {
  const CParameter_Numeric* numeric = FindRanged(id);
  if (!numeric) return STATUS_FAILED;
  minimum = numeric->GetMinimum();
  maximum = numeric->GetMaximum();
  return STATUS_OK;
}

int CNumerics::GetIntRange(std::int32_t id, std::int32_t& minimum, std::int32_t& maximum) {
  const CParameter_Numeric* numeric = FindRanged(id);
  if (!numeric) return STATUS_FAILED;
  // Truncates toward zero; a bound beyond the int range throws boost's
  // negative or positive overflow.
  const std::int32_t low = boost::numeric_cast<std::int32_t>(numeric->GetMinimum());
  const std::int32_t high = boost::numeric_cast<std::int32_t>(numeric->GetMaximum());
  minimum = low;
  maximum = high;
  return STATUS_OK;
}

int CNumerics::InRange(std::int32_t id, const double& value, bool& inRange) {
  const CParameter_Numeric* numeric = FindRanged(id);
  if (!numeric) return STATUS_FAILED;
  inRange = numeric->GetMinimum() <= value && value <= numeric->GetMaximum();
  return STATUS_OK;
}

int CNumerics::IntInRange(std::int32_t id, const std::int32_t& value, bool& inRange) {
  const double asDouble = static_cast<double>(value);
  return InRange(id, asDouble, inRange);
}

std::wstring CNumerics::NameById(std::int32_t id) {
  const std::int32_t index = IndexOfIdOrIndex(id, NUMERIC_ID_BASE);
  if (!IndexInTable(index, numerics_.size()) || !numerics_[index]) return BAD_ID_TEXT;
  return numerics_[index]->GetName();
}

const std::vector<std::int32_t>& CNumerics::GetIds() { return ids_; }

}  // namespace plx
