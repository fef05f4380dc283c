// Dataset preparation: the table rebuild, every test of the selected metrics'
// needs with its exact message, the level tests, the reclassification of
// background classes, and the requirement queries.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <fstream>

#include <gtest/gtest.h>

#include "model/AnalysisNeeds.h"
#include "model/CModel_CAT.h"
#include "ModelTestSupport.h"
#include "ParameterTestSupport.h"
#include "model/PlxIds.h"

namespace {

using plxtest::Err;
using plxtest::kNoCell;
using plxtest::kNoClass;
using plxtest::kNoLandscape;
using plxtest::kNoLevel;
using plxtest::kNoPatch;
using plxtest::Records;
using plxtest::Select;

// The tests compare whole log records for equality, so each of these texts must match what the
// model logs character for character, spelling included.
const std::wstring kEdgeDepth = L"The metric selection require the Edge Depth table but the table is not loaded.";
const std::wstring kEdgeContrast =
    L"The metric selection require the Edge Constrast table but the table is not loaded.";
const std::wstring kSimilarity = L"The metric selection require the Similarity table but the table is not loaded.";
const std::wstring kFixedDepth = L"A fixed edge depth value is required but not set.";
const std::wstring kMaxClasses = L"A maximum number of classes is required but not set.";
const std::wstring kThreshold = L"A threshold value is required but not set.";
const std::wstring kSearchRadius = L"A search_radius is required but not set.";
const std::wstring kNoClasses =
    L"There are no classes enabled in the descriptor table. Please review the table and restart the analysis.";
const std::wstring kNoInput = L"Model cannot run without an input layer, please select one first.";

// An NSTD model with every level on; `metrics` are selected by the user.
std::shared_ptr<plx::IModel_CAT> Nstd(const std::vector<std::wstring>& metrics, bool patch = true,
                                      bool cls = false, bool landscape = false) {
  // With the defaults the patch level alone is switched on: class and landscape metrics passed
  // here are selected, but their levels stay off until `cls` or `landscape` is true. The cell
  // level option is not touched.
  auto model = plxtest::NewModel();
  model->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, patch);
  model->SetOption(plx::option::DO_NSTD_CLASS_LEVEL_STATS, cls);
  model->SetOption(plx::option::DO_NSTD_LANDS_LEVEL_STATS, landscape);
  for (const auto& m : metrics) Select(*model, m);
  return model;
}

// Clearing the log first means the returned records come from this one call, so callers can
// compare the whole log and not just search it. A wrong result is recorded with EXPECT, so the log
// still reaches the caller and both mismatches show up in one run.
Records Prepare(plx::IModel_CAT& model, const std::shared_ptr<plx::ILayer_INT32>& layer, bool expected) {
  plxtest::TestLog().Clear();
  EXPECT_EQ(expected, model.PrepareDataset(layer));
  return plxtest::TestLog().Records();
}

// Rows and columns follow the order of the class list, and the matrix is symmetric: classes 1 and
// 2 have 0.5, classes 1 and 3 have 1, classes 2 and 3 have 0.25. The three values differ, so a
// lookup of the wrong pair is noticed.
const std::string kContrastFile =
    "# contrast between classes 1, 2 and 3\r\n"
    "KSQ_TABLE\r\n"
    "CLASS_LIST_NUMERIC(1, 2, 3)\r\n"
    "0, 0.5, 1\r\n"
    "0.5, 0, 0.25\r\n"
    "1, 0.25, 0\r\n";

// The model keeps the very layer it is given, not a copy. The descriptors run from index 2, the
// background code, through 3, 4 and 5 for the three classes; EndIndex is one past the last, hence
// 6.
TEST(DatasetPreparationTest, ModelInOrderPreparesSilently) {
  auto model = Nstd({L"pAREA"});
  auto layer = plxtest::ThreeClassMap();
  EXPECT_EQ(Records{}, Prepare(*model, layer, true));
  std::shared_ptr<plx::ILayer_INT32> dataset;
  model->GetDataset(dataset);
  EXPECT_EQ(layer, dataset);
  ASSERT_TRUE(model->GetClassDescriptors());
  EXPECT_EQ(2, model->GetClassDescriptors()->FirstIndex());
  EXPECT_EQ(6, model->GetClassDescriptors()->EndIndex());
  // `dataset` still holds the layer from the first call, so the second GetDataset must overwrite
  // it with null for the last check to pass.
  model->ReleaseDataset();
  model->GetDataset(dataset);
  EXPECT_FALSE(dataset);
}

