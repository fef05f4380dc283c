#include "plx_gui/CDLG_Run.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/stattext.h>

#include "analysis/engines/CEngineRunner.h"
#include "core/Format.h"
#include "core/IProgressReporter.h"
#include "core/PlxConstants.h"
#include "model/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

constexpr int kPollMilliseconds = 300;
// Room kept free right of the current file's path, in pixels.
constexpr int kRightMargin = 15;
// A level the analysis type has no switch for.
constexpr std::int32_t kNotAvailable = -1;
// A level whose value keeps the form's text.
constexpr std::int32_t kKept = 0;

// What the summary shows for one analysis type: its sampling strategy and
// the switch of each level (cell, patch, class, landscape).
struct TypeSummary {
  int type;
  const char* strategy;
  std::int32_t levels[4];
};

const TypeSummary kSummaries[] = {
    {ANALYSIS_NSTD,
     ": No sampling",
     {kKept, option::DO_NSTD_PATCH_LEVEL_STATS, option::DO_NSTD_CLASS_LEVEL_STATS,
      option::DO_NSTD_LANDS_LEVEL_STATS}},
    {ANALYSIS_XMWA,
     ": Exhaustive sampling - Moving window",
     {kKept, kNotAvailable, option::DO_XMWA_CLASS_LEVEL_STATS, option::DO_XMWA_LANDS_LEVEL_STATS}},
    {ANALYSIS_XUPT,
     ": Exhaustive sampling - User provided tiles",
     {kKept, option::DO_XUPT_PATCH_LEVEL_STATS, option::DO_XUPT_CLASS_LEVEL_STATS,
      option::DO_XUPT_LANDS_LEVEL_STATS}},
    {ANALYSIS_XUNI,
     ": Exhaustive sampling - Uniform tiles",
     {kKept, option::DO_XUNI_PATCH_LEVEL_STATS, option::DO_XUNI_CLASS_LEVEL_STATS,
      option::DO_XUNI_LANDS_LEVEL_STATS}},
    {ANALYSIS_PUPP,
     ": Partial sampling - User provided points",
     {kKept, option::DO_PUPP_PATCH_LEVEL_STATS, option::DO_PUPP_CLASS_LEVEL_STATS,
      option::DO_PUPP_LANDS_LEVEL_STATS}},
    {ANALYSIS_RWOV,
     ": Partial sampling - Random points with overlap",
     {kKept, option::DO_RWOV_PATCH_LEVEL_STATS, option::DO_RWOV_CLASS_LEVEL_STATS,
      option::DO_RWOV_LANDS_LEVEL_STATS}},
    {ANALYSIS_RNOV,
     ": Partial sampling - Random points without overlap",
     {kKept, option::DO_RNOV_PATCH_LEVEL_STATS, option::DO_RNOV_CLASS_LEVEL_STATS,
      option::DO_RNOV_LANDS_LEVEL_STATS}},
    {ANALYSIS_UNIK,
     ": Partial sampling - Uniform points",
     {option::DO_UNIK_CELL_LEVEL_STATS, kNotAvailable, kNotAvailable, kNotAvailable}},
    {ANALYSIS_XMWK,
     ": Exhaustive sampling - Moving window with kernel weighting",
     {option::DO_XMWK_CELL_LEVEL_STATS, kNotAvailable, kNotAvailable, kNotAvailable}},
};

}  // namespace

CDLG_Run::CDLG_Run(CEngineRunner* runner, std::chrono::steady_clock::time_point* stopwatch,
                   std::shared_ptr<IModel_CAT> model, std::shared_ptr<IProgressReporter> reporter, wxWindow* parent)
    : CDLG_RunBASE(parent, ID_TRUNDLG, wxGetTranslation("Runnning ..."), wxDefaultPosition, wxSize(500, -1),
                   wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxTAB_TRAVERSAL),
      reporter_(std::move(reporter)),
      model_(std::move(model)),
      stopwatch_(stopwatch),
      runner_(runner) {
  FillSummary();
  Bind(wxEVT_CLOSE_WINDOW, &CDLG_Run::OnCloseWindow, this);
}

