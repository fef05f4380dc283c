#pragma once
// The patch-ID grid of a result set read back into memory, for the readers
// that paint or export per patch (the grid visualiser, the metric-surface
// export), and a dense look-up from patch ids to per-patch values for their
// per-cell loops.
//
// The grid is read through the session's I/O services like any class map,
// but not with the description's nodata value: a class map's loader turns
// cells of the nodata value into background, and patch numbers run through
// every value, so the patch whose number equals the input's nodata value
// (9999 by default, often 255 or 0 in GeoTIFFs) would vanish. The reader
// takes a nodata value no cell can hold instead.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/engines/results/WrittenGrid.h"

namespace plx {

class IResultsetSTD;

struct PatchIdGrid {
  int rows = 0;
  int cols = 0;
  // rows x cols cells, row after row: the patch id of a patch cell, the
  // negated background value (or another value below 1) elsewhere.
  std::vector<std::int32_t> ids;
};

// Reads the set's patch-ID grid into `grid`. False, with the reason logged at
// level 2 and `grid` left empty (0 x 0), when the set has no patch-ID grid,
// the grid is not the one the run wrote, before or after the reading
// (another program replaced or removed it: the line names the map and the
// path), the grid cannot be read or its size disagrees with its description.
// Reads only; nothing on disk changes.
bool LoadPatchIdGrid(const IResultsetSTD& set, PatchIdGrid& grid);

// What became of the patch-ID grid of the map `map` when it is not the grid
// written (WrittenGrid::Check): "The patch ID grid of <map> was replaced by
// another program" (kReplaced) or "... was removed by another program"
// (kRemoved); the readers add what they refused and the grid's path.
std::wstring PatchIdGridChangeText(const std::wstring& map, WrittenGrid::State state);

// Values per patch id, looked up without a search: a table indexed by patch
// id. Patch ids run from 1 to the number of patches of a landscape, so the
// table is about as long as the map it is made from; ids below 1 and ids the
// map lacks give the fallback.
template <typename T>
class PatchIdTable {
 public:
  template <typename Map, typename Convert>
  PatchIdTable(const Map& byPatchId, T fallback, Convert convert) : fallback_(fallback) {
    std::int32_t largest = 0;
    for (const auto& entry : byPatchId) largest = std::max<std::int32_t>(largest, entry.first);
    table_.assign(static_cast<std::size_t>(largest) + 1, fallback);
    for (const auto& entry : byPatchId)
      if (entry.first > 0) table_[static_cast<std::size_t>(entry.first)] = convert(entry.second);
  }

  T operator()(std::int32_t patchId) const {
    const auto k = static_cast<std::uint32_t>(patchId);  // ids below 0 wrap past the end
    return k < table_.size() ? table_[k] : fallback_;
  }

 private:
  std::vector<T> table_;
  T fallback_;
};

}  // namespace plx
