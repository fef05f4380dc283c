#include "files/sqlite3x_transaction.h"

#include "files/sqlite3x_connection.h"

namespace sqlite3x {

sqlite3_transaction::sqlite3_transaction(sqlite3_connection& connection, bool begin)
    : connection_(connection) {
  if (begin) {
    connection_.Exec("begin;");
    pending_ = true;
  }
}

sqlite3_transaction::~sqlite3_transaction() { Rollback(); }

void sqlite3_transaction::Commit() {
  // A failed commit leaves the flag set, so the guard still rolls back.
  connection_.Exec("commit;");
  pending_ = false;
}

void sqlite3_transaction::Rollback() noexcept {
  if (!pending_) return;
  pending_ = false;
  try {
    connection_.Exec("rollback;");
  } catch (...) {
  }
}

}  // namespace sqlite3x
