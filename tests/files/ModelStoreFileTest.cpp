// The model file store with a model that has a batch list but no scenarios:
// schema, master rows, layer rows, the option importers, and every failure
// path of Open, Save and SaveAs.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/CLayer_INFO.h"
#include "core/Format.h"
#include "core/TextUtil.h"
#include "files/CDB_SQLite3.h"
#include "files/COptionImporter_From4_01.h"
#include "files/COptionImporter_SAME.h"
#include "model/IGrd_Batch.h"
#include "model/IOptions.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
#include "support/SystemCallHooks.h"
#include "support/TempDir.h"
#include "tests/files/ModelStoreStub.h"
#include "tests/files/SqliteCli.h"
#include "tests/files/TableTestSupport.h"

namespace fs = std::filesystem;
using tabletest::FolderNames;
using tabletest::ReadBytes;
using plxtest::Sqlite3Cli;
using plxtest::TestLog;

namespace {

std::string N(const std::wstring& w) { return NarrowString(w); }

// Builds a layer whose fields depend on the band, so that layers mixed up in the file would show.
// Band 1 gives no-data -9998 and background 998. The coordinates are exact in binary (.25, .5,
// .75, .125), which lets the tests compare them with plain equality after a round trip.
std::shared_ptr<plx::ILayer_INFO<int>> Layer(const std::wstring& path, const std::wstring& driverId, int band) {
  auto info = plx::CreateLayerInfoINT32(driverId, driverId + L" driver");
  info->SetNameExternal(path.c_str());
  info->SetNameInternal((L"int " + path).c_str());
  info->SetNameCpf(L"/data/classes.kcd");
  info->SetDescription(L"Beschreibung ü 日本");
  info->SetDriverLib(L"gdal");
  info->SetXll(500000.25);
  info->SetYll(4100000.5);
  info->SetXur(503000.75);
  info->SetYur(4103000.125);
  info->SetCellSize(30.0);
  info->SetRowCount(100);
  info->SetColCount(101);
  info->SetBand(band);
  // Only even bands allow class zero, so the model below covers both values of the flag.
  info->SetAllowClassZero(band % 2 == 0);
  info->SetNoDataValue(-9999 + band);
  info->SetBackgroundValue(999 - band);
  return info;
}

// The three layers cover a space and non-ASCII characters in the path, and their bands 1, 3, 2
// differ from their positions. The file names differ as well, because opening a model skips a
// layer whose file name is already in the batch.
std::shared_ptr<plxtest::StubModel> ModelWithLayers() {
  auto model = std::make_shared<plxtest::StubModel>();
  auto batch = model->GetBatch();
  batch->Add(Layer(L"/data/a b/map1.tif", L"IDF_GeoTIFF", 1));
  batch->Add(Layer(L"/data/日本/map2.img", L"IDF_HFA", 3));
  batch->Add(Layer(L"/data/x/map3.asc", L"IDF_ASCII", 2));
  return model;
}

// 400 layers with long descriptions: far more than the file-size limits of
// the failed-save tests let a save write.
void AddManyLayers(plx::IGrd_Batch& batch) {
  for (int i = 0; i < 400; ++i) {
    auto info = Layer(L"/data/many/map" + std::to_wstring(i) + L".tif", L"IDF_GeoTIFF", 1);
    // The file stores text as UTF-16, so the descriptions alone take 400 * 400 * 2 = 320000 bytes,
    // against the 65536 bytes that the size limits allow beyond the old file.
    info->SetDescription(std::wstring(400, L'd').c_str());
    batch.Add(info);
  }
}

// The arguments are not interchangeable: a is the layer that was saved, b the one read back. Only
// b is asked for its reference path, which must equal the stored external name, and for its band
// text.
void ExpectSameLayer(const plx::ILayer_INFO<int>& a, const plx::ILayer_INFO<int>& b) {
  EXPECT_STREQ(a.GetNameExternal(), b.GetNameExternal());
  EXPECT_STREQ(b.GetReferencePath(), a.GetNameExternal());
  EXPECT_STREQ(a.GetNameInternal(), b.GetNameInternal());
  EXPECT_STREQ(a.GetNameCpf(), b.GetNameCpf());
  EXPECT_STREQ(a.GetDescription(), b.GetDescription());
  EXPECT_STREQ(a.GetDriverLib(), b.GetDriverLib());
  EXPECT_STREQ(a.GetDriverName(), b.GetDriverName());
  EXPECT_STREQ(a.GetDriverId(), b.GetDriverId());
  EXPECT_EQ(a.GetXll(), b.GetXll());
  EXPECT_EQ(a.GetYll(), b.GetYll());
  EXPECT_EQ(a.GetXur(), b.GetXur());
  EXPECT_EQ(a.GetYur(), b.GetYur());
  EXPECT_EQ(a.GetCellSize(), b.GetCellSize());
  EXPECT_EQ(a.GetRowCount(), b.GetRowCount());
  EXPECT_EQ(a.GetColCount(), b.GetColCount());
  EXPECT_EQ(a.GetBand(), b.GetBand());
  EXPECT_EQ(a.GetAllowClassZero(), b.GetAllowClassZero());
  EXPECT_EQ(a.GetNoDataValue(), b.GetNoDataValue());
  EXPECT_EQ(a.GetBackgroundValue(), b.GetBackgroundValue());
  // The file holds the band only as the text "[BAND:n]", so both this text and the number parsed
  // from it must agree with the saved layer.
  EXPECT_EQ(plx::FormatText(L"[BAND:%d]", a.GetBand()), std::wstring(b.GetIOInfo()));
}

// Each call uses a store of its own, which is gone when the call returns. The tests can then read
// the file without a connection still holding it. 1 means success and 10 failure.
std::int32_t SaveAs(std::shared_ptr<plx::IModel_CAT> model, const std::wstring& path) {
  return plx::CreateDB_SQLite3()->SaveAs(model, path);
}

std::int32_t Open(std::shared_ptr<plx::IModel_CAT> model, const std::wstring& path) {
  return plx::CreateDB_SQLite3()->Open(model, path);
}

}  // namespace

