#pragma once
// Parameter ids. Every setting of a model is addressed by a fixed id; each kind
// of parameter has a base, and the id minus the base is the slot of the
// parameter in its set's table.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace plx {

constexpr std::int32_t METRIC_ID_BASE = 10000;
constexpr std::int32_t NUMERIC_ID_BASE = 30000;
constexpr std::int32_t OPTION_ID_BASE = 50000;
constexpr std::int32_t STRING_ID_BASE = 60000;

// Answered by the name lookups for an id that names no parameter.
inline constexpr wchar_t BAD_ID_TEXT[] = L"BAD_ID_VALUE";

// The slot that an id addresses in a table of `slotCount` slots (id minus
// base), or nothing when the id lies outside the table. Safe for every id,
// however far from the base.
std::optional<std::size_t> SlotOfId(std::int32_t id, std::int32_t base, std::size_t slotCount);

// The index an id or a bare index stands for, as the name lookups and the
// metric set read it: id - base when that lies in 0..9999, otherwise the value
// itself when it lies in 0..9999. Anything else throws the bare narrow text
// "Bad id or index" (a const char*, which callers of the lookups catch as such).
std::int32_t IndexOfIdOrIndex(std::int32_t id, std::int32_t base);

// Whether `index` addresses a slot of a table of `slotCount` slots; the count
// is converted to a signed 32-bit value with an overflow check first.
bool IndexInTable(std::int32_t index, std::size_t slotCount);

}  // namespace plx
