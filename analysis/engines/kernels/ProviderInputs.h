#pragma once
// What the grid and table providers read from the model: the user grid
// behind a grid provider (a raster named by one batch line in a text
// parameter, of the same rows and columns as the dataset, whose cells hold
// values, a source probability in percent or a resistance, rather than
// classes) and the property table behind a table provider.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace plx {

class IModel_CAT;
class ILayer_INT32;
class ITable_SquarePLX;

// What a cell without a value holds: the grid's nodata cells and the cells
// outside its landscape.
constexpr std::int32_t kNoGridValue = std::numeric_limits<std::int32_t>::min();

// The values of the grid that the text parameter `textId` names (a batch
// line, or the path of a grid that describes itself:
// IBatchLiner::LayerInfoFromSetting), one per cell of the dataset's total grid
// (row after row, border included), each the value the raster holds there, or
// kNoGridValue. Throws plx_exception "Model error: " naming the grid
// (`gridName`, such as "resistance") when the parameter is empty, "Error
// loading layer: " with the parameter's text when the text names no grid of a
// registered format or the raster cannot be loaded (the I/O services log
// why), and "Input error: " when it does not lie over the dataset cell for
// cell (GridMapMismatch.h). Needs the process's session.
std::vector<std::int32_t> LoadProviderGrid(IModel_CAT& model, std::int32_t textId, ILayer_INT32& dataset,
                                           const std::wstring& gridName);

// The table a table provider reads: `table` as the model loaded it from the
// file that the text parameter `textId` names. Throws plx_exception "Model
// error: " naming the table (`tableName`, such as "resistance") when the text
// is empty, "Cannot find table: " with the path when it names no file,
// "Input error: " with the line of SettingFileRefusal when the file is not of
// the kind the setting's declaration names or holds a value its rule
// refuses, and "Model error: " naming the table (`tableName`, such as
// "resistance") and the path when the file exists but the model holds no
// table read from it.
ITable_SquarePLX* RequireProviderTable(IModel_CAT& model, std::int32_t textId, ITable_SquarePLX* table,
                                       const std::wstring& tableName);

}  // namespace plx
