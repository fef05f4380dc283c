// The model file store with the full model: every parameter set of the
// scenario survives save and open, the file is checked with the sqlite3
// program, "4.01" files are imported, and untrusted parameter rows are
// reported and skipped.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLayer_INFO.h"
#include "core/TextUtil.h"
#include "files/CDB_SQLite3.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "model/IMetrics.h"
#include "core/IModel_CAT.h"
#include "model/INumerics.h"
#include "model/IOptions.h"
#include "model/IStrings.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"
#include "tests/files/SqliteCli.h"
#include "tests/files/TableTestSupport.h"
#include "files/CreateModel.h"

namespace fs = std::filesystem;
using plxtest::Sqlite3Cli;
using plxtest::TestLog;

namespace {

// The sqlite3 helper, std::filesystem and the expected output rows all use narrow strings, while
// the store takes wide ones.
std::string N(const std::wstring& w) { return NarrowString(w); }

// Builds a layer whose numbers agree with each other: (310.5 - 10.5) / 25 gives the 12 columns and
// (620.25 - 20.25) / 25 the 24 rows. Change the corners, cell size and counts together.
std::shared_ptr<plx::ILayer_INFO<int>> Layer(const std::wstring& path, const std::wstring& driverId, int band) {
  auto info = plx::CreateLayerInfoINT32(driverId, driverId + L" driver");
  info->SetNameExternal(path.c_str());
  info->SetNameInternal(path.c_str());
  info->SetDescription(L"layer ü");
  info->SetXll(10.5);
  info->SetYll(20.25);
  info->SetXur(310.5);
  info->SetYur(620.25);
  info->SetCellSize(25.0);
  info->SetRowCount(24);
  info->SetColCount(12);
  info->SetBand(band);
  // Tied to the band so that the batch holds both values: the band 2 layer gets false and the
  // others true. A reader that returned a constant would then fail the comparison.
  info->SetAllowClassZero(band == 1);
  info->SetNoDataValue(-1);
  info->SetBackgroundValue(999);
  return info;
}

// Keep these in ascending order, because one test joins them into the text it expects from a query
// with ORDER BY metric_idx. That query also requires that no other metric is selected. Leave out
// 10002 and 10005, which another test expects to be unselected.
const std::vector<std::int32_t> kSelectedMetrics = {10001, 10050, 10200, 10300, 10377};

// Fills a model with values that differ from one parameter to the next, so that mixed-up rows
// show. The checks are EXPECT and not ASSERT because a fatal GoogleTest assertion can only be used
// in a function returning void; after a failed check the model is still returned.
std::shared_ptr<plx::IModel_CAT> RichModel() {
  auto model = plx::CreateModel(1);
  auto batch = model->GetBatch();
  batch->Add(Layer(L"/maps/a.tif", L"IDF_GeoTIFF", 1));
  batch->Add(Layer(L"/maps/b.img", L"IDF_HFA", 2));
  batch->Add(Layer(L"/maps/日本/c.asc", L"IDF_ASCII", 1));
  batch->Add(Layer(L"/maps/d.raw", L"IDF_RAW32", 1));
  for (std::int32_t id : kSelectedMetrics) EXPECT_EQ(model->SetMetricSelected(id, true), 1) << id;
  int k = 0;
  const auto options = plx::CreateOptions();  // GetIds is valid while its set lives
  // Turns on the options at positions 0, 3, 6 and so on, which puts both states into the file
  // whatever the defaults are.
  for (std::int32_t id : options->GetIds()) model->SetOption(id, (k++ % 3) == 0);
  EXPECT_EQ(model->SetNumeric(30010, 4.0), 1);
  // The fraction matters: a store that cut the value to an integer would give 123, and the tests
  // look for 123.5.
  EXPECT_EQ(model->SetNumeric(30003, 123.5), 1);
  EXPECT_EQ(model->SetNumeric(30019, 250.0), 1);
  EXPECT_EQ(model->SetNumeric(30015, 3.0), 1);
  EXPECT_EQ(model->SetString(60006, L"/out/résultat 日本"), 1);
  EXPECT_EQ(model->SetString(60001, L"/tables/depth.ksq"), 1);
  // The commas belong to the value. It has to come back as one text and not be split into fields.
  EXPECT_EQ(model->SetString(60009, L"/maps/tiles.tif, x, 999, x, x, 1, x, IDF_GeoTIFF"), 1);
  return model;
}

// Compares by walking the catalogues of ids, not the rows of a file, so a parameter that was never
// written is noticed too if its value differs from the default. Each pair of locals starts out
// equal, so a difference can come only from what the two models write into them.
void ExpectSameParameters(plx::IModel_CAT& a, plx::IModel_CAT& b) {
  // The id lists are valid while their sets live.
  const auto metrics = plx::CreateMetrics();
  const auto options = plx::CreateOptions();
  const auto numerics = plx::CreateNumerics();
  const auto strings = plx::CreateStrings();
  for (std::int32_t id : metrics->GetIds()) {
    bool x = false, y = false;
    a.GetMetricSelected(id, x);
    b.GetMetricSelected(id, y);
    EXPECT_EQ(x, y) << "metric " << id;
  }
  for (std::int32_t id : options->GetIds()) {
    bool x = false, y = false;
    a.GetOption(id, x);
    b.GetOption(id, y);
    EXPECT_EQ(x, y) << "option " << id;
  }
  for (std::int32_t id : numerics->GetIds()) {
    double x = 0, y = 0;
    a.GetNumeric(id, x);
    b.GetNumeric(id, y);
    // Exact comparison without a tolerance: SQLite keeps a REAL as an 8-byte floating-point
    // number, so a double comes back unchanged.
    EXPECT_EQ(x, y) << "numeric " << id;
  }
  for (std::int32_t id : strings->GetIds()) {
    std::wstring x, y;
    a.GetString(id, x);
    b.GetString(id, y);
    EXPECT_EQ(x, y) << "text " << id;
  }
}

}  // namespace

