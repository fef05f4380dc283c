/*
 * Builds the window tree of an open document inside the main frame and drives it from menu
 * commands and document updates. OnCreate makes the splitters, the settings notebooks, the results
 * page and the log, and redirects wxLog to that log; OnClose undoes this before the windows go.
 * The settings notebooks are also listed in children_, through which models, reloads and
 * write-backs pass. A run goes from the controls to the model, then through the document's
 * analysis to the results tree.
 */
#include "plx_gui/CPLX_ViewCategorical.h"

#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbook.h>
#include <wx/utils.h>

#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "plx_gui/ActivityLogTarget.h"
#include "plx_gui/CPLX_App.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/CPLX_NotebookCell.h"
#include "plx_gui/CPLX_NotebookClass.h"
#include "plx_gui/CPLX_NotebookLandscapeCategorical.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_NotebookPatch.h"
#include "plx_gui/DefaultSash.h"
#include "plx_gui/PLX_Ids.h"
#include "plx_gui/PNL_ResultsTreeCategorical.h"
#include "plx_gui/ToolbookPictures.h"

#include "plx_gui/images/logsheet_n16.xpm"

using namespace plx_ids;

namespace {
// The options pane's width and the outputs pane's height until the user
// moves their sashes.
constexpr int kOptionsWidth = 475;
constexpr int kOutputsHeight = 250;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CPLX_ViewCategorical, wxView);

wxBEGIN_EVENT_TABLE(CPLX_ViewCategorical, wxView)
  EVT_MENU(ID_MENU_RUN, CPLX_ViewCategorical::OnRun)
  EVT_MENU(ID_MENU_PATCH_METRICS, CPLX_ViewCategorical::OnChoosePatchMetrics)
  EVT_MENU(ID_MENU_CLASS_METRICS, CPLX_ViewCategorical::OnChooseClassMetrics)
  EVT_MENU(ID_MENU_LANDSCAPE_METRICS, CPLX_ViewCategorical::OnChooseLandscapeMetrics)
  EVT_MENU(ID_MENU_VIEW_RESULTS, CPLX_ViewCategorical::OnViewResults)
  EVT_MENU(ID_SHOW_RESULTS_TREE, CPLX_ViewCategorical::OnShowResultsTree)
wxEND_EVENT_TABLE()

CPLX_ViewCategorical::CPLX_ViewCategorical() = default;

// Covers a view that is deleted without OnClose; after OnClose this call does nothing.
CPLX_ViewCategorical::~CPLX_ViewCategorical() { RetireLogTarget(); }

void CPLX_ViewCategorical::RetireLogTarget() {
  // The flag, not previous_target_, tells whether there is anything to undo, since the earlier
  // target may itself have been null.
  if (!log_installed_) return;
  log_installed_ = false;
  // The old target goes back first, so wxLog never holds a pointer to a deleted one.
  // SetActiveTarget deletes nothing, so the view must delete its own target.
  wxLog::SetActiveTarget(previous_target_);
  delete log_target_;
  log_target_ = nullptr;
  previous_target_ = nullptr;
}

void CPLX_ViewCategorical::OnDraw(wxDC*) {}

