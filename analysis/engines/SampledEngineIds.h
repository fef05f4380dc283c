/*
 * Holds plain compile-time numbers in three namespaces, one for each kind of setting: numeric
 * values from 30017, options from 50023 and texts from 60007. The numbering has gaps and its order
 * differs between engines, so an id has to be named and cannot be computed from another engine's
 * id.
 */
#pragma once
// The parameter ids the sampled engines read, under the names the model
// lists them by.

#include <cstdint>

namespace plx {

namespace numeric {
constexpr std::int32_t KERNEL_SHAPE_RNOV = 30017;
constexpr std::int32_t KERNEL_SHAPE_RWOV = 30018;
constexpr std::int32_t TILE_SIZE_XUNI = 30019;
constexpr std::int32_t BORDER_PERCENT_XUNI = 30020;
constexpr std::int32_t KERNEL_SQUARE_SIDE_RNOV = 30024;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_RNOV = 30025;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_RNOV = 30026;
constexpr std::int32_t KERNEL_SQUARE_SIDE_RWOV = 30027;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_RWOV = 30028;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_RWOV = 30029;
constexpr std::int32_t SAMPLE_COUNT_RNOV = 30030;
constexpr std::int32_t SAMPLE_COUNT_RWOV = 30031;
// The PUPP sizes run circle, hexagon, square, while RNOV and RWOV run square, circle, hexagon. An
// offset from the first size id therefore picks a different shape for PUPP.
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_PUPP = 30032;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_PUPP = 30033;
constexpr std::int32_t KERNEL_SQUARE_SIDE_PUPP = 30034;
constexpr std::int32_t BORDER_PERCENT_PUPP = 30035;
// RWOV comes before RNOV here, the reverse of the shape and sample count ids.
constexpr std::int32_t BORDER_PERCENT_RWOV = 30037;
constexpr std::int32_t BORDER_PERCENT_RNOV = 30038;
constexpr std::int32_t KERNEL_SHAPE_PUPP = 30039;
}  // namespace numeric

namespace option {
constexpr std::int32_t DO_XUPT_CELL_LEVEL_STATS = 50023;
constexpr std::int32_t DO_XUPT_PATCH_LEVEL_STATS = 50024;
constexpr std::int32_t DO_XUPT_CLASS_LEVEL_STATS = 50025;
constexpr std::int32_t DO_XUPT_LANDS_LEVEL_STATS = 50026;
constexpr std::int32_t DO_XUNI_CELL_LEVEL_STATS = 50027;
constexpr std::int32_t DO_XUNI_PATCH_LEVEL_STATS = 50028;
constexpr std::int32_t DO_XUNI_CLASS_LEVEL_STATS = 50029;
constexpr std::int32_t DO_XUNI_LANDS_LEVEL_STATS = 50030;
// The PUPP levels are not consecutive: 50034 is skipped between cell and patch, so cell id + 1
// does not give the patch option as it does for the other four engines.
constexpr std::int32_t DO_PUPP_CELL_LEVEL_STATS = 50033;
constexpr std::int32_t DO_PUPP_PATCH_LEVEL_STATS = 50035;
constexpr std::int32_t DO_PUPP_CLASS_LEVEL_STATS = 50036;
constexpr std::int32_t DO_PUPP_LANDS_LEVEL_STATS = 50037;
constexpr std::int32_t DO_RNOV_CELL_LEVEL_STATS = 50038;
constexpr std::int32_t DO_RNOV_PATCH_LEVEL_STATS = 50039;
constexpr std::int32_t DO_RNOV_CLASS_LEVEL_STATS = 50040;
constexpr std::int32_t DO_RNOV_LANDS_LEVEL_STATS = 50041;
constexpr std::int32_t DO_RWOV_CELL_LEVEL_STATS = 50042;
constexpr std::int32_t DO_RWOV_PATCH_LEVEL_STATS = 50043;
constexpr std::int32_t DO_RWOV_CLASS_LEVEL_STATS = 50044;
constexpr std::int32_t DO_RWOV_LANDS_LEVEL_STATS = 50045;
constexpr std::int32_t PUPP_USE_GRID = 50046;
}  // namespace option

namespace text {
constexpr std::int32_t PUPP_GRID_INFO = 60007;
constexpr std::int32_t PUPP_TABLE_PATH = 60008;
constexpr std::int32_t XUPT_GRID_INFO = 60009;
}  // namespace text

}  // namespace plx