// Whatever cannot be parsed gives band 1. Spaces, a sign and a missing closing bracket are
// accepted, while a lower-case keyword or a missing opening bracket is not. The 32-bit limits are
// exact: 2147483647 is kept and 2147483648 falls back to 1.
TEST(ModelStoreBandInfo, ParsesTheBandOfAnIoInfoText) {
  const struct {
    std::wstring text;
    std::int32_t band;
  } cases[] = {
      {L"[BAND:3]", 3},        {L"  [BAND: 12 ]", 12},        {L"[band:2]", 1},
      {L"[BAND:x]", 1},        {L"", 1},                      {L"[BAND:-4]", -4},
      {L"[BAND:+5]", 5},       {L"[BAND:7", 7},               {L"BAND:7]", 1},
      {L"[BAND:2147483647]", 2147483647}, {L"[BAND:2147483648]", 1},
      {L"[BAND:-2147483648]", std::numeric_limits<std::int32_t>::min()}, {L"[BAND:99999999999999999999]", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(plx::ParseBandInfo(c.text), c.band) << N(c.text);
}

TEST(ModelStoreImporter, Version401MovesTheFiveLevelOptionsOnly) {
  auto options = plx::CreateOptions();
  plx::COptionImporter_From4_01 from401;
  // Each entry pairs the id found in a 4.01 file with the id and name it has to come out with.
  const struct {
    std::int32_t stored;
    std::int32_t current;
    std::wstring name;
  } moved[] = {{50011, 50020, L"DO_NSTD_PATCH_LEVEL_STATS"}, {50012, 50021, L"DO_NSTD_CLASS_LEVEL_STATS"},
               {50013, 50022, L"DO_NSTD_LANDS_LEVEL_STATS"}, {50015, 50032, L"DO_XMWA_CLASS_LEVEL_STATS"},
               {50016, 50034, L"DO_XMWA_LANDS_LEVEL_STATS"}};
  for (const auto& m : moved) {
    // The importer keeps the result of its last Import call. A name that differs from the expected
    // one shows that the importer supplies the new name itself and does not pass on the stored
    // one.
    from401.Import(*options, m.stored, L"old name");
    EXPECT_EQ(from401.GetId(), m.current);
    EXPECT_EQ(from401.GetName(), m.name);
  }
  // 50014 and 50017 lie next to moved ids, so a shift of the whole range would be caught. 50020 is
  // itself the target of a move and must not move again.
  for (std::int32_t id : {50014, 50017, 50020, 99}) {
    from401.Import(*options, id, L"kept");
    EXPECT_EQ(from401.GetId(), id);
    EXPECT_EQ(from401.GetName(), L"kept");
  }
  plx::COptionImporter_SAME same;
  // 50011 is an id the 4.01 importer moves, so this shows that the move belongs to that importer
  // alone.
  same.Import(*options, 50011, L"DO_STD_PATCH_LEVEL_STATS");
  EXPECT_EQ(same.GetId(), 50011);
  EXPECT_EQ(same.GetName(), L"DO_STD_PATCH_LEVEL_STATS");
}

TEST(ModelStoreFile, WritesTheSchemaMasterRowsAndLayersInUtf16) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"modèl 日本.kca");
  auto model = ModelWithLayers();
  ASSERT_EQ(SaveAs(model, path), 1);
  const std::string p = N(path);
  EXPECT_EQ(Sqlite3Cli(p, "PRAGMA encoding;"), "UTF-16le\n");
  // AUTOINCREMENT makes SQLite add a table of its own, which the name filter leaves out. Ordering
  // by rowid lists the tables as they were created, so a change in creation order fails here.
  EXPECT_EQ(Sqlite3Cli(p, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'plx%' ORDER BY rowid;"),
            "plx_master\nplx_models\nplx_landscape_layers\nplx_tile_layers\nplx_landscape_layer_data\n"
            "plx_scenarios\nplx_table_metrics\nplx_table_numerics\nplx_table_options\nplx_table_strings\n"
            "plx_table_sampling\n");
  // SQLite keeps the statement's own spacing.
  EXPECT_EQ(Sqlite3Cli(p, "SELECT sql FROM sqlite_master WHERE name = 'plx_table_options';"),
            "CREATE TABLE plx_table_options(    rec_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , scenario_id "
            "INTEGER DEFAULT ( 0 ) REFERENCES plx_scenarios(id) ON DELETE CASCADE ON UPDATE CASCADE  , option_name "
            "TEXT NOT NULL  , option_idx INTEGER NOT NULL  , value BOOLEAN NOT NULL  , UNIQUE ( scenario_id, "
            "option_name )  ON CONFLICT REPLACE)\n");
  // Open depends on two of these rows: it refuses a file whose model_type or model_version has
  // another value or, for the version, is absent.
  EXPECT_EQ(Sqlite3Cli(p, "SELECT id, property, value FROM plx_master ORDER BY id;"),
            "1|created_by|Patchlens 4.0\n2|created_on|_TIMESTAMP\n3|last_modified|strftime()\n"
            "4|model_type|categorical\n5|model_version|4.2\n");
  EXPECT_EQ(Sqlite3Cli(p, "SELECT id, name, description FROM plx_models;"), "1|default|\n");
  // The typeof columns show that numbers are stored as numbers, which matters because Open skips a
  // layer row with a text in a numeric column. The last layer has band 2, hence allow_class_zero
  // 1, no-data -9999 + 2 = -9997 and background 999 - 2 = 997.
  EXPECT_EQ(Sqlite3Cli(p, "SELECT model_id, name_external, io_info, driver_id, xll, cell_size, row_count, "
                          "col_count, allow_class_zero, no_data_value, background_value, typeof(xll), "
                          "typeof(row_count) FROM plx_landscape_layers ORDER BY id;"),
            "1|/data/a b/map1.tif|[BAND:1]|IDF_GeoTIFF|500000.25|30.0|100|101|0|-9998|998|real|integer\n"
            "1|/data/日本/map2.img|[BAND:3]|IDF_HFA|500000.25|30.0|100|101|0|-9996|996|real|integer\n"
            "1|/data/x/map3.asc|[BAND:2]|IDF_ASCII|500000.25|30.0|100|101|1|-9997|997|real|integer\n");
  // Tables for which this model has no content are still created, since Open refuses a file that
  // lacks one of the tables it expects.
  EXPECT_EQ(Sqlite3Cli(p, "SELECT count() FROM plx_tile_layers; SELECT count() FROM plx_table_sampling;"),
            "0\n0\n");
  // Only the file itself remains: no temporary file or journal beside it.
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{N(L"modèl 日本.kca")});
}

