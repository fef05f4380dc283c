/*
 * Prepares an SQL text, binds its parameters and runs it. Each constructor passes SQLite's result
 * code to Prepared, which records the column count or throws. Running goes through a row_reader,
 * and closing the last one resets the statement. Bind before a run or after that reset: SQLite
 * refuses to bind a statement that has been stepped and not reset, and the bind methods then
 * throw.
 */
#include "files/sqlite3x_statement.h"

#include <sqlite3.h>

#include "files/sqlite3x_connection.h"
#include "files/sqlite3x_database_error.h"
#include "files/sqlite3x_row_reader.h"
#include "files/sqlite3x_utf16.h"

namespace sqlite3x {

statement::statement(sqlite3_connection& connection, const std::wstring& sql) : connection_(connection) {
  const std::u16string text = ToUtf16(sql);
  // SQLite wants the length in bytes.
  Prepared(sqlite3_prepare16_v2(connection_.Handle(), text.data(), static_cast<int>(text.size() * 2), &stmt_,
                                nullptr));
}

statement::statement(sqlite3_connection& connection, const wchar_t* sql) : connection_(connection) {
  const std::u16string text = ToUtf16(sql ? std::wstring(sql) : std::wstring());
  Prepared(sqlite3_prepare16_v2(connection_.Handle(), text.c_str(), -1, &stmt_, nullptr));
}

statement::statement(sqlite3_connection& connection, const char* sql) : connection_(connection) {
  Prepared(sqlite3_prepare_v2(connection_.Handle(), sql ? sql : "", -1, &stmt_, nullptr));
}

void statement::Prepared(int rc) {
  if (rc != SQLITE_OK) {
    // The exception is built first because it copies the connection's current message, which a
    // later SQLite call may replace. The destructor does not run when a constructor throws, so the
    // handle is released here.
    database_error e(connection_);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw e;
  }
  // Blank or comment-only SQL prepares without error but leaves a null handle.
  columns_ = stmt_ ? sqlite3_column_count(stmt_) : 0;
}

statement::~statement() { Finalize(); }

// The code repeats the error of the latest run, if that failed. The null handle makes a second
// call, such as the destructor's, do nothing.
int statement::Finalize() {
  const int rc = sqlite3_finalize(stmt_);  // harmless on a null handle
  stmt_ = nullptr;
  return rc;
}

void statement::BindText(int index, const std::wstring& value) {
  const std::u16string text = ToUtf16(value);
  // data() of an empty string is not null, so an empty text stays a text.
  if (sqlite3_bind_text16(stmt_, index, text.data(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    throw database_error(connection_);
}

void statement::BindInt(int index, std::int32_t value) {
  if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK) throw database_error(connection_);
}

void statement::BindDouble(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) throw database_error(connection_);
}

// One step completes a plain insert or update, but a query stops at its first row.
void statement::Exec() {
  row_reader reader(*this);
  reader.Step();
  reader.Close();
}

std::int32_t statement::QueryInt() {
  row_reader reader(*this);
  // On this throw the reader's destructor still resets the statement.
  if (!reader.Step()) throw database_error("nothing to read");
  const std::int32_t value = reader.GetInt(0);
  reader.Close();
  return value;
}

std::wstring statement::QueryText() {
  row_reader reader(*this);
  if (!reader.Step()) throw database_error("nothing to read");
  std::wstring value = reader.GetText(0);
  reader.Close();
  return value;
}

row_reader statement::Query() { return row_reader(*this); }

}  // namespace sqlite3x
