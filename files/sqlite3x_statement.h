#pragma once
// One prepared SQL statement: only the first statement of the text is
// prepared, the rest is ignored. Finalized when it leaves its scope. A reader
// made from it must not outlive it.

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace sqlite3x {

class sqlite3_connection;
class row_reader;

class statement {
 public:
  statement(sqlite3_connection& connection, const std::wstring& sql);
  statement(sqlite3_connection& connection, const wchar_t* sql);
  statement(sqlite3_connection& connection, const char* sql);
  ~statement();
  statement(const statement&) = delete;
  statement& operator=(const statement&) = delete;

  // Parameters are 1-based; texts are bound as UTF-16 copies.
  void BindText(int index, const std::wstring& value);
  void BindInt(int index, std::int32_t value);
  void BindDouble(int index, double value);

  // Steps once and resets (bindings are kept).
  void Exec();
  // Column 0 of the first row; throws "nothing to read" when there is no row.
  std::int32_t QueryInt();
  std::wstring QueryText();
  row_reader Query();
  int Finalize();

  sqlite3_connection& Connection() { return connection_; }
  sqlite3_stmt* Handle() { return stmt_; }
  int ColumnCount() const { return columns_; }

 private:
  friend class row_reader;
  void Prepared(int rc);

  sqlite3_connection& connection_;
  sqlite3_stmt* stmt_ = nullptr;
  int readers_ = 0;
  int columns_ = 0;
};

}  // namespace sqlite3x
