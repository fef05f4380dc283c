#include "plx_gui/CPLX_DocCategorical.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "analysis/engines/CEngineRunner.h"
#include "analysis/engines/IPLX_Engine.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/RunResultFiles.h"
#include "core/Format.h"
#include "core/IActiveModel.h"
#include "core/IChangeTracker.h"
#include "core/IEngineFactory.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/OutputFolder.h"
#include "core/StopSignals.h"
#include "core/TextUtil.h"
#include "files/IDB_Proxy.h"
#include "model/CModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CChangeTracker_Doc.h"
#include "plx_gui/CDLG_Run.h"
#include "plx_gui/DLG_SaveRun.h"
#include "files/CreateModel.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPLX_DocCategorical, wxDocument);

namespace {

// While a model file is read, the view of the new document already shows the
// log. When the read fails, the document manager destroys that view together
// with every line the store wrote there, and the user would see only the
// message box. This logger passes every message on and keeps a copy, so the
// reasons can be posted again once the view is gone.
class KeepingLog : public plx::ILog {
 public:
  explicit KeepingLog(std::shared_ptr<plx::ILog> next) : next_(std::move(next)) {}
  void Add(std::uint32_t level, std::wstring text) override {
    kept_.emplace_back(level, text);
    if (next_) next_->Add(level, std::move(text));
  }
  std::vector<std::pair<std::uint32_t, std::wstring>> Take() { return std::move(kept_); }

 private:
  std::shared_ptr<plx::ILog> next_;
  std::vector<std::pair<std::uint32_t, std::wstring>> kept_;
};

// Installs a KeepingLog as the process-wide logger for its lifetime.
class KeepLogWhileReading {
 public:
  KeepLogWhileReading() : previous_(plx::GetLog()), keeper_(std::make_shared<KeepingLog>(previous_)) {
    plx::SetLog(keeper_);
  }
  ~KeepLogWhileReading() { plx::SetLog(previous_); }
  KeepLogWhileReading(const KeepLogWhileReading&) = delete;
  KeepLogWhileReading& operator=(const KeepLogWhileReading&) = delete;

  // Posts the kept messages again as soon as the event loop is back, that is
  // after the failed document and its view are gone: the log target in force
  // then shows them.
  void RepostLater() {
    auto kept = keeper_->Take();
    if (kept.empty() || wxTheApp == nullptr) return;
    wxTheApp->CallAfter([kept] {
      if (auto log = plx::GetLog())
        for (const auto& [level, text] : kept) log->Add(level, text);
    });
  }

 private:
  std::shared_ptr<plx::ILog> previous_;
  std::shared_ptr<KeepingLog> keeper_;
};

// Keeps the process-wide change tracker disabled for its lifetime. The
// worker uses the model while the run dialog is up, and the dataset
// preparation reloads tables through setters that notify the tracker: from
// that thread the tracker must not be touched.
class TrackerPause {
 public:
  TrackerPause() : tracker_(plx::GetChangeTracker()) {
    if (tracker_) tracker_->Disable();
  }
  ~TrackerPause() {
    if (tracker_) tracker_->Enable();
  }
  TrackerPause(const TrackerPause&) = delete;
  TrackerPause& operator=(const TrackerPause&) = delete;

 private:
  std::shared_ptr<plx::IChangeTracker> tracker_;
};

void LogInfo(const std::wstring& text) { plx::Log(plx::LOG_INFO, text); }

void ShowUnreadableModelFile() {
  wxMessageBox("Model file cannot be loaded, please check that it exists and is a Patchlens 4 model file.", "Error",
               wxOK | wxCENTRE, nullptr);
}

}  // namespace

wxString WithDefaultExtension(const wxString& path, const wxString& extension) {
  if (path.empty() || extension.empty()) return path;
  const wxFileName name(path);
  if (name.HasExt() && !name.GetExt().empty()) return path;
  return path + "." + extension;
}

