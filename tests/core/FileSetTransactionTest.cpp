// A group of files replaced as one: the plan carried out whole or undone
// whole; a save killed (SIGKILL) at every rename, flush and removal of its
// transaction shows a whole set or none under each name until the next turn,
// which finishes or undoes it, never split, with nothing of a whole set
// deleted and no temporary name left; and a turn acts on nothing but what
// this user's saves made in the folder and can prove they made.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/FileSetTransaction.h"
#include "core/SaveTurn.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plx::FileSetTransaction;
using plxtest::FolderNames;
using plxtest::ReadBytes;
using plxtest::Step;
using plxtest::WriteBytes;

// A result set's files; the landscape file is the one readers look for.
const std::vector<std::string> kRests = {".patch", ".class", ".land", ".adj"};
const char kMain[] = ".land";

std::string Text(const fs::path& path) { return path.string(); }

// The bytes of a literal, NULs and all.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

bool LogHas(std::uint32_t level, const std::string& part) {
  for (const std::wstring& text : plxtest::TestLog().Texts(level))
    if (text.find(std::wstring(part.begin(), part.end())) != std::wstring::npos) return true;
  return false;
}

void WriteSet(const fs::path& dir, const std::string& suffix, const std::string& label,
              const std::vector<std::string>& rests = kRests) {
  for (const std::string& rest : rests) WriteBytes(dir / ("res" + rest + suffix), label + rest);
}

// Whether every name of the set under `suffix` holds the file of `label`.
bool SetIs(const fs::path& dir, const std::string& suffix, const std::string& label,
           const std::vector<std::string>& rests = kRests) {
  for (const std::string& rest : rests) {
    std::error_code ec;
    if (!fs::is_regular_file(dir / ("res" + rest + suffix), ec) ||
        ReadBytes(dir / ("res" + rest + suffix)) != label + rest)
      return false;
  }
  return true;
}

// What a reader finds under one name of the set (suffix "" for the base,
// "_bk1"): rest -> label of the save whose file it is.
std::map<std::string, std::string> Under(const fs::path& dir, const std::string& suffix) {
  std::map<std::string, std::string> found;
  for (const std::string rest : {".patch", ".class", ".land", ".adj", ".aux.xml"}) {
    std::error_code ec;
    const fs::path file = dir / ("res" + rest + suffix);
    if (!fs::is_regular_file(file, ec)) continue;
    const std::string text = ReadBytes(file);
    found[rest] = text.size() > rest.size() ? text.substr(0, text.size() - rest.size()) : "";
  }
  return found;
}

// A reader takes a set to be there when its main file is: then every file
// under the name is that save's, all of them. Without the main file it finds
// no set, whatever it finds, so long as it is of one save.
::testing::AssertionResult WholeOrNone(const std::map<std::string, std::string>& under,
                                       const std::map<std::string, std::vector<std::string>>& files) {
  std::set<std::string> labels;
  for (const auto& [rest, label] : under) labels.insert(label);
  std::string found;
  for (const auto& [rest, label] : under) found += " " + rest + " of " + label;
  if (labels.size() > 1) return ::testing::AssertionFailure() << "files of two saves:" << found;
  const auto main = under.find(kMain);
  if (main == under.end()) return ::testing::AssertionSuccess();
  const auto of = files.find(main->second);
  if (of == files.end() || under.size() != of->second.size())
    return ::testing::AssertionFailure() << "a main file without its set:" << found;
  return ::testing::AssertionSuccess();
}

// One save of the set "new" over the earlier one "old", as a result save
// (kept aside under "_bk1") or a grid's (set aside and dropped, with an
// older file the new set does not have); what a child runs. Its status: 0
// done, 2 not begun, 3 not written, 4 not committed.
int Save(const fs::path& d, bool keep) {
  FileSetTransaction set(d, "res");
  {
    const plx::SaveTurn clearing(d);
    if (!set.Begin()) return 2;
  }
  for (const std::string& rest : kRests) {
    const int fd = set.CreateFresh(rest);
    const std::string text = "new" + rest;
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0)
      return 3;
    ::close(fd);
  }
  const plx::SaveTurn turn(d);
  set.SetMain({kMain});
  for (const std::string& rest : kRests) {
    if (fs::exists(d / ("res" + rest))) {
      if (keep) set.KeepAside(rest, 1);
      else set.SetAside(rest);
    }
    set.Place(rest);
  }
  if (!keep && fs::exists(d / "res.aux.xml")) set.SetAside(".aux.xml");
  return set.Commit(turn) ? 0 : 4;
}

