// The real plx_gui program on the same X display, started as a user starts
// it: from a working folder of its own, with a model file named by a
// relative path. Its main window must take the model's name as its title
// (the document was opened from the absolute path, unmodified); a file that
// is no model brings up the error box instead. A picture of the window is
// written beside the test program for a person to look at.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"

extern char** environ;

using namespace guitest;

namespace {

// The program, started in folder `cwd` with HOME set to `home`; ended and
// reaped when the test ends.
class ChildProgram {
 public:
  // c_locale: start it in the C locale, with no language settings at all.
  ChildProgram(const std::vector<std::string>& args, const std::filesystem::path& cwd,
               const std::filesystem::path& home, bool c_locale = false) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      if (entry.rfind("HOME=", 0) == 0) continue;
      if (c_locale && (entry.rfind("LANG=", 0) == 0 || entry.rfind("LANGUAGE=", 0) == 0 || entry.rfind("LC_", 0) == 0))
        continue;
      env_text.push_back(entry);
    }
    env_text.push_back("HOME=" + home.string());
    if (c_locale) env_text.push_back("LC_ALL=C");
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProgram() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  bool Started() const { return m_pid > 0; }
  bool Running() const {
    int status = 0;
    return m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == 0;
  }

 private:
  pid_t m_pid = -1;
};

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The X window id of a window with exactly this title; empty while there is none.
std::string WindowWithTitle(const std::string& title) {
  const std::string info = Output("xwininfo -name '" + title + "' 2>/dev/null");
  const std::string key = "Window id: ";
  const size_t at = info.find(key);
  if (at == std::string::npos) return {};
  const size_t end = info.find(' ', at + key.size());
  return info.substr(at + key.size(), end - at - key.size());
}

// Waits up to 20 s for the window while the program runs.
std::string WaitForWindow(const ChildProgram& program, const std::string& title) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string window;
  while (window.empty() && program.Running() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = WindowWithTitle(title);
  }
  return window;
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

  ChildProgram gui({program.string(), "../models/./marsh survey.kca"}, root / "work", root / "home");
  ASSERT_TRUE(gui.Started());
  const std::string window = WaitForWindow(gui, "marsh survey.kca");
  ASSERT_FALSE(window.empty()) << "no window titled with the model's name (unmodified)";
  EXPECT_TRUE(WindowWithTitle("Error").empty());
  // Once the splash screen has gone, the picture shows what a user sees.
  std::this_thread::sleep_for(std::chrono::milliseconds(2800));
  const std::string shot = std::string(PLX_GUI_SHOT_DIR) + "/plx_gui_started_with_model.png";
  std::system(("import -window " + window + " '" + shot + "' 2>/dev/null").c_str());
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

  ChildProgram gui({program.string(), (folder / "wetland.kca").string()}, root, root / "home", true);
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

  ChildProgram gui({program.string(), file.string()}, root, root / "home");
  ASSERT_TRUE(gui.Started());
  EXPECT_FALSE(WaitForWindow(gui, "Error").empty());
  EXPECT_TRUE(WindowWithTitle("notes.kca").empty());
  EXPECT_EQ(before, ReadFile(file));
}
