#pragma once
// The hub of the core: user-interface callbacks, I/O services, engine factory,
// batch-line conversion, the active model and the run counter.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

class IUI;
class IActiveModel;
class IIO_Services;
class IBatchLiner;
class IEngineFactory;

class ISession {
 public:
  virtual std::shared_ptr<IUI> GetUI() = 0;
  virtual void SetRunCounter(std::int32_t value) = 0;
  virtual IActiveModel& GetActiveModel() = 0;
  virtual IIO_Services& GetIOServices() = 0;
  virtual IBatchLiner& GetBatchLiner() = 0;
  virtual IEngineFactory& GetEngineFactory() = 0;
  virtual void SetText(std::int32_t id, const std::wstring& text) = 0;
  virtual std::wstring GetText(std::int32_t id) = 0;
  virtual ~ISession() = default;
};

// The process's session; empty until start-up installs one.
std::shared_ptr<ISession> GetSession();
// Installs a session and returns the one it replaces.
std::shared_ptr<ISession> SetSession(std::shared_ptr<ISession> session);

}  // namespace plx
