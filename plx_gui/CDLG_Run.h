#pragma once
// The modal dialog through which the user starts, watches and stops one run.
// It sums up what the run will compute, starts the worker thread on
// "Proceed", polls the engine's progress reporter every 300 ms (current
// file, progress text, gauge) and closes with OK once the run is over.
// "Cancel" closes it with Cancel before the start and asks the engine to
// stop afterwards; a stopped run ends like a finished one.
//
// Once "Proceed" has started the worker, the dialog ends only with OK, and
// only when the reporter says finished or the thread has ended: a stop
// request racing the end of the run (which turns the finished state back
// into a pending stop) cannot keep it open, and the caller never frees what
// a running worker still uses.

#include <chrono>
#include <memory>
#include <string>

#include "plx_gui/forms/CDLG_RunBASE.h"

namespace plx {

class CEngineRunner;
class IModel_CAT;
class IProgressReporter;

class CDLG_Run : public CDLG_RunBASE {
 public:
  // The runner's thread is made only by "Proceed". stopwatch is the
  // caller's start time, set when the worker starts; runner and stopwatch
  // must outlive the dialog. The model is read here only, for the summary.
  CDLG_Run(CEngineRunner* runner, std::chrono::steady_clock::time_point* stopwatch,
           std::shared_ptr<IModel_CAT> model, std::shared_ptr<IProgressReporter> reporter, wxWindow* parent);
  ~CDLG_Run() override;

  // Whether "Proceed" started the worker thread.
  bool WasStarted() const { return started_; }

  void OnBtnProceedClick(wxCommandEvent& event) override;
  void OnCancelClick(wxCommandEvent& event) override;
  void OnTimer(wxTimerEvent& event) override;
  // Closing the window acts as "Cancel".
  void OnCloseWindow(wxCloseEvent& event);

 private:
  void FillSummary();
  void ShowCurrentFile(const std::wstring& path);
  // Whether the run started by "Proceed" is over.
  bool RunIsOver();
  void Finish();
  // Before the start ends the dialog with Cancel; during the run asks the
  // engine to stop (false: the dialog stays until the run is over); after
  // the run ends the dialog with OK. True when the dialog was ended.
  bool CancelOrStop();

  std::shared_ptr<IProgressReporter> reporter_;
  std::shared_ptr<IModel_CAT> model_;
  std::chrono::steady_clock::time_point* stopwatch_;
  CEngineRunner* runner_;
  bool started_ = false;
};

}  // namespace plx