CDLG_Run::~CDLG_Run() {
  model_.reset();
  reporter_.reset();
}

void CDLG_Run::FillSummary() {
  if (!model_) return;
  const int type = model_->GetAnalysisType();
  for (const TypeSummary& summary : kSummaries) {
    if (summary.type != type) continue;
    m_AnalysisTypeText->SetLabel(summary.strategy);
    wxStaticText* values[4] = {m_CellLevelText, m_PatchLevelText, m_ClassLevelText, m_LandscapeLevelText};
    for (int i = 0; i < 4; ++i) {
      const std::int32_t option = summary.levels[i];
      if (option == kKept) continue;
      if (option == kNotAvailable) {
        values[i]->SetLabel(": not available");
      } else if (model_->IsOptionSet(option, 0)) {
        values[i]->SetLabel(FormatText(L": %d metrics", model_->CountSelectedMetrics(LEVEL_CELL + i, true)));
      } else {
        values[i]->SetLabel(": not selected");
      }
    }
    // Longer values than the form's own texts get their room.
    Layout();
    GetSizer()->SetSizeHints(this);
    return;
  }
}

void CDLG_Run::OnBtnProceedClick(wxCommandEvent&) {
  m_BtnProceed->Disable();
  if (stopwatch_ != nullptr) *stopwatch_ = std::chrono::steady_clock::now();
  // The thread is made only now: a run cancelled before it starts leaves no
  // thread behind.
  if (runner_ == nullptr || !runner_->Start()) {
    // Nothing runs; the reason is in the log.
    EndModal(wxID_ABORT);
    return;
  }
  started_ = true;
  m_Timer.Start(kPollMilliseconds, wxTIMER_CONTINUOUS);
}

bool CDLG_Run::RunIsOver() {
  return reporter_->GetState() == PROGRESS_FINISHED || !runner_->IsAlive();
}

void CDLG_Run::Finish() {
  m_Timer.Stop();
  EndModal(wxID_OK);
}

void CDLG_Run::ShowCurrentFile(const std::wstring& path) {
  const wxString text = FormatText(L": %s", path);
  // A long path loses its middle rather than running off the dialog; the
  // tooltip keeps it whole.
  const int room = GetClientSize().x - m_CurrentFileText->GetPosition().x - kRightMargin;
  wxClientDC dc(m_CurrentFileText);
  dc.SetFont(m_CurrentFileText->GetFont());
  m_CurrentFileText->SetLabelText(room > 0 ? wxControl::Ellipsize(text, dc, wxELLIPSIZE_MIDDLE, room) : text);
  m_CurrentFileText->SetToolTip(wxString(path));
}

void CDLG_Run::OnCancelClick(wxCommandEvent&) { CancelOrStop(); }

void CDLG_Run::OnCloseWindow(wxCloseEvent& event) {
  // The window manager may offer closing although the dialog has no close
  // box; the library would end a dialog whose Cancel is greyed with Cancel,
  // while the worker runs on.
  if (!CancelOrStop() && event.CanVeto()) event.Veto();
}

bool CDLG_Run::CancelOrStop() {
  if (!started_) {
    EndModal(wxID_CANCEL);
    return true;
  }
  // A worker was started: the dialog waits for its end, whatever the
  // reporter said a moment ago.
  if (RunIsOver()) {
    Finish();
    return true;
  }
  reporter_->SetState(PROGRESS_CANCEL_REQUESTED);
  m_Cancel->Disable();
  return false;
}

void CDLG_Run::OnTimer(wxTimerEvent&) {
  if (!started_) return;
  if (RunIsOver()) {
    Finish();
    return;
  }
  if (reporter_->IsChanged()) {
    ShowCurrentFile(reporter_->GetSubText());
    m_ProgressInformationText->SetLabelText(reporter_->GetText());
  }
  const int position = reporter_->GetPos();
  if (position < 1) {
    m_Gauge->Pulse();
  } else {
    m_Gauge->SetValue(position > 100 ? 100 : position);
  }
}

}  // namespace plx
