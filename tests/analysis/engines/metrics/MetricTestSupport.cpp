/*
 * Turns a grid of class values into a finished metric case and reads back what the analyst records
 * for it. The values become an in-memory layer, whose census sizes the class descriptors and
 * property tables of a fake model. The scan then builds a landscape, and the patch phase and the
 * class and landscape phase fill it in. Analyse runs on such a prepared case, so PrepareCase comes
 * first and its landscape should be checked for null. The same case can also be written as text
 * for an independent computation, which needs the setup the case was prepared with.
 */
#include "analysis/engines/metrics/MetricTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>

#include "analysis/engines/metrics/IPLX_Analyst.h"
#include "analysis/scan/CScanner.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "core/ICensus.h"
#include "files/CTable_ClassDescriptors.h"
#include "files/CTable_EdgeContrast.h"
#include "files/CTable_EdgeDepthFIXED.h"
#include "files/CTable_Similarity.h"
#include "model/PlxIds.h"
#include "support/TestRunSettings.h"

namespace plxtest {

std::shared_ptr<plx::ILayer_INT32> MakeMetricLayer(int rows, int cols, const std::vector<int>& values,
                                                   double cellSize) {
  auto info = plx::CopyLayerInfoINT32(nullptr, true);
  info->SetRowCount(rows);
  info->SetColCount(cols);
  info->SetCellSize(cellSize);
  info->SetBackgroundValue(MBG);
  info->SetNoDataValue(MND);
  auto layer = plx::CreateLayerINT32MEM(info);
  // Input rows count from 0 but layer rows from GetFirstRow, so the offset keeps the two aligned.
  for (int r = 0; r < rows; ++r)
    layer->SetRow(layer->GetFirstRow() + r, values.data() + static_cast<std::size_t>(r) * cols);
  return layer;
}

// Finds the class by scanning cells until a descriptor's id matches. A negative code is folded to
// its absolute value, so the result is positive, or 0 when no cell carries the class.
std::int32_t MetricCase::Code(int classValue) const {
  for (int r = layer->GetFirstRow(); r < layer->GetEndRow(); ++r)
    for (int c = layer->GetFirstCol(); c < layer->GetEndCol(); ++c) {
      const std::int32_t code = layer->GetCode(r, c);
      const int a = code < 0 ? -code : code;
      if (a >= 3 && model->descriptors->At(a) && model->descriptors->At(a)->GetId() == classValue) return a;
    }
  return 0;
}

// Matches only the seed cell, given in map coordinates from 0; another cell of the same patch
// yields null.
const plx::CPatch* MetricCase::PatchAt(int row, int col) const {
  for (const plx::CPatch* p : landscape->patchList)
    if (p->seedRow == row + layer->GetFirstRow() && p->seedCol == col + layer->GetFirstCol()) return p;
  return nullptr;
}

std::unique_ptr<MetricCase> PrepareCase(int rows, int cols, const std::vector<int>& values,
                                        const MetricSetup& setup) {
  auto mc = std::make_unique<MetricCase>();
  mc->rows = rows;
  mc->cols = cols;
  mc->values = values;
  mc->layer = MakeMetricLayer(rows, cols, values, setup.cellSize);
  mc->model = std::make_shared<FakeModel>();
  FakeModel& model = *mc->model;
  model.numerics[plx::numeric::NEIGHBORHOOD_RULE] = setup.rule;
  model.numerics[plx::numeric::clBGND_PART_EDGE_VAL] = setup.bgPercent;
  model.numerics[plx::numeric::pclSEARCH_RADIUS] = setup.searchRadius;
  model.numerics[plx::numeric::clTHRESHOLD_DISTANCE] = setup.threshold;
  model.numerics[plx::numeric::lMAX_CLASS_NUMBER] = setup.maxClasses;
  model.descriptors = std::make_shared<plx::CTable_ClassDescriptors>(mc->layer->GetCensus(), mc->layer->GetInfo());
  if (setup.everything) model.NeedEverything();
  const auto end = static_cast<std::int32_t>(mc->layer->GetCensus()->GetEndIndex());
  auto depth = std::make_unique<plx::CTable_EdgeDepthFIXED>(2, end);
  depth->Set(0, 0, setup.edgeDepth);
  auto contrast = std::make_unique<plx::CTable_EdgeContrast>(2, end);
  auto similarity = std::make_unique<plx::CTable_Similarity>(2, end);
  // Both tables are deliberately asymmetric, so swapped indices change the results. For i=3, j=4
  // the contrast is 0.1 * (11 % 7 + 1) = 0.5, but 0.4 the other way round; the similarity is 0.3
  // against 0.0.
  if (setup.contrastAndSimilarity)
    for (std::int32_t i = 2; i < end; ++i)
      for (std::int32_t j = 2; j < end; ++j) {
        contrast->Set(i, j, i == j ? 0.0 : 0.1 * ((i + 2 * j) % 7 + 1));
        similarity->Set(i, j, i == j ? 1.0 : 0.1 * ((3 * i + j) % 5));
      }
  // The model holds plain pointers while the case takes ownership below. Moving a unique_ptr
  // leaves the table at its address, so these stay valid as long as mc->tables keeps them.
  model.edgeDepth = depth.get();
  model.edgeContrast = contrast.get();
  model.similarity = similarity.get();
  mc->tables.push_back(std::move(depth));
  mc->tables.push_back(std::move(contrast));
  mc->tables.push_back(std::move(similarity));

  plx::CScanner scanner(mc->model, TestRunSettings(model, setup.cellSize), nullptr);
  scanner.SetStripeRows(setup.stripeRows);
  scanner.Scan(mc->landscape, mc->layer, nullptr);
  // The scan may leave the landscape null, and the case is still returned.
  if (mc->landscape) {
    mc->landscape->ProcessPatchLevel(mc->layer);
    mc->landscape->ProcessClassAndLandscapeLevels(mc->layer);
  }
  return mc;
}

std::shared_ptr<RecordingSink> Analyse(MetricCase& mc, bool patch, bool cls, bool land) {
  auto sink = std::make_shared<RecordingSink>();
  auto analyst = plx::MakeAnalyst(L"map", mc.layer, sink, mc.model, mc.landscape);
  analyst->Analyse(patch, cls, land);
  return sink;
}

// Copying the left or upper neighbour makes patches larger than single cells. Inside the map a
// cell copies left with 0.4, copies up with 0.3 and is drawn afresh with 0.3; in the first column,
// copying up takes the whole 0.7. The outside share applies only to fresh cells that did not
// become background: shares of 0.15 and 0.08 give 0.85 * 0.08 = 0.068 outside.
std::vector<int> RandomMap(std::mt19937& rng, int rows, int cols, int classes, double backgroundShare,
                           double outsideShare) {
  std::uniform_real_distribution<double> u(0, 1);
  std::uniform_int_distribution<int> pick(1, classes);
  std::vector<int> v(static_cast<std::size_t>(rows) * cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const double x = u(rng);
      int value;
      if (x < 0.4 && c > 0)
        value = v[static_cast<std::size_t>(r) * cols + c - 1];
      else if (x < 0.7 && r > 0)
        value = v[static_cast<std::size_t>(r - 1) * cols + c];
      else if (u(rng) < backgroundShare)
        value = MBG;
      else if (u(rng) < outsideShare)
        value = u(rng) < 0.5 ? MND : -pick(rng);
      else
        value = pick(rng);
      v[static_cast<std::size_t>(r) * cols + c] = value;
    }
  return v;
}

std::string WriteReferenceInput(const MetricCase& mc, const MetricSetup& setup, const std::string& path) {
  std::ofstream out(path);
  // Seventeen significant digits let a double survive the trip through text unchanged.
  out << std::setprecision(17);
  out << mc.rows << " " << mc.cols << " " << setup.cellSize << " " << setup.bgPercent << " " << setup.rule << " "
      << setup.threshold << " " << setup.maxClasses << " " << setup.edgeDepth << " " << setup.searchRadius << "\n";
  // The class values as the map gives them: how nodata, background and
  // outside cells become codes is worked out by the script on its own.
  out << MND << " " << MBG << "\n";
  for (int r = 0; r < mc.rows; ++r) {
    for (int c = 0; c < mc.cols; ++c) out << mc.values[static_cast<std::size_t>(r) * mc.cols + c] << " ";
    out << "\n";
  }
  // The property tables as the model hands them out, by class index.
  const auto end = static_cast<std::int32_t>(mc.layer->GetCensus()->GetEndIndex());
  const std::pair<const char*, plx::ITable_SquarePLX*> tables[] = {{"C", mc.model->edgeContrast},
                                                                    {"S", mc.model->similarity}};
  for (const auto& [tag, table] : tables) {
    out << tag;
    for (std::int32_t i = 0; i < end; ++i)
      for (std::int32_t j = 0; j < end; ++j) out << " " << table->Get(i, j);
    out << "\n";
  }
  // Only the identity of each patch: its id and first cell.
  for (const plx::CPatch* p : mc.landscape->patchList) out << "P " << p->id << " " << p->seedRow << " " << p->seedCol << "\n";
  return path;
}

::testing::AssertionResult RecordedIs(const Recorded& r, int type, double value) {
  if (r.type != type)
    return ::testing::AssertionFailure() << "type " << r.type << " (value " << r.value << "), expected type " << type;
  if (type != 1) return ::testing::AssertionSuccess();
  // The tolerance is absolute up to magnitude 1 and relative above it: 5000 allows 5e-6. The
  // negated comparison makes a NaN fail, which a plain "greater than" test would let through.
  if (!(std::fabs(r.value - value) <= 1e-9 * std::max(1.0, std::fabs(value))))
    return ::testing::AssertionFailure() << "value " << r.value << ", expected " << value;
  // Negative zero compares equal to zero, so only the sign bit reveals it.
  if (value == 0 && std::signbit(r.value)) return ::testing::AssertionFailure() << "negative zero";
  return ::testing::AssertionSuccess();
}

}  // namespace plxtest