TEST(DatasetPreparationTest, CellSizeBelowTheLimitFails) {
  struct Case {
    double cellSize;
    bool result;
  };
  // The limit itself passes: 0.001 is accepted and 0.0009 is not. NaN has to fail too, which a
  // plain `size < 0.001` would miss, because any ordered comparison with NaN is false.
  for (const Case c : {Case{0.0009, false}, Case{0.0, false}, Case{-5.0, false}, Case{0.001, true},
                       Case{std::numeric_limits<double>::quiet_NaN(), false}}) {
    SCOPED_TRACE(c.cellSize);
    auto model = Nstd({L"pAREA"});
    const Records log = Prepare(*model, plxtest::ThreeClassMap(c.cellSize), c.result);
    if (c.result) {
      EXPECT_EQ(Records{}, log) << plxtest::Show(log);
    } else {
      EXPECT_EQ(Records{Err(L"Cells size too small for layer /data/map.asc ( < 0.001)")}, log)
          << plxtest::Show(log);
    }
  }
}

TEST(DatasetPreparationTest, SearchRadiusOnlyWhenAMetricNeedsIt) {
  struct Case {
    const char* name;
    std::vector<std::wstring> metrics;
    bool cls;
    double radius;
    bool result;
    Records log;
  };
  // A radius of -1 stands for "not set", while 0 is a valid value. The last case lacks both the
  // table and the radius and fixes their order in the log: the similarity table comes before the
  // radius.
  const std::vector<Case> cases = {
      {"no metric needs it", {L"pAREA", L"pENN"}, false, -1, true, {}},
      {"a proximity deviation alone", {L"pPROX_CSD"}, false, -1, false, {Err(kSearchRadius)}},
      // The landscape level is off: its metrics are not computed, so they ask
      // for neither the similarity table nor the radius (a selection left
      // over must not fail the raster).
      {"a metric of a level that is off", {L"pAREA", L"lSIMI_CV"}, false, -1, true, {}},
      {"radius given", {L"pPROX_CSD", L"cPROX_MD"}, true, 120, true, {}},
      {"zero is a radius", {L"pPROX"}, false, 0, true, {}},
      {"class similarity", {L"pAREA", L"cSIMI_MN"}, true, -1, false, {Err(kSimilarity), Err(kSearchRadius)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = Nstd(c.metrics, true, c.cls);
    model->SetNumeric(plx::numeric::pclSEARCH_RADIUS, c.radius);
    const Records log = Prepare(*model, plxtest::ThreeClassMap(), c.result);
    EXPECT_EQ(c.log, log) << plxtest::Show(log);
  }
}

// Every form of proximity and similarity, at every level, asks for the radius
// (and only until one is given); the neighbouring families do not.
TEST(DatasetPreparationTest, EveryProximityAndSimilarityFormNeedsTheRadius) {
  std::vector<std::wstring> needing, notNeeding;
  // Builds the names of one family: five patch forms (the plain one and four deviations) plus six
  // statistics for each of the class and landscape levels, 17 names per stem.
  auto forms = [](const std::wstring& stem, std::vector<std::wstring>& out) {
    for (const wchar_t* s : {L"", L"_CSD", L"_CPS", L"_LSD", L"_LPS"}) out.push_back(L"p" + stem + s);
    for (const wchar_t* level : {L"c", L"l"})
      for (const wchar_t* s : {L"_MN", L"_AM", L"_MD", L"_RA", L"_SD", L"_CV"}) out.push_back(level + stem + s);
  };
  forms(L"PROX", needing);
  forms(L"SIMI", needing);
  forms(L"ENN", notNeeding);
  forms(L"GYRATE", notNeeding);
  // Two stems of 17 names each make 34. The count guards the generator: if it produced fewer
  // names, the loop below would pass while testing less.
  ASSERT_EQ(34u, needing.size());
  // Looks for the radius record alone, because the similarity metrics also report their missing
  // table and the whole log therefore differs from one name to the next.
  auto radiusReported = [](const Records& log) {
    return std::find(log.begin(), log.end(), Err(kSearchRadius)) != log.end();
  };
  for (const auto& name : needing) {
    SCOPED_TRACE(NarrowString(name));
    // The metric's own level is on: only computed metrics ask for anything.
    auto model = Nstd({L"pAREA", name}, true, name[0] == L'c', name[0] == L'l');
    EXPECT_TRUE(radiusReported(Prepare(*model, plxtest::ThreeClassMap(), false)));
    model->SetNumeric(plx::numeric::pclSEARCH_RADIUS, 100);
    plxtest::TestLog().Clear();
    // The result is left unchecked on purpose: with the radius given, the proximity metrics
    // prepare, but the similarity metrics still fail for want of their table. What matters is that
    // the radius message is gone.
    model->PrepareDataset(plxtest::ThreeClassMap());
    EXPECT_FALSE(radiusReported(plxtest::TestLog().Records()));
  }
  for (const auto& name : notNeeding) {
    SCOPED_TRACE(NarrowString(name));
    auto model = Nstd({L"pAREA", name});
    EXPECT_EQ(Records{}, Prepare(*model, plxtest::ThreeClassMap(), true));
  }
}

TEST(DatasetPreparationTest, EdgeDepthRequirements) {
  struct Case {
    const char* name;
    std::vector<std::wstring> metrics;
    bool useFixed;
    double fixedValue;
    bool result;
    Records log;
  };
  // The fixed depth replaces the table: with the option on, a core metric asks for the value and
  // no longer for the table. Without a core metric neither is asked for, so an unset value of -1
  // does no harm.
  const std::vector<Case> cases = {
      {"core area without table", {L"pCORE"}, false, -1, false, {Err(kEdgeDepth)}},
      {"fixed depth not set", {L"pCORE"}, true, -1, false, {Err(kFixedDepth)}},
      {"fixed depth set", {L"pCORE"}, true, 60, true, {}},
      {"a core deviation alone", {L"pCAI_LPS"}, false, -1, false, {Err(kEdgeDepth)}},
      {"class cCPLAND", {L"pAREA", L"cCPLAND"}, false, -1, false, {Err(kEdgeDepth)}},
      {"landscape lCPLAND needs no core area", {L"pAREA", L"lCPLAND"}, false, -1, true, {}},
      {"fixed value without core metric", {L"pAREA"}, true, -1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = Nstd(c.metrics, true, true, true);
    // All three levels are on, and a level without a selected metric logs an error of its own.
    // cPLAND and lTA fill the class and landscape levels without needing an edge depth, which
    // keeps the expected log down to the edge depth message.
    model->SetMetricSelected(plx::metric::cPLAND, true);
    model->SetMetricSelected(plx::metric::lTA, true);
    model->SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, c.useFixed);
    model->SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, c.fixedValue);
    const Records log = Prepare(*model, plxtest::ThreeClassMap(), c.result);
    EXPECT_EQ(c.log, log) << plxtest::Show(log);
  }
}

// No table file is set here, so the table comes from the parameter alone. It spans the same index
// range as the class descriptors, 2 up to 6, and the pair of codes 3 and 5 reads back the 60 that
// was set.
TEST(DatasetPreparationTest, FixedEdgeDepthCarriesTheParameter) {
  auto model = Nstd({L"pCORE"});
  model->SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, true);
  model->SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 60);
  ASSERT_TRUE(model->PrepareDataset(plxtest::ThreeClassMap()));
  plx::ITable_SquarePLX* table = model->GetEdgeDepthTable(0);
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(60.0, table->Get(3, 5));
  EXPECT_EQ(2, table->FirstIndex());
  EXPECT_EQ(6, table->EndIndex());
}

