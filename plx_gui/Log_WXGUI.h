#pragma once
// The process-wide logger of plx_gui: hands every message to the GUI library's
// log, whose active target decides where it shows (message boxes and the
// status bar before a document is open, the Activity log page while one is).
//
// Lines are shown in the order they were posted, whatever thread posted them.
// The library would show a worker thread's line only when the user-interface
// thread next has nothing to do, and a line that thread posts meanwhile
// straight away: "Run 1 ended." came after the next run's first lines. So a
// worker's line waits in a queue of this logger, and the user-interface
// thread shows every waiting line before a line of its own.

#include <cstdint>
#include <string>

#include "core/ILog.h"

namespace plx {

class CLog_WXGUI : public ILog {
 public:
  // Safe from any thread. On the user-interface thread: the waiting lines of
  // other threads, then this one. On another thread: queued, and shown by
  // the user-interface thread at its next line or as soon as it is free.
  void Add(std::uint32_t level, std::wstring text) override;
};

// Shows the lines other threads handed the logger that are not shown yet,
// in the order they were handed in. User-interface thread only; a call made
// while those lines are being shown returns at once. A log target calls it
// before each line the program posts to the library directly, so that such
// a line does not overtake the queue either.
void PostQueuedLogLines();

}  // namespace plx
