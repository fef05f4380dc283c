#pragma once
// The small SQLite wrapper: connection, transaction guard, statement, row
// reader and the wrapper's exception.

#include "files/sqlite3x_connection.h"
#include "files/sqlite3x_database_error.h"
#include "files/sqlite3x_row_reader.h"
#include "files/sqlite3x_statement.h"
#include "files/sqlite3x_transaction.h"