// Saving and opening use separate store objects and the result goes into a new model, so the
// values compared can have come only through the file.
TEST(ModelStore, AModelSurvivesSaveAndOpenUnchanged) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"rich.kca");
  auto saved = RichModel();
  ASSERT_EQ(plx::CreateDB_SQLite3()->SaveAs(saved, path), 1);
  auto read = plx::CreateModel(1);
  ASSERT_EQ(plx::CreateDB_SQLite3()->Open(read, path), 1);
  // The tests below find the messages about skipped rows in this same list, so an empty one means
  // that no row was reported.
  EXPECT_TRUE(TestLog().Texts(2).empty());
  EXPECT_EQ(read->GetName(), L"default");
  ExpectSameParameters(*saved, *read);
  // Fatal, because the loop below takes four layers by index and must not run on a shorter list.
  ASSERT_EQ(read->GetBatch()->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    // Layers are matched by position, so their order has to survive as well as their contents.
    auto a = saved->GetBatch()->At(i), b = read->GetBatch()->At(i);
    // These names are C strings; EXPECT_STREQ compares the characters where EXPECT_EQ would
    // compare the pointers.
    EXPECT_STREQ(a->GetNameExternal(), b->GetNameExternal());
    EXPECT_STREQ(a->GetDriverId(), b->GetDriverId());
    EXPECT_EQ(a->GetBand(), b->GetBand());
    EXPECT_EQ(a->GetCellSize(), b->GetCellSize());
    EXPECT_EQ(a->GetAllowClassZero(), b->GetAllowClassZero());
    EXPECT_EQ(a->GetXur(), b->GetXur());
  }
}

