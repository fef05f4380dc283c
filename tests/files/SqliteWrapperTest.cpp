/*
 * Runs the sqlite3x wrapper against real database files, each test in a temporary folder of its
 * own. The usual path is a connection, a statement prepared on it, values bound to it, then Exec,
 * or Query and a reader that is stepped before its columns are read. Several tests read the result
 * through the sqlite3 command-line program, so a mistake shared by the wrapper's writing and
 * reading cannot hide. Failures are compared by their exact message.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/TextUtil.h"
#include "files/sqlite3x.h"
#include "files/sqlite3x_utf16.h"
#include "support/TempDir.h"
#include "tests/files/SqliteCli.h"

using namespace sqlite3x;
namespace fs = std::filesystem;

namespace {

std::string Narrow(const std::wstring& w) { return NarrowString(w); }

// A call that throws nothing yields a text that matches no expected message, so a missing failure
// shows up as a plain mismatch. Only the message is kept; where the exception's type matters, the
// test checks it separately.
template <typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no exception>";
}

// How many of this process's open files are the given file.
int OpenHandlesOf(const fs::path& file) {
  // Works through /proc, so on Linux: each entry of /proc/self/fd is a link to what that
  // descriptor has open. The links hold resolved paths, which is why the wanted path is made
  // canonical first, and the file must exist for that.
  int count = 0;
  std::error_code ec;
  const fs::path wanted = fs::canonical(file, ec);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    // The whole path is compared, so a journal file beside the database is not counted.
    if (fs::read_symlink(entry.path(), linkError) == wanted) ++count;
  }
  return count;
}

}  // namespace

// Closing a connection while one of its statements is still open must not
// leave the database open behind it: the file is let go once the statement
// is finalized.
TEST(SqliteWrapper, CloseWithAStatementStillOpenLetsTheFileGo) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"held.db");
  {
    sqlite3_connection con(path);
    con.Exec("CREATE TABLE t(v INTEGER);");
    statement st(con, "SELECT count() FROM t;");
    // Shows that the count does see the open database; without it the 0 at the end would prove
    // nothing.
    ASSERT_EQ(OpenHandlesOf(fs::path(Narrow(path))), 1);
    con.Close();
    // The connection refuses new work as soon as it is closed, even though the statement is still
    // open.
    EXPECT_EQ(ErrorOf([&] { con.Exec("SELECT 1;"); }), "database is not open");
    st.Finalize();
  }
  EXPECT_EQ(OpenHandlesOf(fs::path(Narrow(path))), 0);
}

TEST(SqliteWrapper, CreatesUtf16FileAtNonAsciiPathAndKeepsEveryCharacter) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"mödel 日本 \U0001F332.kca");
  const std::wstring text = L"Ümlaut café 日本 \U0001F332 end";
  {
    // The block ends the connection before the command-line program opens the file.
    sqlite3_connection con(path);
    con.Exec(L"CREATE TABLE t(id INTEGER, name TEXT);");
    statement ins(con, L"INSERT INTO t(id, name) VALUES(?, ?);");
    ins.BindInt(1, 1);
    ins.BindText(2, text);
    ins.Exec();
    // The same statement is bound again after Exec. SQLite refuses to bind to a statement that has
    // not been reset, so Exec has to leave it reset.
    ins.BindInt(1, 2);
    ins.BindText(2, L"");
    ins.Exec();
    statement sel(con, "SELECT name FROM t WHERE id = 1;");
    EXPECT_EQ(sel.QueryText(), text);
  }
  ASSERT_TRUE(fs::exists(fs::path(Narrow(path))));
  const std::string p = Narrow(path);
  EXPECT_EQ(plxtest::Sqlite3Cli(p, "PRAGMA encoding;"), "UTF-16le\n");
  // The command-line program reads the text back as the same characters.
  EXPECT_EQ(plxtest::Sqlite3Cli(p, "SELECT id, typeof(name), length(name), name FROM t ORDER BY id;"),
            "1|text|20|" + Narrow(text) + "\n2|text|0|\n");
}

TEST(SqliteWrapper, Utf16ConversionReplacesNonCharactersAndNeverDropsOne) {
  // 0xD800 is half of a surrogate pair and 0x110000 lies one past the last code point, so each
  // becomes one U+FFFD. U+10000 is valid and becomes the pair D800 DC00. A wchar_t of 32 bits is
  // needed to hold these values.
  const std::wstring odd = std::wstring(L"a") + static_cast<wchar_t>(0xD800) + L"b" +
                           static_cast<wchar_t>(0x110000) + L"\U00010000";
  const std::u16string u = ToUtf16(odd);
  EXPECT_EQ(u, (std::u16string{u'a', 0xFFFD, u'b', 0xFFFD, 0xD800, 0xDC00}));
  EXPECT_EQ(FromUtf16(u.data(), u.size()), std::wstring(L"a\uFFFDb\uFFFD\U00010000"));
  // The low half comes before the high one, so the two do not form a pair and each is replaced by
  // itself.
  const char16_t lone[] = {u'x', 0xDC00, 0xD800};
  EXPECT_EQ(FromUtf16(lone, 3), std::wstring(L"x\uFFFD\uFFFD"));
  // A null pointer gives empty text whatever length comes with it.
  EXPECT_EQ(FromUtf16(nullptr, 5), L"");
}

TEST(SqliteWrapper, ExecTwiceWithOneSetOfBindingsInsertsTwoRows) {
  plxtest::TempDir dir;
  sqlite3_connection con(dir.File(L"a.db"));
  con.Exec("CREATE TABLE t(v INTEGER, d REAL);");
  statement ins(con, "INSERT INTO t(v, d) VALUES(?, ?);");
  ins.BindInt(1, 7);
  ins.BindDouble(2, 2.5);
  ins.Exec();
  // Nothing is bound in between: the values stay with the statement, so both rows hold 7 and 2.5,
  // and the sums below are 14 and 5.0.
  ins.Exec();
  EXPECT_EQ(con.LastRowId(), 2);
  statement count(con, "SELECT count(), sum(v), sum(d) FROM t;");
  auto r = count.Query();
  ASSERT_TRUE(r.Step());
  // Result columns count from 0, while bound parameters count from 1.
  EXPECT_EQ(r.GetInt(0), 2);
  EXPECT_EQ(r.GetInt(1), 14);
  EXPECT_DOUBLE_EQ(r.GetDouble(2), 5.0);
  EXPECT_FALSE(r.Step());
}

TEST(SqliteWrapper, TransactionGuardRollsBackWhenLeftByAnExceptionOnly) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"t.db");
  sqlite3_connection con(path);
  con.Exec("CREATE TABLE t(v INTEGER);");
  try {
    // The guard begins the transaction when it is made. The throw leaves its scope without a
    // Commit, so its destructor undoes the insert before the handler runs, and the count below is
    // 0.
    sqlite3_transaction tx(con);
    con.Exec("INSERT INTO t VALUES(1);");
    throw std::runtime_error("midway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(statement(con, "SELECT count() FROM t;").QueryInt(), 0);
  {
    sqlite3_transaction tx(con);
    con.Exec("INSERT INTO t VALUES(2);");
    tx.Commit();
    tx.Rollback();  // nothing pending: does nothing
  }
  EXPECT_EQ(statement(con, "SELECT count() FROM t;").QueryInt(), 1);
  // No transaction is left open: another connection sees the committed row.
  EXPECT_EQ(plxtest::Sqlite3Cli(Narrow(path), "SELECT v FROM t;"), "2\n");
  // A guard made without begin has nothing to roll back.
  { sqlite3_transaction idle(con, false); }
  EXPECT_EQ(statement(con, "SELECT count() FROM t;").QueryInt(), 1);
}

TEST(SqliteWrapper, ReaderErrorsAndLimits) {
  plxtest::TempDir dir;
  sqlite3_connection con(dir.File(L"r.db"));
  con.Exec("CREATE TABLE t(a INTEGER, b TEXT, c REAL);");
  con.Exec("INSERT INTO t VALUES(1, NULL, 2.0);");
  // Matches no row. QueryInt and QueryText throw then, instead of returning 0 or empty text that
  // could pass for a value.
  statement empty(con, "SELECT a FROM t WHERE a = 99;");
  EXPECT_EQ(ErrorOf([&] { empty.QueryInt(); }), "nothing to read");
  EXPECT_EQ(ErrorOf([&] { empty.QueryText(); }), "nothing to read");

  statement sel(con, "SELECT a, b, c FROM t;");
  auto r = sel.Query();
  ASSERT_TRUE(r.Step());
  EXPECT_THROW(r.GetText(3), std::out_of_range);
  EXPECT_EQ(ErrorOf([&] { r.GetText(3); }), "index out of range");
  EXPECT_EQ(ErrorOf([&] { r.GetInt(-1); }), "index out of range");
  EXPECT_EQ(r.GetText(1), L"");  // NULL reads as empty text, not a crash
  // GetType is what tells a NULL from a stored empty text, since GetText gives the same for both.
  EXPECT_EQ(r.GetType(1), SQLITE_NULL);
  EXPECT_EQ(r.GetType(0), SQLITE_INTEGER);
  EXPECT_EQ(r.GetType(2), SQLITE_FLOAT);
  r.Close();
  r.Close();  // a second close does nothing
  EXPECT_EQ(ErrorOf([&] { r.Step(); }), "reader is closed");
  // Column 0 would be a valid index, so the message shows that the closed reader is what stops the
  // call.
  EXPECT_EQ(ErrorOf([&] { r.GetInt(0); }), "reader is closed");
}

TEST(SqliteWrapper, ClosingTheLastReaderResetsTheStatementAndKeepsBindings) {
  plxtest::TempDir dir;
  sqlite3_connection con(dir.File(L"r.db"));
  con.Exec("CREATE TABLE t(v INTEGER);");
  con.Exec("INSERT INTO t VALUES(1); ");
  con.Exec("INSERT INTO t VALUES(2);");
  con.Exec("INSERT INTO t VALUES(3);");
  statement sel(con, "SELECT v FROM t WHERE v >= ? ORDER BY v;");
  // Leaves the rows 2 and 3. Both readers below share this one statement and its position in the
  // result.
  sel.BindInt(1, 2);
  {
    auto first = sel.Query();
    ASSERT_TRUE(first.Step());
    EXPECT_EQ(first.GetInt(0), 2);
    {
      // Were the statement reset when this reader closes, the next Step of the first would give 2
      // again instead of 3.
      auto second = sel.Query();  // same statement: closing it must not reset
    }
    ASSERT_TRUE(first.Step());
    EXPECT_EQ(first.GetInt(0), 3);
  }
  // The first reader, the last one open, closed at the end of the block. Had the binding been
  // cleared too, v >= NULL would match no row and the Step below would fail.
  auto again = sel.Query();  // reset: from the start, same binding
  ASSERT_TRUE(again.Step());
  EXPECT_EQ(again.GetInt(0), 2);
}

TEST(SqliteWrapper, OnlyTheFirstStatementOfATextIsPrepared) {
  plxtest::TempDir dir;
  sqlite3_connection con(dir.File(L"f.db"));
  // The second CREATE is passed over without an error, so table b does not exist and the count
  // below is 0.
  con.Exec(L"CREATE TABLE a(v INTEGER); CREATE TABLE b(v INTEGER);");
  EXPECT_EQ(statement(con, "SELECT count() FROM sqlite_master WHERE name = 'b';").QueryInt(), 0);
  // The stray bracket after the first semicolon would be a syntax error if the rest of the text
  // were parsed.
  statement st(con, std::wstring(L"SELECT 5 ;);"));
  EXPECT_EQ(st.QueryInt(), 5);
}

TEST(SqliteWrapper, FailuresCarryTheExactMessages) {
  plxtest::TempDir dir;
  EXPECT_EQ(ErrorOf([&] { sqlite3_connection c(dir.File(L"missing/folder/x.db")); }), "unable to open database");
  // The explicit length keeps the NUL inside the string. Cut at the NUL, the path would name a
  // file "a"; the open must fail instead.
  EXPECT_EQ(ErrorOf([&] { sqlite3_connection c(std::wstring(L"a\0b", 3)); }), "unable to open database");

  sqlite3_connection con(dir.File(L"e.db"));
  // The error comes from the constructor, so the text is prepared there and not at the first use.
  EXPECT_EQ(ErrorOf([&] { statement s(con, "SELEC 1;"); }), "near \"SELEC\": syntax error");
  EXPECT_EQ(ErrorOf([&] { con.Exec(L"INSERT INTO nowhere VALUES(1);"); }), "no such table: nowhere");
  statement s(con, "SELECT ?;");
  // The text has one parameter, with index 1, so 2 is past the end.
  EXPECT_EQ(ErrorOf([&] { s.BindInt(2, 1); }), "column index out of range");

  con.Close();
  EXPECT_EQ(ErrorOf([&] { con.Exec("SELECT 1;"); }), "database is not open");
  EXPECT_EQ(ErrorOf([&] { con.Exec(L"SELECT 1;"); }), "database is not open");
  EXPECT_EQ(ErrorOf([&] { con.LastRowId(); }), "database is not open");

  // A file that is not a database opens, and fails at its first statement.
  const std::wstring text = dir.File(L"plain.kca");
  std::ofstream(fs::path(text)) << "this is not a database, just some text that is long enough\n";
  sqlite3_connection bad(text);
  EXPECT_EQ(ErrorOf([&] { statement(bad, "SELECT count() FROM sqlite_master;").QueryInt(); }),
            "file is not a database");
}

TEST(SqliteWrapper, BackupCopiesTheWholeDatabase) {
  plxtest::TempDir dir;
  sqlite3_connection con(dir.File(L"src.db"));
  con.Exec("CREATE TABLE t(v TEXT);");
  {
    sqlite3_transaction tx(con);
    statement ins(con, "INSERT INTO t VALUES(?);");
    // 400 rows of 200 characters make the 80000 expected below, and at two bytes a character
    // enough pages for the copy to need several steps.
    for (int i = 0; i < 400; ++i) {
      ins.BindText(1, std::wstring(200, L'a' + i % 26));
      ins.Exec();
    }
    tx.Commit();
  }
  int calls = 0, lastRemaining = -1;
  const std::wstring copy = dir.File(L"copy 日.db.bak");
  EXPECT_EQ(con.BackupTo(copy, [&](int remaining, int) { ++calls, lastRemaining = remaining; }), SQLITE_OK);
  EXPECT_GT(calls, 1);  // five pages at a time
  // The last call must report nothing remaining, so the callback also runs after the step that
  // finishes the copy.
  EXPECT_EQ(lastRemaining, 0);
  EXPECT_EQ(plxtest::Sqlite3Cli(Narrow(copy), "SELECT count(), sum(length(v)) FROM t; PRAGMA encoding;"),
            "400|80000\nUTF-16le\n");
}

TEST(SqliteWrapper, BackupIntoAMissingFolderFailsAndLeavesNothing) {
  plxtest::TempDir dir;
  sqlite3_connection con(dir.File(L"src.db"));
  con.Exec("CREATE TABLE t(v INTEGER);");
  const std::wstring target = dir.File(L"no/such/x.bak");
  // BackupTo returns an SQLite result code, where opening a connection under such a path throws.
  // The missing folders are not created.
  EXPECT_EQ(con.BackupTo(target), SQLITE_CANTOPEN);
  EXPECT_FALSE(fs::exists(dir.path() / "no"));
}

// SQLite would read the path only up to the NUL and copy over the file named
// by what comes before it.
TEST(SqliteWrapper, BackupToAPathWithANulTouchesNoOtherFile) {
  plxtest::TempDir dir;
  sqlite3_connection con(dir.File(L"src.db"));
  con.Exec("CREATE TABLE t(v INTEGER);");
  const std::wstring keep = dir.File(L"keep.db");
  {
    sqlite3_connection other(keep);
    other.Exec("CREATE TABLE mine(v TEXT);");
  }
  const std::string before = plxtest::Sqlite3Cli(Narrow(keep), ".schema");
  ASSERT_EQ(before, "CREATE TABLE mine(v TEXT);\n");
  // The name goes on after the NUL, so read as a C string it would be keep.db itself, and the
  // backup would replace that database.
  EXPECT_EQ(con.BackupTo(keep + std::wstring(1, L'\0') + L".bak"), SQLITE_CANTOPEN);
  EXPECT_EQ(plxtest::Sqlite3Cli(Narrow(keep), ".schema"), before);
  // Just src.db and keep.db: the refused backup left no file under any other name either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}
