// The real plx_gui program on the same X display, started as a user starts
// it: from a working folder of its own, with a model file named by a
// relative path. Its main window must take the model's name as its title
// (the document was opened from the absolute path, unmodified); a file that
// is no model brings up the error box instead. A picture of the window is
// written beside the test program for a person to look at.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "support/ChildProgram.h"
#include "support/Patience.h"

using namespace guitest;
using plxtest::WaitForWindow;
using plxtest::WindowWithTitle;

namespace {

// The program, started in folder `cwd` with HOME set to `home` (c_locale: with
// no language settings at all, in the C locale).
plxtest::ChildProgram StartGui(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                               const std::filesystem::path& home, bool c_locale = false) {
  std::vector<std::string> drop{"HOME="};
  std::vector<std::string> add{"HOME=" + home.string()};
  if (c_locale) {
    for (const std::string& prefix : plxtest::NoLanguageSettings()) drop.push_back(prefix);
    add.push_back("LC_ALL=C");
  }
  return plxtest::ChildProgram(args, cwd, plxtest::EnvironmentWith(drop, add));
}

// Whether the start-up's splash screen is on the screen: a window without a
// title, of the splash picture's size (600 x 397), viewable.
bool SplashShown() {
  std::istringstream windows(plxtest::CommandOutput("xwininfo -root -children 2>/dev/null"));
  for (std::string line; std::getline(windows, line);) {
    if (line.find("(has no name)") == std::string::npos || line.find(" 600x397+") == std::string::npos) continue;
    std::istringstream fields(line);
    std::string id;
    fields >> id;
    if (plxtest::CommandOutput("xwininfo -id " + id + " 2>/dev/null").find("IsViewable") != std::string::npos)
      return true;
  }
  return false;
}

// Waits up to 20 s for the splash screen to go; returns whether it went.
bool SplashGone() {
  const auto give_up = std::chrono::steady_clock::now() + plxtest::kPatience;
  while (SplashShown()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Each test starts the built program and finds its window with xwininfo.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    if (std::system("command -v xwininfo >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "xwininfo is needed to find the program's window";
  }
  const std::filesystem::path program{PLX_GUI_PROGRAM};
};

}  // namespace

TEST_F(Program, OpensTheModelNamedByARelativePathAtStartUp) {
  const auto root = FreshDir("program");
  std::filesystem::create_directories(root / "models");
  std::filesystem::create_directories(root / "work");
  std::filesystem::create_directories(root / "home");
  WriteModelFile(root / "models" / "marsh survey.kca");
  const std::string before = ReadFile(root / "models" / "marsh survey.kca");

  const plxtest::ChildProgram gui = StartGui({program.string(), "../models/./marsh survey.kca"}, root / "work", root / "home");
  ASSERT_TRUE(gui.Started());
  const std::string window = WaitForWindow(gui, "marsh survey.kca");
  ASSERT_FALSE(window.empty()) << "no window titled with the model's name (unmodified)";
  EXPECT_TRUE(WindowWithTitle("Error").empty());
  // Once the splash screen has gone, the picture shows what a user sees.
  EXPECT_TRUE(SplashGone()) << "the splash screen stayed";
  const std::string shot = std::string(PLX_GUI_SHOT_DIR) + "/plx_gui_started_with_model.png";
  plxtest::ShootWindowOnceStill(window, shot);
  EXPECT_TRUE(gui.Running());
  // Opening read the file and wrote nothing.
  EXPECT_EQ(before, ReadFile(root / "models" / "marsh survey.kca"));
}

// Started in the C locale with a model in a folder whose name is not ASCII
// (file names are UTF-8 bytes): the model is found and opened; read through
// the locale, its path would have lost its letters.
TEST_F(Program, ModelPathBeyondAsciiOpensInTheCLocale) {
  const auto root = FreshDir("program_utf8");
  std::filesystem::create_directories(root / "home");
  const std::filesystem::path folder = root / "r\xc3\xa9serve";
  std::filesystem::create_directories(folder);
  WriteModelFile(root / "written.kca");
  std::filesystem::rename(root / "written.kca", folder / "wetland.kca");

  const plxtest::ChildProgram gui = StartGui({program.string(), (folder / "wetland.kca").string()}, root, root / "home", true);
  ASSERT_TRUE(gui.Started());
  EXPECT_FALSE(WaitForWindow(gui, "wetland.kca").empty()) << "no window titled with the model's name";
  EXPECT_TRUE(WindowWithTitle("Error").empty());
}

TEST_F(Program, FileThatIsNoModelBringsUpTheErrorBoxAndIsLeftAlone) {
  const auto root = FreshDir("program_bad");
  std::filesystem::create_directories(root / "home");
  const auto file = root / "notes.kca";
  { std::ofstream(file, std::ios::binary) << "field notes, not a model\n"; }
  const std::string before = ReadFile(file);

  const plxtest::ChildProgram gui = StartGui({program.string(), file.string()}, root, root / "home");
  ASSERT_TRUE(gui.Started());
  EXPECT_FALSE(WaitForWindow(gui, "Error").empty());
  EXPECT_TRUE(WindowWithTitle("notes.kca").empty());
  EXPECT_EQ(before, ReadFile(file));
}

// Started under a file-size limit (a shell's ulimit -f), the program ignores
// SIGXFSZ: a write past the limit then fails and the save reports it (as the
// saving tests show in-process) instead of the signal ending the program with
// its files half written.
TEST_F(Program, StartedUnderAFileSizeLimitItIgnoresTheSignalOfAWritePastIt) {
  const auto root = FreshDir("program_fsize");
  std::filesystem::create_directories(root / "home");
  WriteModelFile(root / "limited.kca");
  const plxtest::ChildProgram gui = StartGui(
      {"/usr/bin/prlimit", "--fsize=4096", "--", program.string(), (root / "limited.kca").string()}, root,
      root / "home");
  ASSERT_TRUE(gui.Started());
  ASSERT_FALSE(WaitForWindow(gui, "limited.kca").empty());
  EXPECT_NE(gui.Limit("Max file size").find(" 4096 "), std::string::npos) << gui.Limit("Max file size");
  EXPECT_TRUE(gui.Ignores(SIGXFSZ));
  EXPECT_TRUE(gui.Running());
}

// SIGTERM, as a session that ends sends it, closes the program as File >
// Exit does, also while a message box waits for an answer (the box about a
// file that is no model): it is answered as by its close button, and the
// program ends with status 0. SIGHUP does the same.
TEST_F(Program, AStopSignalClosesTheProgramEvenWhileABoxWaits) {
  const auto root = FreshDir("program_signal");
  std::filesystem::create_directories(root / "home");
  WriteModelFile(root / "closing.kca");
  const auto bad = root / "notes.kca";
  { std::ofstream(bad, std::ios::binary) << "field notes, not a model\n"; }
  const std::string before = ReadFile(root / "closing.kca");
  const struct {
    std::string file, window;
    int signal;
  } cases[] = {{(root / "closing.kca").string(), "closing.kca", SIGTERM},
               {bad.string(), "Error", SIGTERM},
               {(root / "closing.kca").string(), "closing.kca", SIGHUP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window + " " + std::to_string(c.signal));
    plxtest::ChildProgram gui = StartGui({program.string(), c.file}, root, root / "home");
    ASSERT_TRUE(gui.Started());
    ASSERT_FALSE(WaitForWindow(gui, c.window).empty());
    ASSERT_EQ(kill(gui.Pid(), c.signal), 0);
    const int status = gui.Wait();
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  }
  EXPECT_EQ(before, ReadFile(root / "closing.kca"));
}

// A second signal ends the program at once, by the signal's own action: both
// are sent while the program stands (SIGSTOP), so the second comes while the
// first is being acted on.
TEST_F(Program, ASecondStopSignalEndsTheProgramAtOnce) {
  const auto root = FreshDir("program_second_signal");
  std::filesystem::create_directories(root / "home");
  WriteModelFile(root / "twice.kca");
  plxtest::ChildProgram gui = StartGui({program.string(), (root / "twice.kca").string()}, root, root / "home");
  ASSERT_TRUE(gui.Started());
  ASSERT_FALSE(WaitForWindow(gui, "twice.kca").empty());
  ASSERT_EQ(kill(gui.Pid(), SIGSTOP), 0);
  int stopped = 0;
  ASSERT_EQ(waitpid(gui.Pid(), &stopped, WUNTRACED), gui.Pid());
  ASSERT_TRUE(WIFSTOPPED(stopped));
  kill(gui.Pid(), SIGTERM);
  kill(gui.Pid(), SIGHUP);
  kill(gui.Pid(), SIGCONT);
  const int status = gui.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_TRUE(WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGHUP) << WTERMSIG(status);
}
