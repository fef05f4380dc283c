#pragma once
// The parameter ids the cell-level kernel engines read, by the names the
// model gives them (metrics by internal name).

#include <cstdint>

namespace plx {

namespace metric {
constexpr std::int32_t xCONDUCTANCE = 10378;
constexpr std::int32_t xKSIMI = 10379;
constexpr std::int32_t xKDIVI = 10380;
constexpr std::int32_t xKEDI = 10381;
constexpr std::int32_t xKCWEDI = 10382;
}  // namespace metric

namespace option {
constexpr std::int32_t UNAVAILABLE_LEVEL_STATS = 50047;
constexpr std::int32_t xUSE_SOURCE_PROBABILITY_TABLE = 50048;
constexpr std::int32_t xUSE_SOURCE_PROBABILITY_GRID = 50049;
constexpr std::int32_t xUSE_SOURCE_PROBABILITY_NONE = 50050;
constexpr std::int32_t xUSE_RESISTANCE_TABLE = 50051;
constexpr std::int32_t xUSE_RESISTANCE_GRID = 50052;
constexpr std::int32_t DO_UNIK_CELL_LEVEL_STATS = 50053;
constexpr std::int32_t DO_XMWK_CELL_LEVEL_STATS = 50054;
}  // namespace option

namespace numeric {
constexpr std::int32_t UNIPOINTS_PERCENTAGE = 30040;
constexpr std::int32_t UNIPOINTS_BANDWIDTH = 30041;
constexpr std::int32_t UNIPOINTS_CELL_DISTANCE = 30042;
constexpr std::int32_t UNIPOINTS_KERNEL_FUNCTION = 30045;
constexpr std::int32_t UNIPOINTS_INTENSITY_TYPE = 30046;
constexpr std::int32_t UNIPOINTS_KERNEL_TYPE = 30047;
}  // namespace numeric

namespace text {
constexpr std::int32_t XCELL_CONNECTEDNESS_PROBABILITY_TABLE = 60010;
constexpr std::int32_t XCELL_CONNECTEDNESS_PROBABILITY_GRID = 60011;
constexpr std::int32_t XCELL_CONNECTEDNESS_RESISTANCE_TABLE = 60012;
constexpr std::int32_t XCELL_CONNECTEDNESS_RESISTANCE_GRID = 60013;
}  // namespace text

}  // namespace plx
