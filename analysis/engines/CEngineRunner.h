#pragma once
// The worker thread of a run: a joinable thread that runs one engine and hands
// its result sets to the caller's vector. The creator calls Create, starts the
// thread with Run and calls Wait before it reads the vector.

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
  ~CEngineRunner() override;

 protected:
  ExitCode Entry() override;

 private:
  std::shared_ptr<IPLX_Engine> engine;
  std::vector<std::shared_ptr<IResultsetSTD>>* destination;
};

}  // namespace plx
