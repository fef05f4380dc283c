/*
 * Keeps one constant table with a row for each analysis type and answers questions about a row;
 * nothing in it changes while the program runs. A caller fetches a row by number with
 * FindAnalysisType, or walks them from AnalysisTypesBegin to AnalysisTypesEnd, and passes it to
 * the level functions. LevelOption is their base: HasLevel compares its answer with the
 * placeholder for no option, and ComputesLevel combines HasLevel with the kind of output. The
 * place of a row and the order of its four level options both serve as indexes, so neither can be
 * rearranged freely.
 */
#include "model/AnalysisTypeTable.h"

#include <iterator>

#include "core/PlxConstants.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

// Stands in a row for a level the type never reports. HasLevel tells levels apart by this value
// alone, so it must differ from the id of every real level option.
constexpr std::int32_t kNone = option::UNAVAILABLE_LEVEL_STATS;

// In type order: FindAnalysisType indexes it by type. The types of patch,
// class and landscape metrics read the edge depth of core areas (a table or
// one fixed depth); those whose result sets are saved when the run ends read
// the automatic save and its base path.
const AnalysisTypeEntry kTypes[] = {
    {ANALYSIS_NSTD,
     L"NSTD",
     {option::DO_NSTD_CELL_LEVEL_STATS, option::DO_NSTD_PATCH_LEVEL_STATS, option::DO_NSTD_CLASS_LEVEL_STATS,
      option::DO_NSTD_LANDS_LEVEL_STATS},
     AnalysisOutput::kResultSets,
     L": No sampling",
     true,
     {option::pclEDGE_DEPTH_FIXED_USE, numeric::pclEDGE_DEPTH_FIXED_VAL, text::pclTABLE_PATH_EDGE_DEPTH,
      option::GENERATE_PATCH_ID_FILE, option::AUTO_SAVE_RESULTS, text::OUTPUT_FOLDER_PATH}},
    {ANALYSIS_XMWA,
     L"XMWA",
     {kNone, kNone, option::DO_XMWA_CLASS_LEVEL_STATS, option::DO_XMWA_LANDS_LEVEL_STATS},
     AnalysisOutput::kWindowGrids,
     L": Exhaustive sampling - Moving window",
     false,
     {numeric::KERNEL_SHAPE_XMWA, numeric::KERNEL_SQUARE_SIDE_XMWA, numeric::KERNEL_CIRCLE_RADIUS_XMWA,
      numeric::BORDER_PERCENT_XMWA, option::pclEDGE_DEPTH_FIXED_USE, numeric::pclEDGE_DEPTH_FIXED_VAL,
      text::pclTABLE_PATH_EDGE_DEPTH}},
    {ANALYSIS_XUPT,
     L"XUPT",
     {option::DO_XUPT_CELL_LEVEL_STATS, option::DO_XUPT_PATCH_LEVEL_STATS, option::DO_XUPT_CLASS_LEVEL_STATS,
      option::DO_XUPT_LANDS_LEVEL_STATS},
     AnalysisOutput::kResultSets,
     L": Exhaustive sampling - User provided tiles",
     true,
     {text::XUPT_GRID_INFO, option::pclEDGE_DEPTH_FIXED_USE, numeric::pclEDGE_DEPTH_FIXED_VAL,
      text::pclTABLE_PATH_EDGE_DEPTH, option::AUTO_SAVE_RESULTS, text::OUTPUT_FOLDER_PATH}},
    {ANALYSIS_XUNI,
     L"XUNI",
     {option::DO_XUNI_CELL_LEVEL_STATS, option::DO_XUNI_PATCH_LEVEL_STATS, option::DO_XUNI_CLASS_LEVEL_STATS,
      option::DO_XUNI_LANDS_LEVEL_STATS},
     AnalysisOutput::kResultSets,
     L": Exhaustive sampling - Uniform tiles",
     false,
     {numeric::TILE_SIZE_XUNI, numeric::BORDER_PERCENT_XUNI, option::pclEDGE_DEPTH_FIXED_USE,
      numeric::pclEDGE_DEPTH_FIXED_VAL, text::pclTABLE_PATH_EDGE_DEPTH, option::AUTO_SAVE_RESULTS,
      text::OUTPUT_FOLDER_PATH}},
    {ANALYSIS_PUPP,
     L"PUPP",
     {option::DO_PUPP_CELL_LEVEL_STATS, option::DO_PUPP_PATCH_LEVEL_STATS, option::DO_PUPP_CLASS_LEVEL_STATS,
      option::DO_PUPP_LANDS_LEVEL_STATS},
     AnalysisOutput::kResultSets,
     L": Partial sampling - User provided points",
     false,
     {option::PUPP_USE_GRID, text::PUPP_GRID_INFO, text::PUPP_TABLE_PATH, numeric::KERNEL_SHAPE_PUPP,
      numeric::KERNEL_SQUARE_SIDE_PUPP, numeric::KERNEL_CIRCLE_RADIUS_PUPP, numeric::BORDER_PERCENT_PUPP,
      option::pclEDGE_DEPTH_FIXED_USE, numeric::pclEDGE_DEPTH_FIXED_VAL, text::pclTABLE_PATH_EDGE_DEPTH,
      option::AUTO_SAVE_RESULTS, text::OUTPUT_FOLDER_PATH}},
    {ANALYSIS_RWOV,
     L"RWOV",
     {option::DO_RWOV_CELL_LEVEL_STATS, option::DO_RWOV_PATCH_LEVEL_STATS, option::DO_RWOV_CLASS_LEVEL_STATS,
      option::DO_RWOV_LANDS_LEVEL_STATS},
     AnalysisOutput::kResultSets,
     L": Partial sampling - Random points with overlap",
     false,
     {numeric::KERNEL_SHAPE_RWOV, numeric::KERNEL_SQUARE_SIDE_RWOV, numeric::KERNEL_CIRCLE_RADIUS_RWOV,
      numeric::BORDER_PERCENT_RWOV, numeric::SAMPLE_COUNT_RWOV, option::pclEDGE_DEPTH_FIXED_USE,
      numeric::pclEDGE_DEPTH_FIXED_VAL, text::pclTABLE_PATH_EDGE_DEPTH, option::AUTO_SAVE_RESULTS,
      text::OUTPUT_FOLDER_PATH}},
    {ANALYSIS_RNOV,
     L"RNOV",
     {option::DO_RNOV_CELL_LEVEL_STATS, option::DO_RNOV_PATCH_LEVEL_STATS, option::DO_RNOV_CLASS_LEVEL_STATS,
      option::DO_RNOV_LANDS_LEVEL_STATS},
     AnalysisOutput::kResultSets,
     L": Partial sampling - Random points without overlap",
     false,
     {numeric::KERNEL_SHAPE_RNOV, numeric::KERNEL_SQUARE_SIDE_RNOV, numeric::KERNEL_CIRCLE_RADIUS_RNOV,
      numeric::BORDER_PERCENT_RNOV, numeric::SAMPLE_COUNT_RNOV, option::pclEDGE_DEPTH_FIXED_USE,
      numeric::pclEDGE_DEPTH_FIXED_VAL, text::pclTABLE_PATH_EDGE_DEPTH, option::AUTO_SAVE_RESULTS,
      text::OUTPUT_FOLDER_PATH}},
    {ANALYSIS_UNIK,
     L"UNIK",
     {option::DO_UNIK_CELL_LEVEL_STATS, kNone, kNone, kNone},
     AnalysisOutput::kKernelGrids,
     L": Partial sampling - Uniform points",
     false,
     // The lattice of sample cells (its intensity, percentage and distance),
     // then the kernel and the sources of probabilities and resistances.
     {numeric::UNIPOINTS_INTENSITY_TYPE, numeric::UNIPOINTS_PERCENTAGE, numeric::UNIPOINTS_CELL_DISTANCE,
      numeric::UNIPOINTS_KERNEL_TYPE, numeric::UNIPOINTS_KERNEL_FUNCTION, numeric::UNIPOINTS_BANDWIDTH,
      option::xUSE_SOURCE_PROBABILITY_TABLE, option::xUSE_SOURCE_PROBABILITY_GRID, option::xUSE_SOURCE_PROBABILITY_NONE,
      text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, text::XCELL_CONNECTEDNESS_PROBABILITY_GRID,
      option::xUSE_RESISTANCE_TABLE, option::xUSE_RESISTANCE_GRID, text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE,
      text::XCELL_CONNECTEDNESS_RESISTANCE_GRID}},
    {ANALYSIS_XMWK,
     L"XMWK",
     {option::DO_XMWK_CELL_LEVEL_STATS, kNone, kNone, kNone},
     AnalysisOutput::kKernelGrids,
     L": Exhaustive sampling - Moving window with kernel weighting",
     false,
     // The kernel and the sources, as the uniform points: every cell is a
     // sample cell, so no lattice is read.
     {numeric::UNIPOINTS_KERNEL_TYPE, numeric::UNIPOINTS_KERNEL_FUNCTION, numeric::UNIPOINTS_BANDWIDTH,
      option::xUSE_SOURCE_PROBABILITY_TABLE, option::xUSE_SOURCE_PROBABILITY_GRID, option::xUSE_SOURCE_PROBABILITY_NONE,
      text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, text::XCELL_CONNECTEDNESS_PROBABILITY_GRID,
      option::xUSE_RESISTANCE_TABLE, option::xUSE_RESISTANCE_GRID, text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE,
      text::XCELL_CONNECTEDNESS_RESISTANCE_GRID}},
};

}  // namespace

