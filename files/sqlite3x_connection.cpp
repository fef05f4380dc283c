#include "files/sqlite3x_connection.h"

#include <sqlite3.h>

#include "core/TextUtil.h"
#include "files/sqlite3x_database_error.h"
#include "files/sqlite3x_statement.h"
#include "files/sqlite3x_utf16.h"

namespace sqlite3x {

namespace {

// A path with a NUL in it would be cut short by SQLite and name another file.
bool CutShortBySqlite(const std::wstring& path) { return path.find(L'\0') != std::wstring::npos; }

}  // namespace

sqlite3_connection::sqlite3_connection(const std::wstring& path) {
  if (CutShortBySqlite(path)) throw database_error("unable to open database");
  const std::u16string p = ToUtf16(path);
  sqlite3* db = nullptr;
  const int rc = sqlite3_open16(p.c_str(), &db);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);  // SQLite hands out a handle even when the open fails
    throw database_error("unable to open database");
  }
  db_ = db;
}

sqlite3_connection::~sqlite3_connection() { Close(); }

void sqlite3_connection::Close() {
  if (db_) {
    // A statement may still be open: the plain close would then refuse and the
    // database, with its open file, would stay behind for good. This close
    // lets the last statement's finalize finish the job.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

sqlite3* sqlite3_connection::Handle() {
  if (!db_) throw database_error("database is not open");
  return db_;
}

std::string sqlite3_connection::ErrorMessage() const {
  return db_ ? std::string(sqlite3_errmsg(db_)) : std::string("database is not open");
}

void sqlite3_connection::Exec(const std::wstring& sql) {
  Handle();
  statement st(*this, sql);
  st.Exec();
}

int sqlite3_connection::Exec(const char* sql) {
  Handle();
  statement st(*this, sql);
  st.Exec();
  return st.Finalize();
}

std::int64_t sqlite3_connection::LastRowId() { return sqlite3_last_insert_rowid(Handle()); }

namespace {

// Copies `source` into `dest` a few pages at a time; SQLite's result code.
int CopyDatabase(sqlite3* source, sqlite3* dest, const std::function<void(int, int)>& progress) {
  sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
  if (!backup) return sqlite3_errcode(dest);
  int rc = SQLITE_OK;
  do {
    rc = sqlite3_backup_step(backup, 5);
    if (progress) progress(sqlite3_backup_remaining(backup), sqlite3_backup_pagecount(backup));
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(250);
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  // finish reports an error of either side (a source that is no database,
  // a failed write); the destination's error code covers the rest.
  const int finished = sqlite3_backup_finish(backup);
  return finished != SQLITE_OK ? finished : sqlite3_errcode(dest);
}

}  // namespace

int sqlite3_connection::BackupTo(const std::wstring& path, const std::function<void(int, int)>& progress) {
  sqlite3* source = Handle();
  // The copy would overwrite the file that the shortened path names.
  if (CutShortBySqlite(path)) return SQLITE_CANTOPEN;
  sqlite3* dest = nullptr;
  int rc = sqlite3_open(NarrowString(path).c_str(), &dest);
  if (rc == SQLITE_OK) rc = CopyDatabase(source, dest, progress);
  sqlite3_close(dest);
  return rc;
}

int sqlite3_connection::BackupInto(sqlite3_connection& dest) { return CopyDatabase(Handle(), dest.Handle(), {}); }

}  // namespace sqlite3x
