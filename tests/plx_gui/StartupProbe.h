#pragma once
// What the test main saw while the application object built the core services.

#include <memory>

namespace plx {
class ILog;
class ISession;
class IUI;
}  // namespace plx

namespace guitest {

struct StartupProbe {
  std::shared_ptr<plx::ILog> logger_before_app;      // before the application existed
  std::shared_ptr<plx::ISession> session_before_app;
  std::shared_ptr<plx::ILog> logger_at_session;      // when the session was being made
  std::shared_ptr<plx::ISession> session_before;
  std::shared_ptr<plx::IUI> ui_given;
  bool on_init_result = false;
  bool splash_after_init = false;  // a splash screen was up when the start-up handler returned
  bool png_handler_after_init = false;  // the start-up registered the PNG image handler
};

StartupProbe& Probe();

}  // namespace guitest