TEST(DatasetPreparationTest, CellSimilarityNeedsTheSimilarityTable) {
  // The need for the similarity table is not tied to the patch, class and landscape metrics: a
  // cell metric of analysis type 8 raises it as well, and with the same message. The type is set
  // first, and the level option is the one belonging to that type.
  auto model = plxtest::NewModel();
  model->SetAnalysisType(8);
  model->SetOption(plx::option::DO_UNIK_CELL_LEVEL_STATS, true);
  Select(*model, L"xKSIMI");
  EXPECT_EQ(Records{Err(kSimilarity)}, Prepare(*model, plxtest::ThreeClassMap(), false));
}

TEST(DatasetPreparationTest, NumericRequirements) {
  struct Case {
    const char* name;
    std::wstring metric;
    std::int32_t numeric;
    std::wstring message;
  };
  const std::vector<Case> cases = {
      {"lRPR", L"lRPR", plx::numeric::lMAX_CLASS_NUMBER, kMaxClasses},
      {"cCONNECT", L"cCONNECT", plx::numeric::clTHRESHOLD_DISTANCE, kThreshold},
      {"lCONNECT", L"lCONNECT", plx::numeric::clTHRESHOLD_DISTANCE, kThreshold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // pAREA, cPLAND and lTA give each of the three levels a metric, so the one thing left to
    // complain about is the number that `c.metric` needs.
    auto model = Nstd({L"pAREA", L"cPLAND", L"lTA", c.metric}, true, true, true);
    EXPECT_EQ(Records{Err(c.message)}, Prepare(*model, plxtest::ThreeClassMap(), false));
    model->SetNumeric(c.numeric, 50);
    // The same model is prepared again after its failure. Supplying the number must be enough, so
    // a failed preparation may not leave behind anything that blocks the next one.
    EXPECT_EQ(Records{}, Prepare(*model, plxtest::ThreeClassMap(), true));
  }
}

// A NaN distance or count (a damaged model file can hold one) is not a value
// the user gave: it is reported like the -1 default instead of passing on to
// the scanner, where every comparison with it is false.
TEST(DatasetPreparationTest, NaNCountsAsNotSet) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<std::wstring> metrics;
    std::int32_t numeric;
    std::wstring message;
  };
  const std::vector<Case> cases = {
      {"search radius", {L"pAREA", L"pPROX"}, plx::numeric::pclSEARCH_RADIUS, kSearchRadius},
      {"threshold", {L"pAREA", L"cCONNECT"}, plx::numeric::clTHRESHOLD_DISTANCE, kThreshold},
      {"maximum class number", {L"pAREA", L"lRPR"}, plx::numeric::lMAX_CLASS_NUMBER, kMaxClasses},
      {"fixed edge depth", {L"pAREA", L"pCORE"}, plx::numeric::pclEDGE_DEPTH_FIXED_VAL, kFixedDepth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = Nstd(c.metrics, true, true, true);
    model->SetMetricSelected(plx::metric::cPLAND, true);
    model->SetMetricSelected(plx::metric::lTA, true);
    // Switched on for every case, though it matters just for pCORE: the other cases select no core
    // metric, so their unset fixed depth is not reported.
    model->SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, true);
    // The setter accepts NaN and returns 1, so the value really is stored. Preparation is
    // therefore the step that has to catch it.
    ASSERT_EQ(1, model->SetNumeric(c.numeric, nan));
    const Records log = Prepare(*model, plxtest::ThreeClassMap(), false);
    EXPECT_EQ(Records{Err(c.message)}, log) << plxtest::Show(log);
  }
}

