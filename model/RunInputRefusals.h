#pragma once
// What the consistency check can tell of a run's settings from the maps of
// the batch list before any raster is read: window and tile sizes against
// the cells and the size of each map, the user tile grid against each map,
// the inputs of the kernel metrics, and the folders beside the maps that a
// run writes its grids into. Each function gives the lines that refuse the
// model (empty: nothing to refuse), each line naming the setting as the page
// does (SettingTitle) or the map, with the value and the rule; the check logs
// them. A map whose cell size or size the batch list does not know is left
// to the run, which refuses it by the same rules.

#include <string>
#include <vector>

namespace plx {

class IGrd_Batch;
class IModel_CAT;
struct AnalysisNeeds;
struct AnalysisTypeEntry;

// The window or tile size of the type that counts (the side or radius of the
// chosen shape, the tile side, the uniform points' sampling distance) and
// keeps its range: refused for each map of the batch list on which it spans
// less than one cell, and when it is larger than every map whose size is
// known (no window or tile fits anywhere).
std::vector<std::wstring> SpanRefusals(IModel_CAT& model, const AnalysisTypeEntry& entry, IGrd_Batch& batch);

// The user tile grid (type XUPT) that does not lie over a map of the batch
// list cell for cell (other rows, columns or cell size than the map's, or,
// both georeferenced, another coordinate system or a top-left corner half a
// cell or more from the map's: GridMapMismatch.h), and a text naming a file
// that is neither a batch line nor the path of a grid whose file gives its
// size. A text that names no file, or no grid that can be read, is left to
// the run.
std::vector<std::wstring> TileGridRefusals(IModel_CAT& model, IGrd_Batch& batch);

// The inputs the kernel metrics' engine refuses: conductance without a
// choice of source probabilities, a resistant kernel without a choice of
// resistances, a chosen table that names no file that can be read or one of
// another kind or with values its rule refuses (SettingFileRefusal), and a
// chosen grid that is not given, names no file that can be read, is not of
// a form the setting takes, cannot be read as a grid, or does not lie over a
// map of the batch list cell for cell.
std::vector<std::wstring> KernelInputRefusals(IModel_CAT& model, const AnalysisNeeds& needs, IGrd_Batch& batch);

// The folders beside the maps that the run writes grids into (the moving
// window's new folder, the ID grids of tiles, samples and patches, the
// kernel metrics' "_out" folder) that cannot take new files.
std::vector<std::wstring> GridFolderRefusals(IModel_CAT& model, const AnalysisTypeEntry& entry, IGrd_Batch& batch);

}  // namespace plx
