#include "core/LogOncePerRun.h"

#include <mutex>
#include <set>

#include "core/ILog.h"

namespace plx {

namespace {

struct SeenTexts {
  std::mutex mutex;
  int scopes = 0;
  std::set<std::wstring> texts;
};

SeenTexts& Seen() {
  static SeenTexts seen;
  return seen;
}

}  // namespace

RunMessageScope::RunMessageScope() {
  SeenTexts& seen = Seen();
  std::lock_guard<std::mutex> lock(seen.mutex);
  ++seen.scopes;
}

RunMessageScope::~RunMessageScope() {
  SeenTexts& seen = Seen();
  std::lock_guard<std::mutex> lock(seen.mutex);
  if (--seen.scopes == 0) seen.texts.clear();
}

void LogOncePerRun(std::uint32_t level, const std::wstring& text) {
  {
    SeenTexts& seen = Seen();
    std::lock_guard<std::mutex> lock(seen.mutex);
    if (seen.scopes > 0 && !seen.texts.insert(text).second) return;
  }
  Log(level, text);
}

}  // namespace plx