// Caps the process's address space at its present size plus `headroom` bytes
// while it lives, so that an allocation far beyond what the work needs fails
// at once instead of taking the machine's memory.
class AddressSpaceCap {
 public:
  explicit AddressSpaceCap(rlim_t headroom) {
    getrlimit(RLIMIT_AS, &saved_);
    std::ifstream status("/proc/self/status");
    std::string key;
    rlim_t kib = 0;
    // Reads the status file word by word until the `VmSize:` key; the next word is the size in
    // KiB. If the key is never found, `kib` stays 0 and no cap is set.
    while (status >> key) {
      if (key == "VmSize:") {
        status >> kib;
        break;
      }
    }
    rlimit capped = saved_;
    // Changes the soft limit alone. The hard limit keeps its value from `saved_`, which lets the
    // destructor raise the soft limit again without special rights.
    capped.rlim_cur = kib * 1024 + headroom;
    // A soft limit above the hard one makes setrlimit fail, so it is cut down to the hard limit.
    // The headroom is then smaller than the caller asked for.
    if (saved_.rlim_max != RLIM_INFINITY && capped.rlim_cur > saved_.rlim_max) capped.rlim_cur = saved_.rlim_max;
    // With an unknown size the limit would be the headroom alone, possibly less than the process
    // already uses, so no cap is set in that case. The caller must check active(), or the guarded
    // code may run without a limit.
    active_ = kib > 0 && setrlimit(RLIMIT_AS, &capped) == 0;
  }
  ~AddressSpaceCap() {
    // Restores the limit only if the constructor changed it.
    if (active_) setrlimit(RLIMIT_AS, &saved_);
  }
  bool active() const { return active_; }

 private:
  rlimit saved_{};
  bool active_ = false;
};

// A raster with tens of thousands of classes and no table file: a square
// table over its classes would take gigabytes, and nothing asks for one, so
// preparation must not build any.
TEST(DatasetPreparationTest, ManyClassesWithoutTableFilesNeedNoSquareTables) {
  // A square table has one value per pair of classes: 22500 times 22500 is about 506 million
  // values, or roughly 4 GB at 8 bytes each.
  const int side = 150;  // 22500 classes: one square table would be 4 GB
  std::vector<std::vector<int>> rows(side, std::vector<int>(side));
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) rows[r][c] = 10000 + r * side + c;
  auto layer = plxtest::MakeMap(rows);
  auto model = Nstd({L"pAREA"});
  bool prepared = false;
  {
    // The headroom is 1 GiB, far less than one square table. The map and the model are built
    // before the cap, and the block ends right after the preparation, so the checks below run
    // under the old limit.
    AddressSpaceCap cap(rlim_t{1} << 30);
    ASSERT_TRUE(cap.active());
    plxtest::TestLog().Clear();
    // An allocation refused under the cap shows up as an exception, which is recorded here as a
    // test failure instead of ending the test program.
    EXPECT_NO_THROW(prepared = model->PrepareDataset(layer));
  }
  EXPECT_TRUE(prepared) << plxtest::Show(plxtest::TestLog().Records());
  ASSERT_TRUE(model->GetClassDescriptors());
  EXPECT_EQ(side * side, model->GetClassDescriptors()->CountEnabledClasses());
  EXPECT_EQ(nullptr, model->GetEdgeContrastTable());
  EXPECT_EQ(nullptr, model->GetSimilarityTable());
  EXPECT_EQ(nullptr, model->GetResistanceTable());
}

