#pragma once
// The worker thread of a run: a joinable thread that runs one engine and hands
// its result sets to the caller's vector. The creator starts it with Start
// and calls Join before it reads the vector.
//
// The thread is made and started in one step, so no thread is ever left
// waiting for a start that never comes; and a runner that was started waits
// for its thread before it goes, so the thread never outlives the engine, the
// vector or the runner itself.

#include <memory>
#include <vector>

#include <wx/thread.h>

namespace plx {

class IPLX_Engine;
class IResultsetSTD;

class CEngineRunner : public wxThread {
 public:
  // The destination is the caller's vector; it is not owned and must outlive
  // the thread.
  CEngineRunner(std::shared_ptr<IPLX_Engine> engine, std::vector<std::shared_ptr<IResultsetSTD>>* destination);
  // Waits for a thread that Start started and nobody joined yet.
  ~CEngineRunner() override;

  // Makes the thread and starts it. False, with the reason in the log
  // (level 2), when no thread could be made or started; no thread is left
  // behind then. Call it once.
  bool Start();
  // Whether Start started the thread (it may have ended since).
  bool WasStarted() const { return started_; }
  // Waits until the thread of Start has ended; returns at once when none was
  // started or it was joined already.
  void Join();

 protected:
  ExitCode Entry() override;

 private:
  std::shared_ptr<IPLX_Engine> engine;
  std::vector<std::shared_ptr<IResultsetSTD>>* destination;
  bool started_ = false;
  bool joined_ = false;
};

}  // namespace plx
