// A group of files replaced as one: the plan carried out whole or undone
// whole; a save killed (SIGKILL) at every rename, flush and removal of its
// transaction shows a whole set or none under each name until the next turn,
// which finishes or undoes it, never split, with nothing of a whole set
// deleted and no temporary name left; and a turn acts on nothing but what
// this user's saves made in the folder and can prove they made.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/EntryIdentity.h"
#include "core/FileSetRecord.h"
#include "core/FileSetTransaction.h"
#include "core/RecordFile.h"
#include "core/SaveTurn.h"
#include "support/FileBytes.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
#include "support/SystemCallHooks.h"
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

// Makes the record of the save of `base` and `number` in `folder` as a save of
// this version makes it, holding `fields` after the maker's, and lets go of
// it as a killed save would; `madeIn` is the folder whose identity it holds
// (`folder` when empty).
void MakeRecord(const fs::path& folder, const std::string& number, const std::string& base,
                const std::vector<std::string>& fields, const fs::path& madeIn = fs::path()) {
  struct stat st {};
  ASSERT_EQ(::stat((madeIn.empty() ? folder : madeIn).c_str(), &st), 0);
  std::error_code error;
  const auto record = plx::RecordFile::Make(folder / (".~plx" + number + "~journal"), plx::kRecordKind,
                                            plx::RecordMakerFields(base, number, {st.st_dev, st.st_ino}), false,
                                            error, true);
  ASSERT_TRUE(record);
  if (!fields.empty()) {
    ASSERT_TRUE(record->Append(fields, false));
  }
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

// Begins `set` and writes its fresh files of `rests` ("new" and the rest),
// each recorded as written before its flush, as every save records its
// files. 0, or 2 not begun, 3 not written.
int BeginAndWrite(FileSetTransaction& set, const std::vector<std::string>& rests) {
  {
    const plx::SaveTurn clearing(set.Handle());
    if (!set.Begin()) return 2;
  }
  for (const std::string& rest : rests) {
    const int fd = set.CreateFresh(rest);
    const std::string text = "new" + rest;
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        !set.NoteFresh(rest) || ::fsync(fd) != 0)
      return 3;
    ::close(fd);
  }
  return 0;
}

// One save of the set "new" over the earlier one "old", as a result save
// (kept aside under "_bk1") or a grid's (set aside and dropped, with an
// older file the new set does not have); what a child runs. Its status: 0
// done, 2 not begun, 3 not written, 4 not committed.
int Save(const fs::path& d, bool keep) {
  FileSetTransaction set(d, "res");
  if (const int status = BeginAndWrite(set, kRests)) return status;
  const plx::SaveTurn turn(set.Handle());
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

// Fails every flush of a folder (an I/O error) while it lives; files are
// flushed as ever.
class FolderFlushesFail {
 public:
  FolderFlushesFail()
      : fsyncs_([](int fd, plxtest::FsyncTag) {
          struct stat st {};
          if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            errno = EIO;
            return -1;
          }
          return plxtest::SystemFsync(fd);
        }) {}

 private:
  plxtest::ScopedFsyncHook fsyncs_;
};

// The three ways a transaction puts its entries in place: a plan of several
// renames (a set over an earlier one, kept aside), the one rename of a new
// file where none was, and one rename over the earlier file (Replace).
enum class Way { kPlan, kOneRename, kReplace };

// A save of "new" files of `rests` in `d` the given way, up to its commit,
// which `commit` makes; what a child runs. Its status: 0 done, 2 not begun,
// 3 not written, 4 not committed.
int SaveTheWay(const fs::path& d, Way way, const std::function<bool(FileSetTransaction&, const plx::SaveTurn&)>& commit) {
  const std::vector<std::string> rests = way == Way::kPlan ? kRests : std::vector<std::string>{".patch"};
  FileSetTransaction set(d, "res");
  if (const int status = BeginAndWrite(set, rests)) return status;
  const plx::SaveTurn turn(set.Handle());
  set.SetMain({kMain});
  for (const std::string& rest : rests) {
    if (way == Way::kReplace) {
      set.Replace(rest);
      continue;
    }
    if (fs::exists(d / ("res" + rest))) set.KeepAside(rest, 1);
    set.Place(rest);
  }
  return commit(set, turn) ? 0 : 4;
}

// The earlier files each way saves over: a set, nothing, one file.
void WriteEarlier(const fs::path& d, Way way) {
  if (way == Way::kPlan) WriteSet(d, "", "old");
  if (way == Way::kReplace) WriteSet(d, "", "old", {".patch"});
}

// The renames of a save count once its folder is on disk. A folder whose
// flush fails (an I/O error) after the renames fails the save: the renames
// are undone, the earlier entries are under their names and the save's own
// go with it; a file that replaced another in one rename cannot go back, and
// the log says it is in place but not known to be on disk. Either way the
// log says the folder could not be put on disk, and no record is left.
TEST(FileSetTransaction, AFolderThatCannotBePutOnDiskFailsTheSave) {
  for (const Way way : {Way::kPlan, Way::kOneRename, Way::kReplace}) {
    SCOPED_TRACE(static_cast<int>(way));
    plxtest::TestLog().Clear();
    plxtest::TempDir dir;
    const fs::path d = dir.path();
    WriteEarlier(d, way);
    std::error_code failed;
    const int status = SaveTheWay(d, way, [&](FileSetTransaction& set, const plx::SaveTurn& turn) {
      const FolderFlushesFail flushes;
      const bool committed = set.Commit(turn);
      failed = set.FailedError();
      return committed;
    });
    EXPECT_EQ(status, 4);
    EXPECT_EQ(failed, std::errc::io_error);
    for (const std::string& name : FolderNames(d)) EXPECT_EQ(name.find("~plx"), std::string::npos) << name;
    EXPECT_TRUE(LogHas(2, "The folder " + Text(d) + " could not be put on disk: Input/output error."));
    switch (way) {
      case Way::kPlan:
        EXPECT_TRUE(SetIs(d, "", "old"));
        EXPECT_EQ(FolderNames(d).size(), kRests.size());
        EXPECT_TRUE(LogHas(2, "it was taken back; the earlier files are under their names"));
        break;
      case Way::kOneRename:
        EXPECT_EQ(FolderNames(d), std::vector<std::string>{});
        break;
      case Way::kReplace:
        EXPECT_EQ(ReadBytes(d / "res.patch"), "new.patch");
        EXPECT_TRUE(LogHas(2, Text(d / "res.patch") + " is in place, but may not be there"));
        break;
    }
  }
}

// A save done each way, and a machine that stops right after it: what the
// disk keeps is the folder's names as its last flush saw them, and of each
// file what its last flush (or the state before the save, taken as on disk)
// saw. Every name the save left (the new set, the earlier one kept aside)
// is kept so, each with its whole file: a save that says it is done is on
// disk.
TEST(FileSetTransaction, ASaveThatSaysItIsDoneIsKeptByAMachineThatStopsRightAfterIt) {
  for (const Way way : {Way::kPlan, Way::kOneRename, Way::kReplace}) {
    SCOPED_TRACE(static_cast<int>(way));
    plxtest::TempDir dir;
    const fs::path d = dir.path();
    WriteEarlier(d, way);
    const auto listing = [&d] {
      std::map<std::string, ino_t> names;
      for (const std::string& name : FolderNames(d)) {
        struct stat st {};
        if (::lstat((d / name).c_str(), &st) == 0) names[name] = st.st_ino;
      }
      return names;
    };
    struct stat folder {};
    ASSERT_EQ(::stat(d.c_str(), &folder), 0);
    std::map<std::string, ino_t> kept = listing();
    std::set<ino_t> whole;
    for (const auto& [name, inode] : kept) whole.insert(inode);
    int status = -1;
    {
      const plxtest::ScopedFsyncHook fsyncs([&](int fd, plxtest::FsyncTag) {
        const int result = plxtest::SystemFsync(fd);
        struct stat st {};
        if (result == 0 && ::fstat(fd, &st) == 0) {
          if (S_ISDIR(st.st_mode) && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino) kept = listing();
          else if (S_ISREG(st.st_mode)) whole.insert(st.st_ino);
        }
        return result;
      });
      status = SaveTheWay(d, way, [](FileSetTransaction& set, const plx::SaveTurn& turn) { return set.Commit(turn); });
    }
    ASSERT_EQ(status, 0);
    const std::map<std::string, ino_t> now = listing();
    ASSERT_EQ(ReadBytes(d / "res.patch"), "new.patch");
    for (const auto& [name, inode] : now) {
      const auto found = kept.find(name);
      ASSERT_NE(found, kept.end()) << name << " is not on disk";
      EXPECT_EQ(found->second, inode) << name << " is another file on disk";
      EXPECT_EQ(whole.count(inode), 1u) << name << "'s bytes are not on disk";
    }
  }
}

// A save done in one rename (a new file where none was, or one over the
// earlier file) killed at each of its steps, the ones after its rename too:
// the next turn leaves the earlier file or the new one whole under the name
// and nothing of the save, its record included, and takes the record of a
// save killed after its rename for a save done.
TEST(FileSetTransaction, ASaveOfOneRenameKilledAtAnyStepLeavesNoRecordPastTheNextTurn) {
  for (const Way way : {Way::kOneRename, Way::kReplace}) {
    SCOPED_TRACE(way == Way::kReplace ? "replace" : "one rename");
    plxtest::TempDir dir;
    const fs::path d = dir.path();
    const auto prepare = [&] {
      for (const std::string& name : FolderNames(d)) fs::remove_all(d / name);
      WriteEarlier(d, way);
    };
    const auto save = [&] {
      return SaveTheWay(d, way, [](FileSetTransaction& set, const plx::SaveTurn& turn) { return set.Commit(turn); });
    };
    int kills = 0;
    plxtest::KillAtEveryStep(prepare, save, [&](Step kind, int k, const plxtest::ChildEnd& end) {
      SCOPED_TRACE(std::string(plxtest::StepName(kind)) + " " + std::to_string(k));
      if (k == 0) ASSERT_EQ(end.status, 0);
      else ASSERT_TRUE(end.killed);
      kills += k > 0;
      const bool renamed = ReadBytes(d / "res.patch") == "new.patch";
      plxtest::TestLog().Clear();
      { const plx::SaveTurn next(d); }
      for (const std::string& name : FolderNames(d)) EXPECT_EQ(name.find("~plx"), std::string::npos) << name;
      EXPECT_FALSE(LogHas(3, "Left alone"));
      if (renamed || way == Way::kReplace) {
        EXPECT_EQ(FolderNames(d), std::vector<std::string>{"res.patch"});
        EXPECT_EQ(ReadBytes(d / "res.patch"), renamed ? "new.patch" : "old.patch");
      } else {
        EXPECT_EQ(FolderNames(d), std::vector<std::string>{});
      }
      if (renamed && k > 0) {
        EXPECT_TRUE(LogHas(4, "A save that was cut short was finished from its record " + Text(d / ".~plx1~journal")));
      }
    });
    EXPECT_GE(kills, 3) << "a kill before the rename, at the folder's flush after it, and at the record's removal";
  }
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

// A save over an earlier set killed in the middle of its plan, before it
// placed one of its fresh files; then that fresh file is written over in
// place (the same inode, the same size) or made anew under its name (in the
// inode the removed one freed, perhaps). The plan recorded the file's whole
// identity: the next turn never moves the changed file under the set's name,
// undoes the plan (the earlier set whole under its names, nothing aside) and
// removes what is under the save's own names.
TEST(FileSetTransaction, AFreshFileChangedAfterAKillIsNeverMovedUnderTheSetsName) {
  const struct {
    int renames;       // done before the kill: the earlier set aside, then new files placed
    const char* rest;  // the fresh file changed: the next to be placed
  } points[] = {{5, ".patch"}, {6, ".class"}, {7, ".adj"}};
  for (const auto& point : points) {
    for (const bool inPlace : {true, false}) {
      SCOPED_TRACE(std::string(point.rest) + (inPlace ? " written over in place" : " made anew"));
      plxtest::TestLog().Clear();
      plxtest::TempDir dir;
      const fs::path d = dir.path();
      WriteSet(d, "", "old");
      ASSERT_TRUE(plxtest::RunInChildKilledAt(Step::kRename, point.renames + 1, [&] { return Save(d, true); }).killed);
      const fs::path fresh = d / (std::string("res.~plx1") + point.rest);
      const std::string changed = "xxx" + std::string(point.rest);  // as long as the save's "new<rest>"
      ASSERT_EQ(ReadBytes(fresh), "new" + std::string(point.rest));
      struct stat before {}, after {};
      ASSERT_EQ(::stat(fresh.c_str(), &before), 0);
      if (!inPlace) fs::remove(fresh);
      WriteBytes(fresh, changed);
      ASSERT_EQ(::stat(fresh.c_str(), &after), 0);
      if (inPlace) {
        ASSERT_EQ(after.st_ino, before.st_ino);
      }
      ASSERT_EQ(after.st_size, before.st_size);

      { const plx::SaveTurn next(d); }
      EXPECT_TRUE(SetIs(d, "", "old"));
      EXPECT_EQ(FolderNames(d).size(), kRests.size());
      for (const std::string& name : FolderNames(d)) EXPECT_NE(ReadBytes(d / name), changed) << name;
      EXPECT_TRUE(LogHas(4, "A save that was cut short was undone from its record " + Text(d / ".~plx1~journal")));
    }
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

// A save killed after it made its record, two fresh files and its fresh
// folder; then the user makes files under names of that save's form, and puts
// a file in place of one of its fresh files (in the inode the removed one
// freed, perhaps). The next turn removes the entries under the names the save
// recorded as it made them, whatever they hold now (they are the program's
// own names, as a temporary file's), naming each in the log, and leaves the
// files under names the save never made, naming them in the log too.
TEST(FileSetTransaction, FilesMadeUnderAKilledSavesFreshNamesAfterItStayButItsOwnNamesGo) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  const auto killed = plxtest::RunInChildKilledAt(Step::kRename, 0, [&] {
    FileSetTransaction set(d, "res");
    {
      const plx::SaveTurn clearing(d);
      if (!set.Begin() || !set.CreateFreshFolder(".pid")) return 2;
    }
    WriteBytes(set.FreshPath(".pid") / "grid.asc", "cells");
    if (!set.NoteInside(".pid", {"grid.asc"})) return 2;
    for (const char* rest : {".patch", ".class"}) {
      const int fd = set.CreateFresh(rest);
      if (fd < 0) return 3;
      ::close(fd);
    }
    ::raise(SIGKILL);
    return 4;
  });
  ASSERT_TRUE(killed.killed);
  ASSERT_EQ(FolderNames(d), (std::vector<std::string>{".~plx1~journal", "res.~plx1.class", "res.~plx1.patch",
                                                      "res.~plx1.pid"}));
  const std::map<std::string, std::string> user = {{"res.~plx1.notes.txt", "notes"}, {"res.~plx1-v2.csv", "a table"}};
  fs::remove(d / "res.~plx1.class");
  WriteBytes(d / "res.~plx1.class", "put under the save's own name");
  for (const auto& [name, text] : user) WriteBytes(d / name, text);

  { const plx::SaveTurn next(d); }
  for (const auto& [name, text] : user) {
    EXPECT_EQ(ReadBytes(d / name), text) << name;
    EXPECT_TRUE(LogHas(3, "Left alone: " + Text(d / name) + " carries the name of a save that was cut short")) << name;
  }
  EXPECT_EQ(FolderNames(d).size(), user.size());
  for (const char* name : {".~plx1~journal", "res.~plx1.patch", "res.~plx1.class", "res.~plx1.pid"})
    EXPECT_TRUE(LogHas(4, "Removed " + Text(d / name) + ", left by a save that was cut short.")) << name;
}

// The full identity of the entry `path` as a record holds it.
std::vector<std::string> IdentityFields(const fs::path& path) {
  const std::optional<plx::EntryIdentity> id = plx::IdentityOf(path);
  if (!id) return {};
  return {std::to_string(id->device), std::to_string(id->inode), std::to_string(id->size),
          std::to_string(id->modified), std::to_string(id->changed)};
}

// A save killed once it wrote a grid into its fresh patch-ID folder and two
// fresh files, each recorded as written, and while it wrote a third, recorded
// only as made; and as it wrote a second grid it had named in its record
// before making it. Then the user puts notes into the fresh folder and writes
// over one fresh file in place (same size). The next turn removes every entry
// under a name the save made for itself, whatever it holds now; the notes
// and the folder holding them stay, named in the log, and so does the record:
// every later turn names them again, and the one after the notes are gone
// removes the folder and the record.
TEST(FileSetTransaction, AKilledSavesOwnNamesGoWhateverTheyHoldAndTheUsersFilesAreNamedUntilGone) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  const auto killed = plxtest::RunInChildKilledAt(Step::kRename, 0, [&] {
    FileSetTransaction set(d, "r");
    {
      const plx::SaveTurn clearing(d);
      if (!set.Begin() || !set.CreateFreshFolder(".pid")) return 2;
    }
    WriteBytes(set.FreshPath(".pid") / "map_pid8.asc", "cells");
    if (!set.NoteInside(".pid", {"map_pid8.asc"})) return 2;
    if (!set.NoteComingInside(".pid", {"other_pid8.asc"})) return 2;
    WriteBytes(set.FreshPath(".pid") / "other_pid8.asc", "half");
    for (const char* rest : {".patch", ".class", ".land"}) {
      const int fd = set.CreateFresh(rest);
      const std::string text = std::string("new") + rest;
      if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 3;
      ::close(fd);
      if (std::string(rest) != ".land" && !set.NoteFresh(rest)) return 3;
    }
    ::raise(SIGKILL);
    return 4;
  });
  ASSERT_TRUE(killed.killed);
  ASSERT_EQ(FolderNames(d), (std::vector<std::string>{".~plx1~journal", "r.~plx1.class", "r.~plx1.land",
                                                      "r.~plx1.patch", "r.~plx1.pid"}));
  WriteBytes(d / "r.~plx1.pid" / "notes.txt", "my notes");
  struct stat before {}, after {};
  ASSERT_EQ(::stat((d / "r.~plx1.class").c_str(), &before), 0);
  WriteBytes(d / "r.~plx1.class", "min.class");
  ASSERT_EQ(::stat((d / "r.~plx1.class").c_str(), &after), 0);
  ASSERT_EQ(after.st_ino, before.st_ino);
  ASSERT_EQ(after.st_size, before.st_size);

  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    plxtest::TestLog().Clear();
    { const plx::SaveTurn next(d); }
    EXPECT_EQ(FolderNames(d), (std::vector<std::string>{".~plx1~journal", "r.~plx1.pid"}));
    EXPECT_EQ(FolderNames(d / "r.~plx1.pid"), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(ReadBytes(d / "r.~plx1.pid" / "notes.txt"), "my notes");
    EXPECT_TRUE(LogHas(3, "Kept " + Text(d / "r.~plx1.pid") +
                              ": it holds notes.txt, which the save that was cut short did not make."));
    EXPECT_TRUE(LogHas(3, "Kept " + Text(d / ".~plx1~journal") + ", the record of a save that was cut short"));
    if (turn > 1) continue;
    for (const char* name : {"r.~plx1.patch", "r.~plx1.class", "r.~plx1.land", "r.~plx1.pid/map_pid8.asc",
                             "r.~plx1.pid/other_pid8.asc"})
      EXPECT_TRUE(LogHas(4, "Removed " + Text(d / name) + ", left by a save that was cut short.")) << name;
  }
  fs::remove(d / "r.~plx1.pid" / "notes.txt");
  plxtest::TestLog().Clear();
  { const plx::SaveTurn next(d); }
  EXPECT_EQ(FolderNames(d), std::vector<std::string>{});
  for (const char* name : {"r.~plx1.pid", ".~plx1~journal"})
    EXPECT_TRUE(LogHas(4, "Removed " + Text(d / name) + ", left by a save that was cut short.")) << name;
}

// Records of this user's, whole and made in their folder, that name entries
// by anything but a plain name of the folder: through a link in the folder to
// a file elsewhere ("r.~plx9/precious.txt"), up out of the folder, or out of a
// fresh folder. Each acts nowhere and says so; the file elsewhere, the link
// and everything in the folder stay.
TEST(FileSetTransaction, ARecordNamingAnythingButPlainNamesOfItsFolderActsNowhere) {
  const struct {
    const char* what;
    std::vector<std::string> head;  // the identity of the file elsewhere follows
    bool full;
    const char* named;
  } cases[] = {
      {"through a link, as an earlier version records", {"F", "/precious.txt"}, false, "r.~plx9/precious.txt"},
      {"through a link", {"E", "/precious.txt"}, true, "r.~plx9/precious.txt"},
      {"up out of the folder", {"E", "/../elsewhere/precious.txt"}, true, "r.~plx9/../elsewhere/precious.txt"},
      {"out of a fresh folder", {"I", ".pid", "../elsewhere/precious.txt"}, true, "../elsewhere/precious.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plxtest::TestLog().Clear();
    plxtest::TempDir dir;
    const fs::path d = dir.path() / "out";
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(d);
    fs::create_directories(elsewhere);
    WriteBytes(elsewhere / "precious.txt", "precious");
    fs::create_directory_symlink(elsewhere, d / "r.~plx9");
    fs::create_directory(d / "r.~plx9.pid");
    std::vector<std::string> fields = c.head;
    if (c.full) {
      for (const std::string& field : IdentityFields(elsewhere / "precious.txt")) fields.push_back(field);
    } else {
      struct stat st {};
      ASSERT_EQ(::stat((elsewhere / "precious.txt").c_str(), &st), 0);
      fields.push_back(std::to_string(st.st_dev));
      fields.push_back(std::to_string(st.st_ino));
    }
    MakeRecord(d, "9", "r", fields);
    const std::vector<std::string> before = FolderNames(d);

    { const plx::SaveTurn next(d); }
    EXPECT_EQ(ReadBytes(elsewhere / "precious.txt"), "precious");
    EXPECT_EQ(FolderNames(d), before);
    EXPECT_TRUE(LogHas(3, "Left alone: " + Text(d / ".~plx9~journal") +
                              " is no record of a save of this user's in this folder: it names " + c.named +
                              ", which is no plain name of an entry of its folder."));
  }
}

// A record an earlier version wrote names its fresh entries by device and
// inode alone: its fresh names are the program's all the same, and go
// whatever they hold. A plan it wrote by device and inode alone proves no
// entry unchanged: such a record moves and removes nothing, named in the log.
TEST(FileSetTransaction, AnEarlierVersionsFreshNamesGoAndItsPlanByInodeAloneMovesNothing) {
  {
    plxtest::TempDir dir;
    const fs::path d = dir.path();
    WriteBytes(d / "r.~plx3.patch", "written over since");
    struct stat st {};
    ASSERT_EQ(::stat((d / "r.~plx3.patch").c_str(), &st), 0);
    MakeRecord(d, "3", "r", {"F", ".patch", std::to_string(st.st_dev), std::to_string(st.st_ino)});
    plxtest::TestLog().Clear();

    { const plx::SaveTurn next(d); }
    EXPECT_EQ(FolderNames(d), std::vector<std::string>{});
    for (const char* name : {"r.~plx3.patch", ".~plx3~journal"})
      EXPECT_TRUE(LogHas(4, "Removed " + Text(d / name) + ", left by a save that was cut short.")) << name;
  }
  {
    plxtest::TempDir dir;
    const fs::path d = dir.path();
    WriteBytes(d / "r.~plx3.patch", "new");
    WriteBytes(d / "r.patch", "old");
    struct stat fresh {}, old {};
    ASSERT_EQ(::stat((d / "r.~plx3.patch").c_str(), &fresh), 0);
    ASSERT_EQ(::stat((d / "r.patch").c_str(), &old), 0);
    MakeRecord(d, "3", "r",
               {"F", ".patch", std::to_string(fresh.st_dev), std::to_string(fresh.st_ino), "M", "r.patch",
                "r.patch_bk1", std::to_string(old.st_dev), std::to_string(old.st_ino), "M", "r.~plx3.patch", "r.patch",
                std::to_string(fresh.st_dev), std::to_string(fresh.st_ino), "end"});
    const std::vector<std::string> before = FolderNames(d);
    plxtest::TestLog().Clear();

    { const plx::SaveTurn next(d); }
    EXPECT_EQ(FolderNames(d), before);
    EXPECT_EQ(ReadBytes(d / "r.patch"), "old");
    EXPECT_TRUE(LogHas(3, "Left alone: " + Text(d / ".~plx3~journal") +
                              " is no record of a save of this user's in this folder: it is of an earlier version"));
  }
}

// A save killed in the middle of its plan in folder "a", its record linked
// into folder "b" (as a backup made with hard links holds it) and copied into
// folder "c", where sets and files of the same names lie. A turn in "b" or
// "c" acts on nothing there and writes nothing into the record; the next turn
// in "a" finishes the killed save as it would have without them.
TEST(FileSetTransaction, ARecordLinkedOrCopiedIntoAnotherFolderActsInNeither) {
  plxtest::TempDir dir;
  const fs::path a = dir.path() / "a", b = dir.path() / "b", c = dir.path() / "c";
  for (const fs::path& d : {a, b, c}) fs::create_directory(d);
  WriteSet(a, "", "old");
  ASSERT_TRUE(plxtest::RunInChildKilledAt(Step::kRename, 7, [&] { return Save(a, true); }).killed);
  const std::string record = ReadBytes(a / ".~plx1~journal");
  ASSERT_EQ(::link((a / ".~plx1~journal").c_str(), (b / ".~plx1~journal").c_str()), 0);
  fs::copy_file(a / ".~plx1~journal", c / ".~plx1~journal");
  for (const fs::path& d : {b, c}) {
    SCOPED_TRACE(d.filename().string());
    plxtest::TestLog().Clear();
    WriteSet(d, "", "theirs");
    WriteSet(d, ".~plx1", "theirs fresh", {".patch", ".class"});
    const std::vector<std::string> before = FolderNames(d);
    { const plx::SaveTurn next(d); }
    EXPECT_EQ(FolderNames(d), before);
    EXPECT_TRUE(SetIs(d, "", "theirs"));
    EXPECT_EQ(ReadBytes(d / ".~plx1~journal"), record);
    EXPECT_TRUE(LogHas(3, "Left alone: " + Text(d / ".~plx1~journal")));
  }
  EXPECT_EQ(ReadBytes(a / ".~plx1~journal"), record);
  { const plx::SaveTurn next(a); }
  EXPECT_TRUE(SetIs(a, "", "new"));
  EXPECT_TRUE(SetIs(a, "_bk1", "old"));
  EXPECT_EQ(FolderNames(a).size(), 8u);
}

// A record not whole as its save left it: cut at the start of its plan (as a
// truncation in place leaves it), cut by a byte, or changed. Whether the save
// was killed with an entry set aside or with new entries in place, the next
// turn moves and removes nothing, leaves the record as it is and names it in
// the log; the set is not finished halfway nor its fresh entries removed.
TEST(FileSetTransaction, ARecordThatIsNotWholeIsLeftAlone) {
  const std::string planStart("\0MS\0", 4);
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> change;
  } changes[] = {
      {"cut before its plan", [&](const std::string& r) { return r.substr(0, r.find(planStart) + 1); }},
      {"cut by a byte", [](const std::string& r) { return r.substr(0, r.size() - 1); }},
      {"changed", [](const std::string& r) {
         std::string changed = r;
         changed[changed.find("res.patch")] = 'R';
         return changed;
       }},
  };
  for (const int k : {2, 7}) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(change.what) + ", killed at rename " + std::to_string(k));
      plxtest::TestLog().Clear();
      plxtest::TempDir dir;
      const fs::path d = dir.path();
      WriteSet(d, "", "old");
      ASSERT_TRUE(plxtest::RunInChildKilledAt(Step::kRename, k, [&] { return Save(d, true); }).killed);
      const fs::path record = d / ".~plx1~journal";
      const std::string text = change.change(ReadBytes(record));
      ASSERT_NE(text, ReadBytes(record));
      WriteBytes(record, text);
      const std::vector<std::string> before = FolderNames(d);
      { const plx::SaveTurn next(d); }
      EXPECT_EQ(FolderNames(d), before);
      EXPECT_EQ(ReadBytes(record), text);
      EXPECT_TRUE(LogHas(3, "Left alone: " + Text(record) + " is no record of a save of this user's in this "
                                                            "folder: it is not whole"));
    }
  }
}

// Swaps `out` for a link to `victim`, `out` itself moving to `moved`: as
// another user who may write the folder above it, when this test runs as
// root (a child of that user does it while this process waits), otherwise
// as this user.
void SwapForLink(const fs::path& out, const fs::path& moved, const fs::path& victim) {
  const auto swap = [&] {
    return ::rename(out.c_str(), moved.c_str()) == 0 && ::symlink(victim.c_str(), out.c_str()) == 0 ? 0 : 1;
  };
  if (::geteuid() != 0) {
    ASSERT_EQ(swap(), 0);
    return;
  }
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(::setgid(4244) == 0 && ::setuid(4244) == 0 ? swap() : 99);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's swap failed";
}

// The folder of a save swapped for a link to another folder of the user's
// while the save runs (by another user who may write the folder above it),
// forced just before each rename, flush and removal of the save in turn. The
// save goes on in the folder it opened, under its new name, whole, and
// nothing of the link's target is moved, made or removed.
TEST(FileSetTransaction, AFolderSwappedForALinkAtAnyStepOfASaveChangesNothingOutsideIt) {
  plxtest::TempDir dir;
  const fs::path top = dir.path() / "shared", out = top / "out", moved = top / "out.moved", victim = dir.path() / "victim";
  const auto prepare = [&] {
    for (const fs::path& p : {top, victim}) fs::remove_all(p);
    fs::create_directory(top);
    fs::create_directory(out);
    fs::create_directory(victim);
    ASSERT_EQ(::chmod(top.c_str(), 0777), 0);  // anyone may rename what lies in it
    WriteSet(out, "", "old");
    WriteSet(victim, "", "victim's");
    WriteBytes(victim / "res.~plx1.patch", "the victim's own");
  };
  prepare();
  const plxtest::ChildEnd counted = plxtest::RunInChildKilledAt(Step::kRename, 0, [&] { return Save(out, true); });
  ASSERT_EQ(counted.status, 0);
  for (const Step kind : {Step::kRename, Step::kSync, Step::kUnlink}) {
    for (int k = 1; k <= counted.steps[static_cast<std::size_t>(kind)]; ++k) {
      SCOPED_TRACE(std::string(plxtest::StepName(kind)) + " " + std::to_string(k));
      prepare();
      const std::vector<std::string> victims = FolderNames(victim);
      int reached = 0;
      const auto at = [&](Step step) {
        if (step == kind && ++reached == k) SwapForLink(out, moved, victim);
      };
      int status = -1;
      {
        const plxtest::ScopedRenameHook renames([&](int ff, const char* from, int tf, const char* to, unsigned flags) {
          at(Step::kRename);
          return plxtest::SystemRenameNoReplace(ff, from, tf, to, flags);
        });
        const plxtest::ScopedFsyncHook fsyncs([&](int fd, plxtest::FsyncTag) {
          at(Step::kSync);
          return plxtest::SystemFsync(fd);
        });
        const plxtest::ScopedUnlinkHook unlinks([&](int folder, const char* path, int flags) {
          at(Step::kUnlink);
          return plxtest::SystemUnlinkAt(folder, path, flags);
        });
        status = Save(out, true);
      }
      ASSERT_TRUE(fs::is_symlink(out));
      EXPECT_EQ(status, 0);
      EXPECT_EQ(FolderNames(victim), victims);
      EXPECT_TRUE(SetIs(victim, "", "victim's"));
      EXPECT_EQ(ReadBytes(victim / "res.~plx1.patch"), "the victim's own");
      EXPECT_TRUE(SetIs(moved, "", "new"));
      EXPECT_TRUE(SetIs(moved, "_bk1", "old"));
      EXPECT_EQ(FolderNames(moved).size(), 8u);
    }
  }
}

// In a shared folder with the sticky bit, another user's earlier set under
// the base: this user's save cannot move it aside, fails whole, and says
// whose files hold the names. Needs root, to act as two users.
TEST(FileSetTransaction, ASaveRefusedInAStickyFolderNamesTheOwnerOfTheFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to save as one user over another user's files";
  plxtest::TempDir dir;
  const fs::path d = dir.path() / "shared";
  fs::create_directory(d);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(d.c_str(), 01777), 0);
  WriteSet(d, "", "theirs");
  for (const std::string& rest : kRests) ASSERT_EQ(::chown((d / ("res" + rest)).c_str(), 4242, 4242), 0);
  const plxtest::ChildEnd end = plxtest::RunInChildKilledAt(Step::kRename, 0, plxtest::AsUser(4243, [&] {
    FileSetTransaction set(d, "res");
    {
      const plx::SaveTurn clearing(d);
      if (!set.Begin()) return 2;
    }
    for (const std::string& rest : kRests) {
      const int fd = set.CreateFresh(rest);
      if (fd < 0) return 3;
      ::close(fd);
    }
    const plx::SaveTurn turn(d);
    set.SetMain({kMain});
    for (const std::string& rest : kRests) {
      set.KeepAside(rest, 1);
      set.Place(rest);
    }
    if (set.Commit(turn) || set.FailedError() != std::errc::operation_not_permitted) return 4;
    return LogHas(2, Text(d / "res.land") + " belongs to the user 4242: in this shared folder only that user can "
                                            "move or replace it")
               ? 0
               : 5;
  }));
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(SetIs(d, "", "theirs"));
  EXPECT_EQ(FolderNames(d), (std::vector<std::string>{"res.adj", "res.class", "res.land", "res.patch"}));
}

// The record of a save as a hostile folder could hold it: steps naming a
// file elsewhere, an absolute name, files of another set, numbers beyond any
// device's, made by another program (garbage, cut short, too large, an
// earlier version's), a link, a copy of a record made elsewhere, or one
// sealed as a save seals it but made in another folder. The next turn moves
// nothing, leaves the record where it is and names it in the log.
TEST(FileSetTransaction, ARecordIsCarriedOutOnlyWhenThisUserMadeItHereForItsOwnSet) {
  const std::string number = "5";
  const std::string name = ".~plx" + number + "~journal";
  const auto step = [](const std::string& from, const std::string& to, const fs::path& entry) {
    struct stat st {};
    ::lstat(entry.c_str(), &st);
    return std::vector<std::string>{"M", from, to, std::to_string(st.st_dev), std::to_string(st.st_ino)};
  };
  enum class Made { kHere, kCopied, kElsewhere };
  const struct {
    const char* what;
    std::function<std::vector<std::string>(const fs::path& d)> steps;
    Made made;
    const char* base;
  } cases[] = {
      {"a file of another folder", [&](const fs::path& d) { return step("../neighbour/plots.csv", "taken.csv",
                                                                        d.parent_path() / "neighbour" / "plots.csv"); },
       Made::kHere, "res"},
      {"an absolute name", [&](const fs::path& d) { return step("evil.sh", (d / "home" / ".bash_login").string(),
                                                                d / "evil.sh"); },
       Made::kHere, "res"},
      {"another set's files", [&](const fs::path& d) { return step("report.csv", "report.csv_bk1", d / "report.csv"); },
       Made::kHere, "res"},
      {"a base that is a folder", [&](const fs::path& d) { return step("../x", "../x_bk1", d / "evil.sh"); },
       Made::kHere, ".."},
      {"a device beyond any number",
       [&](const fs::path&) {
         return std::vector<std::string>{"M", "res.patch", "res.patch_bk1", "99999999999999999999999", "1"};
       },
       Made::kHere, "res"},
      {"a copy of a record made elsewhere",
       [&](const fs::path& d) { return step("res.patch", "res.patch_bk1", d / "res.patch"); }, Made::kCopied, "res"},
      {"a record made in another folder",
       [&](const fs::path& d) { return step("res.patch", "res.patch_bk1", d / "res.patch"); }, Made::kElsewhere,
       "res"},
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
    std::vector<std::string> fields = c.steps(d);
    fields.push_back("end");
    if (c.made == Made::kCopied) {
      MakeRecord(dir.path() / "neighbour", number, c.base, fields);
      fs::copy_file(dir.path() / "neighbour" / name, d / name);
    } else {
      MakeRecord(d, number, c.base, fields, c.made == Made::kHere ? d : dir.path() / "neighbour");
    }
    const std::vector<std::string> before = FolderNames(d);
    const std::string record = ReadBytes(d / name);
    { const plx::SaveTurn next(d); }
    EXPECT_EQ(FolderNames(d), before);
    EXPECT_EQ(ReadBytes(d / name), record);
    EXPECT_EQ(ReadBytes(dir.path() / "neighbour" / "plots.csv"), "plots");
    EXPECT_EQ(ReadBytes(d / "evil.sh"), "a script");
    EXPECT_EQ(ReadBytes(d / "report.csv"), "a report");
    EXPECT_EQ(ReadBytes(d / "res.patch"), "results");
    EXPECT_TRUE(fs::is_empty(d / "home"));
    EXPECT_TRUE(LogHas(3, "Left alone: " + Text(d / name))) << c.what;
  }
  // Records of no save of this version: garbage, cut short before its
  // identity, larger than any record, one of an earlier version (which would
  // have its fresh files removed by their names).
  const struct {
    const char* what;
    std::string text;
  } files[] = {
      {"garbage", Bytes("K\0evil.sh\0/home/u/.bash_login\0end\0")},
      {"cut short", Bytes("plx-file-set 3\0res\0")},
      {"too large", std::string(2 << 20, 'x')},
      {"an earlier version's", Bytes("plx-file-set 2\0res\0") + "5" + std::string(1, '\0')},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    plxtest::TestLog().Clear();
    plxtest::TempDir dir;
    WriteBytes(dir.path() / name, f.text);
    WriteBytes(dir.path() / "res.~plx5.patch", "named like a fresh file");
    { const plx::SaveTurn next(dir.path()); }
    EXPECT_EQ(ReadBytes(dir.path() / name), f.text);
    EXPECT_EQ(ReadBytes(dir.path() / "res.~plx5.patch"), "named like a fresh file");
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
  struct stat patch {};
  ASSERT_EQ(::lstat((d / "res.patch").c_str(), &patch), 0);
  std::vector<std::string> plan = {"MS", "res.patch", "res.patch_bk1"};
  for (const std::string& field : IdentityFields(d / "res.patch")) plan.push_back(field);
  plan.push_back("end");
  MakeRecord(d, "4", "res", plan);
  const std::string text = ReadBytes(record);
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