// Every test runs, whatever failed before, in a fixed order.
TEST(DatasetPreparationTest, EveryReasonIsLoggedInOrder) {
  // The five metrics and the tiny cell size break seven tests at once: pSIMI alone accounts for
  // two, the similarity table and the radius. Each level that is on has a metric, so no level
  // message joins the list.
  auto model = Nstd({L"pCORE", L"pECON", L"pSIMI", L"lRPR", L"cCONNECT"}, true, true, true);
  const Records log = Prepare(*model, plxtest::ThreeClassMap(0.0001), false);
  EXPECT_EQ((Records{Err(L"Cells size too small for layer /data/map.asc ( < 0.001)"), Err(kEdgeDepth),
                     Err(kEdgeContrast), Err(kSimilarity), Err(kMaxClasses), Err(kThreshold), Err(kSearchRadius)}),
            log)
      << plxtest::Show(log);
}

TEST(DatasetPreparationTest, LoadedTablesSatisfyTheNeeds) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"contrast.ksq");
  plxtest::WriteText(path, kContrastFile);
  auto model = Nstd({L"pECON"});
  model->SetString(plx::text::pclTABLE_PATH_EDGE_CONTRAST, path);
  plxtest::TestLog().Clear();
  EXPECT_TRUE(model->PrepareDataset(plxtest::ThreeClassMap()));
  // Checks the records of error level alone, so a message of another level logged while the table
  // loads does not fail the test.
  EXPECT_TRUE(plxtest::TestLog().Texts(plx::LOG_ERROR).empty()) << plxtest::Show(plxtest::TestLog().Records());
  plx::ITable_SquarePLX* table = model->GetEdgeContrastTable();
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(path, table->GetPath());
  // The table is read by class code, not by class id: classes 1, 2 and 3 have the codes 3, 4 and
  // 5. So (3, 4) is the pair of classes 1 and 2 with 0.5, (5, 4) is 3 and 2 with 0.25, and (3, 5)
  // is 1 and 3 with 1.
  EXPECT_EQ(0.5, table->Get(3, 4));
  EXPECT_EQ(0.25, table->Get(5, 4));
  EXPECT_EQ(1.0, table->Get(3, 5));
}

TEST(DatasetPreparationTest, MalformedTableFileLeavesTheModelUnchanged) {
  struct Case {
    const char* name;
    std::string content;  // empty: no file at all
    Records log;
  };
  const std::vector<Case> cases = {
      {"no signature", "CLASS_LIST_NUMERIC(1, 2, 3)\r\n0, 1, 1\r\n1, 0, 1\r\n1, 1, 0\r\n",
       {Err(L"Table files require signature."), Err(kEdgeContrast)}},
      {"missing file", "", {Err(L"Cannot open table file"), Err(kEdgeContrast)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plxtest::TempDir dir;
    const std::wstring path = dir.File(L"contrast.ksq");
    if (!c.content.empty()) plxtest::WriteText(path, c.content);
    plxtest::TrackerScope tracker;
    auto model = Nstd({L"pECON"});
    model->SetString(plx::text::pclTABLE_PATH_EDGE_CONTRAST, path);
    // Drops whatever the setup calls notified, so the check at the end sees the preparation alone.
    tracker->Clear();
    const Records log = Prepare(*model, plxtest::ThreeClassMap(), false);
    // The reader's reason names no file; the line after it does.
    Records expected = c.log;
    // The order is fixed: the reader's reason, then the line with the path, then the unmet need.
    // Inserting at position 1 puts the path line between the two records of the case.
    expected.insert(expected.begin() + 1, Err(L"The class table file " + path + L" was not loaded."));
    EXPECT_EQ(expected, log) << plxtest::Show(log);
    EXPECT_EQ(nullptr, model->GetEdgeContrastTable());
    // The failed load must not erase the path parameter, so the user's setting is still there once
    // the file is put right.
    EXPECT_EQ(path, model->GetStringValue(plx::text::pclTABLE_PATH_EDGE_CONTRAST, 0));
    EXPECT_TRUE(tracker->notifications.empty());
  }
}

TEST(DatasetPreparationTest, EachDatasetRebuildsTheTables) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"contrast.ksq");
  plxtest::WriteText(path, kContrastFile);
  auto model = Nstd({L"pECON"});
  model->SetString(plx::text::pclTABLE_PATH_EDGE_CONTRAST, path);
  ASSERT_TRUE(model->PrepareDataset(plxtest::ThreeClassMap()));
  ASSERT_NE(nullptr, model->GetEdgeContrastTable());
  EXPECT_EQ(0.5, model->GetEdgeContrastTable()->Get(3, 4));
  // The next raster meets class 3 first, then class 1 (indexes 3 and 4): the
  // table is rebuilt for its classes, the file matched by class id.
  auto other = plxtest::MakeMap({{3, 1}});
  ASSERT_TRUE(model->PrepareDataset(other));
  ASSERT_NE(nullptr, model->GetEdgeContrastTable());
  EXPECT_EQ(5, model->GetEdgeContrastTable()->EndIndex());
  // At the same place (3, 4) the first table held 0.5. Code 3 now stands for class 3 and code 4
  // for class 1, whose value in the file is 1, so a table kept from the previous raster would be
  // noticed.
  EXPECT_EQ(1.0, model->GetEdgeContrastTable()->Get(3, 4));
  EXPECT_EQ(5, model->GetClassDescriptors()->EndIndex());
}