// The number is a position counted from 1: type 1 is the first row, type 9 the last, and 0 or 10
// gives nullptr. The row's own type field is not compared, so a new row has to stand at the place
// its number says. The pointer leads into the static table and is not to be freed.
const AnalysisTypeEntry* FindAnalysisType(std::int32_t type) {
  if (type < 1 || type > static_cast<std::int32_t>(std::size(kTypes))) return nullptr;
  return &kTypes[type - 1];
}

// The range is half open, as for a standard container. Within a row, settings left unlisted are
// filled with 0 by the language, and that 0 is the end mark: UNIK lists 15 of the 16 places, so
// one 0 remains. A row that used all 16 would have no end mark, and a reader would have to stop at
// kMaxTypeSettings.
const AnalysisTypeEntry* AnalysisTypesBegin() { return std::begin(kTypes); }
const AnalysisTypeEntry* AnalysisTypesEnd() { return std::end(kTypes); }

// A level outside the four gets the placeholder instead of an index beyond the array. The
// subtraction needs the level constants to be consecutive in the order cell, patch, class,
// landscape, as the rows list them.
std::int32_t LevelOption(const AnalysisTypeEntry& entry, std::int32_t level) {
  if (level < LEVEL_CELL || level > LEVEL_LANDSCAPE) return kNone;
  return entry.levelOptions[level - LEVEL_CELL];
}

