#pragma once

// Waiting for the windows of a test, by conditions rather than by the clock.
// Header only, like WindowManager.h: the GUI test programs include it, the
// support library does not link the GUI.

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/gdicmn.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace plxtest {

// Whether the windows have an event to handle: one the GUI library queued,
// or one from the X server that the toolkit has not handled yet. (The
// toolkit's own count would include the library's idle handler, which
// stays due while any window asks for idle time.)
inline bool EventWaiting() {
  using Pending = int (*)();
  static auto x_events_pending = reinterpret_cast<Pending>(dlsym(RTLD_DEFAULT, "gdk_events_pending"));
  if (wxTheApp->HasPendingEvents()) return true;
  return x_events_pending != nullptr ? x_events_pending() != 0 : wxTheApp->Pending();
}

// Handles the toolkit's waiting events. The GUI library's yield does nothing
// when called inside another yield, as a test is when it waits inside a
// popup menu (which the library runs from the toolkit's events): there the
// toolkit's own loop is turned a bounded number of rounds instead.
inline void HandleToolkitEvents() {
  const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  using Iterate = int (*)(void*, int);
  static auto iterate = reinterpret_cast<Iterate>(dlsym(RTLD_DEFAULT, "g_main_context_iteration"));
  if (loop == nullptr || !loop->IsYielding() || iterate == nullptr) {
    wxTheApp->Yield(true);
    return;
  }
  for (int round = 0; round < 100 && EventWaiting(); ++round) iterate(nullptr, 0);
  iterate(nullptr, 0);  // a timer that has come due
}

// One round of the event loop: queued events, the toolkit's events, idle
// work. Returns whether an event was waiting.
inline bool PumpOnce() {
  const bool busy = EventWaiting();
  wxTheApp->ProcessPendingEvents();
  HandleToolkitEvents();
  wxTheApp->ProcessIdle();
  return busy;
}

// Pumps until cond holds or ms have passed; returns cond().
inline bool PumpUntil(const std::function<bool()>& cond, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    if (!PumpOnce()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Waits until the X server has handled every request this process sent, so
// that the events they cause are queued. The GUI library keeps no call for
// it: ask the toolkit, which the library has loaded already.
inline void SyncDisplay() {
  using GetDisplay = void* (*)();
  using Sync = void (*)(void*);
  static auto get_display = reinterpret_cast<GetDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
  static auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
  if (get_display == nullptr || sync == nullptr) return;
  if (void* display = get_display()) sync(display);
}

// Lets the windows finish what is under way: pumps until the X server has
// answered every request sent so far and no event waits, and that has held
// over a whole frame of the toolkit's
// drawing clock (which lays out and paints on a timer of its own). Gives up
// after ms (a window that never rests, as some dialogs with a blinking
// cursor or a busy chooser do); returns whether it settled. A wait that runs
// into its limit costs the whole limit: PLX_SETTLE_TRACE=1 in the
// environment says so on the error stream each time, to find such waits.
inline bool Settle(int ms = 1000) {
  using Clock = std::chrono::steady_clock;
  // The toolkit draws 60 frames a second at most.
  constexpr auto kFrame = std::chrono::milliseconds(20);
  // Rounds in a row with nothing to do, besides the frame's time: on a
  // loaded machine this process may sleep through a whole frame between two
  // rounds, and what the frame's drawing sent is seen only a round later.
  constexpr int kQuietRounds = 3;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  auto quiet_since = Clock::now();
  int quiet_rounds = 0;
  for (;;) {
    SyncDisplay();
    const bool busy = PumpOnce();
    const auto now = Clock::now();
    quiet_rounds = busy ? 0 : quiet_rounds + 1;
    if (busy)
      quiet_since = now;
    else if (now - quiet_since >= kFrame && quiet_rounds >= kQuietRounds)
      return true;
    if (now >= end) {
      if (std::getenv("PLX_SETTLE_TRACE")) std::fprintf(stderr, "Settle: the windows did not rest within %d ms\n", ms);
      return false;
    }
    if (!busy) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Moves the pointer through the X server, as the user's hand would, and
// waits until the server has it there and the windows have seen the move:
// a click that follows lands where it was meant to.
inline bool MovePointer(wxUIActionSimulator& simulator, const wxPoint& to) {
  simulator.MouseMove(to);
  const bool there = PumpUntil([&] { return wxGetMousePosition() == to; }, 5000);
  Settle();
  return there;
}

}  // namespace plxtest