CPLX_DocCategorical::CPLX_DocCategorical() : wxDocument(nullptr) {
  tracker_ = std::make_shared<plx::CChangeTracker_Doc>(this);
  plx::SetChangeTracker(tracker_);
  model_ = plx::CreateModel(1);
  results_ = plx::CreateResultStore();
  MakeActive();
  // A model without a file saves a bare base in the home folder.
  plx::SetOutputModelFile(std::wstring());
  if (auto session = plx::GetSession()) session->SetRunCounter(0);
  // Every new or opened document starts without the traversability cell metric.
  model_->SetMetricSelected(plx::metric::xTRAVERSABILITY, false);
  UpdateAllViews(nullptr, nullptr);
}

CPLX_DocCategorical::~CPLX_DocCategorical() {
  // No model change may reach this document once it is gone: put the
  // do-nothing tracker back when the process-wide one is still ours.
  tracker_->Detach();
  if (plx::GetChangeTracker() == tracker_) plx::SetChangeTracker(std::make_shared<CChangeTracker_NULL>());
  results_.reset();
  engine_.reset();
  model_.reset();
}

void CPLX_DocCategorical::MakeActive() {
  if (auto session = plx::GetSession()) session->GetActiveModel().SetModel(model_);
}

void CPLX_DocCategorical::NameModelFile(const wxString& path, bool notifyViews) {
  SetFilename(path, notifyViews);
  plx::SetOutputModelFile(path.ToStdWstring());
}

wxSTD ostream& CPLX_DocCategorical::SaveObject(wxSTD ostream& stream) { return stream; }

wxSTD istream& CPLX_DocCategorical::LoadObject(wxSTD istream& stream) { return stream; }

bool CPLX_DocCategorical::OnNewDocument() {
  Modify(false);
  if (!wxDocument::OnNewDocument()) return false;
  // The view exists by now: without an update its panels would show their
  // forms' creation state (the 4-cell rule checked while the model holds 8,
  // "?" in every label) instead of the new model.
  UpdateAllViews(nullptr, nullptr);
  return true;
}

bool CPLX_DocCategorical::OnSaveModified() {
  // A stop signal closes the program (a session that ends): nobody answers
  // a question then, and writing the model over its file unasked could lose
  // what the file held. What is not saved is said where it outlives the
  // window.
  if (const int signal = plx::StopSignals::Received()) {
    // Said once: the library asks again as the last view goes.
    if (GetViews().empty()) return true;
    const bool unsavedRuns = results_ && !results_->GetUnsavedRunIds().empty();
    if (IsModified() || unsavedRuns) {
      const std::wstring text = plx::FormatText(
          L"Patchlens closed on %s without saving%s%s%s.\n", plx::SignalName(signal),
          IsModified() ? plx::FormatText(L" the changes to the model %s", GetUserReadableName().ToStdWstring())
                       : std::wstring(),
          IsModified() && unsavedRuns ? std::wstring(L" and") : std::wstring(),
          unsavedRuns ? std::wstring(L" the results of runs never saved") : std::wstring());
      std::fputs(NarrowString(text).c_str(), stderr);
      std::fflush(stderr);
    }
    return true;
  }
  if (!wxDocument::OnSaveModified()) return false;
  // The library asks once more when the last view has gone, as it deletes a
  // document whose close was already agreed: the runs were settled then.
  if (GetViews().empty()) return true;
  return OfferUnsavedResults();
}

