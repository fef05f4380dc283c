#include "analysis/engines/CEngineRunner.h"

#include <exception>
#include <string>

#include "analysis/engines/IPLX_Engine.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/CCheckPointHistory.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"

namespace plx {

CEngineRunner::CEngineRunner(std::shared_ptr<IPLX_Engine> e, std::vector<std::shared_ptr<IResultsetSTD>>* d)
    : wxThread(wxTHREAD_JOINABLE), engine(std::move(e)), destination(d) {}

CEngineRunner::~CEngineRunner() {
  // Entry still runs on this object until the wait returns.
  Join();
  engine.reset();
}

bool CEngineRunner::Start() {
  if (Create() != wxTHREAD_NO_ERROR) {
    LogError(L"Cannot create the thread of the run.");
    return false;
  }
  if (Run() != wxTHREAD_NO_ERROR) {
    // A made thread waits for its start; deleting it lets it end unstarted.
    Delete();
    LogError(L"Cannot start the thread of the run.");
    return false;
  }
  started_ = true;
  return true;
}

void CEngineRunner::Join() {
  if (!started_ || joined_) return;
  Wait();
  joined_ = true;
}

wxThread::ExitCode CEngineRunner::Entry() {
  try {
    std::vector<std::shared_ptr<IResultsetSTD>> result;
    if (engine) result = engine->Run();
    if (destination) *destination = std::move(result);
  } catch (const std::exception& e) {
    // Only what escapes the engine's own handlers arrives here.
    // The message may carry a path in UTF-8 (a file system error, say).
    const std::string text = std::string(e.what()) + "CPH: " + GetCheckPointHistory().FormatNarrow(100);
    Log(LOG_ERROR, WidenString(text));
  } catch (...) {
    // A thread must not let anything escape; the vector keeps its contents.
    Log(LOG_ERROR, L"Unknown error encountered. Model execution halted.");
  }
  return static_cast<ExitCode>(0);
}

}  // namespace plx
