/*
 * Stores a categorical model in a SQLite file and reads it back. Open checks the file step by
 * step, picks an option importer by the file's version and then fills the model it was given.
 * SaveAs builds a complete new file beside the target and renames it into place, while Save
 * rewrites the model's rows inside the file that is already open. They share connection_ and
 * path_, so Save works only after one of the others has left a connection. A row with a bad value
 * is logged and skipped; an exception while reading or writing ends the call with STATUS_FAILED.
 */
#include "files/CDB_SQLite3.h"

#include <cmath>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "core/CLayer_INFO.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/MessageText.h"
#include "core/FileReplacement.h"
#include "core/TextUtil.h"
#include "files/COptionImporter_From4_01.h"
#include "files/COptionImporter_SAME.h"
#include "model/IGrd_Batch.h"
#include "files/sqlite3x.h"
#include "model/IMetrics.h"
#include "core/IModel_CAT.h"
#include "model/INumerics.h"
#include "model/IOptions.h"
#include "model/IScenario.h"
#include "model/IStrings.h"

namespace plx {

// Written into plx_master by both kinds of save. Open compares the stored text with the model's
// GetVersion(), so the two must agree or a file just saved is refused.
const wchar_t* const MODEL_VERSION_CURRENT = L"4.2";
// The one other version that Open accepts; its option rows go through an importer of their own.
const wchar_t* const MODEL_VERSION_4_01 = L"4.01";

namespace {

namespace fs = std::filesystem;
using plx_io::FsPath;
using sqlite3x::database_error;
using sqlite3x::row_reader;
using sqlite3x::sqlite3_connection;
using sqlite3x::sqlite3_transaction;
using sqlite3x::statement;

// The eleven tables in schema order, each with its CREATE statement.
const struct {
  // CreateSchema drops the table by this name and then runs the statement below, so it must be the
  // name that the statement creates.
  const wchar_t* name;
  const wchar_t* create;
} kTables[] = {
    {L"plx_master",
     L"CREATE TABLE IF NOT EXISTS plx_master(    id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , property TEXT NOT NULL UNIQUE  , value TEXT NOT NULL);"},
    {L"plx_models",
     L"CREATE TABLE IF NOT EXISTS plx_models(    id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , name TEXT NOT NULL UNIQUE  , description TEXT DEFAULT ('') NOT NULL);"},
    {L"plx_landscape_layers",
     L"CREATE TABLE IF NOT EXISTS plx_landscape_layers(    id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , model_id INTEGER DEFAULT ( 0 ) REFERENCES plx_models(id) ON DELETE CASCADE ON UPDATE CASCADE  , name_external TEXT NOT NULL  , name_internal TEXT NOT NULL  , name_cpf TEXT DEFAULT ('') NOT NULL  , io_info TEXT NOT NULL  , description TEXT DEFAULT ('') NOT NULL  , driver_lib TEXT DEFAULT ('built_in') NOT NULL  , driver_name TEXT NOT NULL  , driver_id TEXT NOT NULL  , xll REAL NOT NULL  , yll REAL NOT NULL  , xur REAL NOT NULL  , yur REAL NOT NULL  , cell_size REAL NOT NULL  , row_count INTEGER NOT NULL  , col_count INTEGER NOT NULL  , allow_class_zero BOOLEAN NOT NULL  , no_data_value INTEGER NOT NULL  , background_value INTEGER NOT NULL);"},
    {L"plx_tile_layers",
     L"CREATE TABLE IF NOT EXISTS plx_tile_layers(    id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , landscape_id INTEGER DEFAULT ( 0 ) REFERENCES plx_landscape_layers(id) ON DELETE CASCADE ON UPDATE CASCADE  , name_external TEXT NOT NULL  , name_internal TEXT NOT NULL  , name_cpf TEXT DEFAULT ('') NOT NULL  , io_info TEXT NOT NULL  , description TEXT DEFAULT ('') NOT NULL  , driver_lib TEXT DEFAULT ('built_in') NOT NULL  , driver_name TEXT NOT NULL  , driver_id TEXT NOT NULL  , xll REAL NOT NULL  , yll REAL NOT NULL  , xur REAL NOT NULL  , yur REAL NOT NULL  , cell_size REAL NOT NULL  , row_count INTEGER NOT NULL  , col_count INTEGER NOT NULL  , allow_class_zero BOOLEAN NOT NULL  , no_data_value INTEGER NOT NULL  , background_value INTEGER NOT NULL);"},
    {L"plx_landscape_layer_data",
     L"CREATE TABLE IF NOT EXISTS plx_landscape_layer_data(    rec_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , layer_id INTEGER DEFAULT ( 0 ) REFERENCES plx_landscape_layers(id) ON DELETE CASCADE ON UPDATE CASCADE  , row_idx INTEGER NOT NULL  , row_data BLOB NOT NULL);"},
    {L"plx_scenarios",
     L"CREATE TABLE IF NOT EXISTS plx_scenarios(    id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , model_id INTEGER DEFAULT ( 0 ) REFERENCES plx_models(id) ON DELETE CASCADE ON UPDATE CASCADE  , name TEXT NOT NULL UNIQUE  , description TEXT DEFAULT ('') NOT NULL);"},
    {L"plx_table_metrics",
     L"CREATE TABLE IF NOT EXISTS plx_table_metrics(    rec_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , scenario_id INTEGER DEFAULT ( 0 ) REFERENCES plx_scenarios(id) ON DELETE CASCADE ON UPDATE CASCADE  , metric_name TEXT NOT NULL  , metric_idx INTEGER NOT NULL  , value BOOLEAN NOT NULL  , UNIQUE ( scenario_id, metric_name )  ON CONFLICT REPLACE);"},
    {L"plx_table_numerics",
     L"CREATE TABLE IF NOT EXISTS plx_table_numerics(    rec_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , scenario_id INTEGER DEFAULT ( 0 ) REFERENCES plx_scenarios(id) ON DELETE CASCADE ON UPDATE CASCADE  , numeric_name TEXT NOT NULL  , numeric_idx INTEGER NOT NULL  , value REAL NOT NULL  , UNIQUE ( scenario_id, numeric_name )  ON CONFLICT REPLACE);"},
    {L"plx_table_options",
     L"CREATE TABLE IF NOT EXISTS plx_table_options(    rec_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , scenario_id INTEGER DEFAULT ( 0 ) REFERENCES plx_scenarios(id) ON DELETE CASCADE ON UPDATE CASCADE  , option_name TEXT NOT NULL  , option_idx INTEGER NOT NULL  , value BOOLEAN NOT NULL  , UNIQUE ( scenario_id, option_name )  ON CONFLICT REPLACE);"},
    {L"plx_table_strings",
     L"CREATE TABLE IF NOT EXISTS plx_table_strings(    rec_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , scenario_id INTEGER DEFAULT ( 0 ) REFERENCES plx_scenarios(id) ON DELETE CASCADE ON UPDATE CASCADE  , string_name TEXT NOT NULL  , string_idx INTEGER NOT NULL  , value TEXT DEFAULT ('') NOT NULL  , UNIQUE ( scenario_id, string_name )  ON CONFLICT REPLACE);"},
    {L"plx_table_sampling",
     L"CREATE TABLE IF NOT EXISTS plx_table_sampling(    rec_id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL  , scenario_id INTEGER DEFAULT ( 0 ) REFERENCES plx_scenarios(id) ON DELETE CASCADE ON UPDATE CASCADE  , stype INTEGER NOT NULL  , file_1 TEXT NOT NULL  , file_2 TEXT NOT NULL  , file_x TEXT NOT NULL  , file_opt INTEGER NOT NULL  , np_1 INTEGER NOT NULL  , np_2 INTEGER NOT NULL  , np_opt INTEGER NOT NULL);"},
};

// ReadLayers takes the columns by position, so this order and the calls there must change
// together. Column 0 is the id, which is not read; column 18 is background_value.
const wchar_t* const kSelectLayers =
    L"SELECT    id , name_external , name_internal , name_cpf , io_info , description , driver_lib , driver_name , driver_id , xll , yll , xur , yur , cell_size , row_count , col_count , allow_class_zero , no_data_value , background_value FROM plx_landscape_layers WHERE model_id = ?;);";
// Here model_id stands where the SELECT has id, and SQLite counts parameters from 1 but result
// columns from 0. Column n of the SELECT is therefore parameter n + 1 here: name_external is read
// as 1 and bound as 2, background_value is read as 18 and bound as 19.
const wchar_t* const kInsertLayer =
    L"INSERT INTO plx_landscape_layers (   model_id , name_external , name_internal , name_cpf , io_info , description , driver_lib , driver_name , driver_id , xll , yll , xur , yur , cell_size , row_count , col_count , allow_class_zero , no_data_value , background_value ) VALUES(  ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

// Tables that Open reads; a file lacking any of them is not opened.
const wchar_t* const kReadTables[] = {L"plx_models",        L"plx_landscape_layers", L"plx_scenarios",
                                      L"plx_table_metrics", L"plx_table_numerics",   L"plx_table_options",
                                      L"plx_table_strings"};

std::wstring Reason(const std::exception& e) { return WidenString(e.what()); }

// SQLite row ids have 64 bits, while the ids bound as foreign keys here have 32. Throwing stops
// the save instead of cutting the number: 2147483647 passes, 2147483648 does not. Ids do grow,
// since a save in place deletes the model's row and inserts a new one under AUTOINCREMENT.
std::int32_t ToId(std::int64_t rowId) {
  if (rowId < 1 || rowId > std::numeric_limits<std::int32_t>::max())
    throw std::runtime_error("row id out of range: " + std::to_string(rowId));
  return static_cast<std::int32_t>(rowId);
}

// Checked column readers: values in a file are not trusted.
std::optional<std::int32_t> IntAt(row_reader& r, int column) {
  // The type is asked before the value, because SQLite converts on demand: a NULL or the text
  // "abc" read as an integer would come back as 0 and look like a proper value.
  if (r.GetType(column) != SQLITE_INTEGER) return std::nullopt;
  const std::int64_t v = r.GetInt64(column);
  // An integer column can hold 64 bits; a value outside the 32-bit range is reported as missing,
  // not truncated.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<double> RealAt(row_reader& r, int column) {
  // Whole numbers are taken too: a value such as 30 may be stored as an integer even where a real
  // number is meant.
  const int type = r.GetType(column);
  if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::nullopt;
  return r.GetDouble(column);
}

std::optional<std::wstring> TextAt(row_reader& r, int column) {
  if (r.GetType(column) != SQLITE_TEXT) return std::nullopt;
  return r.GetText(column);
}

// Collects the first column of a row that does not hold what it should.
class RowCheck {
 public:
  // Use one object per row: read every column through it, then ask SkipIfBad before using any of
  // the values. A bad column yields a harmless fallback so that reading can go on, and that
  // fallback cannot be told from a real 0 or empty text except through ok(). The reader must
  // outlive this object, which keeps a reference to it.
  RowCheck(row_reader& r, const wchar_t* table) : r_(r), table_(table) {}
  std::int32_t Int(int column, const wchar_t* name) { return Take(IntAt(r_, column), name, L"an integer", 0); }
  double Real(int column, const wchar_t* name) { return Take(RealAt(r_, column), name, L"a number", 0.0); }
  // Any number but zero is true, so 1, 2 and 0.5 all read as true; a text or NULL is a bad column.
  bool Bool(int column, const wchar_t* name) { return Take(RealAt(r_, column), name, L"a number", 0.0) != 0.0; }
  std::wstring Text(int column, const wchar_t* name) {
    return Take(TextAt(r_, column), name, L"a text", std::wstring());
  }
  bool ok() const { return problem_.empty(); }
  // Logs why the row is skipped; true when it was.
  bool SkipIfBad() const {
    if (ok()) return false;
    Skip(problem_);
    return true;
  }
  // Only writes the log entry; the caller has to leave the row itself. It is public so that
  // readers can also refuse a row whose types are right but whose content is not.
  void Skip(const std::wstring& why) const {
    Log(LOG_ERROR, FormatText(L"Model file: a row of %s was skipped: %s", table_, why));
  }