bool CPLX_DocCategorical::OfferUnsavedResults() {
  while (results_) {
    const std::vector<int> unsaved = results_->GetUnsavedRunIds();
    if (unsaved.empty()) return true;
    wxMessageDialog ask(nullptr,
                        wxString::Format("Save the results of %zu run%s first?", unsaved.size(),
                                         unsaved.size() == 1 ? "" : "s"),
                        "Message", wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    ask.SetYesNoCancelLabels("Save", "Discard", "Cancel");
    switch (ask.ShowModal()) {
      case wxID_YES:
        for (int runId : unsaved) {
          if (plx::CDLG_SaveRun::SaveRun(GetDocumentWindow(), results_, runId) ==
              plx::CDLG_SaveRun::Outcome::Cancelled)
            return false;
        }
        break;  // a save that failed or left sets out brings the question back
      case wxID_NO:
        return true;
      default:
        return false;
    }
  }
  return true;
}

bool CPLX_DocCategorical::OnOpenDocument(const wxString& path) {
  Modify(false);
  KeepLogWhileReading keep;
  std::shared_ptr<plx::IModel_CAT> model = ReadModelFile(path);
  if (!model) {
    // The partly read model is dropped; its writes must not leave the
    // document marked modified, or discarding it would ask to save.
    Modify(false);
    ShowUnreadableModelFile();
    // Queued only now: the message box's own event loop must not post them
    // while the doomed view still shows the log.
    keep.RepostLater();
    return false;
  }
  TakeModel(model, path);
  return true;
}

std::shared_ptr<plx::IModel_CAT> CPLX_DocCategorical::ReadModelFile(const wxString& path) {
  wxBusyCursor busy;
  auto model = plx::CreateModel(1);
  auto store = plx::CreateDB_SQLite3();
  if (store->Open(model, path.ToStdWstring()) == plx::STATUS_FAILED) return nullptr;
  return model;
}

void CPLX_DocCategorical::TakeModel(std::shared_ptr<plx::IModel_CAT> model, const wxString& path) {
  model_ = std::move(model);
  MakeActive();
  model_->SetMetricSelected(plx::metric::xTRAVERSABILITY, false);
  Modify(false);
  NameModelFile(path, true);
  SetDocumentSaved(true);
  UpdateAllViews(nullptr, nullptr);
}

void CPLX_DocCategorical::ReopenFromFile() {
  if (IsModified() && !ConfirmRevert()) return;
  const bool modified = IsModified();
  std::shared_ptr<plx::IModel_CAT> model = ReadModelFile(GetFilename());
  if (!model) {
    // The reasons are in the Activity log; the model keeps its changes, and
    // the partly read model's writes do not change their mark.
    Modify(modified);
    ShowUnreadableModelFile();
    return;
  }
  TakeModel(model, GetFilename());
}

bool CPLX_DocCategorical::ConfirmRevert() {
  wxMessageDialog ask(GetDocumentWindow(),
                      wxString::Format("%s has changes that are not saved.\nRevert to the saved file and lose them?",
                                       GetUserReadableName()),
                      "Message", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE);
  ask.SetYesNoLabels("Revert", "Keep changes");
  return ask.ShowModal() == wxID_YES;
}

bool CPLX_DocCategorical::OnSaveDocument(const wxString& path) {
  wxBusyCursor busy;
  auto store = plx::CreateDB_SQLite3();
  if (store->SaveAs(model_, path.ToStdWstring()) == plx::STATUS_FAILED) return false;
  MakeActive();
  Modify(false);
  NameModelFile(path, false);
  SetDocumentSaved(true);
  return true;
}

bool CPLX_DocCategorical::SaveAs() {
  // The library's Save As, except that the chosen name is completed with the
  // template's extension: the native dialog on this platform adds none, and a
  // file without it is hidden by Open's "*.kca" filter and left out of the
  // recent-file list.
  wxDocTemplate* docTemplate = GetDocumentTemplate();
  if (docTemplate == nullptr) return false;
  const wxString filter = docTemplate->GetDescription() + " (" + docTemplate->GetFileFilter() + ")|" +
                          docTemplate->GetFileFilter();
  wxString defaultDir = docTemplate->GetDirectory();
  if (defaultDir.empty()) {
    defaultDir = wxPathOnly(GetFilename());
    if (defaultDir.empty() && GetDocumentManager() != nullptr) defaultDir = GetDocumentManager()->GetLastDirectory();
  }
  wxString fileName = wxFileSelector(_("Save As"), defaultDir, wxFileNameFromPath(GetFilename()),
                                     docTemplate->GetDefaultExtension(), filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                     GetDocumentWindow());
  if (fileName.empty()) return false;
  const wxString chosen = fileName;
  fileName = WithDefaultExtension(fileName, docTemplate->GetDefaultExtension());
  // The dialog asked about overwriting the name as typed; the completed name
  // is another file, which must not be replaced without asking.
  if (fileName != chosen && wxFileExists(fileName) &&
      wxMessageBox(wxString::Format(_("%s already exists.\nDo you want to replace it?"), fileName),
                   _("Confirm Save As"), wxYES_NO | wxICON_QUESTION | wxCENTRE, GetDocumentWindow()) != wxYES)
    return false;
  if (!OnSaveDocument(fileName)) return false;
  SetTitle(wxFileNameFromPath(fileName));
  NameModelFile(fileName, true);
  // A base without a folder now names files of the new file's folder: the
  // analysis page tells so.
  UpdateAllViews(nullptr, nullptr);
  if (docTemplate->FileMatchesTemplate(fileName) && GetDocumentManager() != nullptr)
    GetDocumentManager()->AddFileToHistory(fileName);
  return true;
}

void CPLX_DocCategorical::RunAnalysis() {
  try {
    // The busy cursor is off while a window waits for the user.
    std::shared_ptr<plx::IPLX_Engine> engine;
    bool canRun = false;
    {
      wxBusyCursor busy;
      canRun = model_->CheckConsistency();
      auto session = plx::GetSession();
      if (canRun && session) engine = session->GetEngineFactory().CreateEngine();
    }
    if (!canRun) {
      wxMessageBox("Model cannot run in its current state, please review log messages for details.", "Message",
                   wxOK | wxCENTRE, nullptr);
      return;
    }
    if (!engine) {
      // The consistency check passes some types whose engine is not built.
      plx::LogError(plx::FormatText(L"No engine can run analysis type %d.", model_->GetAnalysisType()));
      return;
    }
    auto start = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<plx::IResultsetSTD>> results;
    // The previous run's engine goes only when this run is over.
    const std::shared_ptr<plx::IPLX_Engine> previous = std::move(engine_);
    engine_ = engine;

    int answer = wxID_CANCEL;
    {
      TrackerPause pause;
      // Declared before the dialog and joined before it goes: the worker
      // never outlives the engine, the result list or the runner.
      plx::CEngineRunner runner(engine_, &results);
      {
        // A stop signal stops the run as Cancel does.
        plx::StopSignals::WatchRun(engine_->GetProgressReporter());
        plx::CDLG_Run dialog(&runner, &start, model_, engine_->GetProgressReporter(), nullptr);
        answer = dialog.ShowModal();
      }
      runner.Join();
      plx::StopSignals::WatchRun(nullptr);
    }

    if (answer == wxID_OK) {
      plx::RunOutcome outcome = engine_->GetOutcome();
      if (outcome.stopped && plx::StopSignals::RunStoppedBy() != 0)
        outcome.stopSignal = plx::SignalName(plx::StopSignals::RunStoppedBy());
      {
        wxBusyCursor busy;
        // The sets stay in the results tree whatever became of their files.
        outcome.resultsNotSaved =
            !SaveRunResults(results, &outcome.gridsNotWritten[plx::RunOutcome::kSavedPatchIdGrid]);
        outcome.resultsKept = true;
      }
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      ReportRunEnd(elapsed.count(), outcome);
    } else if (answer == wxID_CANCEL) {
      LogInfo(L"Run cancelled by user.");
    }
  } catch (const std::exception& e) {
    plx::LogError(plx::FormatText(L"Analysis stopped due to an unrecoverable error: %s", WidenString(e.what())));
  } catch (...) {
    plx::LogError(L"Analysis stopped due to an unrecoverable error.");
  }
}

bool CPLX_DocCategorical::SaveRunResults(const std::vector<std::shared_ptr<plx::IResultsetSTD>>& results,
                                         std::int32_t* gridsRefused) {
  results_->AddAll(results);
  return plx::SaveRunAutomatically(*model_, *results_, results, gridsRefused) != plx::AutoSave::kFailed;
}

void CPLX_DocCategorical::ReportRunEnd(double seconds, const plx::RunOutcome& outcome) {
  plx::Log(plx::RunEndLevel(outcome), plx::RunEndMessage(outcome, plx::FormatRunDuration(seconds)));
}
