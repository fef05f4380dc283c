/*
 * Groups the ids in three namespaces whose ranges do not overlap: option ids begin with 50,
 * numeric ids with 30 and text ids with 60, so a bare id already tells its namespace. One subject
 * can have ids in all three, as the edge depth has with 50009, 30005 and 60001. The values are
 * plain constants with no computed relation between them. Sequences that look regular break off in
 * places, so use the names and never derive one id from another.
 */
#pragma once
// Parameter ids of the model that the settings panels read and write, named
// as the model lists its parameters.

#include <cstdint>

namespace plx {

namespace option {
constexpr std::int32_t pclEDGE_DEPTH_FIXED_USE = 50009;
constexpr std::int32_t AUTO_SAVE_RESULTS = 50017;
constexpr std::int32_t GENERATE_PATCH_ID_FILE = 50018;
// For NSTD the four levels run on in the order CELL, PATCH, CLASS, LANDS, here 50019 to 50022.
// XUPT (from 50023), XUNI (from 50027), RNOV (from 50038) and RWOV (from 50042) keep the same
// order.
constexpr std::int32_t DO_NSTD_CELL_LEVEL_STATS = 50019;
constexpr std::int32_t DO_NSTD_PATCH_LEVEL_STATS = 50020;
constexpr std::int32_t DO_NSTD_CLASS_LEVEL_STATS = 50021;
constexpr std::int32_t DO_NSTD_LANDS_LEVEL_STATS = 50022;
constexpr std::int32_t DO_XUPT_CELL_LEVEL_STATS = 50023;
constexpr std::int32_t DO_XUPT_PATCH_LEVEL_STATS = 50024;
constexpr std::int32_t DO_XUPT_CLASS_LEVEL_STATS = 50025;
constexpr std::int32_t DO_XUPT_LANDS_LEVEL_STATS = 50026;
constexpr std::int32_t DO_XUNI_CELL_LEVEL_STATS = 50027;
constexpr std::int32_t DO_XUNI_PATCH_LEVEL_STATS = 50028;
constexpr std::int32_t DO_XUNI_CLASS_LEVEL_STATS = 50029;
constexpr std::int32_t DO_XUNI_LANDS_LEVEL_STATS = 50030;
// The XMWA and PUPP ids interleave, so first id plus level fails here: PUPP CELL is 50033, but
// 50033 + 1 is the LANDS id of XMWA, and PUPP PATCH is 50035.
constexpr std::int32_t DO_XMWA_CLASS_LEVEL_STATS = 50032;
constexpr std::int32_t DO_PUPP_CELL_LEVEL_STATS = 50033;
constexpr std::int32_t DO_XMWA_LANDS_LEVEL_STATS = 50034;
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
constexpr std::int32_t xUSE_RESISTANCE_TABLE = 50051;
constexpr std::int32_t xUSE_RESISTANCE_GRID = 50052;
constexpr std::int32_t DO_UNIK_CELL_LEVEL_STATS = 50053;
}  // namespace option

namespace numeric {
constexpr std::int32_t pclEDGE_DEPTH_FIXED_VAL = 30005;
constexpr std::int32_t NEIGHBORHOOD_RULE = 30010;
constexpr std::int32_t ANALYSIS_TYPE = 30015;
constexpr std::int32_t KERNEL_SHAPE_XMWA = 30016;
constexpr std::int32_t KERNEL_SHAPE_RNOV = 30017;
constexpr std::int32_t KERNEL_SHAPE_RWOV = 30018;
constexpr std::int32_t TILE_SIZE_XUNI = 30019;
constexpr std::int32_t BORDER_PERCENT_XUNI = 30020;
// XMWA orders its kernel sizes square, circle, hexagon. RNOV and RWOV follow with square and
// circle only, and the numbers 30026 and 30029 stay unassigned in this list.
constexpr std::int32_t KERNEL_SQUARE_SIDE_XMWA = 30021;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_XMWA = 30022;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_XMWA = 30023;
constexpr std::int32_t KERNEL_SQUARE_SIDE_RNOV = 30024;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_RNOV = 30025;
constexpr std::int32_t KERNEL_SQUARE_SIDE_RWOV = 30027;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_RWOV = 30028;
constexpr std::int32_t SAMPLE_COUNT_RNOV = 30030;
constexpr std::int32_t SAMPLE_COUNT_RWOV = 30031;
// PUPP orders its sizes circle, hexagon, square, unlike XMWA: offset 0 from the first size id is
// the circle radius here but the square side there.
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_PUPP = 30032;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_PUPP = 30033;
constexpr std::int32_t KERNEL_SQUARE_SIDE_PUPP = 30034;
// These four run in the order PUPP, XMWA, RWOV, RNOV, which differs from the order of the kernel
// shapes above; the border of XUNI stands apart at 30020.
constexpr std::int32_t BORDER_PERCENT_PUPP = 30035;
constexpr std::int32_t BORDER_PERCENT_XMWA = 30036;
constexpr std::int32_t BORDER_PERCENT_RWOV = 30037;
constexpr std::int32_t BORDER_PERCENT_RNOV = 30038;
constexpr std::int32_t KERNEL_SHAPE_PUPP = 30039;
constexpr std::int32_t UNIPOINTS_PERCENTAGE = 30040;
constexpr std::int32_t UNIPOINTS_BANDWIDTH = 30041;
constexpr std::int32_t UNIPOINTS_CELL_DISTANCE = 30042;
constexpr std::int32_t UNIPOINTS_KERNEL_FUNCTION = 30045;
constexpr std::int32_t UNIPOINTS_INTENSITY_TYPE = 30046;
constexpr std::int32_t UNIPOINTS_KERNEL_TYPE = 30047;
}  // namespace numeric

namespace text {
constexpr std::int32_t pclTABLE_PATH_EDGE_DEPTH = 60001;
constexpr std::int32_t pclTABLE_PATH_EDGE_CONTRAST = 60002;
constexpr std::int32_t pclTABLE_PATH_SIMILARITY = 60003;
constexpr std::int32_t pclTABLE_PATH_CLASS_DESCRIPTORS = 60005;
constexpr std::int32_t OUTPUT_FOLDER_PATH = 60006;
constexpr std::int32_t PUPP_GRID_INFO = 60007;
constexpr std::int32_t PUPP_TABLE_PATH = 60008;
constexpr std::int32_t XUPT_GRID_INFO = 60009;
constexpr std::int32_t XCELL_CONNECTEDNESS_RESISTANCE_TABLE = 60012;
constexpr std::int32_t XCELL_CONNECTEDNESS_RESISTANCE_GRID = 60013;
}  // namespace text

}  // namespace plx
