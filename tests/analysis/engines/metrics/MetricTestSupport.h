#pragma once
// Helpers of the metric tests: class maps from value grids, a landscape taken
// through the scan and all three phases, the analyst run into a sink that
// records every value with its type, and the input of the independent
// reference script.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/engines/results/IResultSink.h"
#include "analysis/scan/CLandscape.h"
#include "core/ILayer_INT32.h"
#include "model/ITable_SquarePLX.h"
#include "support/FakeModel.h"

namespace plxtest {

// Map values: class values as given, MBG background, MND nodata, a negative
// class value a cell of that class outside the landscape.
constexpr int MBG = 999;
constexpr int MND = 9999;

// One recorded value.
struct Recorded {
  int type = 0;  // plx::ResultType
  double value = 0;
  int code = 0;
};

// Whether a recorded value has the expected type (1 real, 4 no value, ...)
// and, for a real, the expected value within 1e-9 relative, with no negative
// zero where 0 is expected.
::testing::AssertionResult RecordedIs(const Recorded& r, int type, double value);

// A sink that keeps every value with its type, and the string table.
class RecordingSink : public plx::IResultSink {
 public:
  void PutNoValue(int s, int r, int id) override { values[{s, r, id}] = Recorded{4, 0, 0}; }
  void PutCode(int s, int r, int id, int code) override { values[{s, r, id}] = Recorded{2, 0, code}; }
  void PutText(int s, int r, int id, std::wstring) override { values[{s, r, id}] = Recorded{2, 0, 0}; }
  void PutReal(int s, int r, int id, double v) override { values[{s, r, id}] = Recorded{1, v, 0}; }
  void PutCount(int s, int r, int id, int v) override { values[{s, r, id}] = Recorded{3, double(v), 0}; }
  int AddString(std::wstring text) override {
    strings.push_back(text);
    return static_cast<int>(strings.size()) - 1;
  }
  // The value under the key; type 0 when nothing was put there.
  Recorded Get(int s, int r, int id) const {
    auto it = values.find({s, r, id});
    return it == values.end() ? Recorded{} : it->second;
  }
  std::map<std::tuple<int, int, int>, Recorded> values;
  std::vector<std::wstring> strings;
};

struct MetricSetup {
  int rule = 8;
  double cellSize = 1.0;
  double bgPercent = 0.0;
  bool everything = true;           // select every metric and every phase-I attribute
  double edgeDepth = 1.0;           // metres (fixed depth)
  double searchRadius = 3.0;        // metres
  double threshold = 2.0;           // metres (CONNECT)
  double maxClasses = 10;           // lMAX_CLASS_NUMBER
  bool contrastAndSimilarity = true;  // tables with class-dependent values
  int stripeRows = 0;               // the scanner's stripes (0: its own choice)
};

// A landscape scanned and taken through phases I to III, with its model.
struct MetricCase {
  // The map as given, before the layer encodes it.
  int rows = 0, cols = 0;
  std::vector<int> values;
  std::shared_ptr<plx::ILayer_INT32> layer;
  std::shared_ptr<FakeModel> model;
  std::shared_ptr<plx::CLandscape> landscape;
  std::vector<std::unique_ptr<plx::ITable_SquarePLX>> tables;
  // Census code of a class value (0 when the map has none).
  std::int32_t Code(int classValue) const;
  // The patch whose seed is the landscape cell (0-based row and column).
  const plx::CPatch* PatchAt(int row, int col) const;
};

std::shared_ptr<plx::ILayer_INT32> MakeMetricLayer(int rows, int cols, const std::vector<int>& values,
                                                   double cellSize);

// Builds the case; selects metrics as the setup says (callers may change the
// selection before analysing).
std::unique_ptr<MetricCase> PrepareCase(int rows, int cols, const std::vector<int>& values, const MetricSetup& setup);

// Runs the analyst over the case at all three levels into a new recording sink.
std::shared_ptr<RecordingSink> Analyse(MetricCase& mc, bool patch = true, bool cls = true, bool land = true);

// Random clumped map of classes 1..classes with background, nodata and
// outside class cells.
std::vector<int> RandomMap(std::mt19937& rng, int rows, int cols, int classes, double backgroundShare,
                           double outsideShare);

// Writes the reference script's input for the case: the map's class values
// as given with the background and nodata values (the script derives the
// cell codes itself), the property tables and each patch's first cell;
// returns the path.
std::string WriteReferenceInput(const MetricCase& mc, const MetricSetup& setup, const std::string& path);

}  // namespace plxtest
