#pragma once
// Helpers of the scanning tests: class maps made from value grids, random maps
// with patches of several sizes, and a scan in one call.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CScanner.h"
#include "core/ILayer_INT32.h"
#include "model/ITable_ClassDescriptors.h"
#include "support/FakeModel.h"

namespace plxtest {

// Values of the test maps: class values as given, 999 background, 9999 nodata
// (stored as background outside the landscape), a negative class value a cell
// of that class outside the landscape.
constexpr int BG = 999;
constexpr int ND = 9999;

// A class map of rows x cols values (row after row), border 1.
std::shared_ptr<plx::ILayer_INT32> MakeLayer(int rows, int cols, const std::vector<int>& values,
                                             double cellSize = 1.0);

// A random map: classes 1..classes with spatial clumping, some background,
// nodata and outside class cells when asked.
std::vector<int> RandomValues(std::mt19937& rng, int rows, int cols, int classes, double backgroundShare,
                              double outsideShare);

// A model for a layer: its class descriptor table attached.
std::shared_ptr<FakeModel> MakeModel(const std::shared_ptr<plx::ILayer_INT32>& layer, int rule = 8);

// Scans the layer with the model and the settings a run reads from it now
// (no progress reporter).
std::shared_ptr<plx::CLandscape> ScanLayer(const std::shared_ptr<plx::ILayer_INT32>& layer,
                                           const std::shared_ptr<FakeModel>& model,
                                           std::shared_ptr<plx::ILayer_INT32> patchIds = nullptr);

// The code at a landscape position (0-based landscape row and column).
std::int32_t CodeAt(const plx::ILayer_INT32& layer, int row, int col);

// Writes the layer's codes (total grid) as text: "rows cols" then the codes.
std::string WriteCodes(const plx::ILayer_INT32& layer, const std::string& path);

// The patch whose seed is at the total-grid position, or null.
plx::CPatch* FindPatch(const plx::CLandscape& landscape, int row, int col);

}  // namespace plxtest
