#include "model/CNumerics.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <boost/format.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include "core/PlxConstants.h"
#include "model/ParameterIds.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"

namespace plx {

namespace {

bool IsNumeric(const SettingDeclaration& s) { return s.kind == SettingKind::kWhole || s.kind == SettingKind::kNumber; }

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

// The numerics as their declarations give them, in their order. The ranges
// are data for the range queries only. clTHRESHOLD_DISTANCE is registered
// twice (same slot, same values): stored models list it twice, and the id list
// keeps both entries.
CNumerics::CNumerics() : numerics_(SettingSlots(SettingKind::kNumber, NUMERIC_ID_BASE)) {
  for (const SettingDeclaration* s = SettingsBegin(); s != SettingsEnd(); ++s) {
    if (!IsNumeric(*s)) continue;
    numerics_[s->id - NUMERIC_ID_BASE] =
        std::make_shared<CParameter_Numeric>(s->name, s->defaultValue, s->listedMinimum, s->listedMaximum);
    ids_.push_back(s->id);
    if (s->id == numeric::clTHRESHOLD_DISTANCE) ids_.push_back(numeric::clTHRESHOLD_DISTANCE_SECOND_ENTRY);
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