// Classes 1, 2, 3 have the codes 3, 4, 5; the cell outside is -4.
const std::vector<std::vector<int>> kCodesBefore = {{3, 3, 4}, {4, 5, -4}};

TEST(DatasetPreparationTest, BackgroundClassesBecomeBackground) {
  plxtest::TempDir dir;
  const std::wstring kcd = dir.File(L"classes.kcd");
  // Class 1 is not listed, and its cells keep their code 3. Of the two listed classes, Water alone
  // is background, so only the cells with code 4 or -4 may change.
  plxtest::WriteText(kcd, "ID, Name, Enabled, IsBackground\r\n2, Water, true, true\r\n3, Forest, true, false\r\n");
  auto model = Nstd({L"pAREA"});
  model->SetString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, kcd);
  auto layer = plxtest::ThreeClassMap();
  ASSERT_EQ(kCodesBefore, plxtest::LandscapeCodes(*layer));
  EXPECT_EQ(Records{}, Prepare(*model, layer, true));
  // Class 2 takes the background code, keeping the outside sign.
  EXPECT_EQ((std::vector<std::vector<int>>{{3, 3, 2}, {2, 5, -2}}), plxtest::LandscapeCodes(*layer));
  // The names are still indexed by the original code: entry 4 keeps "Water" although the map no
  // longer has a cell with that code.
  EXPECT_EQ(L"Water", model->GetClassNames()[4]);
}

TEST(DatasetPreparationTest, NoReclassificationAfterAFailedTest) {
  plxtest::TempDir dir;
  const std::wstring kcd = dir.File(L"classes.kcd");
  plxtest::WriteText(kcd, "ID, Name, Enabled, IsBackground\r\n2, Water, true, true\r\n");
  struct Case {
    const char* name;
    std::function<void(plx::IModel_CAT&)> spoil;
    double cellSize;
  };
  // Each case fails one kind of need, while the descriptor file marks class 2 as background. Had
  // the reclassification run, the codes 4 and -4 would have become 2 and -2. pGYRATE_CSD asks for
  // nothing, so the last case fails on the edge contrast table alone.
  const std::vector<Case> cases = {
      {"cell size", [](plx::IModel_CAT&) {}, 0.0001},
      {"search radius", [](plx::IModel_CAT& m) { Select(m, L"pPROX"); }, 10.0},
      {"missing table", [](plx::IModel_CAT& m) {
         Select(m, L"pGYRATE_CSD");
         Select(m, L"pECON");
       }, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = Nstd({L"pAREA"});
    model->SetString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, kcd);
    c.spoil(*model);
    auto layer = plxtest::ThreeClassMap(c.cellSize);
    EXPECT_FALSE(model->PrepareDataset(layer));
    EXPECT_EQ(kCodesBefore, plxtest::LandscapeCodes(*layer));
  }
}

TEST(DatasetPreparationTest, LevelFailureAloneStillReclassifies) {
  plxtest::TempDir dir;
  const std::wstring kcd = dir.File(L"classes.kcd");
  plxtest::WriteText(kcd, "ID, Name, Enabled, IsBackground\r\n2, Water, true, true\r\n");
  // No metric is selected while the patch level is on, so the level test is the only one that
  // fails. The map is changed even though the call returns false; a caller cannot take a false
  // result to mean an untouched layer.
  auto model = Nstd({});
  model->SetString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, kcd);
  auto layer = plxtest::ThreeClassMap();
  EXPECT_EQ(Records{Err(kNoPatch)}, Prepare(*model, layer, false));
  EXPECT_EQ((std::vector<std::vector<int>>{{3, 3, 2}, {2, 5, -2}}), plxtest::LandscapeCodes(*layer));
}

TEST(DatasetPreparationTest, NoEnabledClassFails) {
  plxtest::TempDir dir;
  const std::wstring kcd = dir.File(L"classes.kcd");
  // Class 2 is enabled but is background, and a background class does not count as enabled;
  // classes 1 and 3 are switched off. This failure also prevents the reclassification, so classes
  // 2 and 3 keep their codes.
  plxtest::WriteText(kcd,
                     "ID, Name, Enabled, IsBackground\r\n1, A, false, false\r\n2, B, true, true\r\n"
                     "3, C, false, true\r\n");
  auto model = Nstd({L"pAREA"});
  model->SetString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, kcd);
  auto layer = plxtest::ThreeClassMap();
  EXPECT_EQ(Records{Err(kNoClasses)}, Prepare(*model, layer, false));
  EXPECT_EQ(kCodesBefore, plxtest::LandscapeCodes(*layer));
}

