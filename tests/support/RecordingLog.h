#pragma once
// A logger that records every message, installed before any test runs.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ILog.h"

namespace plxtest {

struct LogRecord {
  std::uint32_t level;
  std::wstring text;
  bool operator==(const LogRecord& o) const { return level == o.level && text == o.text; }
};

class RecordingLog : public plx::ILog {
 public:
  void Add(std::uint32_t level, std::wstring text) override;
  std::vector<LogRecord> Records() const;
  // Texts only, optionally of one level.
  std::vector<std::wstring> Texts(std::uint32_t level = 0) const;
  bool Contains(const std::wstring& text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

// The recording logger that the test main installed; cleared before each test.
RecordingLog& TestLog();

// No logger at all while it lives, as for a library used before the
// application installs one; the logger in force before returns at its end.
class NoLoggerScope {
 public:
  NoLoggerScope() : previous_(plx::SetLog(nullptr)) {}
  ~NoLoggerScope() { plx::SetLog(previous_); }
  NoLoggerScope(const NoLoggerScope&) = delete;
  NoLoggerScope& operator=(const NoLoggerScope&) = delete;

 private:
  std::shared_ptr<plx::ILog> previous_;
};

}  // namespace plxtest