// Looks at the file through the sqlite3 program instead of the store. A mistake made the same way
// in saving and opening would cancel out in a round trip, but shows here.
TEST(ModelStore, TheFileHoldsOneRowPerParameterCheckedIndependently) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"rich.kca");
  ASSERT_EQ(plx::CreateDB_SQLite3()->SaveAs(RichModel(), path), 1);
  const std::string p = N(path);
  // SQLite fixes the encoding when a database is created. The program still prints UTF-8, which is
  // why the text values below can be compared with narrow literals.
  EXPECT_EQ(Sqlite3Cli(p, "PRAGMA encoding;"), "UTF-16le\n");
  // The name filter keeps out tables that SQLite adds itself, whose names begin with sqlite_.
  EXPECT_EQ(Sqlite3Cli(p, "SELECT count() FROM sqlite_master WHERE type = 'table' AND name LIKE 'plx%';"), "11\n");
  EXPECT_EQ(Sqlite3Cli(p, "SELECT property, value FROM plx_master WHERE property LIKE 'model%' ORDER BY id;"),
            "model_type|categorical\nmodel_version|4.2\n");
  EXPECT_EQ(Sqlite3Cli(p, "SELECT id, model_id, name FROM plx_scenarios;"), "1|1|default\n");
  // One row per catalogue metric, selected or not; 30006 is listed twice but
  // stored once.
  EXPECT_EQ(Sqlite3Cli(p, "SELECT count(), count(DISTINCT metric_idx) FROM plx_table_metrics;"), "313|313\n");
  EXPECT_EQ(Sqlite3Cli(p, "SELECT count() FROM plx_table_options;"), "49\n");
  EXPECT_EQ(Sqlite3Cli(p, "SELECT count(), count(DISTINCT numeric_idx) FROM plx_table_numerics;"), "43|43\n");
  EXPECT_EQ(Sqlite3Cli(p, "SELECT count() FROM plx_table_strings;"), "13\n");
  std::string selected;
  auto metrics = plx::CreateMetrics();
  // Builds one line per id in the program's output form, the id, a bar and the catalogue name, so
  // that names are not repeated here by hand.
  for (std::int32_t id : kSelectedMetrics) selected += std::to_string(id) + "|" + N(metrics->NameById(id)) + "\n";
  EXPECT_EQ(Sqlite3Cli(p, "SELECT metric_idx, metric_name FROM plx_table_metrics WHERE value = 1 ORDER BY metric_idx;"),
            selected);
  // typeof shows how the value is stored, not only how it prints: a text '123.5' would look the
  // same in the second column.
  EXPECT_EQ(Sqlite3Cli(p, "SELECT numeric_name, value, typeof(value) FROM plx_table_numerics WHERE numeric_idx = 30003;"),
            "pclSEARCH_RADIUS|123.5|real\n");
  EXPECT_EQ(Sqlite3Cli(p, "SELECT string_name, value FROM plx_table_strings WHERE string_idx = 60006;"),
            "OUTPUT_FOLDER_PATH|/out/résultat 日本\n");
  EXPECT_EQ(Sqlite3Cli(p, "SELECT count() FROM plx_landscape_layers;"), "4\n");
}