bool CPLX_ViewCategorical::OnCreate(wxDocument* doc, long) {
  wxBusyCursor busy;
  main_frame_ = GetPLXApp().GetMainFrame();
  // Null for a document of another class. The windows are then still built, with a null model and
  // result store, and OnRun skips the analysis.
  document_ = wxDynamicCast(doc, CPLX_DocCategorical);
  // Without a frame the view has no windows: children_ stays empty and the page commands find no
  // toolbook. Returning before Freeze also keeps Freeze and Thaw paired.
  if (main_frame_ == nullptr) return true;
  main_frame_->Freeze();
  SetFrame(main_frame_);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // Passing true deletes the frame's previous sizer.
  main_frame_->SetSizer(sizer, true);

  outer_splitter_ = new wxSplitterWindow(main_frame_, ID_SPLITTER_OUTER, wxPoint(0, 0), main_frame_->GetClientSize(),
                                         wxSP_3DSASH, "ID_SPLITTER_WINDOW");
  // With gravity 0.0 a resize of the splitter goes to the second pane, and the left one keeps its
  // width.
  outer_splitter_->SetSashGravity(0.0);
  outer_splitter_->SetMinimumPaneSize(150);
  inner_splitter_ = new wxSplitterWindow(outer_splitter_, ID_SPLITTER_INNER, wxPoint(0, 0), wxSize(400, 400),
                                         wxSP_3DSASH, "ID_SPLITTER_WINDOW");
  inner_splitter_->SetSashGravity(0.0);
  inner_splitter_->SetMinimumPaneSize(150);
  main_frame_->SetCentralWindow(outer_splitter_);

  options_ = new CPLX_NotebookOptionsCategorical();
  // The model has to be set before Create, which makes the pages with whatever model the notebook
  // holds.
  options_->SetModel(document_ ? document_->GetModel() : nullptr);
  options_->Create(outer_splitter_, ID_NOTEBOOK_OPTIONS_CATEGORICAL, wxDefaultPosition, wxDefaultSize, 0);
  // Must follow Create, which ends by giving the notebook its own name.
  options_->SetName("ID_NOTEBOOK_OPTIONS_CATEGORICAL");
  children_.push_back(options_);
  metrics_ = CreateMetricsToolbook(inner_splitter_);
  outputs_ = CreateOutputsNotebook(inner_splitter_);
  // The options have no minimum width: the sash moves both ways, and the
  // results grids on the right get the room the user gives them. Their
  // pages scroll where the pane is narrower than they are.
  outer_splitter_->SplitVertically(options_, inner_splitter_, kOptionsWidth);
  // A negative position counts from the bottom: in a splitter 700 pixels high, -250 puts the sash
  // at 450 and leaves the outputs about 250.
  inner_splitter_->SplitHorizontally(metrics_, outputs_, -kOutputsHeight);
  KeepDefaultSash(outer_splitter_, kOptionsWidth);
  KeepDefaultSash(inner_splitter_, -kOutputsHeight);

  sizer->Add(outer_splitter_, 1, wxEXPAND, 0);
  // Makes this the document manager's current view, which is how menu commands sent to the frame
  // reach the event table above.
  Activate(true);
  // Laid out, not fitted: fitting would make the frame's size now (the
  // outer splitter is created at it) its minimum, and a maximised frame
  // could never be made smaller again.
  main_frame_->Layout();
  main_frame_->Thaw();
  return true;
}

wxToolbook* CPLX_ViewCategorical::CreateMetricsToolbook(wxWindow* parent) {
  auto* toolbook = new wxToolbook(parent, ID_NOTEBOOK_RIGHT, wxDefaultPosition, wxDefaultSize, wxBK_LEFT, "");
  toolbook->AssignImageList(CreateMetricsToolbookPictures());
  toolbook->SetName("ID_NOTEBOOK_RIGHT");
  // The number after the label is an index into the image list, not the page position: this page
  // comes first but uses picture 3. The notebook's pointer is not stored because no menu command
  // selects it; reloads still reach it through children_.
  AddMetricsNotebook(toolbook, new CPLX_NotebookCell(), ID_NOTEBOOK_CELL, "ID_NOTEBOOK_CELL", "Cell metrics", 3,
                     false);
  // Added second but selected, so the toolbook opens on the patch metrics.
  patch_ = AddMetricsNotebook(toolbook, new CPLX_NotebookPatch(), ID_NOTEBOOK_PATCH, "ID_NOTEBOOK_PATCH",
                              "Patch metrics", 0, true);
  class_ = AddMetricsNotebook(toolbook, new CPLX_NotebookClass(), ID_NOTEBOOK_CLASS, "ID_NOTEBOOK_CLASS",
                              "Class metrics", 1, false);
  landscape_ = AddMetricsNotebook(toolbook, new CPLX_NotebookLandscapeCategorical(), ID_NOTEBOOK_LANDSCAPE,
                                  "ID_NOTEBOOK_LANDSCAPE", "Landscape metrics", 2, false);
  // Not added to children_: it works from the result store instead of the model, and OnRun
  // refreshes it directly.
  results_ = new plx::CPNL_ResultsTreeCategorical(toolbook);
  results_->SetResultStore(document_ ? document_->GetResultStore() : nullptr);
  toolbook->AddPage(results_, "Results (tree)", false, 7);
  return toolbook;
}