TEST(ModelStoreFile, LayersSurviveSaveAndOpen) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"m.kca");
  auto saved = ModelWithLayers();
  ASSERT_EQ(SaveAs(saved, path), 1);
  auto read = std::make_shared<plxtest::StubModel>();
  // The save before may have logged too. After clearing, the whole log can be compared, which
  // shows that a good file opens with one level 4 line and no warning.
  TestLog().Clear();
  ASSERT_EQ(Open(read, path), 1);
  EXPECT_EQ(TestLog().Records(), (std::vector<plxtest::LogRecord>{{4, L"Loading model:" + path}}));
  EXPECT_EQ(read->GetName(), L"default");
  // The loop below reads positions 0 to 2 of the batch, so a wrong count has to end the test here.
  ASSERT_EQ(read->GetBatch()->Count(), 3);
  for (int i = 0; i < 3; ++i) ExpectSameLayer(*saved->GetBatch()->At(i), *read->GetBatch()->At(i));
}

TEST(ModelStoreFile, SaveAsOverAnExistingFileReplacesTheElevenTablesAndKeepsOthers) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"m.kca");
  ASSERT_EQ(SaveAs(ModelWithLayers(), path), 1);
  // This table is none of the store's own, so a save that simply started from an empty file would
  // lose it.
  Sqlite3Cli(N(path), "CREATE TABLE user_notes(t TEXT); INSERT INTO user_notes VALUES('keep me');");
  auto model = std::make_shared<plxtest::StubModel>();
  model->GetBatch()->Add(Layer(L"/data/only.tif", L"IDF_GeoTIFF", 1));
  ASSERT_EQ(SaveAs(model, path), 1);
  // Five master rows, not ten, and one layer, not four, show that the old rows were replaced and
  // not added to.
  EXPECT_EQ(Sqlite3Cli(N(path), "SELECT t FROM user_notes; SELECT count() FROM plx_landscape_layers; "
                                "SELECT count() FROM plx_master; SELECT count() FROM plx_models;"),
            "keep me\n1\n5\n1\n");
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"m.kca"});
}

TEST(ModelStoreFile, SaveWithBackupCopiesTheFileFirstAndNeedsAnOpenDatabase) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"m.kca");
  auto store = plx::CreateDB_SQLite3();
  // Save has no path argument and writes to the database the store already holds. A new store
  // holds none, so the call is refused.
  EXPECT_EQ(store->Save(ModelWithLayers(), true), 10);
  EXPECT_EQ(TestLog().Texts(2), std::vector<std::wstring>{L"IDT_MODEL_NOT_OPEN_FOR_WRITING"});

  auto model = ModelWithLayers();
  // SaveAs leaves the store connected to the new file, which is what allows the Save below without
  // an Open.
  ASSERT_EQ(store->SaveAs(model, path), 1);
  model->GetBatch()->RemoveAt(0);
  ASSERT_EQ(store->Save(model, true), 1);
  // The copy holds the content before this save, the file the new one.
  EXPECT_EQ(Sqlite3Cli(N(path) + ".bak", "SELECT count() FROM plx_landscape_layers;"), "3\n");
  // Removing one of three layers leaves 2 rows. The single row in plx_models shows that saving
  // again into the same file does not add a second model.
  EXPECT_EQ(Sqlite3Cli(N(path), "SELECT count() FROM plx_landscape_layers; SELECT count() FROM plx_models;"),
            "2\n1\n");
}

