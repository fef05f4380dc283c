#pragma once

// The session of an engine benchmark: the disk's I/O services, the engines of
// every analysis type, nobody at the user interface, and a log that prints
// only errors; with a new model in it.

#include <cstdio>
#include <memory>
#include <string>

#include "analysis/engines/EngineBuilders.h"
#include "bench/NoUI.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/IModel_CAT.h"
#include "files/CreateModel.h"

namespace plxbench {

class ErrorLog : public plx::ILog {
 public:
  void Add(std::uint32_t level, std::wstring text) override {
    if (level <= plx::LOG_ERROR) std::fprintf(stderr, "error: %ls\n", text.c_str());
  }
};

// Makes the session the current one and returns its new model.
inline std::shared_ptr<plx::IModel_CAT> StartSession() {
  plx::SetLog(std::make_shared<ErrorLog>());
  auto session = plx::CreateSession(std::make_shared<NoUI>(), plx::CreateIOServicesDISK(), plx::EngineBuilders());
  plx::SetSession(session);
  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  return model;
}

}  // namespace plxbench
