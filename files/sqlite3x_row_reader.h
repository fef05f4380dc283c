#pragma once
// Steps through the rows of a statement. While any reader of a statement is
// open the statement is not reset; closing the last one resets it (keeping its
// bindings). Leaving the scope closes the reader.

#include <cstdint>
#include <string>

namespace sqlite3x {

class statement;

class row_reader {
 public:
  explicit row_reader(statement& st);
  ~row_reader();
  row_reader(row_reader&& other) noexcept;
  row_reader& operator=(row_reader&& other) noexcept;
  row_reader(const row_reader&) = delete;
  row_reader& operator=(const row_reader&) = delete;

  // True with a row, false when done; throws SQLite's message on an error.
  bool Step();
  // 0-based columns; "reader is closed" on a closed reader, std::out_of_range
  // "index out of range" past the last column.
  std::int32_t GetInt(int column);
  std::int64_t GetInt64(int column);
  double GetDouble(int column);
  std::wstring GetText(int column);
  // SQLite's storage class of the column in the current row (SQLITE_INTEGER,
  // SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL). Values read from a
  // file are not trusted: callers check it before taking a number.
  int GetType(int column);
  void Close();

 private:
  void Check(int column) const;
  statement* st_ = nullptr;
};

}  // namespace sqlite3x