TEST(ModelStoreFile, EmptyPathIsRefused) {
  auto model = ModelWithLayers();
  EXPECT_EQ(Open(model, L""), 10);
  // Each call logs the message once, so the two calls give two entries.
  EXPECT_EQ(SaveAs(model, L""), 10);
  EXPECT_EQ(TestLog().Texts(2),
            (std::vector<std::wstring>{L"IDT_EMPTY_MODEL_FILE_NAME", L"IDT_EMPTY_MODEL_FILE_NAME"}));
}

TEST(ModelStoreFile, FilesThatAreNoModelDoNotOpenAndStayAsTheyWere) {
  plxtest::TempDir dir;
  const std::wstring good = dir.File(L"good.kca");
  ASSERT_EQ(SaveAs(ModelWithLayers(), good), 1);
  const std::string goodBytes = ReadBytes(good);
  // Makes a broken file from a valid one: it writes the good bytes under a new name and then
  // applies the SQL. The stream is a temporary, closed at the end of its statement, so the copy is
  // complete before the command-line tool opens it.
  auto copyWith = [&](const std::wstring& name, const std::string& sql) {
    const std::wstring p = dir.File(name);
    std::ofstream(fs::path(N(p)), std::ios::binary) << goodBytes;
    Sqlite3Cli(N(p), sql);
    return p;
  };
  const std::wstring text = dir.File(L"text.kca");
  std::ofstream(fs::path(N(text))) << "a plain text file that only has the right extension\n";
  const std::wstring empty = dir.File(L"empty.kca");
  // SQLite takes a file of zero bytes for an empty database, so this case fails on the missing
  // table and not on the file format as the text file does.
  std::ofstream(fs::path(N(empty))).flush();
  const std::wstring other = dir.File(L"other.kca");
  Sqlite3Cli(N(other), "CREATE TABLE something(v INTEGER);");

  // Apart from the first three, the files are valid models with one thing changed. The model type
  // is compared with its case, so "Categorical" fails, and 4.3 fails although it is close to the
  // supported 4.2.
  const struct {
    std::wstring path;
    std::wstring error;
  } cases[] = {
      {text, L"Not a Patchlens model file: " + text + L" (file is not a database)"},
      {empty, L"Not a Patchlens model file (no plx_master table): " + empty},
      {other, L"Not a Patchlens model file (no plx_master table): " + other},
      {copyWith(L"type.kca", "UPDATE plx_master SET value = 'Categorical' WHERE property = 'model_type';"),
       L"Not a categorical model file: " + dir.File(L"type.kca")},
      {copyWith(L"v43.kca", "UPDATE plx_master SET value = '4.3' WHERE property = 'model_version';"),
       L"Unsupported model file version \"4.3\": " + dir.File(L"v43.kca")},
      {copyWith(L"nover.kca", "DELETE FROM plx_master WHERE property = 'model_version';"),
       L"Not a Patchlens model file: " + dir.File(L"nover.kca") + L" (nothing to read)"},
      {copyWith(L"noscen.kca", "DROP TABLE plx_scenarios;"),
       L"The model file lacks the table plx_scenarios: " + dir.File(L"noscen.kca")},
      {copyWith(L"nooptions.kca", "DROP TABLE plx_table_options;"),
       L"The model file lacks the table plx_table_options: " + dir.File(L"nooptions.kca")},
  };
  for (const auto& c : cases) {
    // The comparison with these bytes after the call shows that a refused Open writes nothing, not
    // even to a file that is a proper SQLite database.
    const std::string before = ReadBytes(c.path);
    auto model = std::make_shared<plxtest::StubModel>();
    TestLog().Clear();
    EXPECT_EQ(Open(model, c.path), 10) << N(c.path);
    EXPECT_EQ(TestLog().Texts(2), std::vector<std::wstring>{c.error}) << N(c.path);
    EXPECT_EQ(model->GetBatch()->Count(), 0);  // nothing read into the model
    EXPECT_EQ(ReadBytes(c.path), before) << N(c.path);
  }

  // A missing file is reported and not created.
  const std::wstring missing = dir.File(L"missing.kca");
  TestLog().Clear();
  EXPECT_EQ(Open(std::make_shared<plxtest::StubModel>(), missing), 10);
  EXPECT_EQ(TestLog().Texts(2), std::vector<std::wstring>{L"Model file not found: " + missing});
  EXPECT_FALSE(fs::exists(fs::path(N(missing))));
}