// The options are set under current ids and saved first, then the file is edited back to the older
// form, so no old file has to be kept with the tests.
TEST(ModelStore, AVersion401FileOpensWithTheNewLevelOptionIds) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"old.kca");
  auto model = plx::CreateModel(1);
  for (std::int32_t id : {50011, 50013, 50014, 50016}) ASSERT_EQ(model->SetOption(id, true), 1);
  ASSERT_EQ(plx::CreateDB_SQLite3()->SaveAs(model, path), 1);
  // Turn the file into what version 4.01 wrote: its level options under the
  // old ids and names, and no rows for the ids that replaced them.
  ASSERT_EQ(Sqlite3Cli(N(path),
                       "UPDATE plx_master SET value = '4.01' WHERE property = 'model_version';"
                       "DELETE FROM plx_table_options WHERE option_idx IN (50020, 50021, 50022, 50032, 50034);"
                       "UPDATE plx_table_options SET option_name = 'DO_STD_PATCH_LEVEL_STATS' WHERE option_idx = 50011;"
                       "UPDATE plx_table_options SET option_name = 'DO_STD_LANDS_LEVEL_STATS' WHERE option_idx = 50013;"
                       "UPDATE plx_table_options SET option_name = 'DO_MWA_LANDS_LEVEL_STATS' WHERE option_idx = 50016;"),
            "");
  auto read = plx::CreateModel(1);
  auto store = plx::CreateDB_SQLite3();
  ASSERT_EQ(store->Open(read, path), 1);
  // What was on under 50011, 50013 and 50016 must end up on under 50020, 50022 and 50034, with the
  // old ids off. 50014 keeps its value, and 50021 and 50032, whose rows were deleted, are off. The
  // table is used again after the file has been saved and reopened.
  const struct {
    std::int32_t id;
    bool value;
  } expected[] = {{50020, true}, {50021, false}, {50022, true}, {50032, false}, {50034, true},
                  {50014, true}, {50011, false}, {50013, false}, {50016, false}};
  for (const auto& e : expected) EXPECT_EQ(read->IsOptionSet(e.id, 0), e.value) << e.id;

  // Saving into the opened file writes current ids, so the file becomes a
  // current-version file: reading it again must not move the options twice.
  ASSERT_EQ(store->Save(read, false), 1);
  EXPECT_EQ(Sqlite3Cli(N(path), "SELECT value FROM plx_master WHERE property = 'model_version';"), "4.2\n");
  auto again = plx::CreateModel(1);
  ASSERT_EQ(plx::CreateDB_SQLite3()->Open(again, path), 1);
  // If 50020 were off here, that would point to the old ids, which are off by now, having been
  // carried over a second time.
  for (const auto& e : expected) EXPECT_EQ(again->IsOptionSet(e.id, 0), e.value) << e.id;
}

TEST(ModelStore, UntrustedParameterRowsAreReportedAndSkipped) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"bad.kca");
  ASSERT_EQ(plx::CreateDB_SQLite3()->SaveAs(RichModel(), path), 1);
  // The edits work because SQLite column types are loose: 'abc' stays text in a numeric column and
  // a blob such as X'4142' is never converted. Changing 10002 to 5 also leaves 10002 without a
  // row. The new scenario gets id 2, the next after the only existing one, and the last insert
  // relies on that.
  ASSERT_EQ(Sqlite3Cli(N(path),
                       "INSERT INTO plx_table_options(scenario_id, option_idx, option_name, value) VALUES(1, 59999, 'X', 1);"
                       "UPDATE plx_table_numerics SET value = 'abc' WHERE numeric_idx = 30019;"
                       "UPDATE plx_table_strings SET value = X'4142' WHERE string_idx = 60001;"
                       "UPDATE plx_table_metrics SET metric_idx = 5, value = 1 WHERE metric_idx = 10002;"
                       "INSERT INTO plx_table_metrics(scenario_id, metric_idx, metric_name, value) VALUES(1, 10003, 'pNOPE', 1);"
                       "INSERT INTO plx_scenarios(model_id, name, description) VALUES(1, 'other', '');"
                       "INSERT INTO plx_table_numerics(scenario_id, numeric_idx, numeric_name, value) VALUES(2, 30010, 'NEIGHBORHOOD_RULE', 8);"),
            "");
  auto read = plx::CreateModel(1);
  ASSERT_EQ(plx::CreateDB_SQLite3()->Open(read, path), 1);
  // The whole list is compared, so the order counts too: numerics, options, metrics, strings.
  // Reading the tables in another order would change it.
  EXPECT_EQ(TestLog().Texts(2),
            (std::vector<std::wstring>{
                L"Model file: a row of plx_table_numerics was skipped: the value column does not hold a number.",
                L"Model file: a row of plx_table_options was skipped: 59999 is not a known option id.",
                L"Model file: a row of plx_table_metrics was skipped: 5 is not a known metric id.",
                L"Model file: a row of plx_table_strings was skipped: the value column does not hold a text."}));
  // Checked apart, because this message is not among the four that Texts(2) must return.
  EXPECT_TRUE(TestLog().Contains(L"pNOPE is not a supported metric."));
  // Skipped rows leave defaults; every other row was read, and the scenario
  // not named "default" was not applied.
  auto fresh = plx::CreateModel(1);
  // Compared with a new model rather than a literal, so the check follows the default if that
  // changes. The 250 set by RichModel was overwritten in the file by 'abc'.
  EXPECT_EQ(read->GetNumericValue(30019, 0), fresh->GetNumericValue(30019, 0));
  EXPECT_EQ(read->GetStringValue(60001, 0), L"");
  EXPECT_FALSE(read->IsMetricSelected(10002, 0));
  // Makes sure that the unknown id 5 was not taken as an offset from 10000, which would have
  // selected 10005.
  EXPECT_FALSE(read->IsMetricSelected(10005, 0));
  // 4 comes from the scenario named "default"; an 8 would mean that the row of scenario 2 had been
  // applied over it.
  EXPECT_EQ(read->GetNumericValue(30010, 0), 4.0);
  EXPECT_EQ(read->GetNumericValue(30003, 0), 123.5);
  EXPECT_EQ(read->GetStringValue(60006, 0), L"/out/résultat 日本");
  EXPECT_TRUE(read->IsMetricSelected(10050, 0));
}

