/*
 * A deque takes findings at either end, and since a flush leaves them in place, a second one
 * without Clear logs them again.
 */
#include "core/MessageList.h"

#include "core/ILog.h"

void MessageList::AddIf(std::int32_t level, const std::wstring& text, bool condition) {
  if (condition) entries_.push_back({level, text});
}

void MessageList::AddFrontIf(std::int32_t level, const std::wstring& text, bool condition) {
  if (condition) entries_.push_front({level, text});
}

void MessageList::FlushToLog() const {
  if (entries_.empty()) return;
  for (const auto& e : entries_) plx::Log(static_cast<std::uint32_t>(e.level), e.text);
}