TEST(ModelStoreFile, LayerRowsOfTheWrongTypeAreReportedAndSkipped) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"m.kca");
  ASSERT_EQ(SaveAs(ModelWithLayers(), path), 1);
  // Five rows are made unusable and row 3 stays good. SQLite keeps 'east' as text in a numeric
  // column. 5000000000 fits SQLite's 64-bit integers but not 32 bits, whose maximum is 2147483647.
  // Rows 9, 10 and 11 are copies of row 3 and differ from it in the one column under test.
  ASSERT_EQ(Sqlite3Cli(N(path), "UPDATE plx_landscape_layers SET xll = 'east' WHERE id = 1;"
                                "UPDATE plx_landscape_layers SET row_count = 5000000000 WHERE id = 2;"
                                "INSERT INTO plx_landscape_layers SELECT 9, model_id, '/data/z/map9.tif', name_internal,"
                                " name_cpf, io_info, description, driver_lib, driver_name, driver_id, xll, yll, xur,"
                                " yur, cell_size, row_count, col_count, allow_class_zero, no_data_value,"
                                " background_value FROM plx_landscape_layers WHERE id = 3;"
                                "UPDATE plx_landscape_layers SET io_info = X'00ff' WHERE id = 9;"
                                // The same file name in another folder, the path written with backslashes.
                                "INSERT INTO plx_landscape_layers SELECT 10, model_id, 'D:\\other\\map3.asc',"
                                " name_internal, name_cpf, io_info, description, driver_lib, driver_name, driver_id,"
                                " xll, yll, xur, yur, cell_size, row_count, col_count, allow_class_zero,"
                                " no_data_value, background_value FROM plx_landscape_layers WHERE id = 3;"
                                // A path holding a NUL would reach the system as the part before it.
                                "INSERT INTO plx_landscape_layers SELECT 11, model_id, '/data/x/map3.asc' || char(0) ||"
                                " 'map11.asc', name_internal, name_cpf, io_info, description, driver_lib, driver_name,"
                                " driver_id, xll, yll, xur, yur, cell_size, row_count, col_count, allow_class_zero,"
                                " no_data_value, background_value FROM plx_landscape_layers WHERE id = 3;"),
            "");
  auto model = std::make_shared<plxtest::StubModel>();
  // Bad rows do not make Open fail: it reports each one, goes on with the next and still returns
  // 1.
  ASSERT_EQ(Open(model, path), 1);
  // The messages follow the row ids 1, 2, 9, 10, 11. Row 10 counts as a duplicate because row 3 is
  // already in the batch, and its name is taken from behind the last backslash.
  EXPECT_EQ(TestLog().Texts(2),
            (std::vector<std::wstring>{
                L"Model file: a row of plx_landscape_layers was skipped: the xll column does not hold a number.",
                L"Model file: a row of plx_landscape_layers was skipped: the row_count column does not hold an "
                L"integer.",
                L"Model file: a row of plx_landscape_layers was skipped: the io_info column does not hold a text.",
                L"A file with this name already exists in the input batch: map3.asc rename the file and try again.",
                L"Model file: a row of plx_landscape_layers was skipped: the name_external column holds a NUL "
                L"character."}));
  ASSERT_EQ(model->GetBatch()->Count(), 1);
  EXPECT_STREQ(model->GetBatch()->At(0)->GetNameExternal(), L"/data/x/map3.asc");
}

TEST(ModelStoreFile, AWriteFailingMidwayLeavesTheOldFileIntact) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"m.kca");
  ASSERT_EQ(SaveAs(ModelWithLayers(), path), 1);
  const std::string before = ReadBytes(path);

  auto big = std::make_shared<plxtest::StubModel>();
  AddManyLayers(*big->GetBatch());
  // Declared outside the block so that the result is still there once the limit is gone.
  std::int32_t status = 0;
  {
    // The limit lets the save start and stops it partway: it may write 64 KiB more than the old
    // file's size, while the descriptions alone need about 320000 bytes. It ends with the block,
    // so that the checks below run without it.
    tabletest::FileSizeLimit limit(before.size() + 64 * 1024);
    // If the limit did not take hold, the save would succeed and the test would say nothing about
    // a failed write.
    ASSERT_TRUE(limit.active());
    status = SaveAs(big, path);
  }
  EXPECT_EQ(status, 10);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"m.kca"});
  const auto errors = TestLog().Texts(2);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], L"IDT_CANNOT_SAVE_MODEL_FILE + get_LastCheckpoint()");
  // Only the start of the line is compared, as the reason after the colon comes from below the
  // store and may vary.
  EXPECT_EQ(errors[1].rfind(L"The model could not be saved to " + path + L": ", 0), 0u) << N(errors[1]);
  EXPECT_EQ(TestLog().Texts(8), std::vector<std::wstring>{L"IDT_ERROR_DETAILS"});
  // The old file still opens with its three layers.
  auto read = std::make_shared<plxtest::StubModel>();
  EXPECT_EQ(Open(read, path), 1);
  EXPECT_EQ(read->GetBatch()->Count(), 3);
}

