#pragma once
// The one exception of the small SQLite wrapper: a narrow message, either our
// own or SQLite's current error message of a connection.

#include <stdexcept>
#include <string>

namespace sqlite3x {

class sqlite3_connection;

class database_error : public std::runtime_error {
 public:
  explicit database_error(const char* message) : std::runtime_error(message) {}
  explicit database_error(const std::string& message) : std::runtime_error(message) {}
  // SQLite's error message of the connection (sqlite3_errmsg).
  explicit database_error(sqlite3_connection& connection);
};

}  // namespace sqlite3x