 private:
  template <typename T>
  T Take(const std::optional<T>& v, const wchar_t* name, const wchar_t* kind, T fallback) {
    if (v) return *v;
    // Only the first bad column is kept. If both id and name are wrong, the log names id, provided
    // that it was read first.
    if (problem_.empty()) problem_ = FormatText(L"the %s column does not hold %s.", name, kind);
    return fallback;
  }
  row_reader& r_;
  const wchar_t* table_;
  std::wstring problem_;
};

// The file a save really replaces: a link to a model file is written through,
// so the link stays and the file it names gets the new content.
fs::path SaveTarget(const fs::path& path) {
  // symlink_status looks at the link itself, where status would look at what it points to. A path
  // that is no link comes back unchanged, and so does a link that cannot be resolved.
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace

// The new object has no file yet: Save fails on it until Open or SaveAs has made a connection.
std::shared_ptr<IDB_Proxy> CreateDB_SQLite3() { return std::make_shared<CDB_SQLite3>(); }

// Reads the band number from the start of an io_info text, the counterpart of the "[BAND:%d]" that
// WriteLayers stores. Whatever does not fit gives band 1, so a layer is never refused for this
// text. "[BAND:3]" gives 3, " [BAND: -2" gives -2, and "", "[BAND:]" and "[band:3]" give 1. The
// sign and range are not judged beyond fitting into 32 bits.
std::int32_t ParseBandInfo(const std::wstring& text) {
  static const std::wstring kHead = L"[BAND:";
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && std::iswspace(text[i])) ++i;
  // i is at most n here, which compare allows; at n it compares an empty rest, which differs from
  // the head, so blank text ends here with 1.
  if (text.compare(i, kHead.size(), kHead) != 0) return 1;
  i += kHead.size();
  while (i < n && std::iswspace(text[i])) ++i;
  bool negative = false;
  // The increment steps over either sign, while only a minus sets the flag.
  if (i < n && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; i < n && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
    // The range is tested after each digit, so value never exceeds 2147483648 before the next
    // multiplication and the 64-bit sum cannot overflow, however many digits follow. "2147483648"
    // gives 1, but "-2147483648" is taken as it stands.
    value = value * 10 + (text[i] - L'0');
    // Stop before leaving the int32 range (its negative end is one further).
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0))
      return 1;
  }
  if (digits == 0) return 1;
  // A closing "]" is expected but its absence does not change the band.
  return static_cast<std::int32_t>(negative ? -value : value);
}

