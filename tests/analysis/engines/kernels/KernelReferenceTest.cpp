// The five kernel metric grids of random maps against an independent
// computation (kernel_reference.py: a plain Dijkstra search per sample cell),
// for both neighbour rules, the three resistance providers, the three
// probability providers, the three kernel functions and both sampling rules;
// and the grids of one thread equal to the byte those of four. Bandwidths far
// beyond the map (10 km and 1000 000 km over a map of 270 m) show that
// cutting a kernel's work grid to the map changes no value: the reference
// searches the whole circle of the radius.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/kernels/KernelTestSupport.h"
#include "analysis/engines/metrics/MetricTestSupport.h"
#include "model/PlxIds.h"
#include "core/IModel_CAT.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using plxtest::KBG;
using plxtest::KND;
namespace metric = plx::metric;
namespace numeric = plx::numeric;
namespace option = plx::option;
namespace text = plx::text;

const char* const kGrids[] = {"conductance", "raw_conductance", "hit_conductance", "ksim", "kdi", "kedi", "kwedi"};

struct ReferenceCase {
  const char* name;
  int type;         // 8 lattice, 9 every class cell
  int rule;         // 4 or 8
  int function;     // kernel function
  const char* resistance;   // one, table, grid
  const char* probability;  // none, table, grid
  int mode;         // lattice by percentage (1) or by distance (2)
  double percent, distance;
  // B = 4.35 cells lies between the step costs' multiples of 0.1, so no
  // kernel ends exactly on a cell.
  double bandwidth = 43.5;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// "classes": [...], "values": [[...], ...]
std::string TableFields(const std::vector<int>& classes, const std::vector<std::vector<double>>& values) {
  std::ostringstream o;
  o << "\"classes\": [";
  for (std::size_t k = 0; k < classes.size(); ++k) o << (k ? ", " : "") << classes[k];
  o << "], \"values\": [";
  for (std::size_t i = 0; i < values.size(); ++i) {
    o << (i ? ", " : "") << "[";
    for (std::size_t j = 0; j < values[i].size(); ++j) o << (j ? ", " : "") << values[i][j];
    o << "]";
  }
  o << "]";
  return o.str();
}

class KernelReference : public plxtest::KernelFixture, public ::testing::WithParamInterface<ReferenceCase> {};

}  // namespace