TEST(DatasetPreparationTest, LevelTests) {
  struct Case {
    const char* name;
    std::function<void(plx::IModel_CAT&)> setup;
    bool result;
    Records log;
  };
  const std::vector<Case> cases = {
      {"NSTD cell level alone passes here",
       [](plx::IModel_CAT& m) {
         m.SetOption(plx::option::DO_NSTD_CELL_LEVEL_STATS, true);
         Select(m, L"xTRAVERSABILITY");
       },
       true,
       {}},
      {"NSTD no level", [](plx::IModel_CAT&) {}, false, {Err(kNoLevel)}},
      {"NSTD every level empty, in order",
       [](plx::IModel_CAT& m) {
         // With levels on but no metrics, each level reports its own message, in the order cell,
         // patch, class, landscape. The "no level" message belongs to the case where every level
         // is off.
         for (std::int32_t id : {plx::option::DO_NSTD_CELL_LEVEL_STATS, plx::option::DO_NSTD_PATCH_LEVEL_STATS,
                                 plx::option::DO_NSTD_CLASS_LEVEL_STATS, plx::option::DO_NSTD_LANDS_LEVEL_STATS})
           m.SetOption(id, true);
       },
       false,
       {Err(kNoCell), Err(kNoPatch), Err(kNoClass), Err(kNoLandscape)}},
      {"XMWA patch option of NSTD does not count",
       [](plx::IModel_CAT& m) {
         // Each analysis type reads its own level options. The patch option of another type is
         // ignored, so this model counts as having no level at all, even with a patch metric
         // selected.
         m.SetAnalysisType(2);
         m.SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
         Select(m, L"pAREA");
       },
       false,
       {Err(kNoLevel)}},
      {"XMWA class level without class metric",
       [](plx::IModel_CAT& m) {
         // lTA satisfies the landscape level, which leaves the class level as the only one to
         // report.
         m.SetAnalysisType(2);
         m.SetOption(plx::option::DO_XMWA_CLASS_LEVEL_STATS, true);
         m.SetOption(plx::option::DO_XMWA_LANDS_LEVEL_STATS, true);
         Select(m, L"lTA");
       },
       false,
       {Err(kNoClass)}},
      {"XUPT landscape level",
       [](plx::IModel_CAT& m) {
         m.SetAnalysisType(3);
         m.SetOption(plx::option::DO_XUPT_LANDS_LEVEL_STATS, true);
         Select(m, L"lTA");
       },
       true,
       {}},
      {"XMWK cell level without metric",
       [](plx::IModel_CAT& m) {
         m.SetAnalysisType(9);
         m.SetOption(plx::option::DO_XMWK_CELL_LEVEL_STATS, true);
       },
       false,
       {Err(kNoCell)}},
      {"unknown type fails without a message",
       [](plx::IModel_CAT& m) {
         // A type that is not known has no levels to test, so the call returns false with an empty
         // log. Callers cannot rely on a message for every failure.
         m.SetAnalysisType(10);
         m.SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
         Select(m, L"pAREA");
       },
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = plxtest::NewModel();
    c.setup(*model);
    const Records log = Prepare(*model, plxtest::ThreeClassMap(), c.result);
    EXPECT_EQ(c.log, log) << plxtest::Show(log);
  }
}

TEST(DatasetPreparationTest, MissingLayerIsReportedNotDereferenced) {
  auto model = Nstd({L"pAREA"});
  const Records log = Prepare(*model, nullptr, false);
  // Without a layer there are no classes to describe, so the class message comes first and the
  // missing input is reported after it. Both records show that the tests go on past the first
  // failure even here.
  EXPECT_EQ((Records{Err(kNoClasses), Err(kNoInput)}), log) << plxtest::Show(log);
}

// Each attribute the phases compute on demand, with its deviation forms: a
// deviation form selected alone needs the attribute it is derived from.
TEST(DatasetPreparationTest, DeviationFormsNeedTheirAttribute) {
  using Query = std::function<bool(plx::IModel_CAT&, bool patchLevel)>;
  struct Family {
    std::wstring base;
    Query query;
  };
  const std::vector<Family> families = {
      {L"pENN", [](plx::IModel_CAT& m, bool) { return m.NeedsNearestNeighbour(); }},
      {L"pPROX", [](plx::IModel_CAT& m, bool) { return m.NeedsProximity(); }},
      {L"pGYRATE", [](plx::IModel_CAT& m, bool) { return m.NeedsGyration(); }},
      {L"pSIMI", [](plx::IModel_CAT& m, bool p) { return m.NeedsSimilarity(p, true, true); }},
      {L"pECON", [](plx::IModel_CAT& m, bool p) { return m.NeedsEdgeContrast(p, true, true); }},
      {L"pCORE", [](plx::IModel_CAT& m, bool p) { return m.NeedsCoreArea(p, true, true); }},
      {L"pNCORE", [](plx::IModel_CAT& m, bool p) { return m.NeedsCoreArea(p, true, true); }},
      {L"pCAI", [](plx::IModel_CAT& m, bool p) { return m.NeedsCoreArea(p, true, true); }},
  };
  for (const Family& f : families) {
    for (const std::wstring suffix : {L"", L"_CSD", L"_CPS", L"_LSD", L"_LPS"}) {
      const std::wstring name = f.base + suffix;
      SCOPED_TRACE(NarrowString(name));
      auto model = plxtest::NewModel();
      // The class and landscape flags are true inside the queries, yet the answer is false until a
      // metric is selected: a flag only admits a list and is not a need by itself.
      EXPECT_FALSE(f.query(*model, true));
      Select(*model, name);
      EXPECT_TRUE(f.query(*model, true));
      // The patch list counts only at the patch level (the other three
      // queries read every list).
      if (f.base == L"pSIMI" || f.base == L"pECON" || f.base == L"pCORE" || f.base == L"pNCORE" ||
          f.base == L"pCAI") {
        // The class and landscape flags stay true, but a patch metric is in neither of those
        // lists, so turning off the patch flag is enough to remove the need.
        EXPECT_FALSE(f.query(*model, false));
      }
    }
  }
}

TEST(DatasetPreparationTest, OtherDeviationsNeedNothing) {
  // The queries get all three flags as true, so a false answer comes from the metrics themselves.
  // lCPLAND is included because, unlike cCPLAND, it does not need the core area.
  auto model = plxtest::NewModel();
  for (const wchar_t* name : {L"pAREA_CSD", L"pPERIM_LPS", L"pSHAPE_CPS", L"pCIRCLE_LSD", L"lCPLAND"})
    Select(*model, name);
  EXPECT_FALSE(model->NeedsNearestNeighbour());
  EXPECT_FALSE(model->NeedsProximity());
  EXPECT_FALSE(model->NeedsGyration());
  EXPECT_FALSE(model->NeedsSimilarity(true, true, true));
  EXPECT_FALSE(model->NeedsEdgeContrast(true, true, true));
  EXPECT_FALSE(model->NeedsCoreArea(true, true, true));
}

TEST(DatasetPreparationTest, ClassAndLandscapeListsFollowTheirFlags) {
  struct Case {
    std::wstring metric;
    std::function<bool(plx::IModel_CAT&, bool, bool, bool)> query;
    bool cls;  // a class metric (else landscape)
  };
  auto core = [](plx::IModel_CAT& m, bool p, bool c, bool l) { return m.NeedsCoreArea(p, c, l); };
  auto contrast = [](plx::IModel_CAT& m, bool p, bool c, bool l) { return m.NeedsEdgeContrast(p, c, l); };
  auto simi = [](plx::IModel_CAT& m, bool p, bool c, bool l) { return m.NeedsSimilarity(p, c, l); };
  const std::vector<Case> cases = {
      {L"cCPLAND", core, true},   {L"cTCA", core, true},      {L"cCAI_CV", core, true},
      {L"lDCAD", core, false},    {L"lCORE_MN", core, false}, {L"cCWED", contrast, true},
      {L"lTECI", contrast, false}, {L"lECON_SD", contrast, false}, {L"cSIMI_AM", simi, true},
      {L"lSIMI_RA", simi, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NarrowString(c.metric));
    auto model = plxtest::NewModel();
    Select(*model, c.metric);
    // A class metric must answer to the class flag alone and a landscape metric to the landscape
    // flag alone; the expected values are therefore opposite in these two checks. The patch flag
    // by itself brings up neither.
    EXPECT_EQ(c.cls, c.query(*model, false, true, false));
    EXPECT_EQ(!c.cls, c.query(*model, false, false, true));
    EXPECT_FALSE(c.query(*model, true, false, false));
  }
}

TEST(DatasetPreparationTest, AnalysisNeedsSeeTheDeviationForms) {
  auto model = Nstd({L"pGYRATE_CPS", L"pENN_LSD", L"pECON_CSD"});
  const plx::AnalysisNeeds needs = plx::GetAnalysisNeeds(*model);
  EXPECT_TRUE(needs.needsGyration);
  EXPECT_TRUE(needs.needsNearestNeighbour);
  EXPECT_TRUE(needs.needsEdgeContrast);
  EXPECT_FALSE(needs.needsCoreArea);
  EXPECT_TRUE(needs.patchLevel);
  // A derived form alone now asks for its table as the attribute does.
  EXPECT_EQ(Records{Err(kEdgeContrast)}, Prepare(*model, plxtest::ThreeClassMap(), false));
}

}  // namespace
