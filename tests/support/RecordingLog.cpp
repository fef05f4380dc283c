/*
 * Keeps log messages in the order they arrive, under one mutex that each method holds throughout,
 * so threads can log while a test reads.
 */
#include "support/RecordingLog.h"

#include <algorithm>

namespace plxtest {

void RecordingLog::Add(std::uint32_t level, std::wstring text) {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.push_back({level, std::move(text)});
}

std::vector<LogRecord> RecordingLog::Records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The copy is made before the lock goes, so later logging cannot change it.
  return records_;
}

std::vector<std::wstring> RecordingLog::Texts(std::uint32_t level) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::wstring> out;
  for (const auto& r : records_)
    if (level == 0 || r.level == level) out.push_back(r.text);
  return out;
}

bool RecordingLog::Contains(const std::wstring& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the whole text matches, at any level; part of a message does not.
  return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) { return r.text == text; });
}

void RecordingLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
}

}  // namespace plxtest