TEST(ModelStoreFile, ASaveIntoTheOpenedFileFailingMidwayRollsBack) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"m.kca");
  ASSERT_EQ(SaveAs(ModelWithLayers(), path), 1);
  // This store stays connected to the file, so Save changes that file through the open connection.
  // What protects the old content here is the rollback of a transaction.
  auto store = plx::CreateDB_SQLite3();
  auto opened = std::make_shared<plxtest::StubModel>();
  ASSERT_EQ(store->Open(opened, path), 1);
  const std::string before = ReadBytes(path);
  AddManyLayers(*opened->GetBatch());
  TestLog().Clear();
  std::int32_t status = 0;
  {
    tabletest::FileSizeLimit limit(before.size() + 64 * 1024);
    ASSERT_TRUE(limit.active());
    status = store->Save(opened, false);
  }
  EXPECT_EQ(status, 10);
  // at() throws when no error was logged, so a missing message fails the test and does not read
  // past the end.
  EXPECT_EQ(TestLog().Texts(2).at(0), L"IDT_CANNOT_SAVE_MODEL_FILE + get_LastCheckpoint()");
  // The bytes and the folder are compared only after this, when the connection can no longer
  // change them. A rollback journal left behind would show in the folder listing.
  store.reset();  // closes the database
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"m.kca"});
  auto read = std::make_shared<plxtest::StubModel>();
  EXPECT_EQ(Open(read, path), 1);
  EXPECT_EQ(read->GetBatch()->Count(), 3);
}

namespace {

// A child that could not become an unprivileged user exits with this code.
constexpr int kCannotDropPrivileges = 3;

// The status is the save's own result, 1 or 10, or kCannotDropPrivileges when the save could not
// be run as intended. The initial 0 is none of these, so a run that reports nothing does not pass
// for a success or an expected failure.
struct SaveOutcome {
  std::int32_t status = 0;
  std::vector<std::wstring> errors;  // level 2 texts
};

// Runs a save as a user whom file permissions stop. The tests may run as root,
// whom they do not stop: then the save runs in a child process as "nobody",
// after the given paths were handed to that user, and reports back through a
// pipe.
SaveOutcome SaveUnprivileged(const std::vector<fs::path>& handOver, const std::function<std::int32_t()>& save) {
  SaveOutcome out;
  // An ordinary user is already stopped by file permissions, so the save runs in this process and
  // its log can be read directly.
  if (::geteuid() != 0) {
    TestLog().Clear();
    out.status = save();
    out.errors = TestLog().Texts(2);
    return out;
  }
  const uid_t nobody = 65534;
  // The new user has to own the folder and the file. Otherwise the save could fail because of
  // ownership, and not because of the permission bits the test has set.
  for (const auto& p : handOver) EXPECT_EQ(::chown(p.c_str(), nobody, nobody), 0) << p;
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return out;
  }
  // The child works on a copy of the memory, so what it logs never reaches the parent's log; hence
  // the pipe. It leaves through _exit on each path, which runs no destructors or exit handlers, so
  // objects such as the test's temporary folder are not torn down twice.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // The order matters: changing the groups needs root's rights, which setuid gives up for good,
    // so it comes last.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
      ::_exit(kCannotDropPrivileges);
    TestLog().Clear();
    // The first line of the report is the status and each further line one error. An error text
    // holding a line break would come back as two entries.
    std::string report = std::to_string(save()) + "\n";
    for (const auto& e : TestLog().Texts(2)) report += N(e) + "\n";
    // A report that was not written in full ends the child with code 4, which the parent's check
    // of the exit status turns into a test failure.
    const ssize_t written = ::write(fds[1], report.data(), report.size());
    ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 4);
  }
  ::close(fds[1]);
  std::string report;
  char buf[4096];
  // read returns 0 only when no write end is open any more, so the parent has to close its own
  // first. The pipe is emptied before waitpid, because a child with a report larger than the
  // pipe's buffer would otherwise block while the parent waits for it.
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  // This is returned without a test failure, so that the caller can skip the test on systems where
  // the switch of user is not possible.
  if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == kCannotDropPrivileges) {
    out.status = kCannotDropPrivileges;
    return out;
  }
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << "child status " << wstatus;
  std::istringstream lines(report);
  std::string line;
  // An empty report leaves the status at 0, and stoi is not called on a line that was never read.
  if (std::getline(lines, line)) out.status = std::stoi(line);
  while (std::getline(lines, line)) out.errors.push_back(WidenString(line));
  return out;
}

}  // namespace

TEST(ModelStoreFile, SaveAsIntoAReadOnlyFolderLeavesTheOldFileIntact) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"m.kca");
  ASSERT_EQ(SaveAs(ModelWithLayers(), path), 1);
  const std::string before = ReadBytes(path);
  // Read and search without write (0555): no file can be created, renamed or removed in the
  // folder, though the old model can still be read.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The model to be saved has no layers, so a save that got through would change the bytes
  // compared below.
  auto model = std::make_shared<plxtest::StubModel>();
  const SaveOutcome saved = SaveUnprivileged({dir.path(), fs::path(N(path))}, [&] { return SaveAs(model, path); });
  // Write permission comes back before the first check, because a failed ASSERT or a skip leaves
  // the test at once and the temporary folder could then not be cleared.
  fs::permissions(dir.path(), fs::perms::owner_all);
  if (saved.status == kCannotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(saved.status, 10);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"m.kca"});
  ASSERT_EQ(saved.errors.size(), 2u);
  EXPECT_EQ(saved.errors[0], L"IDT_CANNOT_SAVE_MODEL_FILE + get_LastCheckpoint()");
  EXPECT_EQ(saved.errors[1].rfind(L"The model could not be saved to " + path + L": ", 0), 0u) << N(saved.errors[1]);
}

