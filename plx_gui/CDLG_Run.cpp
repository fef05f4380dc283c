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
#include "model/AnalysisTypeTable.h"
#include "core/IModel_CAT.h"

namespace plx {

namespace {

constexpr int kPollMilliseconds = 300;
// Room kept free right of the current file's path, in pixels.
constexpr int kRightMargin = 15;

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
  const AnalysisTypeEntry* entry = FindAnalysisType(model_->GetAnalysisType());
  if (!entry) return;
  m_AnalysisTypeText->SetLabel(entry->summary);
  wxStaticText* values[4] = {m_CellLevelText, m_PatchLevelText, m_ClassLevelText, m_LandscapeLevelText};
  for (std::int32_t level = LEVEL_CELL; level <= LEVEL_LANDSCAPE; ++level) {
    wxStaticText* value = values[level - LEVEL_CELL];
    // The cell level of a type without kernel metrics keeps the form's text.
    if (level == LEVEL_CELL && !ComputesKernelMetrics(*entry)) continue;
    if (!HasLevel(*entry, level)) {
      value->SetLabel(": not available");
    } else if (model_->IsOptionSet(LevelOption(*entry, level), 0)) {
      value->SetLabel(FormatText(L": %d metrics", model_->CountSelectedMetrics(level, true)));
    } else {
      value->SetLabel(": not selected");
    }
  }
  // Longer values than the form's own texts get their room.
  Layout();
  GetSizer()->SetSizeHints(this);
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
