// The process-wide values: session, logger, change tracker and version object.
// They are replaced only on the user-interface thread (start-up, new document),
// so plain shared pointers suffice.

#include "core/CPLX_Version.h"
#include "core/IChangeTracker.h"
#include "core/ILog.h"
#include "core/ISession.h"

namespace plx {

namespace {
std::shared_ptr<ISession> g_session;
std::shared_ptr<ILog> g_log;
std::shared_ptr<IChangeTracker> g_tracker = std::make_shared<CChangeTracker_NULL>();
std::shared_ptr<IPLX_Version> g_version;

template <typename T>
std::shared_ptr<T> Replace(std::shared_ptr<T>& slot, std::shared_ptr<T> value) {
  std::shared_ptr<T> previous = std::move(slot);
  slot = std::move(value);
  return previous;
}
}  // namespace

std::shared_ptr<ISession> GetSession() { return g_session; }
std::shared_ptr<ISession> SetSession(std::shared_ptr<ISession> session) {
  return Replace(g_session, std::move(session));
}

std::shared_ptr<ILog> GetLog() { return g_log; }
std::shared_ptr<ILog> SetLog(std::shared_ptr<ILog> log) { return Replace(g_log, std::move(log)); }

void Log(std::uint32_t level, const std::wstring& text) {
  if (auto log = GetLog()) log->Add(level, text);
}

void LogError(const std::wstring& text) { Log(LOG_ERROR, text); }

std::shared_ptr<IChangeTracker> GetChangeTracker() { return g_tracker; }
std::shared_ptr<IChangeTracker> SetChangeTracker(std::shared_ptr<IChangeTracker> tracker) {
  return Replace(g_tracker, std::move(tracker));
}

std::shared_ptr<IPLX_Version> GetVersionInfo() {
  if (!g_version) g_version = std::make_shared<CPLX_Version>();
  return g_version;
}

}  // namespace plx
