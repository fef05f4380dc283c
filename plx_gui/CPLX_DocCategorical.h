#pragma once
// The one document type of plx_gui: it owns the categorical model, the engine
// of the last run and the result store, opens and saves model files (*.kca)
// and learns of model changes through its change tracker.

#include <memory>

#include <wx/docview.h>

namespace plx {
class CChangeTracker_Doc;
class IModel_CAT;
class IPLX_Engine;
class IResultStore;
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
  // Save As that keeps model files visible to Open: a name typed without an
  // extension gets the template's "kca".
  bool SaveAs() override;

  std::shared_ptr<plx::IModel_CAT> GetModel() const { return model_; }
  std::shared_ptr<plx::IResultStore> GetResultStore() const { return results_; }
  std::shared_ptr<plx::IPLX_Engine> GetEngine() const { return engine_; }
  std::shared_ptr<plx::CChangeTracker_Doc> GetChangeTracker() const { return tracker_; }

 private:
  void MakeActive();

  std::shared_ptr<plx::IModel_CAT> model_;
  std::shared_ptr<plx::IPLX_Engine> engine_;
  std::shared_ptr<plx::IResultStore> results_;
  std::shared_ptr<plx::CChangeTracker_Doc> tracker_;
};

// The path a Save As writes: unchanged when its file name has an extension,
// otherwise followed by "." and the default extension.
wxString WithDefaultExtension(const wxString& path, const wxString& extension);