// A failed step undoes the steps before it: the earlier set is back under its
// names, the fresh files under their fresh names for the caller to abandon,
// which leaves nothing of the save.
TEST(FileSetTransaction, AStepThatFailsUndoesTheWholePlan) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  WriteSet(d, "", "old");
  FileSetTransaction set(d, "res");
  {
    const plx::SaveTurn clearing(d);
    ASSERT_TRUE(set.Begin());
  }
  for (const std::string& rest : kRests) {
    const int fd = set.CreateFresh(rest);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  WriteBytes(set.FreshPath(".patch"), "new.patch");
  const plx::SaveTurn turn(d);
  for (const std::string& rest : kRests) {
    set.KeepAside(rest, 1);
    set.Place(rest);
  }
  WriteBytes(d / "res.class_bk1", "another program's");  // taken after the plan was made
  EXPECT_FALSE(set.Commit(turn));
  EXPECT_EQ(set.FailedName(), "res.class");
  EXPECT_EQ(set.FailedError(), std::errc::file_exists);
  EXPECT_TRUE(SetIs(d, "", "old"));
  EXPECT_EQ(ReadBytes(set.FreshPath(".patch")), "new.patch");
  set.Abandon();
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{"res.adj", "res.class", "res.class_bk1", "res.land",
                                                      "res.patch"}));
}

// A save over an earlier set killed at each of its renames, flushes and
// removals, kept aside under "_bk1" (a result save) or set aside and dropped
// with an older file the new set lacks (a grid's files): until the next turn
// the base and "_bk1" each show one save's whole set or no main file, and
// after it the new set is in place whole (always once a rename was made:
// the plan was on disk) or the earlier one is untouched, and no name of the
// save is left.
TEST(FileSetTransaction, ASaveKilledAtAnyStepShowsOneWholeSetOrNoneAndTheNextTurnFinishesOrUndoesIt) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept aside" : "dropped");
    plxtest::TempDir dir;
    const fs::path d = dir.path();
    std::vector<std::string> older = kRests;
    if (!keep) older.push_back(".aux.xml");
    const std::map<std::string, std::vector<std::string>> sets = {{"old", older}, {"new", kRests}};
    const auto prepare = [&] {
      for (const std::string& name : FolderNames(d)) fs::remove_all(d / name);
      WriteSet(d, "", "old", older);
    };
    int renames = 0;
    const auto save = [&] { return Save(d, keep); };
    plxtest::KillAtEveryStep(prepare, save, [&](Step kind, int k, const plxtest::ChildEnd& end) {
      SCOPED_TRACE(std::string(plxtest::StepName(kind)) + " " + std::to_string(k));
      if (k == 0) {
        ASSERT_EQ(end.status, 0);
        renames = end.steps[0];
      } else {
        ASSERT_TRUE(end.killed);
      }
      EXPECT_TRUE(WholeOrNone(Under(d, ""), sets));
      EXPECT_TRUE(WholeOrNone(Under(d, "_bk1"), sets));
      { const plx::SaveTurn next(d); }
      for (const std::string& name : FolderNames(d)) EXPECT_EQ(name.find("~plx"), std::string::npos) << name;
      const bool placed = SetIs(d, "", "new");
      if (placed) {
        EXPECT_TRUE(keep ? SetIs(d, "_bk1", "old", older) : !fs::exists(d / "res.aux.xml"));
        EXPECT_EQ(FolderNames(d).size(), keep ? 8u : 4u);
      } else {
        EXPECT_TRUE(SetIs(d, "", "old", older));
        EXPECT_EQ(FolderNames(d).size(), older.size());
      }
      EXPECT_TRUE(placed || kind == Step::kSync);
    });
    // Each entry moved by one rename (two for the kept main file, which
    // waits aside while the others go): nothing moved twice or left out.
    EXPECT_EQ(renames, 9);
  }
}

