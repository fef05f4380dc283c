#pragma once
// One open SQLite database. Opened through SQLite's UTF-16 open call, so a file
// it creates has SQLite's native UTF-16 text encoding. Not copied: its users
// hold it by a shared pointer; the destructor closes the database.

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;

namespace sqlite3x {

class sqlite3_connection {
 public:
  // Opens (creates when missing) the database at path; throws database_error
  // "unable to open database" on failure.
  explicit sqlite3_connection(const std::wstring& path);
  ~sqlite3_connection();
  sqlite3_connection(const sqlite3_connection&) = delete;
  sqlite3_connection& operator=(const sqlite3_connection&) = delete;

  // Prepares the first statement of the text and executes it once.
  void Exec(const std::wstring& sql);
  // The same for UTF-8 text; returns the finalize result code.
  int Exec(const char* sql);
  // Row id of the most recent successful insert.
  std::int64_t LastRowId();
  // Copies the whole main database into a new database file at path, a few
  // pages at a time; the callback, if any, receives (pages remaining, page
  // count) after each step. Returns SQLite's result code (0 on success);
  // SQLITE_CANTOPEN, with no file touched, for a path holding a NUL.
  int BackupTo(const std::wstring& path, const std::function<void(int, int)>& progress = {});
  // The same into the database `dest` has open, which keeps its connection
  // and its settings (its journal mode among them).
  int BackupInto(sqlite3_connection& dest);
  void Close();

  // The SQLite handle; throws "database is not open" when there is none.
  sqlite3* Handle();
  // SQLite's current error message of this connection.
  std::string ErrorMessage() const;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace sqlite3x