// Each case changes a copy of one sound file, then expects the open to fail with fixed messages
// and the bytes on disk to stay the same.
TEST(ModelStore, AFileThatCannotBeReadThroughFailsTheOpenAndStaysAsItWas) {
  plxtest::TempDir dir;
  const std::wstring good = dir.File(L"good.kca");
  ASSERT_EQ(plx::CreateDB_SQLite3()->SaveAs(RichModel(), good), 1);
  // The cases fail at different points. A renamed column makes the query itself fail, a renamed
  // model leaves nothing to find, and a blob description gets the only model row skipped, so the
  // second message follows from the first.
  const struct {
    const char* name;
    const char* sql;
    std::vector<std::wstring> errors;
  } cases[] = {
      {"column.kca", "ALTER TABLE plx_table_options RENAME COLUMN option_idx TO oid;",
       {L"IDT_ERRORS_ENCOUNTERED_WHILE_TRYING_TO_READ_FROM_MODEL", L"no such column: option_idx"}},
      {"renamed.kca", "UPDATE plx_models SET name = 'other';",
       {L"The model file holds no model named \"default\"."}},
      {"blob.kca", "UPDATE plx_models SET description = X'41';",
       {L"Model file: a row of plx_models was skipped: the description column does not hold a text.",
        L"The model file holds no model named \"default\"."}},
  };
  for (const auto& c : cases) {
    const std::wstring path = dir.File(WidenString(c.name));
    // A new copy for each case keeps the edits from adding up. The names must differ, since
    // copy_file reports an error when the target exists.
    fs::copy_file(fs::path(N(good)), fs::path(N(path)));
    // foreign_keys is a setting of one connection, so it has to be sent in the same call as the
    // edit.
    ASSERT_EQ(Sqlite3Cli(N(path), std::string("PRAGMA foreign_keys = OFF;") + c.sql), "") << c.name;
    // Taken after the edit, so that the comparison at the end covers only what Open does.
    const std::string before = tabletest::ReadBytes(path);
    // Without this, the messages of the case before would still be in the list compared below.
    TestLog().Clear();
    // A successful open returns 1, as the other tests check; these failures must all return 10.
    EXPECT_EQ(plx::CreateDB_SQLite3()->Open(plx::CreateModel(1), path), 10) << c.name;
    EXPECT_EQ(TestLog().Texts(2), c.errors) << c.name;
    EXPECT_EQ(tabletest::ReadBytes(path), before) << c.name;
  }
}