// ---------------------------------------------------------------- Open

std::int32_t CDB_SQLite3::Open(std::shared_ptr<IModel_CAT> model, const std::wstring& path) {
  // An empty path is refused before the reset below, so a file opened earlier stays open. The
  // failures further down have already given that file up.
  if (path.empty()) {
    Log(LOG_ERROR, L"IDT_EMPTY_MODEL_FILE_NAME");
    return STATUS_FAILED;
  }
  // The old connection and importer go first, so that nothing of the former file is used with the
  // new one.
  connection_.reset();
  importer_.reset();
  Log(LOG_INFO, GetMessageText(34) + path);
  if (!model) {
    Log(LOG_ERROR, L"No model to read the model file into.");
    return STATUS_FAILED;
  }
  // Opening would create a missing file: look first, and leave no empty file behind.
  std::error_code ec;
  if (!fs::is_regular_file(FsPath(path), ec)) {
    Log(LOG_ERROR, FormatText(L"Model file not found: %s", path));
    return STATUS_FAILED;
  }
  try {
    connection_ = std::make_shared<sqlite3_connection>(path);
  } catch (const std::exception&) {
    Log(LOG_ERROR, FormatText(L"Model file cannot be opened: %s", path));
    return STATUS_FAILED;
  }
  try {
    // SQLite reads nothing of a file when it opens it, so this first query is where a file that is
    // no database fails, by an exception caught below. A count always yields one row, so a
    // database without the table gives 0 and gets its own message.
    statement master(*connection_,
                     "select count() from sqlite_master where tbl_name = 'plx_master' and type = 'table';");
    if (master.QueryInt() != 1) {
      Log(LOG_ERROR, FormatText(L"Not a Patchlens model file (no plx_master table): %s", path));
      return STATUS_FAILED;
    }
    statement type(*connection_, L"SELECT value FROM plx_master WHERE property = ?;");
    type.BindText(1, L"model_type");
    // A file without a model_type row makes QueryText throw, which ends in the general message
    // below, not in this one.
    if (type.QueryText() != L"categorical") {
      Log(LOG_ERROR, FormatText(L"Not a categorical model file: %s", path));
      return STATUS_FAILED;
    }
    // Must succeed before ReadModel, because ReadOptions uses importer_ without testing it.
    if (!ChooseImporter(*model, path)) return STATUS_FAILED;
    // Looking for all the tables first lets the message name the one that is lacking, and the file
    // is refused before anything in the model has been changed.
    for (const wchar_t* table : kReadTables) {
      statement has(*connection_, L"SELECT count() FROM sqlite_master WHERE type = 'table' AND tbl_name = ?;");
      has.BindText(1, table);
      if (has.QueryInt() != 1) {
        Log(LOG_ERROR, FormatText(L"The model file lacks the table %s: %s", table, path));
        return STATUS_FAILED;
      }
    }
  } catch (const std::exception& e) {
    // Not a database at all, or a master row missing ("nothing to read").
    Log(LOG_ERROR, FormatText(L"Not a Patchlens model file: %s (%s)", path, Reason(e)));
    return STATUS_FAILED;
  }
  // Save with a backup writes the copy beside the file that was opened.
  path_ = path;
  return ReadModel(*model);
}

