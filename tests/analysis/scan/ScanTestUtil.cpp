/*
 * Turns value grids into layers, pairs them with models and runs the scanner over them. A test
 * goes from values to a layer, from the layer to a model, then scans with both; changes to the
 * model must come before the scan, which reads its settings at that moment. Layers have a border,
 * so landscape and total-grid positions differ.
 */
#include "ScanTestUtil.h"

#include <fstream>

#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "files/CTable_ClassDescriptors.h"
#include "support/TestRunSettings.h"

namespace plxtest {

std::shared_ptr<plx::ILayer_INT32> MakeLayer(int rows, int cols, const std::vector<int>& values, double cellSize) {
  auto info = plx::CopyLayerInfoINT32(nullptr, true);
  info->SetRowCount(rows);
  info->SetColCount(cols);
  info->SetCellSize(cellSize);
  info->SetBackgroundValue(BG);
  info->SetNoDataValue(ND);
  auto layer = plx::CreateLayerINT32MEM(info);
  // Rows are placed from the first landscape row on, past the border; values must hold rows x cols
  // entries.
  for (int r = 0; r < rows; ++r) layer->SetRow(layer->GetFirstRow() + r, values.data() + static_cast<std::size_t>(r) * cols);
  return layer;
}

std::vector<int> RandomValues(std::mt19937& rng, int rows, int cols, int classes, double backgroundShare,
                              double outsideShare) {
  std::uniform_real_distribution<double> u(0, 1);
  std::uniform_int_distribution<int> cls(1, classes);
  std::vector<int> v(static_cast<std::size_t>(rows) * cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const double x = u(rng);
      int value;
      // Copying the left or upper neighbour makes the clumps; the first cell has neither and is
      // drawn afresh. The shares apply to fresh draws only: 0.15 and 0.2 make 0.85 x 0.2 = 0.17 of
      // them outside cells.
      if (x < 0.45 && c > 0)
        value = v[static_cast<std::size_t>(r) * cols + c - 1];
      else if (x < 0.8 && r > 0)
        value = v[static_cast<std::size_t>(r - 1) * cols + c];
      else if (u(rng) < backgroundShare)
        value = BG;
      else if (u(rng) < outsideShare)
        value = u(rng) < 0.5 ? ND : -cls(rng);
      else
        value = cls(rng);
      v[static_cast<std::size_t>(r) * cols + c] = value;
    }
  return v;
}

std::shared_ptr<FakeModel> MakeModel(const std::shared_ptr<plx::ILayer_INT32>& layer, int rule) {
  auto model = std::make_shared<FakeModel>();
  model->numerics[30010] = rule;
  model->descriptors = std::make_shared<plx::CTable_ClassDescriptors>(layer->GetCensus(), layer->GetInfo());
  return model;
}

std::shared_ptr<plx::CLandscape> ScanLayer(const std::shared_ptr<plx::ILayer_INT32>& layer,
                                           const std::shared_ptr<FakeModel>& model,
                                           std::shared_ptr<plx::ILayer_INT32> patchIds) {
  plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), nullptr);
  std::shared_ptr<plx::CLandscape> landscape;
  scanner.Scan(landscape, layer, patchIds);
  return landscape;
}

std::int32_t CodeAt(const plx::ILayer_INT32& layer, int row, int col) {
  return layer.GetCode(layer.GetFirstRow() + row, layer.GetFirstCol() + col);
}

std::string WriteCodes(const plx::ILayer_INT32& layer, const std::string& path) {
  std::ofstream out(path);
  out << layer.GetTotalRows() << " " << layer.GetTotalCols() << "\n";
  for (int r = 0; r < layer.GetTotalRows(); ++r) {
    for (int c = 0; c < layer.GetTotalCols(); ++c) out << layer.GetCode(r, c) << " ";
    out << "\n";
  }
  // The stream closes on return, before the caller hands the path to another program.
  return path;
}

// Only the seed cell matches, not other cells of the patch; with border 1 the top-left landscape
// cell is 1, 1.
plx::CPatch* FindPatch(const plx::CLandscape& landscape, int row, int col) {
  for (plx::CPatch* p : landscape.patchList)
    if (p->seedRow == row && p->seedCol == col) return p;
  return nullptr;
}

}  // namespace plxtest
