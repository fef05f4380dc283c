#include "plx_gui/Log_WXGUI.h"

#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/thread.h>

#include "core/PlxConstants.h"

namespace plx {

namespace {

struct Line {
  std::uint32_t level;
  std::wstring text;
  int sysError;  // the poster's errno, for LOG_SYSERROR
};

std::mutex& QueueMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<Line>& Queue() {
  static std::vector<Line> queue;
  return queue;
}

// Whether the user-interface thread is showing lines of this logger now.
bool& Posting() {
  static bool posting = false;
  return posting;
}

// Marks the user-interface thread as showing lines of this logger while it
// lives, so that a target's call of PostQueuedLogLines meanwhile does not
// put lines posted later before the one being shown.
class PostingScope {
 public:
  PostingScope() : was_(Posting()) { Posting() = true; }
  ~PostingScope() { Posting() = was_; }
  PostingScope(const PostingScope&) = delete;
  PostingScope& operator=(const PostingScope&) = delete;

 private:
  bool was_;
};

// Hands one line to the GUI library. The text is the finished message: it
// is passed as an argument of "%s" so that a per-cent sign in a path is
// never read as a format.
void Show(const Line& line) {
  const wxString msg(line.text);
  switch (line.level) {
    case LOG_FATAL:
      wxLogFatalError("%s", msg);
      break;
    case LOG_ERROR:
      wxLogError("%s", msg);
      break;
    case LOG_WARNING:
      wxLogWarning("%s", msg);
      break;
    case LOG_INFO:
      wxLogMessage("%s", msg);
      break;
    case LOG_VERBOSE:
      wxLogVerbose("%s", msg);
      break;
    case LOG_STATUS:
      wxLogStatus("%s", msg);
      break;
    case LOG_SYSERROR:
      // The library reads the last error code (errno here) of this thread.
      errno = line.sysError;
      wxLogSysError("%s", msg);
      break;
    case LOG_DEBUG:
      wxLogDebug("%s", msg);
      break;
    default:
      break;
  }
}

// Shows the queued lines, also those queued while they are shown.
void ShowQueue() {
  for (;;) {
    std::vector<Line> lines;
    {
      std::lock_guard<std::mutex> lock(QueueMutex());
      lines.swap(Queue());
    }
    if (lines.empty()) return;
    for (const Line& line : lines) Show(line);
  }
}

void Enqueue(Line line) {
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(QueueMutex());
    first = Queue().empty();
    Queue().push_back(std::move(line));
  }
  // The user-interface thread shows the queue at its next line, or when it
  // handles this call; one call serves every line queued before it runs.
  if (first && wxTheApp != nullptr) wxTheApp->CallAfter([] { PostQueuedLogLines(); });
}

}  // namespace

void PostQueuedLogLines() {
  if (Posting()) return;
  const PostingScope scope;
  ShowQueue();
}

void CLog_WXGUI::Add(std::uint32_t level, std::wstring text) {
  Line line{level, std::move(text), errno};  // errno read before anything here can change it
  if (!wxThread::IsMain()) {
    Enqueue(std::move(line));
    return;
  }
  // Called while the queue is being shown (a line posted by a log target),
  // the line goes after the one being shown.
  const bool nested = Posting();
  const PostingScope scope;
  if (!nested) ShowQueue();
  Show(line);
}

}  // namespace plx
