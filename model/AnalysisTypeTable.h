#pragma once
// What each analysis type is, written once: its name, the option that
// switches each of its four levels on, what its runs write, the line the run
// dialog shows for it, whether it takes several rasters and the settings it
// reads (each declared in model/SettingDeclaration). The consistency check,
// the run dialog, the run settings, the engines and the tests all read this
// table; nothing else lists these facts.

#include <cstdint>

namespace plx {

// What a run of the type writes.
enum class AnalysisOutput {
  // Result sets of patch, class and landscape metrics (whole maps, tiles,
  // points and random windows).
  kResultSets,
  // Class and landscape metric grids, one value per window centre.
  kWindowGrids,
  // Cell (kernel) metric grids.
  kKernelGrids,
};

// The most settings of its own one analysis type reads.
constexpr int kMaxTypeSettings = 16;

struct AnalysisTypeEntry {
  std::int32_t type;
  // The short name the type goes by in the code (NSTD, XMWA, ...).
  const wchar_t* name;
  // The options of the cell, patch, class and landscape levels;
  // option::UNAVAILABLE_LEVEL_STATS for a level the type never reports.
  std::int32_t levelOptions[4];
  AnalysisOutput output;
  // The sampling strategy as the run dialog's summary shows it.
  const wchar_t* summary;
  // Whether a run takes a batch list of several rasters; the others refuse
  // any number but one.
  bool severalRasters;
  // The ids of the settings the type reads besides those every type reads,
  // in the order the consistency check judges them; 0 after the last. Each is
  // declared with its rule in model/SettingDeclaration.
  std::int32_t settings[kMaxTypeSettings];
};

// The entry of the analysis type, or nullptr for a number that is no type.
const AnalysisTypeEntry* FindAnalysisType(std::int32_t type);

// The entries in type order, for whoever walks them all.
const AnalysisTypeEntry* AnalysisTypesBegin();
const AnalysisTypeEntry* AnalysisTypesEnd();

// Whether the level (LEVEL_CELL .. LEVEL_LANDSCAPE) of the entry has an
// option; the levels without one are never reported.
bool HasLevel(const AnalysisTypeEntry& entry, std::int32_t level);

// The option of that level (LEVEL_CELL .. LEVEL_LANDSCAPE).
std::int32_t LevelOption(const AnalysisTypeEntry& entry, std::int32_t level);

// Whether the type's cell level is the kernel metrics; the other types
// compute no cell metric whatever their cell option says.
bool ComputesKernelMetrics(const AnalysisTypeEntry& entry);

// Whether the type computes metrics of the level (LEVEL_CELL ..
// LEVEL_LANDSCAPE): it has the level, and the cell level is the kernel
// types' alone, which have no other.
bool ComputesLevel(const AnalysisTypeEntry& entry, std::int32_t level);

// Whether no analysis type computes the metric: the catalogue keeps the slots
// of three that no engine writes (xTRAVERSABILITY, lCPLAND, lCONNECTEDNESS),
// since model files store selections by id.
bool NeverComputed(std::int32_t metricId);

}  // namespace plx