// Sets importer_ from the version text stored in the file. The texts must match exactly: "4.20" is
// not "4.2". The model's own version is tried first, then 4.01; any other is logged and refused. A
// missing version row throws, and Open catches it.
bool CDB_SQLite3::ChooseImporter(IModel_CAT& model, const std::wstring& path) {
  statement st(*connection_, L"SELECT value FROM plx_master WHERE property = ?;");
  st.BindText(1, L"model_version");
  const std::wstring version = st.QueryText();
  if (version == model.GetVersion()) {
    importer_ = std::make_shared<COptionImporter_SAME>();
  } else if (version == MODEL_VERSION_4_01) {
    importer_ = std::make_shared<COptionImporter_From4_01>();
  } else {
    Log(LOG_ERROR, FormatText(L"Unsupported model file version \"%s\": %s", version, path));
    return false;
  }
  return true;
}

std::int32_t CDB_SQLite3::ReadModel(IModel_CAT& model) {
  // Common end for the two catch blocks below. What was already put into the model by then, such
  // as its description or some layers, is not taken back, so after a failure the caller should not
  // count on the model being as it was.
  auto fail = [](const std::wstring& reason) {
    Log(LOG_ERROR, L"IDT_ERRORS_ENCOUNTERED_WHILE_TRYING_TO_READ_FROM_MODEL");
    Log(LOG_ERROR, reason);
    return STATUS_FAILED;
  };
  try {
    // The model's name before the call decides which row is read, so the caller has to set it
    // first. A file may hold models of other names, and those are left alone.
    const std::wstring wanted = model.GetName();
    std::optional<std::int32_t> modelId;
    std::wstring name, description;
    {
      statement st(*connection_, L"SELECT id, name, description FROM plx_models where name = ?;");
      st.BindText(1, wanted);
      row_reader r = st.Query();
      while (r.Step()) {
        RowCheck row(r, L"plx_models");
        const std::int32_t id = row.Int(0, L"id");
        std::wstring n = row.Text(1, L"name");
        std::wstring d = row.Text(2, L"description");
        // The values are moved out only after the whole row has passed, so a damaged row cannot
        // leave an id without its name.
        if (row.SkipIfBad()) continue;
        modelId = id;
        name = std::move(n);
        description = std::move(d);
      }
    }
    if (!modelId) {
      Log(LOG_ERROR, FormatText(L"The model file holds no model named \"%s\".", wanted));
      return STATUS_FAILED;
    }
    model.SetName(name);
    model.SetDescription(description);
    std::shared_ptr<IGrd_Batch> batch = model.GetBatch();
    // Without a batch there is nowhere to put the layers, so reading stops here as an error
    // instead of dropping them.
    if (!batch) throw std::runtime_error("the model has no batch list");
    ReadLayers(*batch, *modelId);

    // The ids are gathered first, so the scenario query is finished before the parameter tables
    // are read. Only scenarios named "default" are taken. This schema makes scenario names unique
    // and so allows one at most; should a file hold several, they are read in turn into the same
    // scenario and the later values win.
    std::vector<std::int32_t> scenarioIds;
    {
      statement st(*connection_, L"SELECT id, name, description FROM plx_scenarios WHERE model_id = ?;");
      st.BindInt(1, *modelId);
      row_reader r = st.Query();
      while (r.Step()) {
        RowCheck row(r, L"plx_scenarios");
        const std::int32_t id = row.Int(0, L"id");
        const std::wstring n = row.Text(1, L"name");
        if (row.SkipIfBad()) continue;
        if (n == L"default") scenarioIds.push_back(id);
      }
    }
    for (std::int32_t id : scenarioIds) {
      // The parameters go into a scenario that the model already has; none is created here, and
      // the check below catches a model that has no current one.
      model.SelectScenarioByName(L"default");
      std::shared_ptr<IScenario> scenario = model.GetCurrentScenario();
      if (!scenario) throw std::runtime_error("the model has no scenario named default");
      auto numerics = scenario->GetNumerics();
      auto options = scenario->GetOptions();
      auto metrics = scenario->GetMetrics();
      auto strings = scenario->GetStrings();
      // All four sets are checked before the first is filled, so a lacking set cannot leave the
      // scenario half read.
      if (!numerics || !options || !metrics || !strings)
        throw std::runtime_error("the scenario lacks a parameter set");
      ReadNumerics(*numerics, id);
      ReadOptions(*options, id);
      ReadMetrics(*metrics, id);
      ReadStrings(*strings, id);
    }
    return STATUS_OK;
  } catch (const std::exception& e) {
    return fail(Reason(e));
  } catch (...) {
    return fail(L"unexpected error");
  }
}

