#pragma once
// The view of the categorical document. While a document is open it fills
// the main frame: an outer splitter with the options notebook on the left
// and, on the right, an inner splitter with the metrics toolbook (the cell,
// patch, class and landscape metrics notebooks) above the outputs notebook,
// whose "Activity log" page shows everything logged meanwhile. It is the
// root of the tree of settings windows: it hands them the document's model,
// reloads them and has them write into the model before a run. The
// toolbook's last page is the results browser, rebuilt after every run.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/docview.h>

#include "plx_gui/IUpdateableWND.h"

class CPLX_DocCategorical;
class CPLX_MainFrame;
class CPLX_NotebookOptionsCategorical;
class CPLX_SettingsNotebook;
class wxLog;
class wxLogTextCtrl;
class wxNotebook;
class wxSplitterWindow;
class wxTextCtrl;
class wxToolbook;

namespace plx {
class CPNL_ResultsTreeCategorical;
}

class CPLX_ViewCategorical : public wxView, public plx::IUpdateableWND {
  wxDECLARE_DYNAMIC_CLASS(CPLX_ViewCategorical);
  wxDECLARE_EVENT_TABLE();

 public:
  CPLX_ViewCategorical();
  ~CPLX_ViewCategorical() override;

  void OnDraw(wxDC* dc) override;
  // Hands the document's current model to the whole tree and reloads it.
  void OnUpdate(wxView* sender, wxObject* hint) override;
  // Builds the window tree; always true.
  bool OnCreate(wxDocument* doc, long flags) override;
  // Puts the frame's start panel back; never vetoes.
  bool OnClose(bool deleteWindow) override;

  // The Analysis menu's page commands: each brings its level's metrics
  // notebook (or the results page) to the front of the toolbook.
  virtual void OnChoosePatchMetrics(wxCommandEvent& event);
  virtual void OnChooseClassMetrics(wxCommandEvent& event);
  virtual void OnChooseLandscapeMetrics(wxCommandEvent& event);
  virtual void OnViewResults(wxCommandEvent& event);
  virtual void OnShowResultsTree(wxCommandEvent& event);
  // Has every settings window write its controls into the model, runs the
  // document's analysis and rebuilds the results tree, whatever the run's
  // outcome.
  void OnRun(wxCommandEvent& event);

  // IUpdateableWND: the view forwards to its children in order, handing
  // itself down as the root.
  void UpdateFromModel(plx::IUpdateableWND* root, std::int32_t hint) override;
  void WriteToModel() override;
  void SetModel(std::shared_ptr<plx::IModel_CAT> model) override;

  wxToolbook* CreateMetricsToolbook(wxWindow* parent);
  wxNotebook* CreateOutputsNotebook(wxWindow* parent);

  wxTextCtrl* GetActivityLog() const { return activity_log_; }
  CPLX_NotebookOptionsCategorical* GetOptionsNotebook() const { return options_; }
  wxToolbook* GetMetricsToolbook() const { return metrics_; }
  plx::CPNL_ResultsTreeCategorical* GetResultsTree() const { return results_; }
  const std::vector<plx::IUpdateableWND*>& GetChildren() const { return children_; }

 private:
  void RetireLogTarget();
  // Shows the toolbook page that holds window; nothing when either is absent.
  void ShowMetricsPage(wxWindow* window);
  CPLX_SettingsNotebook* AddMetricsNotebook(wxToolbook* toolbook, CPLX_SettingsNotebook* notebook, wxWindowID id,
                                            const char* name, const char* label, int picture, bool select);

  CPLX_MainFrame* main_frame_ = nullptr;
  CPLX_DocCategorical* document_ = nullptr;
  wxLog* previous_target_ = nullptr;
  wxLogTextCtrl* log_target_ = nullptr;
  bool log_installed_ = false;
  wxSplitterWindow* outer_splitter_ = nullptr;
  wxSplitterWindow* inner_splitter_ = nullptr;
  CPLX_NotebookOptionsCategorical* options_ = nullptr;
  wxToolbook* metrics_ = nullptr;
  CPLX_SettingsNotebook* patch_ = nullptr;
  CPLX_SettingsNotebook* class_ = nullptr;
  CPLX_SettingsNotebook* landscape_ = nullptr;
  plx::CPNL_ResultsTreeCategorical* results_ = nullptr;
  wxNotebook* outputs_ = nullptr;
  wxTextCtrl* activity_log_ = nullptr;
  std::vector<plx::IUpdateableWND*> children_;
};