CPLX_SettingsNotebook* CPLX_ViewCategorical::AddMetricsNotebook(wxToolbook* toolbook, CPLX_SettingsNotebook* notebook,
                                                                wxWindowID id, const char* name, const char* label,
                                                                int picture, bool select) {
  notebook->SetModel(document_ ? document_->GetModel() : nullptr);
  notebook->Create(toolbook, id, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
  notebook->SetName(name);
  children_.push_back(notebook);
  // The page labels are shown as written, untranslated.
  toolbook->AddPage(notebook, label, select, picture);
  return notebook;
}

wxNotebook* CPLX_ViewCategorical::CreateOutputsNotebook(wxWindow* parent) {
  auto* notebook = new wxNotebook(parent, ID_NOTEBOOK_OUTPUTS, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  auto* images = new wxImageList(16, 16, true, 1);
  images->Add(wxBitmap(logsheet_n16_xpm));
  // The notebook takes ownership of the image list. The list must be in place before a page refers
  // to picture 0.
  notebook->AssignImageList(images);
  notebook->SetName("ID_NOTEBOOK_OUTPUTS");

  activity_log_ = new wxTextCtrl(notebook, ID_TEXTCTRL_LOGGER, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE, wxDefaultValidator, "ID_TEXTCTRL_LOGGER");
  activity_log_->SetEditable(false);
  notebook->AddPage(activity_log_, wxGetTranslation("Activity log"), false, 0);

  log_target_ = new ActivityLogTarget(activity_log_);
  // Returns the target that was active until now; it is kept so that RetireLogTarget can put it
  // back.
  previous_target_ = wxLog::SetActiveTarget(log_target_);
  log_installed_ = true;
  wxLog::SetTimestamp("%c");

  // The lines of the documents before this one stay above its welcome.
  const wxString earlier = main_frame_ != nullptr ? main_frame_->TakeActivityLog() : wxString();
  // SetValue replaces the whole text, so the session line below has to be logged after it. With
  // "A\n" kept from the last view, the log starts with that line and the welcome follows on the
  // next.
  activity_log_->SetValue(earlier + wxGetTranslation("Welcome to ") + wxString(plx::MAIN_FRAME_TITLE) +
                          wxGetTranslation(" !") + "\n");
  activity_log_->ShowPosition(activity_log_->GetLastPosition());
  plx::Log(plx::LOG_INFO, L"Categorical analysis session started.");
  return notebook;
}

void CPLX_ViewCategorical::OnUpdate(wxView*, wxObject*) {
  if (document_ == nullptr) return;
  // The document may hold a different model by now, so the tree gets it before it reloads; the
  // other way round would show the old model's values.
  SetModel(document_->GetModel());
  UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
}

bool CPLX_ViewCategorical::OnClose(bool) {
  // The Activity log goes with the window tree: hand the log back first so
  // nothing is written to a destroyed control. Its text stays with the frame
  // for the next view.
  RetireLogTarget();
  if (main_frame_ != nullptr && activity_log_ != nullptr) main_frame_->KeepActivityLog(activity_log_->GetValue());
  // Destroys the splitters and everything in them, including the log control, so its text had to
  // be read before this.
  if (main_frame_ != nullptr) main_frame_->ShowStartPanel();
  // The windows are gone with the tree: nothing may reach them any more.
  children_.clear();
  // Null pointers turn later commands into no-ops: ShowMetricsPage returns early and OnRun leaves
  // out the rebuild.
  outer_splitter_ = nullptr;
  inner_splitter_ = nullptr;
  options_ = nullptr;
  metrics_ = nullptr;
  patch_ = class_ = landscape_ = nullptr;
  results_ = nullptr;
  outputs_ = nullptr;
  activity_log_ = nullptr;
  return true;
}

void CPLX_ViewCategorical::OnRun(wxCommandEvent&) {
  // The panels write most changes at once; this catches what they keep.
  WriteToModel();
  // Comes after the write-back so that the run uses what the controls show, and before the rebuild
  // so that the tree shows this run's results.
  if (document_ != nullptr) document_->RunAnalysis();
  if (results_ != nullptr) results_->RebuildTree();
}

void CPLX_ViewCategorical::ShowMetricsPage(wxWindow* window) {
  if (metrics_ == nullptr || window == nullptr) return;
  // Looks the page up by window, so the commands do not depend on page order. For patch_, added
  // second, this gives 1.
  const int page = metrics_->FindPage(window);
  if (page != wxNOT_FOUND) metrics_->SetSelection(page);
}

void CPLX_ViewCategorical::OnChoosePatchMetrics(wxCommandEvent&) { ShowMetricsPage(patch_); }
void CPLX_ViewCategorical::OnChooseClassMetrics(wxCommandEvent&) { ShowMetricsPage(class_); }
void CPLX_ViewCategorical::OnChooseLandscapeMetrics(wxCommandEvent&) { ShowMetricsPage(landscape_); }
// This command and the next one have separate ids but open the same page.
void CPLX_ViewCategorical::OnViewResults(wxCommandEvent&) { ShowMetricsPage(results_); }
void CPLX_ViewCategorical::OnShowResultsTree(wxCommandEvent&) { ShowMetricsPage(results_); }

void CPLX_ViewCategorical::UpdateFromModel(plx::IUpdateableWND*, std::int32_t hint) {
  // The root passed in is ignored: children get this view instead, even when OnUpdate passes null.
  for (plx::IUpdateableWND* child : children_) child->UpdateFromModel(this, hint);
}

void CPLX_ViewCategorical::WriteToModel() {
  for (plx::IUpdateableWND* child : children_) child->WriteToModel();
}

void CPLX_ViewCategorical::SetModel(std::shared_ptr<plx::IModel_CAT> model) {
  // The notebooks share ownership, so a replaced model stays alive at least until the last of them
  // has been given the new one.
  for (plx::IUpdateableWND* child : children_) child->SetModel(model);
}