// Turns each layer row of the model into a description and adds it to the batch. The fields are
// filled even from a bad row, with fallback values, but such a description is dropped before
// batch.Add. One bad row costs one layer, not the whole model.
void CDB_SQLite3::ReadLayers(IGrd_Batch& batch, std::int32_t modelId) {
  statement st(*connection_, kSelectLayers);
  st.BindInt(1, modelId);
  row_reader r = st.Query();
  while (r.Step()) {
    RowCheck row(r, L"plx_landscape_layers");
    // Made anew for each row, because the pointer itself is handed to the batch: a shared one
    // would let the next row overwrite the layer before it.
    std::shared_ptr<ILayer_INFO<int>> info = CopyLayerInfoINT32(nullptr, true);
    const std::wstring external = row.Text(1, L"name_external");
    info->SetNameExternal(external.c_str());
    info->SetNameInternal(row.Text(2, L"name_internal").c_str());
    info->SetNameCpf(row.Text(3, L"name_cpf").c_str());
    const std::wstring ioInfo = row.Text(4, L"io_info");
    info->SetIOInfo(ioInfo.c_str());
    info->SetDescription(row.Text(5, L"description").c_str());
    info->SetDriverLib(row.Text(6, L"driver_lib").c_str());
    info->SetDriverName(row.Text(7, L"driver_name").c_str());
    info->SetDriverId(row.Text(8, L"driver_id").c_str());
    info->SetXll(row.Real(9, L"xll"));
    info->SetYll(row.Real(10, L"yll"));
    info->SetXur(row.Real(11, L"xur"));
    info->SetYur(row.Real(12, L"yur"));
    info->SetCellSize(row.Real(13, L"cell_size"));
    info->SetRowCount(row.Int(14, L"row_count"));
    info->SetColCount(row.Int(15, L"col_count"));
    info->SetAllowClassZero(row.Bool(16, L"allow_class_zero"));
    info->SetNoDataValue(row.Int(17, L"no_data_value"));
    info->SetBackgroundValue(row.Int(18, L"background_value"));
    // Asked once, after the last column, so that any of the eighteen columns read above can veto
    // the row.
    if (row.SkipIfBad()) continue;
    if (plx_io::HoldsNul(external)) {
      // The description keeps the path only up to the NUL: the layer would
      // be read from another file than the row names.
      row.Skip(L"the name_external column holds a NUL character.");
      continue;
    }
    // Set only now that the path is known to hold no NUL, which c_str() would otherwise cut short.
    info->SetReferencePath(external.c_str());
    info->SetBand(ParseBandInfo(ioInfo));
    batch.Add(info);
  }
}

// Only the id and value decide. The name is selected but not read, so renaming a parameter does
// not lose its stored value, while renumbering it does. A parameter without a row in the file is
// not touched.
void CDB_SQLite3::ReadNumerics(INumerics& set, std::int32_t scenarioId) {
  statement st(*connection_, L"SELECT numeric_idx, numeric_name, value FROM plx_table_numerics WHERE scenario_id = ?;");
  st.BindInt(1, scenarioId);
  row_reader r = st.Query();
  while (r.Step()) {
    RowCheck row(r, L"plx_table_numerics");
    const std::int32_t id = row.Int(0, L"numeric_idx");
    const double value = row.Real(2, L"value");
    if (row.SkipIfBad()) continue;
    if (set.SetDouble(id, value) != STATUS_OK) row.Skip(FormatText(L"%d is not a known numeric id.", id));
  }
}

void CDB_SQLite3::ReadOptions(IOptions& set, std::int32_t scenarioId) {
  statement st(*connection_, L"SELECT option_idx, option_name, value FROM plx_table_options WHERE scenario_id = ?;");
  st.BindInt(1, scenarioId);
  row_reader r = st.Query();
  while (r.Step()) {
    RowCheck row(r, L"plx_table_options");
    const std::int32_t id = row.Int(0, L"option_idx");
    const std::wstring name = row.Text(1, L"option_name");
    const bool value = row.Bool(2, L"value");
    if (row.SkipIfBad()) continue;
    // The importer gets the id and name from the file, and its GetId() then supplies the id to
    // set, which may differ from the stored one. Import must therefore run before GetId() for each
    // row. The message below names the id as the file has it.
    importer_->Import(set, id, name);
    if (set.Set(importer_->GetId(), value) != STATUS_OK)
      row.Skip(FormatText(L"%d is not a known option id.", id));
  }
}

void CDB_SQLite3::ReadMetrics(IMetrics& set, std::int32_t scenarioId) {
  statement st(*connection_, L"SELECT metric_idx, metric_name, value FROM plx_table_metrics WHERE scenario_id = ?;");
  st.BindInt(1, scenarioId);
  row_reader r = st.Query();
  while (r.Step()) {
    RowCheck row(r, L"plx_table_metrics");
    const std::int32_t id = row.Int(0, L"metric_idx");
    const std::wstring name = row.Text(1, L"metric_name");
    const bool value = row.Bool(2, L"value");
    if (row.SkipIfBad()) continue;
    // The name is tested before the id. A metric that this program does not have is only an
    // information entry, not an error; a known name with an unknown id is logged as a skipped row.
    if (!set.HasMetric(name)) {
      Log(LOG_INFO, name + L" is not a supported metric.");
      continue;
    }
    // Only a catalogue id is taken: a bare index or any other number is not.
    if (!set.HasMetricId(id) || set.SetSelected(id, value) != STATUS_OK)
      row.Skip(FormatText(L"%d is not a known metric id.", id));
  }
}

