#pragma once
// The one document type of plx_gui: it owns the categorical model, the engine
// of the last run and the result store, opens and saves model files (*.kca),
// learns of model changes through its change tracker and runs the analysis.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/docview.h>

#include "analysis/engines/RunOutcome.h"

namespace plx {
class CChangeTracker_Doc;
class IModel_CAT;
class IPLX_Engine;
class IResultStore;
class IResultsetSTD;
}  // namespace plx

class CPLX_DocCategorical : public wxDocument {
  wxDECLARE_DYNAMIC_CLASS(CPLX_DocCategorical);

 public:
  CPLX_DocCategorical();
  ~CPLX_DocCategorical() override;

  // The model file is not written through streams: both return the stream untouched.
  wxSTD ostream& SaveObject(wxSTD ostream& stream) override;
  wxSTD istream& LoadObject(wxSTD istream& stream) override;

  bool OnSaveDocument(const wxString& path) override;
  bool OnOpenDocument(const wxString& path) override;
  bool OnNewDocument() override;
  // Asked before the document closes (File > New, Open, Close, Exit): first
  // the library's question for a modified model, then, while runs have
  // results that were never saved, "Save the results of N runs first?"
  // with Save (the save-run dialog for each such run, then the question
  // again if one is still unsaved), Discard (close and lose them) and
  // Cancel (keep the document and everything in it). False keeps the
  // document open.
  bool OnSaveModified() override;
  // Save As that keeps model files visible to Open: a name typed without an
  // extension gets the template's "kca".
  bool SaveAs() override;
  // The user opened the model file this document holds (File > Open, the
  // recent-file list): reads it again. When the model has changes the file
  // does not, first asks whether to revert to the saved file (Revert) or to
  // keep the changes (Keep changes: nothing happens). A file that cannot be
  // read leaves the document as it was, changes and all, and says so. The
  // runs and their results stay: they are not part of the file.
  void ReopenFromFile();

  // The Run command: checks the model (a model that cannot run gets a
  // message box and nothing runs), obtains the engine of its analysis type
  // and shows the run dialog, whose "Proceed" starts the engine on a worker
  // thread. After a run that started, waits for the worker, stores the
  // result sets (saving them when the model asks for it) and logs the time
  // the run took; a run cancelled before it started logs "Run cancelled by
  // user.". Model changes made by the run itself (the dataset preparation
  // reloads tables) do not mark the document modified. Never throws: an
  // error on this thread is logged (level 2).
  void RunAnalysis();
  // Adds the sets to the result store and, when AUTO_SAVE_RESULTS is set and
  // there is a set, writes the run's result files under OUTPUT_FOLDER_PATH
  // (earlier files moved aside). False when that save failed: the sets
  // stay stored, unsaved, and the reasons are in the log. The patch-ID grids
  // the save refused (another program replaced them) are counted in
  // `gridsRefused`, when given.
  bool SaveRunResults(const std::vector<std::shared_ptr<plx::IResultsetSTD>>& results,
                      std::int32_t* gridsRefused = nullptr);
  // Logs the run's last line: "Run completed in <duration>, please review the
  // results." (level 4) when every raster was analysed and every output
  // written; otherwise how many were analysed, what became of the others and
  // what was not written or saved (level 3 when some rasters were analysed, 2
  // when none was).
  void ReportRunEnd(double seconds, const plx::RunOutcome& outcome);

  std::shared_ptr<plx::IModel_CAT> GetModel() const { return model_; }
  std::shared_ptr<plx::IResultStore> GetResultStore() const { return results_; }
  std::shared_ptr<plx::IPLX_Engine> GetEngine() const { return engine_; }
  std::shared_ptr<plx::CChangeTracker_Doc> GetChangeTracker() const { return tracker_; }

 private:
  void MakeActive();
  // The library's SetFilename, and the model file's folder becomes the
  // folder of output bases given without one (SetOutputModelFile).
  void NameModelFile(const wxString& path, bool notifyViews);
  // Reads a model file; null, with the reasons in the log, when it cannot
  // be read. The document's own model is not touched.
  std::shared_ptr<plx::IModel_CAT> ReadModelFile(const wxString& path);
  // Makes a model read from path the document's, unmodified, and shows it.
  void TakeModel(std::shared_ptr<plx::IModel_CAT> model, const wxString& path);
  // Whether the user drops the model's changes for the saved file.
  bool ConfirmRevert();
  // The question about unsaved runs; true when the document may close.
  bool OfferUnsavedResults();

  std::shared_ptr<plx::IModel_CAT> model_;
  std::shared_ptr<plx::IPLX_Engine> engine_;
  std::shared_ptr<plx::IResultStore> results_;
  std::shared_ptr<plx::CChangeTracker_Doc> tracker_;
};

// The duration of a run for its last line (analysis/engines/RunOutcome.h).
using plx::FormatRunDuration;

// The path a Save As writes: unchanged when its file name has an extension,
// otherwise followed by "." and the default extension.
wxString WithDefaultExtension(const wxString& path, const wxString& extension);
