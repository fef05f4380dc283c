#pragma once
// The process-wide logger that every part of the system writes to.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/PlxConstants.h"

namespace plx {

class ILog {
 public:
  // Posts every text of [first, last) at one level, in order.
  template <typename It>
  void AddRange(std::uint32_t level, It first, It last) {
    for (; first != last; ++first) Add(level, std::wstring(*first));
  }
  // Posts every text of the list at one level, in order.
  void AddList(std::uint32_t level, const std::vector<std::wstring>& texts) {
    AddRange(level, texts.begin(), texts.end());
  }
  void AddList(std::uint32_t level, const std::list<std::wstring>& texts) {
    AddRange(level, texts.begin(), texts.end());
  }
  // Posts one finished message.
  virtual void Add(std::uint32_t level, std::wstring text) = 0;
  virtual ~ILog() = default;
};

// The logger in force; empty until the application installs one.
std::shared_ptr<ILog> GetLog();
// Installs a logger and returns the one it replaces.
std::shared_ptr<ILog> SetLog(std::shared_ptr<ILog> log);

// Posts one text at `level` (LOG_ERROR, LOG_INFO, ...) to the logger in force;
// does nothing when no logger is installed (a library used before the
// application set one up, or a test that runs without one).
void Log(std::uint32_t level, const std::wstring& text);

// Log(LOG_ERROR, text).
void LogError(const std::wstring& text);

}  // namespace plx
