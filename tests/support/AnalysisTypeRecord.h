#pragma once
// The nine analysis types written out by hand, the record the table of
// analysis types and the level flags are checked against. Options are given by
// name and looked up in the model's option set, so a wrong id in the code
// cannot be copied into the tests.

#include <array>
#include <cstdint>

#include "model/AnalysisTypeTable.h"

namespace plxtest {

struct AnalysisTypeRecord {
  std::int32_t type;
  const wchar_t* name;
  // cell, patch, class, landscape; empty: the type never reports that level
  std::array<const wchar_t*, 4> options;
  plx::AnalysisOutput output;
  const wchar_t* summary;
};

inline const AnalysisTypeRecord kAnalysisTypeRecords[] = {
    {1, L"NSTD",
     {L"DO_NSTD_CELL_LEVEL_STATS", L"DO_NSTD_PATCH_LEVEL_STATS", L"DO_NSTD_CLASS_LEVEL_STATS",
      L"DO_NSTD_LANDS_LEVEL_STATS"},
     plx::AnalysisOutput::kResultSets, L": No sampling"},
    {2, L"XMWA", {L"", L"", L"DO_XMWA_CLASS_LEVEL_STATS", L"DO_XMWA_LANDS_LEVEL_STATS"},
     plx::AnalysisOutput::kWindowGrids, L": Exhaustive sampling - Moving window"},
    {3, L"XUPT",
     {L"DO_XUPT_CELL_LEVEL_STATS", L"DO_XUPT_PATCH_LEVEL_STATS", L"DO_XUPT_CLASS_LEVEL_STATS",
      L"DO_XUPT_LANDS_LEVEL_STATS"},
     plx::AnalysisOutput::kResultSets, L": Exhaustive sampling - User provided tiles"},
    {4, L"XUNI",
     {L"DO_XUNI_CELL_LEVEL_STATS", L"DO_XUNI_PATCH_LEVEL_STATS", L"DO_XUNI_CLASS_LEVEL_STATS",
      L"DO_XUNI_LANDS_LEVEL_STATS"},
     plx::AnalysisOutput::kResultSets, L": Exhaustive sampling - Uniform tiles"},
    {5, L"PUPP",
     {L"DO_PUPP_CELL_LEVEL_STATS", L"DO_PUPP_PATCH_LEVEL_STATS", L"DO_PUPP_CLASS_LEVEL_STATS",
      L"DO_PUPP_LANDS_LEVEL_STATS"},
     plx::AnalysisOutput::kResultSets, L": Partial sampling - User provided points"},
    {6, L"RWOV",
     {L"DO_RWOV_CELL_LEVEL_STATS", L"DO_RWOV_PATCH_LEVEL_STATS", L"DO_RWOV_CLASS_LEVEL_STATS",
      L"DO_RWOV_LANDS_LEVEL_STATS"},
     plx::AnalysisOutput::kResultSets, L": Partial sampling - Random points with overlap"},
    {7, L"RNOV",
     {L"DO_RNOV_CELL_LEVEL_STATS", L"DO_RNOV_PATCH_LEVEL_STATS", L"DO_RNOV_CLASS_LEVEL_STATS",
      L"DO_RNOV_LANDS_LEVEL_STATS"},
     plx::AnalysisOutput::kResultSets, L": Partial sampling - Random points without overlap"},
    {8, L"UNIK", {L"DO_UNIK_CELL_LEVEL_STATS", L"", L"", L""}, plx::AnalysisOutput::kKernelGrids,
     L": Partial sampling - Uniform points"},
    {9, L"XMWK", {L"DO_XMWK_CELL_LEVEL_STATS", L"", L"", L""}, plx::AnalysisOutput::kKernelGrids,
     L": Exhaustive sampling - Moving window with kernel weighting"},
};

}  // namespace plxtest
