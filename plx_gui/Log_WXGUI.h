#pragma once
// The process-wide logger of plx_gui: hands every message to the GUI library's
// log, whose active target decides where it shows (message boxes and the
// status bar before a document is open, the Activity log page while one is).

#include <cstdint>
#include <string>

#include "core/ILog.h"

namespace plx {

class CLog_WXGUI : public ILog {
 public:
  // Safe from any thread: the GUI library queues records of other threads and
  // shows them on the user-interface thread.
  void Add(std::uint32_t level, std::wstring text) override;
};

}  // namespace plx
