// Every patch, class and landscape metric of random maps against an
// independent computation (metrics_reference.py, numpy/scipy), which is given
// only the map's class values with its background and nodata values, the
// parameters and the property tables, derives the cell codes (inside,
// outside, background, nodata, border) and finds the patches, their edges,
// adjacencies, radii of gyration, cores, contrast edges, nearest neighbours,
// proximity and similarity, the deviates, percentiles and all sums again by
// itself. The scan, the phases and the analyst run on one thread, then on
// three and on eight (the scan in stripes of three rows), and must give the
// same values to the bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <tbb/task_arena.h>

#include "analysis/engines/metrics/MetricTestSupport.h"
#include "model/PlxIds.h"
#include "support/TempDir.h"

using namespace plxtest;

namespace {

struct ReferenceCase {
  const char* name;
  unsigned seed;
  int rows, cols, classes;
  double backgroundShare, outsideShare;
  int rule;
  double cellSize, bgPercent;
  double depthCells = 1.0;   // edge depth in cell sizes
  double radiusCells = 3.0;  // search radius in cell sizes; negative: none
};

void PrintTo(const ReferenceCase& rc, std::ostream* os) { *os << rc.name; }

// Identity columns and the two landscape metrics that are never written.
bool IsIdentity(int id) {
  return id == plx::metric::pLID || id == plx::metric::pPID || id == plx::metric::pTYPE || id == plx::metric::cLID ||
         id == plx::metric::cTYPE || id == plx::metric::lLID;
}

// Every value, its type and code, and the string table of two sinks alike,
// the values to the bit.
void ExpectSameRecords(const RecordingSink& a, const RecordingSink& b, const std::string& label) {
  EXPECT_EQ(a.strings, b.strings) << label;
  ASSERT_EQ(a.values.size(), b.values.size()) << label;
  for (auto i = a.values.begin(), j = b.values.begin(); i != a.values.end(); ++i, ++j) {
    ASSERT_EQ(i->first, j->first) << label;
    const int id = std::get<2>(i->first);
    EXPECT_EQ(i->second.type, j->second.type) << label << " metric " << id;
    EXPECT_EQ(i->second.code, j->second.code) << label << " metric " << id;
    EXPECT_EQ(std::memcmp(&i->second.value, &j->second.value, sizeof(double)), 0)
        << label << " metric " << id << ": " << i->second.value << " and " << j->second.value;
  }
}

void CheckAgainstReference(const ReferenceCase& rc) {
  std::mt19937 rng(rc.seed);
  const std::vector<int> values = RandomMap(rng, rc.rows, rc.cols, rc.classes, rc.backgroundShare, rc.outsideShare);
  MetricSetup setup;
  setup.rule = rc.rule;
  setup.cellSize = rc.cellSize;
  setup.bgPercent = rc.bgPercent;
  setup.edgeDepth = rc.depthCells * rc.cellSize;
  setup.searchRadius = rc.radiusCells < 0 ? -1 : rc.radiusCells * rc.cellSize;
  setup.threshold = 2.5 * rc.cellSize;
  std::unique_ptr<MetricCase> mc;
  std::shared_ptr<RecordingSink> sink;
  for (int threads : {1, 3, 8}) {
    MetricSetup s = setup;
    s.stripeRows = threads > 1 ? 3 : 0;
    std::unique_ptr<MetricCase> c;
    std::shared_ptr<RecordingSink> k;
    tbb::task_arena(threads).execute([&] {
      c = PrepareCase(rc.rows, rc.cols, values, s);
      if (c->landscape) k = Analyse(*c);
    });
    ASSERT_TRUE(c->landscape);
    if (!sink) {
      mc = std::move(c);
      sink = k;
    } else {
      ExpectSameRecords(*sink, *k, std::to_string(threads) + " threads");
    }
  }

  TempDir dir;
  const std::string input = WriteReferenceInput(*mc, setup, (dir.path() / "case.txt").string());
  std::string out;
  ASSERT_EQ(RunPython("analysis/engines/metrics_reference.py", input, &out), 0) << out;

  std::set<std::tuple<int, int, int>> seen;
  std::istringstream lines(out);
  std::string kind;
  int checked = 0;
  while (lines >> kind) {
    int s, r, id;
    lines >> s >> r >> id;
    const Recorded got = sink->Get(s, r, id);
    seen.insert({s, r, id});
    if (kind == "V") {
      double want, tol;
      lines >> want >> tol;
      ASSERT_EQ(got.type, 1) << "metric " << id << " at (" << s << ", " << r << ") wants " << want;
      EXPECT_NEAR(got.value, want, tol) << "metric " << id << " at (" << s << ", " << r << ")";
      ++checked;
    } else if (kind == "N") {
      EXPECT_EQ(got.type, 4) << "metric " << id << " at (" << s << ", " << r << ") should have no value, has "
                             << got.value;
    } else {
      EXPECT_NE(got.type, 0) << "metric " << id << " at (" << s << ", " << r << ") missing";
    }
  }
  EXPECT_GT(checked, 1000);
  // Nothing written beyond what the reference computes, and no NaN anywhere.
  for (const auto& [key, value] : sink->values) {
    const int id = std::get<2>(key);
    if (IsIdentity(id)) continue;
    EXPECT_TRUE(seen.count(key)) << "unexpected metric " << id << " at (" << std::get<0>(key) << ", "
                                 << std::get<1>(key) << ")";
    if (value.type == 1) {
      EXPECT_TRUE(std::isfinite(value.value)) << "metric " << id;
    }
  }
}

class MetricReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(MetricReference, EveryMetricMatchesTheIndependentComputation) { CheckAgainstReference(GetParam()); }

const ReferenceCase kCases[] = {
    // name, seed, rows, cols, classes, background, outside, rule, cell size, bg %[, depth, radius]
    {"Rule8Plain", 11, 24, 30, 4, 0.10, 0.00, 8, 1.0, 0},
    {"Rule4Plain", 11, 24, 30, 4, 0.10, 0.00, 4, 1.0, 0},
    {"Rule8BackgroundEdgeOutside", 23, 30, 26, 5, 0.15, 0.08, 8, 10.0, 35},
    {"Rule4BackgroundEdgeOutside", 23, 30, 26, 5, 0.15, 0.08, 4, 30.0, 100},
    {"ManyClassesSmallCells", 5, 20, 20, 7, 0.05, 0.05, 8, 0.5, 50},
    {"TwoClassesNoBackground", 41, 18, 22, 2, 0.0, 0.0, 4, 2.0, 20},
    // Deeper edges (diagonal stencil cells), a wider or no search radius.
    {"Rule8DeepEdgeWideSearch", 7, 26, 26, 3, 0.08, 0.04, 8, 5.0, 25, 1.5, 5.5},
    {"Rule4DeeperEdgeNoSearch", 13, 26, 26, 3, 0.08, 0.04, 4, 1.0, 0, 2.3, -1},
    // A single class, with background and outside cells around its patches.
    {"OneClassRule8", 17, 30, 30, 1, 0.6, 0.06, 8, 10.0, 30},
    {"OneClassRule4", 19, 30, 30, 1, 0.6, 0.00, 4, 1.0, 60},
    // Cells of 0.7 m: FRAC takes either sign.
    {"CellsUnderOneMetre", 31, 24, 24, 3, 0.2, 0.05, 8, 0.7, 10},
};

INSTANTIATE_TEST_SUITE_P(RandomMaps, MetricReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) { return info.param.name; });

}  // namespace
