/*
 * Copies the connection's message on construction, so later SQLite calls cannot change it.
 */
#include "files/sqlite3x_database_error.h"

#include "files/sqlite3x_connection.h"

namespace sqlite3x {

database_error::database_error(sqlite3_connection& connection)
    : std::runtime_error(connection.ErrorMessage()) {}

}  // namespace sqlite3x
