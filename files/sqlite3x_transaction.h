#pragma once
// Transaction guard: "begin;" when made, "commit;" on Commit, and "rollback;"
// when left in between (by an exception or an early return).

namespace sqlite3x {

class sqlite3_connection;

class sqlite3_transaction {
 public:
  explicit sqlite3_transaction(sqlite3_connection& connection, bool begin = true);
  ~sqlite3_transaction();
  sqlite3_transaction(const sqlite3_transaction&) = delete;
  sqlite3_transaction& operator=(const sqlite3_transaction&) = delete;

  void Commit();
  // Rolls back a pending transaction; never throws.
  void Rollback() noexcept;

 private:
  sqlite3_connection& connection_;
  bool pending_ = false;
};

}  // namespace sqlite3x