TEST(ModelStoreFile, SaveAsOverAReadOnlyFileIsRefused) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"m.kca");
  ASSERT_EQ(SaveAs(ModelWithLayers(), path), 1);
  const std::string before = ReadBytes(path);
  // The folder is writable: only the file's own mark forbids replacing it.
  fs::permissions(fs::path(N(path)), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto model = std::make_shared<plxtest::StubModel>();
  // The folder is handed over as well, so that the user may create and rename files in it. A
  // rename asks for write permission on the folder and not on the file it replaces, so without a
  // check of the target's own mode the save would go through.
  const SaveOutcome saved = SaveUnprivileged({dir.path(), fs::path(N(path))}, [&] { return SaveAs(model, path); });
  if (saved.status == kCannotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(saved.status, 10);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"m.kca"});
  ASSERT_EQ(saved.errors.size(), 2u);
  EXPECT_EQ(saved.errors[1], L"The model could not be saved to " + path + L": the file is read-only");
}

TEST(ModelStoreFile, SaveAsThroughALinkWritesTheLinkedFileAndKeepsItsPermissions) {
  plxtest::TempDir dir;
  const std::wstring real = dir.File(L"real.kca");
  const std::wstring link = dir.File(L"link.kca");
  ASSERT_EQ(SaveAs(ModelWithLayers(), real), 1);
  // Owner-only access (0600) differs from the usual mode of a new file, so a save that put a fresh
  // file in place without carrying the mode over would be noticed.
  const auto privateFile = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(fs::path(N(real)), privateFile);
  // The target is relative and is resolved from the folder of the link, not from the working
  // directory of the test.
  fs::create_symlink("real.kca", fs::path(N(link)));

  auto model = std::make_shared<plxtest::StubModel>();
  model->GetBatch()->Add(Layer(L"/data/only.tif", L"IDF_GeoTIFF", 1));
  ASSERT_EQ(SaveAs(model, link), 1);
  // symlink_status looks at the link itself. A save that renamed its new file onto the link's path
  // would have replaced the link with a plain file and left real.kca as it was.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(fs::path(N(link)))));
  EXPECT_EQ(Sqlite3Cli(N(real), "SELECT name_external FROM plx_landscape_layers;"), "/data/only.tif\n");
  EXPECT_EQ(fs::status(fs::path(N(real))).permissions() & fs::perms::all, privateFile);
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"link.kca", "real.kca"}));
}

// A model save whose flush fails, of the new file once it is written, or of
// the folder after the rename (as a new file, and over a model): the save
// fails and the log says which file or folder could not be put on disk and
// the system's error. A model file put in place in one rename stays there,
// said not to be known on disk; nothing else of the save is left.
TEST(ModelStoreFile, ASaveWhoseFlushFailsSaysWhatCouldNotBePutOnDisk) {
  const struct {
    bool folder;     // the folder's flush fails, else the new file's
    bool replacing;  // over a model saved before
    std::vector<std::string> said;  // parts of error lines, "@" standing for the folder's path
  } cases[] = {
      {false, false, {"@/m.kca could not be put on disk: Input/output error",
                      "The model could not be saved to @/m.kca: it could not be put on disk: Input/output error"}},
      {false, true, {"@/m.kca could not be put on disk: Input/output error"}},
      {true, false, {"The folder @ could not be put on disk: Input/output error. @/m.kca is in place, but may not",
                     "The model could not be saved to @/m.kca: it could not be put on disk: Input/output error"}},
      {true, true, {"The folder @ could not be put on disk: Input/output error. @/m.kca is in place, but may not"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder ? "folder" : "file") + (c.replacing ? ", over a model" : ", a new file"));
    plxtest::TempDir dir;
    const std::wstring path = dir.File(L"m.kca");
    if (c.replacing) {
      ASSERT_EQ(SaveAs(ModelWithLayers(), path), 1);
    }
    plxtest::TestLog().Clear();
    std::int32_t status = 0;
    bool settled = false;  // the new file was put on disk
    {
      // The hook sees the flushes made while it is in scope. It passes them on to the system
      // except for the kind the case is about, which it fails.
      const plxtest::ScopedFsyncHook fsyncs([&](int fd, plxtest::FsyncTag) {
        std::error_code ec;
        // On Linux this link gives the path behind a descriptor. If it cannot be read, the path
        // stays empty, matches neither test below, and the flush goes through.
        const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        // The new file as the save puts it on disk (read only; SQLite's own
        // flushes of it are made through its connection, to read and write).
        const bool fresh = file.filename().string().rfind("m.kca.~plx", 0) == 0 &&
                           (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;
        // Once set, this stays set, since the flush of the folder that matters comes in a later
        // call than the flush of the new file.
        settled = settled || fresh;
        // The folder once the new file has left its fresh name.
        const bool moved = settled && file == dir.path() && !fs::exists(dir.path() / "m.kca.~plx1");
        if (c.folder ? !moved : !fresh) return plxtest::SystemFsync(fd);
        // The store takes its reason from errno, and EIO gives the "Input/output error" expected
        // in the messages.
        errno = EIO;
        return -1;
      });
      status = SaveAs(ModelWithLayers(), path);
    }
    EXPECT_NE(status, 1);
    const std::vector<std::wstring> errors = plxtest::TestLog().Texts(2);
    // Each part is taken as a copy, because the "@" in it is replaced by the folder of this run.
    for (std::string part : c.said) {
      for (std::size_t at; (at = part.find('@')) != std::string::npos;) part.replace(at, 1, dir.path().string());
      const std::wstring wide = WidenString(part);
      EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                              [&](const std::wstring& line) { return line.find(wide) != std::wstring::npos; }))
          << part;
    }
    // The fresh file and whatever is named after it contain "~plx". Whether m.kca itself exists is
    // not checked, as that differs between the cases.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find("~plx"), std::string::npos) << entry.path();
  }
}

