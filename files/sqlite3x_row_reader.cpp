/*
 * Walks the rows of a statement and keeps count, in the statement's readers_, of the readers open
 * on it. Call Step first and read columns only after it returned true: the getters check the
 * column number, not whether a row is current. Readers of one statement share its single cursor,
 * so a step through one moves the row for the others as well.
 */
#include "files/sqlite3x_row_reader.h"

#include <stdexcept>

#include <sqlite3.h>

#include "files/sqlite3x_database_error.h"
#include "files/sqlite3x_statement.h"
#include "files/sqlite3x_utf16.h"

namespace sqlite3x {

row_reader::row_reader(statement& st) : st_(&st) { ++st_->readers_; }

row_reader::~row_reader() { Close(); }

// The count stays unchanged, since the new reader takes over the old one's place; the null left
// behind makes the old reader's Close do nothing.
row_reader::row_reader(row_reader&& other) noexcept : st_(other.st_) { other.st_ = nullptr; }

row_reader& row_reader::operator=(row_reader&& other) noexcept {
  if (this != &other) {
    Close();
    st_ = other.st_;
    other.st_ = nullptr;
  }
  return *this;
}

void row_reader::Close() {
  if (!st_) return;
  // The count must drop even when the statement was finalized meanwhile; only the reset needs a
  // handle.
  if (--st_->readers_ == 0 && st_->stmt_) sqlite3_reset(st_->stmt_);
  st_ = nullptr;
}

bool row_reader::Step() {
  if (!st_) throw database_error("reader is closed");
  if (!st_->stmt_) return false;  // an empty SQL text has no statement and no row
  const int rc = sqlite3_step(st_->stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw database_error(st_->connection_);
}

void row_reader::Check(int column) const {
  if (!st_) throw database_error("reader is closed");
  // Blank SQL has columns_ 0, so even column 0 is refused here.
  if (column < 0 || column > st_->columns_ - 1) throw std::out_of_range("index out of range");
}

std::int32_t row_reader::GetInt(int column) {
  Check(column);
  return sqlite3_column_int(st_->stmt_, column);
}

std::int64_t row_reader::GetInt64(int column) {
  Check(column);
  return sqlite3_column_int64(st_->stmt_, column);
}

double row_reader::GetDouble(int column) {
  Check(column);
  return sqlite3_column_double(st_->stmt_, column);
}

std::wstring row_reader::GetText(int column) {
  Check(column);
  // The text first, then its byte count (SQLite's advice); NULL reads as empty.
  const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(st_->stmt_, column));
  const int bytes = sqlite3_column_bytes16(st_->stmt_, column);
  return FromUtf16(text, text ? static_cast<std::size_t>(bytes) / 2 : 0);
}

int row_reader::GetType(int column) {
  Check(column);
  return sqlite3_column_type(st_->stmt_, column);
}

}  // namespace sqlite3x