void CDB_SQLite3::ReadStrings(IStrings& set, std::int32_t scenarioId) {
  statement st(*connection_, L"SELECT string_idx, string_name, value FROM plx_table_strings WHERE scenario_id = ?;");
  st.BindInt(1, scenarioId);
  row_reader r = st.Query();
  while (r.Step()) {
    RowCheck row(r, L"plx_table_strings");
    const std::int32_t id = row.Int(0, L"string_idx");
    std::wstring value = row.Text(2, L"value");
    if (row.SkipIfBad()) continue;
    // The text is moved into the set, so it must not be used after this call. An empty text is a
    // proper value, since only a column of another type is refused.
    if (set.Set(id, std::move(value)) != STATUS_OK) row.Skip(FormatText(L"%d is not a known text id.", id));
  }
}

// ---------------------------------------------------------------- Save

void CDB_SQLite3::LogSaveFailure(const std::wstring& path, const std::wstring& reason) {
  Log(LOG_ERROR, L"IDT_CANNOT_SAVE_MODEL_FILE + get_LastCheckpoint()");
  Log(LOG_ERROR, FormatText(L"The model could not be saved to %s: %s", path, reason));
  Log(LOG_DEBUG, L"IDT_ERROR_DETAILS");
}

// Writes the model into a new file and makes that the open one. Until save.Commit the target is
// only read, so a failure before it leaves the old content in place. The eleven tables start
// afresh, so any other models of a replaced file are gone afterwards; to keep those, use Save on
// the opened file.
std::int32_t CDB_SQLite3::SaveAs(std::shared_ptr<IModel_CAT> model, const std::wstring& path) {
  if (path.empty()) {
    Log(LOG_ERROR, L"IDT_EMPTY_MODEL_FILE_NAME");
    return STATUS_FAILED;
  }
  // Closes the current file, which may be the very one to be replaced. If the save then fails, no
  // connection is left and Save refuses to run until Open or SaveAs has made one.
  connection_.reset();
  // The new file is written beside the target, as the fresh file of a
  // FileSetTransaction, and takes the target's name in one rename at the
  // folder's turn, on disk with the folder: the name shows the old model or
  // the new one, whatever stops the save.
  FileReplacement save;
  try {
    if (!model) throw std::runtime_error("no model to save");
    // The checks and the copy below work on the file behind a link, not on the link.
    const fs::path target = SaveTarget(FsPath(path));
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    const bool replacing = fs::exists(old);
    if (replacing) {
      // Only a file may be replaced, and only one we may write: the new file
      // takes its place by a rename, which would pass over a read-only mark.
      if (!fs::is_regular_file(old)) throw std::runtime_error("the target is not a file");
      if (::access(target.c_str(), W_OK) != 0) throw std::runtime_error("the file is read-only");
    }
    // The database file the new model goes to cannot be made: SQLite's own
    // words for it.
    const int fd = save.Prepare(path) ? save.OpenFresh() : -1;
    if (fd < 0) throw database_error("unable to open database");
    ::close(fd);
    // The descriptor was needed only to create the file: SQLite opens it again by name, and a file
    // of length zero counts as an empty database.
    const std::wstring freshPath = WidenString(save.Fresh().string());
    connection_ = std::make_shared<sqlite3_connection>(freshPath);
    // The fresh file is the save's alone and goes whole or not at all, so
    // its rollback journal is kept in memory: a journal on disk, named after
    // the fresh file, is one that nothing removes once a kill ends the save
    // inside SQLite (the save's record names the fresh file, not what SQLite
    // makes beside it).
    connection_->Exec("PRAGMA journal_mode = MEMORY;");
    if (replacing) {
      // Start from a copy of the existing file, so tables of its own that are
      // not among the eleven survive; the file itself is not touched.
      sqlite3_connection current(WidenString(target.string()));
      // Forces SQLite to read the existing file, which merely opening it does not do. A target
      // that is no database fails here, before the copy, and so is not replaced. The count itself
      // does not matter.
      statement(current, "SELECT count() FROM sqlite_master;").QueryInt();
      const int rc = current.BackupInto(*connection_);
      if (rc != SQLITE_OK)
        throw database_error("the existing file could not be copied: " + std::string(sqlite3_errstr(rc)));
      // A copy of a file kept in write-ahead mode is in that mode too.
      connection_->Exec("PRAGMA journal_mode = MEMORY;");
    }
    // SQLite normally starts a connection with foreign keys off and ignores this setting inside a
    // transaction, so it has to come before tx.
    connection_->Exec("PRAGMA foreign_keys = ON;");
    {
      sqlite3_transaction tx(*connection_);
      CreateSchema();
      WriteModelRows(*model);
      tx.Commit();
    }
    // The connection must be closed before the rename, so that SQLite is done with the file when
    // it takes the target's name.
    connection_.reset();
    // The replaced file's permissions stay with the name (a private model
    // stays private).
    if (!save.Commit())
      throw std::runtime_error(save.FlushError() ? "it could not be put on disk: " + save.FlushError().message()
                                                 : "the new file could not take the target's name");
  } catch (const std::exception& e) {
    // The database is closed before its fresh file is thrown away.
    connection_.reset();
    save.Discard();
    LogSaveFailure(path, Reason(e));
    return STATUS_FAILED;
  } catch (...) {
    connection_.reset();
    save.Discard();
    LogSaveFailure(path, L"unexpected error");
    return STATUS_FAILED;
  }
  // The model is saved; a later Save writes into the same file.
  path_ = path;
  try {
    // From here on the model is on disk, so trouble with opening the file again is only a warning
    // and the result stays STATUS_OK. Save will then report that no file is open.
    connection_ = std::make_shared<sqlite3_connection>(path);
  } catch (const std::exception& e) {
    Log(LOG_WARNING, FormatText(L"The model was saved to %s but the file could not be opened again: %s", path,
                                Reason(e)));
  }
  return STATUS_OK;
}