// A save killed after it made its record and fresh entries, beside user
// files and folders whose names carry every form the program ever gave its
// own, files of records and claims that no save of this user made here, and
// a lock file another user could have planted: the next turn removes the
// killed save's entries, naming each in the log, and leaves every other
// entry as it was, naming the files of a record's form in the log.
TEST(FileSetTransaction, ATurnRemovesOnlyWhatAKilledSaveMadeAndUserFilesOfEveryNameStay) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  const std::map<std::string, std::string> user = {
      {"report.~plx1.csv", "a user's report"},
      {"notes.~plx3", "notes"},
      {"x.~plx2~journal", "a user's journal"},
      {"r.~plx4-draft.txt", "a draft"},
      {"res.~plx1.patch", "named like a fresh file"},
      {"res.patch.~plx3", "named like an earlier version's"},
      {"map.~plx4~.hdr", "named like a file set aside"},
      {"model.kca.~plx6-journal", "named like a database copy's"},
      {"~pid_tmp7v.txt", "named like a temporary grid"},
      {"res.~plx9.patch", "named under the number of a file of a record's name"},
      {".~plx7~journal", Bytes("plx-file-set 1\0K\0evil.sh\0/tmp/x\0end\0")},
      {".~plx9~journal", "no record at all"},
      {".~pid_tmp7v~plxclaim", "no claim at all"},
      {"~plx_holds_0", ""},
  };
  for (const auto& [name, text] : user) WriteBytes(d / name, text);
  fs::create_directory(d / "photos.~plx5");
  WriteBytes(d / "photos.~plx5" / "picture.png", "a picture");
  const auto killed = plxtest::RunInChildKilledAt(Step::kSync, 6, [&] {
    FileSetTransaction set(d, "res");
    {
      const plx::SaveTurn clearing(d);
      if (!set.Begin() || !set.CreateFreshFolder(".pid")) return 2;
    }
    for (const std::string& rest : kRests) {
      const int fd = set.CreateFresh(rest);
      if (fd < 0 || ::fsync(fd) != 0) return 3;
      ::close(fd);
    }
    return 0;
  });
  ASSERT_TRUE(killed.killed);
  std::vector<std::string> left;
  for (const std::string& name : FolderNames(d))
    if (user.count(name) == 0 && name != "photos.~plx5") left.push_back(name);
  ASSERT_EQ(left.size(), 6u) << "its record, its folder and four fresh files";

  { const plx::SaveTurn next(d); }
  for (const auto& [name, text] : user) EXPECT_EQ(ReadBytes(d / name), text) << name;
  EXPECT_EQ(ReadBytes(d / "photos.~plx5" / "picture.png"), "a picture");
  EXPECT_EQ(FolderNames(d).size(), user.size() + 1);
  for (const std::string& name : left)
    EXPECT_TRUE(LogHas(4, "Removed " + Text(d / name) + ", left by a save that was cut short.")) << name;
  for (const char* name : {".~plx7~journal", ".~plx9~journal", ".~pid_tmp7v~plxclaim"})
    EXPECT_TRUE(LogHas(3, "Left alone: " + Text(d / name))) << name;
}

