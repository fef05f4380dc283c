/*
 * Turns persistent parameter ids into table slots by subtracting the base of their kind, and
 * rejects values that fall outside the range.
 */
#include "model/ParameterIds.h"

#include <boost/numeric/conversion/cast.hpp>

namespace plx {

std::optional<std::size_t> SlotOfId(std::int32_t id, std::int32_t base, std::size_t slotCount) {
  // 64-bit arithmetic: id - base overflows a 32-bit int for ids near its limits.
  const std::int64_t slot = static_cast<std::int64_t>(id) - base;
  if (slot < 0 || static_cast<std::uint64_t>(slot) >= slotCount) return std::nullopt;
  return static_cast<std::size_t>(slot);
}

std::int32_t IndexOfIdOrIndex(std::int32_t id, std::int32_t base) {
  const std::int64_t offset = static_cast<std::int64_t>(id) - base;
  // With base 10000, id 10235 gives 235 here; a bare 235 gives an offset of -9765 and falls
  // through to the next test.
  if (offset >= 0 && offset <= 9999) return static_cast<std::int32_t>(offset);
  if (id >= 0 && id <= 9999) return id;
  throw "Bad id or index";
}

bool IndexInTable(std::int32_t index, std::size_t slotCount) {
  const std::int32_t count = boost::numeric_cast<std::int32_t>(slotCount);
  return index >= 0 && index < count;
}

}  // namespace plx