// Tells only that an option exists, not that it is switched on; GetAnalysisNeeds asks the model
// for that as well. A level out of range gives false, through LevelOption.
bool HasLevel(const AnalysisTypeEntry& entry, std::int32_t level) { return LevelOption(entry, level) != kNone; }

// Judged by the output kind, not by type number, so a new row with kernel grids is treated as a
// kernel type at once. In the table these are UNIK and XMWK.
bool ComputesKernelMetrics(const AnalysisTypeEntry& entry) { return entry.output == AnalysisOutput::kKernelGrids; }

// Comparing the two truth values lets the cell level through for kernel types only, and the other
// levels for the rest only. The cell level of UNIK passes (true == true) and that of NSTD fails
// (true == false); the class level of XMWA passes (false == false), while its patch level already
// fails at HasLevel.
bool ComputesLevel(const AnalysisTypeEntry& entry, std::int32_t level) {
  return HasLevel(entry, level) && (level == LEVEL_CELL) == ComputesKernelMetrics(entry);
}

// Expects a full metric id, METRIC_ID_BASE plus the catalogue index, as its callers build it.
// SelectedMetricNames takes this function as its pick argument, so the signature has to keep to
// that pointer type.
bool NeverComputed(std::int32_t metricId) {
  return metricId == metric::xTRAVERSABILITY || metricId == metric::lCPLAND || metricId == metric::lCONNECTEDNESS;
}

}  // namespace plx