TEST_P(KernelReference, GridsMatchTheIndependentComputation) {
  const ReferenceCase& c = GetParam();
  const int rows = 22, cols = 27, classes = 5;
  std::mt19937 rng(1000 + c.type * 10 + c.rule + c.function);
  const std::vector<int> values = plxtest::RandomMap(rng, rows, cols, classes, 0.08, 0.05);
  const fs::path map = WriteGrid("in/map.asc", values, cols);
  auto model = KernelRunModel(c.type, TextGridLine(map.wstring(), rows, cols),
                              {metric::xCONDUCTANCE, metric::xKSIMI, metric::xKDIVI, metric::xKEDI, metric::xKCWEDI});
  model->SetNumeric(numeric::UNIPOINTS_BANDWIDTH, c.bandwidth);
  model->SetNumeric(numeric::UNIPOINTS_KERNEL_FUNCTION, c.function);
  model->SetNumeric(numeric::NEIGHBORHOOD_RULE, c.rule);
  model->SetNumeric(numeric::UNIPOINTS_INTENSITY_TYPE, c.mode);
  model->SetNumeric(numeric::UNIPOINTS_PERCENTAGE, c.percent);
  model->SetNumeric(numeric::UNIPOINTS_CELL_DISTANCE, c.distance);

  std::uniform_int_distribution<int> pick(0, 99);
  std::ostringstream json;
  json << "{\"map\": \"" << map.string() << "\", \"rows\": " << rows << ", \"cols\": " << cols
       << ", \"cell\": 10.0, \"bg\": " << KBG << ", \"nd\": " << KND << ", \"type\": " << c.type
       << ", \"conductance_selected\": true, \"mode\": " << c.mode << ", \"percent\": " << c.percent
       << ", \"distance\": " << c.distance << ", \"bandwidth\": " << c.bandwidth << ", \"function\": " << c.function
       << ", \"rule\": " << c.rule << ", \"ext\": \".asc\"";

  // Class tables: similarity and contrast of classes 1-5 (contrast also
  // against the background), resistance of classes 1-4 only (class 5 and the
  // background cost the bandwidth), probability of classes 1-5.
  const std::vector<int> five = {1, 2, 3, 4, 5};
  std::vector<std::vector<double>> simi(5, std::vector<double>(5)), contrast(6, std::vector<double>(6)),
      resistance(4, std::vector<double>(4));
  for (auto& row : simi)
    for (double& v : row) v = pick(rng) / 100.0;
  for (auto& row : contrast)
    for (double& v : row) v = pick(rng) / 100.0;
  const double costs[] = {0.5, 1, 2, 3};
  for (auto& row : resistance)
    for (double& v : row) v = costs[pick(rng) % 4];
  std::vector<double> probability;
  for (int k = 0; k < 5; ++k) probability.push_back(pick(rng) / 100.0);
  model->SetString(text::pclTABLE_PATH_SIMILARITY,
                   plxtest::WriteSquareTable(dir_.path() / "s.ksq", five, simi).wstring());
  model->SetString(text::pclTABLE_PATH_EDGE_CONTRAST,
                   plxtest::WriteSquareTable(dir_.path() / "c.ksq", {1, 2, 3, 4, 5, KBG}, contrast).wstring());
  json << ", \"similarity\": {" << TableFields(five, simi) << "}, \"contrast\": {"
       << TableFields({1, 2, 3, 4, 5, KBG}, contrast) << "}";

  const std::string res = c.resistance;
  if (res != "one") model->SetNumeric(numeric::UNIPOINTS_KERNEL_TYPE, 1);
  if (res == "table") {
    const fs::path table = plxtest::WriteSquareTable(dir_.path() / "r.ksq", {1, 2, 3, 4}, resistance);
    model->SetOption(option::xUSE_RESISTANCE_TABLE, true);
    model->SetString(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, table.wstring());
    json << ", \"resistance\": {\"kind\": \"table\", " << TableFields({1, 2, 3, 4}, resistance) << "}";
  } else if (res == "grid") {
    std::vector<int> grid;
    for (int k = 0; k < rows * cols; ++k) {
      const int x = pick(rng);
      grid.push_back(x < 5 ? KND : x < 8 ? -1 : x % 4);
    }
    model->SetOption(option::xUSE_RESISTANCE_GRID, true);
    const fs::path path = WriteGrid("res.asc", grid, cols);
    model->SetString(text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, TextGridLine(path.wstring(), rows, cols));
    json << ", \"resistance\": {\"kind\": \"grid\", \"path\": \"" << path.string() << "\", \"bg\": " << KBG
         << ", \"nd\": " << KND << "}";
  } else {
    json << ", \"resistance\": {\"kind\": \"one\"}";
  }

  const std::string prob = c.probability;
  model->SetOption(option::xUSE_SOURCE_PROBABILITY_NONE, prob == "none");
  if (prob == "table") {
    const fs::path table = plxtest::WriteLinearTable(dir_.path() / "p.kln", five, probability);
    model->SetOption(option::xUSE_SOURCE_PROBABILITY_TABLE, true);
    model->SetString(text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, table.wstring());
    json << ", \"probability\": {\"kind\": \"table\", \"classes\": [1, 2, 3, 4, 5], \"values\": [";
    for (int k = 0; k < 5; ++k) json << (k ? ", " : "") << probability[static_cast<std::size_t>(k)];
    json << "]}";
  } else if (prob == "grid") {
    std::vector<int> grid;
    for (int k = 0; k < rows * cols; ++k) {
      const int x = pick(rng);
      grid.push_back(x < 5 ? KND : x < 8 ? -7 : x + 60);  // up to 159 %
    }
    model->SetOption(option::xUSE_SOURCE_PROBABILITY_GRID, true);
    const fs::path path = WriteGrid("prob.asc", grid, cols);
    model->SetString(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, TextGridLine(path.wstring(), rows, cols));
    json << ", \"probability\": {\"kind\": \"grid\", \"path\": \"" << path.string() << "\", \"bg\": " << KBG
         << ", \"nd\": " << KND << "}";
  } else {
    json << ", \"probability\": {\"kind\": \"none\"}";
  }

  // One thread, then four: the same files to the byte.
  {
    plxtest::ThreadCount one(1);
    ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});
  }
  {
    plxtest::ThreadCount four(4);
    ASSERT_EQ(RunEngine(), std::vector<std::wstring>{});
  }
  const std::string stem = c.type == 8 ? "uniform_" : "mwk_";
  const fs::path first = dir_.path() / "in" / "_out" / (stem + "1");
  const fs::path second = dir_.path() / "in" / "_out" / (stem + "2");
  ASSERT_EQ(plxtest::FileNames(first).size(), 7u);
  for (const char* grid : kGrids) {
    const std::string name = std::string(grid) + ".asc";
    EXPECT_EQ(ReadBytes(first / name), ReadBytes(second / name)) << name;
  }

  json << ", \"folder\": \"" << first.string() << "\", \"metrics\": [";
  for (std::size_t k = 0; k < std::size(kGrids); ++k) json << (k ? ", " : "") << "\"" << kGrids[k] << "\"";
  json << "]}";
  const fs::path casePath = dir_.path() / "case.json";
  std::ofstream(casePath) << json.str();
  std::string output;
  EXPECT_EQ(plxtest::RunPython("analysis/engines/kernel_reference.py", casePath.string(), &output), 0) << output;
  EXPECT_EQ(output.rfind("OK ", 0), 0u) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Providers, KernelReference,
    ::testing::Values(ReferenceCase{"EveryCellOneNoneRule8Gaussian", 9, 8, 0, "one", "none", 1, 0, 0},
                      ReferenceCase{"EveryCellTableTableRule4Linear", 9, 4, 1, "table", "table", 1, 0, 0},
                      ReferenceCase{"EveryCellGridGridRule8NegExp", 9, 8, 2, "grid", "grid", 1, 0, 0},
                      ReferenceCase{"LatticePercentOneGridRule4NegExp", 8, 4, 2, "one", "grid", 1, 25, 0},
                      ReferenceCase{"LatticeDistanceTableNoneRule8Gaussian", 8, 8, 0, "table", "none", 2, 10, 30},
                      ReferenceCase{"LatticePercentGridTableRule4Linear", 8, 4, 1, "grid", "table", 1, 40, 0},
                      // Costs counted in steps (a grid of whole resistances)
                      // and by the heap (a bandwidth of 10^8 cells).
                      ReferenceCase{"EveryCellGridTableRule4LinearBeyondTheMap", 9, 4, 1, "grid", "table", 1, 0, 0,
                                    1e5},
                      ReferenceCase{"EveryCellOneNoneRule8GaussianFarBeyondTheMap", 9, 8, 0, "one", "none", 1, 0, 0,
                                    1e9}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });
