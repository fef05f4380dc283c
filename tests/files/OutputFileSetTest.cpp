#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/FileSetTransaction.h"
#include "core/SaveTurn.h"
#include "core/TextUtil.h"
#include "files/COutputFileSet.h"
#include "support/FolderNames.h"
#include "support/RecordingLog.h"
#include "support/SystemCallHooks.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) { std::ofstream(p.string(), std::ios::binary) << text; }

std::string Read(const fs::path& p) {
  std::ifstream in(p.string(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Moves the files under the set's names aside in the plan a save commits (a
// save adds the placing of its own files to it). False when the plan cannot
// be made (the reasons in GetErrors) or carried out.
bool MoveAside(COutputFileSet& set) {
  plx::FileSetTransaction save(fs::path(set.GetFolder()), set.Stem());
  const plx::SaveTurn turn(save.Handle());
  if (!set.PlanMoveAside(save)) return false;
  return !save.HasSteps() || (save.Begin() && save.Commit(turn));
}

TEST(OutputFileSet, StripResultExtension) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"run.patch", L"run"},         {L"run.adj.cell", L"run"},     {L"run.cell.adj", L"run.cell"},
      {L"run.PATCH", L"run.PATCH"},   {L"run.pid", L"run.pid"},      {L"run.land.class", L"run"},
      {L"dir/run.class", L"dir/run"}, {L"run.patch.patch", L"run.patch"}, {L".adj", L""},
      {L"runpatch", L"runpatch"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripResultExtension(c.first), c.second) << c.first;
}

TEST(OutputFileSet, PathTextRules) {
  EXPECT_EQ(ParentPathText(L"/out/run"), L"/out");
  EXPECT_EQ(ParentPathText(L"out//run"), L"out");
  EXPECT_EQ(ParentPathText(L"C:\\out\\run"), L"C:\\out");
  EXPECT_EQ(ParentPathText(L"/run"), L"/");
  EXPECT_EQ(ParentPathText(L"run"), L"");
  EXPECT_EQ(FileNameText(L"a\\b/c.tif"), L"c.tif");
  EXPECT_EQ(ReplaceExtensionText(L"out/res.old", L"cell"), L"out/res.cell");
  EXPECT_EQ(ReplaceExtensionText(L"dir.x/res", L"adj"), L"dir.x/res.adj");
  EXPECT_EQ(ReplaceExtensionText(L"dir/.hidden", L"adj"), L"dir/.hidden.adj");
  EXPECT_EQ(ReplaceExtensionText(L"dir/..", L"adj"), L"dir/...adj");
  EXPECT_EQ(ExtensionText(L"a/b.c.tif"), L".tif");
  EXPECT_EQ(ExtensionText(L"a.b/c"), L"");
}

TEST(OutputFileSet, NamesEveryResultFileFromTheBase) {
  plxtest::TempDir dir;
  const std::wstring base = dir.path().wstring();
  COutputFileSet set(base + L"/run");
  EXPECT_TRUE(set.GetErrors().empty());
  EXPECT_EQ(set.GetCellFile(), base + L"/run.cell");
  EXPECT_EQ(set.GetPatchFile(), base + L"/run.patch");
  EXPECT_EQ(set.GetClassFile(), base + L"/run.class");
  EXPECT_EQ(set.GetLandFile(), base + L"/run.land");
  EXPECT_EQ(set.GetAdjFile(), base + L"/run.adj");
  // A result extension is stripped; another extension is replaced.
  EXPECT_EQ(COutputFileSet(base + L"/res.old.patch").GetPatchFile(), base + L"/res.patch");
  EXPECT_EQ(COutputFileSet(base + L"/res.old.patch").GetCellFile(), base + L"/res.cell");
  // Backslashes from a model written elsewhere separate like slashes.
  fs::create_directory(dir.path() / "sub");
  EXPECT_EQ(COutputFileSet(base + L"\\sub\\run").GetLandFile(), base + L"/sub/run.land");
}

TEST(OutputFileSet, MissingFolderLeavesNamesEmptyAndTouchesNothing) {
  plxtest::TempDir dir;
  const std::wstring folder = dir.File(L"nope");
  COutputFileSet set(folder + L"/run.patch");
  EXPECT_EQ(set.GetErrors(), (std::vector<std::wstring>{L"'" + folder + L"' must be an existing folder."}));
  EXPECT_EQ(set.GetPatchFile(), L"");
  EXPECT_FALSE(set.CanMoveAside());
  EXPECT_EQ(set.GetErrors().size(), 1u);

}

// A base without a folder names files of the current folder.
TEST(OutputFileSet, BareNameIsAFileOfTheCurrentFolder) {
  COutputFileSet bare(L"run");
  EXPECT_TRUE(bare.GetErrors().empty());
  EXPECT_EQ(bare.GetPatchFile(), L"run.patch");
  EXPECT_EQ(bare.GetAdjFile(), L"run.adj");
  EXPECT_EQ(COutputFileSet(L"run.land").GetLandFile(), L"run.land");
}

// The set moves aside as one: every file under the first number that none of
// the six names has taken, so the files under one backup name are one save's.
TEST(OutputFileSet, BackupMovesTheSetToTheFirstNumberFreeForAllItsNames) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  Write(d / "res.patch", "new-old");
  Write(d / "res.patch_bk1", "oldest");
  Write(d / "res.land", "land");
  Write(d / "res.cell", "cell");
  fs::create_directory(d / "res.pid");  // the patch-ID folder of a saved run
  Write(d / "res.pid" / "grid", "g");
  Write(d / "res.adj_bk2", "older adjacency");  // a name the set does not have now takes its number too
  Write(d / "res.other", "keep");
  COutputFileSet set(dir.File(L"res"));
  ASSERT_TRUE(MoveAside(set));
  EXPECT_TRUE(set.GetErrors().empty());
  EXPECT_EQ(Read(d / "res.patch_bk3"), "new-old");
  EXPECT_EQ(Read(d / "res.patch_bk1"), "oldest");
  EXPECT_EQ(Read(d / "res.land_bk3"), "land");
  EXPECT_EQ(Read(d / "res.cell_bk3"), "cell");
  EXPECT_EQ(Read(d / "res.pid_bk3" / "grid"), "g");
  EXPECT_EQ(Read(d / "res.adj_bk2"), "older adjacency");
  EXPECT_EQ(set.GetBackupName(COutputFileSet::PATCH), dir.File(L"res.patch_bk3"));
  EXPECT_EQ(set.GetBackupName(COutputFileSet::CLASS), L"");
  for (const char* gone : {"res.patch", "res.land", "res.cell", "res.pid", "res.land_bk1", "res.cell_bk1"})
    EXPECT_FALSE(fs::exists(d / gone)) << gone;
  EXPECT_EQ(Read(d / "res.other"), "keep");
  // Nothing left to move: a second backup succeeds without moving anything.
  COutputFileSet again(dir.File(L"res"));
  EXPECT_TRUE(MoveAside(again));
  EXPECT_FALSE(fs::exists(d / "res.patch_bk4"));
}

TEST(OutputFileSet, AllBackupNumbersTakenUndoesEarlierMoves) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  Write(d / "res.cell", "cell");
  Write(d / "res.patch", "patch");
  Write(d / "res.class", "class");
  for (int n = 1; n <= 1000; ++n) Write(d / ("res.class_bk" + std::to_string(n)), "");
  COutputFileSet set(dir.File(L"res"));
  EXPECT_FALSE(MoveAside(set));
  EXPECT_EQ(set.GetErrors(),
            (std::vector<std::wstring>{L"Too many backups for file '" + dir.File(L"res.class") + L"'"}));
  EXPECT_EQ(Read(d / "res.cell"), "cell");
  EXPECT_EQ(Read(d / "res.patch"), "patch");
  EXPECT_EQ(Read(d / "res.class"), "class");
  EXPECT_FALSE(fs::exists(d / "res.cell_bk1"));
  EXPECT_FALSE(fs::exists(d / "res.patch_bk1"));
  EXPECT_FALSE(fs::exists(d / "res.class_bk1001"));
  EXPECT_EQ(set.GetBackupName(COutputFileSet::CELL), L"");
}

// A program that does not take turns moves the file aside between this
// save's look and its move, and puts a new file under the name: the save
// moves only the files it looked at, wherever they went, and never the new
// one, which stays under its name, whole and not replaced. The save goes on.
TEST(OutputFileSet, AFileThatComesUnderTheNameMeanwhileIsNotTheSavesToMove) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  Write(d / "res.patch", "first");
  Write(d / "res.land", "land");
  bool interfered = false;
  plxtest::ScopedRenameHook hook([&](int fromFolder, const char* from, int toFolder, const char* to,
                                     unsigned int flags) {
    if (!interfered && fs::path(from).filename() == "res.patch") {
      interfered = true;
      fs::rename(d / "res.patch", d / "res.patch_bk1");  // the other program's backup
      Write(d / "res.patch", "second");                  // and its new file
      errno = ENOENT;
      return -1;
    }
    return plxtest::SystemRenameNoReplace(fromFolder, from, toFolder, to, flags);
  });
  COutputFileSet set(dir.File(L"res"));
  ASSERT_TRUE(MoveAside(set));
  EXPECT_TRUE(interfered);
  EXPECT_TRUE(set.GetErrors().empty());
  EXPECT_EQ(Read(d / "res.patch_bk1"), "first");
  EXPECT_EQ(Read(d / "res.land_bk1"), "land");
  EXPECT_EQ(Read(d / "res.patch"), "second");
  EXPECT_EQ(plxtest::FolderNames(d), (std::vector<std::string>{"res.land_bk1", "res.patch", "res.patch_bk1"}));
}

// An earlier version wrote a note of the set's move beside the base, naming
// files by their names alone: nothing proves what they are now, so the note
// and the files stay as they are, the note named in the log, and the save
// moves what is under the base to the first number free for all its names.
TEST(OutputFileSet, AnEarlierVersionsNoteOfAMoveIsLeftAlone) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  Write(d / "res.patch_bk1", "killed save's patch");
  Write(d / "res.class", "killed save's class");
  Write(d / "res.~plx_move", "\n_bk1\n");
  COutputFileSet set(dir.File(L"res"));
  ASSERT_TRUE(MoveAside(set));
  EXPECT_EQ(plxtest::FolderNames(d), (std::vector<std::string>{"res.class_bk2", "res.patch_bk1", "res.~plx_move"}));
  EXPECT_EQ(Read(d / "res.class_bk2"), "killed save's class");
  EXPECT_EQ(Read(d / "res.~plx_move"), "\n_bk1\n");
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Left alone: " + dir.File(L"res.~plx_move") +
                                          L" is a record of an earlier version of the program, which told the files "
                                          L"it made from others by their names alone."));
}

TEST(OutputFileSet, BackupThatCannotBeMadeMovesNothing) {
  plxtest::TempDir dir;
  const fs::path d = dir.path();
  // The cell file can be moved aside; the patch file's backup name would be
  // 256 characters long, more than a file name may hold.
  const std::string stem(246, 'x');
  Write(d / (stem + ".cell"), "cell");
  Write(d / (stem + ".patch"), "patch");
  COutputFileSet set(dir.File(WidenString(stem)));
  EXPECT_FALSE(MoveAside(set));
  EXPECT_EQ(Read(d / (stem + ".cell")), "cell");
  EXPECT_EQ(Read(d / (stem + ".patch")), "patch");
  EXPECT_FALSE(fs::exists(d / (stem + ".cell_bk1")));
}

TEST(TextUtil, EndsWithForResultNames) {
  EXPECT_FALSE(EndsWith(L"layer.TIF", L".tif"));
  EXPECT_TRUE(EndsWith(L"run.patch", L".patch"));
  EXPECT_FALSE(EndsWith(L"h", L".patch"));
}

}  // namespace