// Writes into the open file, without the detour through a fresh one. Only the rows of the model
// with this name are replaced; other models and tables in the file stay. Unlike SaveAs it does not
// create the tables, so they must already be there.
std::int32_t CDB_SQLite3::Save(std::shared_ptr<IModel_CAT> model, bool backup) {
  if (!connection_) {
    Log(LOG_ERROR, L"IDT_MODEL_NOT_OPEN_FOR_WRITING");
    return STATUS_FAILED;
  }
  try {
    if (!model) throw std::runtime_error("no model to save");
    // Taken before the first change, so the copy holds the state before this save: for "a.db" it
    // is "a.db.bak". The same name is used each time.
    if (backup && !path_.empty()) connection_->BackupTo(path_ + L".bak");  // a failed copy does not stop the save
    // Needed for the DELETE in WriteModelRows to reach the old layers and scenarios. Without it
    // they would stay behind, and inserting a scenario again would break the rule that its name is
    // unique. It has no effect inside a transaction, hence its place before tx.
    connection_->Exec("PRAGMA foreign_keys = ON;");
    sqlite3_transaction tx(*connection_);
    WriteModelRows(*model);
    // The rows are now of the current version, whatever version the file had:
    // reading them again through an older version's importer would move them.
    statement version(*connection_, L"UPDATE plx_master SET value = ? WHERE property = 'model_version';");
    version.BindText(1, MODEL_VERSION_CURRENT);
    version.Exec();
    // Commit comes last, so that the new rows and the version number count together or not at all.
    tx.Commit();
    return STATUS_OK;
  } catch (const std::exception& e) {
    LogSaveFailure(path_, Reason(e));
  } catch (...) {
    LogSaveFailure(path_, L"unexpected error");
  }
  return STATUS_FAILED;
}

// The caller holds the transaction that makes the schema and the model's rows
// one change.
void CDB_SQLite3::CreateSchema() {
  // The order of kTables puts each table after the ones it refers to. The drop matters when SaveAs
  // started from a copy of an existing file: CREATE TABLE IF NOT EXISTS alone would keep an old
  // table with its old columns and rows.
  for (const auto& table : kTables) {
    DropTable(table.name);
    connection_->Exec(std::wstring(table.create));
  }
  WriteMasterRows();
}

void CDB_SQLite3::DropTable(const wchar_t* table) {
  // SQL takes no parameter in place of a table name, so it is put into the text. That suits the
  // fixed names of kTables, not names that come from outside.
  connection_->Exec(FormatText(L"DROP TABLE IF EXISTS %s;", table));
}

void CDB_SQLite3::WriteMasterRows() {
  statement st(*connection_, L"INSERT INTO plx_master(property, value) VALUES(?, ?);");
  // Open looks for model_type and model_version and refuses a file where they do not fit, so these
  // two must stay in step with its checks. Each property may occur only once, which holds because
  // the table has just been created empty.
  const wchar_t* const rows[][2] = {{L"created_by", L"Patchlens 4.0"},
                                    {L"created_on", L"_TIMESTAMP"},
                                    {L"last_modified", L"strftime()"},
                                    {L"model_type", L"categorical"},
                                    {L"model_version", MODEL_VERSION_CURRENT}};
  for (const auto& row : rows) {
    st.BindText(1, row[0]);
    st.BindText(2, row[1]);
    st.Exec();
  }
}

// Replaces the model as a whole: delete by name, insert anew, then write layers and scenarios
// under the new id. Saving a model that had id 1 gives it a higher one, as AUTOINCREMENT does not
// use an id twice, so ids must not be remembered across a save. The caller provides the
// transaction and has foreign keys switched on.
void CDB_SQLite3::WriteModelRows(IModel_CAT& model) {
  const std::wstring name = model.GetName();
  {
    // Cascades through the foreign keys to the model's layers, scenarios and
    // parameter rows.
    statement del(*connection_, L"DELETE FROM plx_models where name = ?");
    del.BindText(1, name);
    del.Exec();
  }
  {
    statement ins(*connection_, L"INSERT INTO plx_models(name, description) VALUES(?, ?);");
    ins.BindText(1, name);
    ins.BindText(2, L"");
    ins.Exec();
  }
  // Must be read straight after the INSERT, because each later insert on this connection changes
  // it.
  const std::int32_t modelId = ToId(connection_->LastRowId());
  std::shared_ptr<IGrd_Batch> batch = model.GetBatch();
  // A model without a batch is saved without layers, although ReadModel treats the same lack as an
  // error.
  if (batch) WriteLayers(*batch, modelId);
  for (const std::shared_ptr<IScenario>& scenario : model.GetScenarios()) {
    // Throwing gives up the whole save instead of quietly leaving a scenario out.
    if (!scenario) throw std::runtime_error("the model holds an empty scenario");
    WriteScenario(*scenario, modelId);
  }
}

void CDB_SQLite3::WriteLayers(IGrd_Batch& batch, std::int32_t modelId) {
  {
    // The model id was given out only a moment ago, so this finds rows only if some were left
    // behind under the same number.
    statement del(*connection_, L"DELETE FROM plx_landscape_layers WHERE model_id = ?;");
    del.BindInt(1, modelId);
    del.Exec();
  }
  // Prepared once and run for each layer. All nineteen parameters are bound again each time, so
  // nothing carries over from the layer before.
  statement ins(*connection_, kInsertLayer);
  for (std::int32_t i = batch.FirstIndex(); i < batch.Count(); ++i) {
    const std::shared_ptr<ILayer_INFO<int>> info = batch.At(i);
    if (!info) throw std::runtime_error("the batch list holds an empty entry");
    ins.BindInt(1, modelId);
    ins.BindText(2, info->GetNameExternal());
    ins.BindText(3, info->GetNameInternal());
    ins.BindText(4, info->GetNameCpf());
    // Only the band is stored, not the text of the layer's own io_info. Band 3 becomes "[BAND:3]",
    // which ParseBandInfo turns back into 3.
    ins.BindText(5, FormatText(L"[BAND:%d]", info->GetBand()));
    ins.BindText(6, info->GetDescription());
    ins.BindText(7, info->GetDriverLib());
    ins.BindText(8, info->GetDriverName());
    ins.BindText(9, info->GetDriverId());
    ins.BindDouble(10, info->GetXll());
    ins.BindDouble(11, info->GetYll());
    ins.BindDouble(12, info->GetXur());
    ins.BindDouble(13, info->GetYur());
    ins.BindDouble(14, info->GetCellSize());
    ins.BindInt(15, info->GetRowCount());
    ins.BindInt(16, info->GetColCount());
    ins.BindInt(17, info->GetAllowClassZero() ? 1 : 0);
    ins.BindInt(18, info->GetNoDataValue());
    ins.BindInt(19, info->GetBackgroundValue());
    ins.Exec();
  }
}

