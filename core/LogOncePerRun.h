#pragma once
// Messages about an input file's own content, such as a table that holds
// negative edge depths, come out the same for every raster of a batch,
// because each raster reloads its tables: within a run each is logged once.
// The engine's run holds a RunMessageScope; outside one, every message is
// logged as it comes.

#include <cstdint>
#include <string>

namespace plx {

// While one lives, LogOncePerRun logs each text once (the first time); the
// texts seen are forgotten when the last scope ends. Scopes may be nested
// and made on any thread.
class RunMessageScope {
 public:
  RunMessageScope();
  ~RunMessageScope();
  RunMessageScope(const RunMessageScope&) = delete;
  RunMessageScope& operator=(const RunMessageScope&) = delete;
};

// Log(level, text), except that inside a RunMessageScope a text already
// logged in it is not logged again.
void LogOncePerRun(std::uint32_t level, const std::wstring& text);

}  // namespace plx
