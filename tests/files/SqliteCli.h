#pragma once
// Runs the sqlite3 command-line program on a database file, so tests check what
// was written independently of our own reader.

#include <cstdio>
#include <string>

namespace plxtest {

inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// The program's standard output (list mode, "|" between columns, one line a
// row); stderr is appended so a failure shows in the test's message.
inline std::string Sqlite3Cli(const std::string& dbPath, const std::string& sql) {
  const std::string cmd = "/usr/bin/sqlite3 -batch " + ShellQuote(dbPath) + " " + ShellQuote(sql) + " 2>&1";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace plxtest