// Every scenario of the model is written, whatever its name, though ReadModel takes up only the
// one called "default". The scenario row goes first, because the parameter rows refer to its id.
void CDB_SQLite3::WriteScenario(IScenario& scenario, std::int32_t modelId) {
  {
    statement ins(*connection_, L"INSERT INTO plx_scenarios(model_id, name, description) VALUES(?, ?, ?);");
    ins.BindInt(1, modelId);
    ins.BindText(2, scenario.GetName());
    ins.BindText(3, scenario.GetDescription());
    ins.Exec();
  }
  const std::int32_t scenarioId = ToId(connection_->LastRowId());
  auto numerics = scenario.GetNumerics();
  auto options = scenario.GetOptions();
  auto metrics = scenario.GetMetrics();
  auto strings = scenario.GetStrings();
  // An exception here leaves the caller's transaction without its Commit, so the scenario row just
  // inserted does not become part of a finished save.
  if (!numerics || !options || !metrics || !strings) throw std::runtime_error("the scenario lacks a parameter set");
  WriteNumerics(*numerics, scenarioId);
  WriteOptions(*options, scenarioId);
  WriteMetrics(*metrics, scenarioId);
  WriteStrings(*strings, scenarioId);
}

void CDB_SQLite3::WriteNumerics(INumerics& set, std::int32_t scenarioId) {
  statement st(*connection_,
               L"INSERT OR REPLACE INTO plx_table_numerics(scenario_id, numeric_idx, numeric_name, value) "
               L"VALUES(?, ?, ?, ?);");
  // Bound once for all rows, as SQLite keeps bindings when a statement runs again; only parameters
  // 2 to 4 change in the loop. The same holds for the three methods after this one. A scenario and
  // name pair is unique, so if two ids shared a name, the later row would replace the earlier.
  st.BindInt(1, scenarioId);
  for (std::int32_t id : set.GetIds()) {
    double value = 0.0;
    // An id that the set lists but cannot deliver is saved as 0, not left out.
    if (set.GetDouble(id, value) != STATUS_OK) value = 0.0;
    const std::wstring name = set.NameById(id);
    if (std::isnan(value)) {
      // SQLite stores NaN as NULL, which the NOT NULL column refuses: the row
      // is left out and the parameter reads its default when opened.
      Log(LOG_WARNING, FormatText(L"The numeric parameter %s has no value and is not saved.", name));
      continue;
    }
    st.BindInt(2, id);
    st.BindText(3, name);
    st.BindDouble(4, value);
    st.Exec();
  }
}

void CDB_SQLite3::WriteOptions(IOptions& set, std::int32_t scenarioId) {
  statement st(*connection_,
               L"INSERT OR REPLACE INTO plx_table_options(scenario_id, option_idx, option_name, value) "
               L"VALUES(?, ?, ?, ?);");
  st.BindInt(1, scenarioId);
  for (std::int32_t id : set.GetIds()) {
    bool value = false;
    if (set.Get(id, value) != STATUS_OK) value = false;
    st.BindInt(2, id);
    st.BindText(3, set.NameById(id));
    // Stored as 0 or 1, which ReadOptions takes back as a number that is or is not zero.
    st.BindInt(4, value ? 1 : 0);
    st.Exec();
  }
}

void CDB_SQLite3::WriteMetrics(IMetrics& set, std::int32_t scenarioId) {
  statement st(*connection_,
               L"INSERT OR REPLACE INTO plx_table_metrics(scenario_id, metric_idx, metric_name, value) "
               L"VALUES(?, ?, ?, ?);");
  st.BindInt(1, scenarioId);
  // Metrics that are not selected get a row as well, so opening the file also switches off those
  // selected in the model by then. ReadMetrics needs both the name and the id to be known.
  for (std::int32_t id : set.GetIds()) {
    bool value = false;
    if (set.GetSelected(id, value) != STATUS_OK) value = false;
    st.BindInt(2, id);
    st.BindText(3, set.NameById(id));
    st.BindInt(4, value ? 1 : 0);
    st.Exec();
  }
}

void CDB_SQLite3::WriteStrings(IStrings& set, std::int32_t scenarioId) {
  statement st(*connection_,
               L"INSERT OR REPLACE INTO plx_table_strings(scenario_id, string_idx, string_name, value) "
               L"VALUES(?, ?, ?, ?);");
  st.BindInt(1, scenarioId);
  for (std::int32_t id : set.GetIds()) {
    std::wstring value;
    // Cleared in case the failed call had already put something into value; the row is then saved
    // with an empty text.
    if (set.Get(id, value) != STATUS_OK) value.clear();
    st.BindInt(2, id);
    st.BindText(3, set.NameById(id));
    st.BindText(4, value);
    st.Exec();
  }
}

}  // namespace plx