TEST(ModelStoreFile, SaveAsOverSomethingThatIsNoDatabaseOrIntoNoFolderFails) {
  plxtest::TempDir dir;
  const std::wstring text = dir.File(L"notes.kca");
  std::ofstream(fs::path(N(text))) << "my notes, not a model; they must not be lost to a save\n";
  const std::string before = ReadBytes(text);
  // Saving over a file keeps the tables that are not the store's, so the target has to be readable
  // as a database. This text is not, and is refused instead of overwritten.
  EXPECT_EQ(SaveAs(ModelWithLayers(), text), 10);
  EXPECT_EQ(ReadBytes(text), before);
  const auto errors = TestLog().Texts(2);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], L"The model could not be saved to " + text + L": file is not a database");

  TestLog().Clear();
  // Missing folders are not created for the save; the listing below still shows notes.kca alone.
  const std::wstring nowhere = dir.File(L"no/such/folder/m.kca");
  EXPECT_EQ(SaveAs(ModelWithLayers(), nowhere), 10);
  // The first error is the general message, the second the one that names the path and the reason.
  EXPECT_EQ(TestLog().Texts(2)[1], L"The model could not be saved to " + nowhere + L": unable to open database");
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"notes.kca"});

  // A folder where the file should be is not replaced.
  TestLog().Clear();
  fs::create_directory(dir.path() / "folder.kca");
  const std::wstring folder = dir.File(L"folder.kca");
  EXPECT_EQ(SaveAs(ModelWithLayers(), folder), 10);
  EXPECT_EQ(TestLog().Texts(2)[1], L"The model could not be saved to " + folder + L": the target is not a file");
  // An empty folder could be replaced by some ways of renaming, so this checks that it is still
  // there and that no file was put into it.
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder.kca"));
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"folder.kca", "notes.kca"}));
}

namespace {

// A model save killed at each of its steps (a rename, a flush, a removal of
// a name: SQLite's removal of its rollback journal among them; a write into
// its record), as a new file and over an existing one, leaves nothing once
// the next save in the folder is done: neither its fresh file, nor an SQLite
// journal named after it, nor its record. The model file is the next save's,
// whole.
TEST(ModelStoreFile, ASaveKilledAtAnyStepLeavesNothingButTheModelOnceTheNextSaveIsDone) {
  for (const bool replacing : {false, true}) {
    plxtest::TempDir dir;
    const std::wstring path = dir.File(L"m.kca");
    // The three functions prepare the folder, run the save that is to be killed, and judge what it
    // left behind.
    plxtest::KillAtEveryStep(
        [&] {
          // The folder is emptied first, so that a run does not find the remains of the one before
          // and the steps are counted from the same state.
          for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
          if (replacing) {
            ASSERT_EQ(SaveAs(ModelWithLayers(), path), 1);
          }
        },
        [&] { return SaveAs(ModelWithLayers(), path) == 1 ? 0 : 1; },
        [&](plxtest::Step kind, int k, const plxtest::ChildEnd& end) {
          const std::string at = std::string(replacing ? "over a model, " : "as a new file, ") +
                                 plxtest::StepName(kind) + " " + std::to_string(k);
          // With k = 0 the save runs to its end and must succeed. For other values it must really
          // have been killed, since a save that got through would prove nothing about the cleaning
          // up.
          EXPECT_TRUE(k == 0 ? end.status == 0 : end.killed) << at;
          auto model = std::make_shared<plxtest::StubModel>();
          // The layer differs from those of the killed save, so the query below can tell whose
          // content the file holds. Exactly one row means that no rows of the killed save were
          // mixed in.
          model->GetBatch()->Add(Layer(L"/data/next.tif", L"IDF_GeoTIFF", 1));
          ASSERT_EQ(SaveAs(model, path), 1) << at;
          // Nothing but the model: never a file of SQLite's, the killed
          // save's fresh file, nor its record.
          EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"m.kca"}) << at;
          EXPECT_EQ(Sqlite3Cli(N(path), "SELECT name_external FROM plx_landscape_layers;"), "/data/next.tif\n") << at;
        });
  }
}

}  // namespace