// The record of a save as a hostile folder could hold it: steps naming a
// file elsewhere, an absolute name, files of another set, made by another
// program (garbage, cut short, too large), a link, or a copy of a record
// made elsewhere. The next turn moves nothing, leaves the record where it is
// and names it in the log.
TEST(FileSetTransaction, ARecordIsCarriedOutOnlyWhenThisUserMadeItHereForItsOwnSet) {
  const std::string number = "5";
  const std::string name = ".~plx" + number + "~journal";
  // Fields of a record; `genuine` writes the record's own identity in it
  // (as only this program, making it here, could).
  const auto fields = [](const std::vector<std::string>& all) {
    std::string text;
    for (const std::string& field : all) text += field + '\0';
    return text;
  };
  const auto step = [](const std::string& from, const std::string& to, const fs::path& entry) {
    struct stat st {};
    ::lstat(entry.c_str(), &st);
    return std::vector<std::string>{"M", from, to, std::to_string(st.st_dev), std::to_string(st.st_ino)};
  };
  const struct {
    const char* what;
    std::function<std::vector<std::string>(const fs::path& d)> steps;
    bool genuine;
    const char* base;
  } cases[] = {
      {"a file of another folder", [&](const fs::path& d) { return step("../neighbour/plots.csv", "taken.csv",
                                                                        d.parent_path() / "neighbour" / "plots.csv"); },
       true, "res"},
      {"an absolute name", [&](const fs::path& d) { return step("evil.sh", (d / "home" / ".bash_login").string(),
                                                                d / "evil.sh"); },
       true, "res"},
      {"another set's files", [&](const fs::path& d) { return step("report.csv", "report.csv_bk1", d / "report.csv"); },
       true, "res"},
      {"a base that is a folder", [&](const fs::path& d) { return step("../x", "../x_bk1", d / "evil.sh"); }, true,
       ".."},
      {"a copy of a record made elsewhere",
       [&](const fs::path& d) { return step("res.patch", "res.patch_bk1", d / "res.patch"); }, false, "res"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plxtest::TestLog().Clear();
    plxtest::TempDir dir;
    const fs::path d = dir.path() / "out";
    fs::create_directories(d / "home");
    fs::create_directory(dir.path() / "neighbour");
    WriteBytes(dir.path() / "neighbour" / "plots.csv", "plots");
    WriteBytes(d / "evil.sh", "a script");
    WriteBytes(d / "report.csv", "a report");
    WriteBytes(d / "res.patch", "results");
    WriteBytes(d / name, "");
    struct stat st {};
    ASSERT_EQ(::lstat((d / name).c_str(), &st), 0);
    std::vector<std::string> all = {"plx-file-set 2", c.base, number, std::to_string(st.st_dev),
                                    std::to_string(c.genuine ? st.st_ino : st.st_ino + 1)};
    const std::vector<std::string> moves = c.steps(d);
    all.insert(all.end(), moves.begin(), moves.end());
    all.push_back("end");
    WriteBytes(d / name, fields(all));
    const std::vector<std::string> before = FolderNames(d);
    { const plx::SaveTurn next(d); }
    EXPECT_EQ(FolderNames(d), before);
    EXPECT_EQ(ReadBytes(dir.path() / "neighbour" / "plots.csv"), "plots");
    EXPECT_EQ(ReadBytes(d / "evil.sh"), "a script");
    EXPECT_EQ(ReadBytes(d / "report.csv"), "a report");
    EXPECT_TRUE(fs::is_empty(d / "home"));
    EXPECT_TRUE(LogHas(3, "Left alone: " + Text(d / name))) << c.what;
  }
  // Records of no save of this version: garbage, cut short before its
  // identity, larger than any record, a link to a record.
  const struct {
    const char* what;
    std::string text;
  } files[] = {
      {"garbage", Bytes("K\0evil.sh\0/home/u/.bash_login\0end\0")},
      {"cut short", Bytes("plx-file-set 2\0res\0")},
      {"too large", std::string(2 << 20, 'x')},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    plxtest::TestLog().Clear();
    plxtest::TempDir dir;
    WriteBytes(dir.path() / name, f.text);
    { const plx::SaveTurn next(dir.path()); }
    EXPECT_EQ(ReadBytes(dir.path() / name), f.text);
    EXPECT_TRUE(LogHas(3, "Left alone: " + Text(dir.path() / name)));
  }
  plxtest::TempDir dir;
  WriteBytes(dir.path() / "elsewhere", "");
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / name);
  { const plx::SaveTurn next(dir.path()); }
  EXPECT_TRUE(fs::is_symlink(dir.path() / name));
  EXPECT_TRUE(LogHas(3, "Left alone: " + Text(dir.path() / name) + " is no record of a save of this user's in this "
                                                                    "folder: it is a link."));
}

// Another user's record of a save cut short, made in this folder and
// naming that save's own set: not this user's to carry out. The turn moves
// nothing, names it in the log, and a save of this user that would move its
// names fails instead. Needs root, to give the record to another user.
TEST(FileSetTransaction, AnotherUsersRecordIsLeftToThatUserAndHoldsItsNames) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give a record to another user";
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  WriteSet(d, "", "old");
  const fs::path record = d / ".~plx4~journal";
  WriteBytes(record, "");
  struct stat st {}, patch {};
  ASSERT_EQ(::lstat(record.c_str(), &st), 0);
  ASSERT_EQ(::lstat((d / "res.patch").c_str(), &patch), 0);
  const std::vector<std::string> fields = {"plx-file-set 2", "res", "4", std::to_string(st.st_dev),
                                           std::to_string(st.st_ino), "M", "res.patch", "res.patch_bk1",
                                           std::to_string(patch.st_dev), std::to_string(patch.st_ino), "end"};
  std::string text;
  for (const std::string& field : fields) text += field + '\0';
  WriteBytes(record, text);
  ASSERT_EQ(::chown(record.c_str(), 4242, 4242), 0);

  FileSetTransaction set(d, "res");
  {
    const plx::SaveTurn clearing(d);
    ASSERT_TRUE(set.Begin());
  }
  const int fd = set.CreateFresh(".patch");
  ASSERT_GE(fd, 0);
  ::close(fd);
  const plx::SaveTurn turn(d);
  EXPECT_TRUE(SetIs(d, "", "old"));
  EXPECT_TRUE(LogHas(3, "Left alone: " + Text(record) + " is the record of another user's save that was cut short"));
  set.KeepAside(".patch", 1);
  set.Place(".patch");
  EXPECT_FALSE(set.Commit(turn));
  EXPECT_EQ(set.FailedError(), std::errc::device_or_resource_busy);
  EXPECT_TRUE(LogHas(2, Text(d / "res.patch") + " is part of a save that was cut short and is not finished"));
  EXPECT_TRUE(SetIs(d, "", "old"));
  EXPECT_EQ(ReadBytes(record), text);
}

}  // namespace
