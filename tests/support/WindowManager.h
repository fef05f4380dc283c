#pragma once

// A window manager on the test's X display, for the tests that must see the
// windows the way a user's desktop places and sizes them (a frame shown
// first at a provisional size and then at the one the manager gives it).
// Header only, like ChildProgram.h. Without openbox on the machine the test
// runs on the bare X server: IsRunning() says which.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "support/ChildProgram.h"
#include "support/Patience.h"

namespace plxtest {

class WindowManager {
 public:
  // Starts openbox on $DISPLAY unless a window manager already runs there,
  // and waits up to 10 s until it manages the screen.
  // PLX_TEST_NO_WINDOW_MANAGER runs the test as on a machine without one.
  WindowManager() {
    if (std::getenv("PLX_TEST_NO_WINDOW_MANAGER") != nullptr) return;
    if (Managed()) {
      running_ = true;
      return;
    }
    if (std::system("command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") != 0) return;
    const std::string openbox = CommandOutput("command -v openbox");
    program_ = std::make_unique<ChildProgram>(
        std::vector<std::string>{openbox.substr(0, openbox.find('\n')), "--sm-disable"});
    const auto give_up = std::chrono::steady_clock::now() + plxtest::kPatience;
    while (!Managed() && program_->Running() && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running_ = Managed();
  }
  bool IsRunning() const { return running_; }

  // Whether a window manager manages the display: one that follows the
  // desktop conventions names its check window on the root window, and that
  // window names itself. A manager that has ended leaves the root's property
  // behind, naming a window that is gone.
  static bool Managed() {
    const std::string root = CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null");
    const std::size_t at = root.find("window id # ");
    if (at == std::string::npos) return false;
    const std::string id = root.substr(at + 12, root.find_first_of(" \n", at + 12) - (at + 12));
    return CommandOutput("xprop -id " + id + " _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id # " + id) !=
           std::string::npos;
  }

 private:

  std::unique_ptr<ChildProgram> program_;
  bool running_ = false;
};

// A top-level window as the X server shows it under a window manager: the
// size of the window the program drew in (without the manager's frame) and
// the frame's borders (top: the title bar). All zero while no window has the
// title; the borders zero while the manager has not framed it.
struct ShownWindow {
  int width = 0, height = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
};
inline ShownWindow WindowShownAs(const std::string& title) {
  ShownWindow shown;
  const std::string info = CommandOutput("xwininfo -name '" + title + "' 2>/dev/null");
  auto number = [&info](const std::string& key) {
    const std::size_t at = info.find(key);
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + key.size());
  };
  shown.width = number("Width: ");
  shown.height = number("Height: ");
  const std::string extents = CommandOutput("xprop -name '" + title + "' _NET_FRAME_EXTENTS 2>/dev/null");
  const std::size_t equals = extents.find('=');
  if (equals == std::string::npos ||
      std::sscanf(extents.c_str() + equals + 1, "%d, %d, %d, %d", &shown.left, &shown.right, &shown.top,
                  &shown.bottom) != 4)
    shown.left = shown.right = shown.top = shown.bottom = 0;
  return shown;
}

}  // namespace plxtest
