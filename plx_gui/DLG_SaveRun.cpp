#include "plx_gui/DLG_SaveRun.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/RunResultFiles.h"
#include "analysis/engines/results/SampleTable.h"
#include "core/Format.h"
#include "core/IActiveModel.h"
#include "core/ILog.h"
#include "core/IModel_CAT.h"
#include "core/ISession.h"
#include "core/OutputFolder.h"
#include "core/PathText.h"
#include "core/PlxConstants.h"
#include "files/COutputFileSet.h"
#include "model/PlxIds.h"
#include "plx_gui/ResultsTreeItemData.h"

namespace plx {

namespace {

const wchar_t* const kNotSelected = L"NOT SELECTED";
const wchar_t* const kNoSamples = L"none: the sets checked have no samples";

std::wstring& RememberedFolder() {
  static std::wstring folder;
  return folder;
}

// The file name (no folder) of the save's file with that extension.
wxString FileNameFor(const std::wstring& base, const wchar_t* extension) {
  return wxString(FileNameText(ReplaceExtensionText(base, extension)));
}

}  // namespace

std::wstring CDLG_SaveRun::GetRememberedFolder() { return RememberedFolder(); }

CDLG_SaveRun::Outcome CDLG_SaveRun::SaveRun(wxWindow* parent, const std::shared_ptr<IResultStore>& store, int runId) {
  if (!store) return Outcome::Cancelled;
  CDLG_SaveRun dialog(parent);
  dialog.SetRunId(runId);
  dialog.SetResultStore(store);
  if (dialog.ShowModal() != wxID_OK) return Outcome::Cancelled;
  std::shared_ptr<CPathMaker> maker = dialog.GetPathMaker();
  if (!maker) return Outcome::Cancelled;
  wxLogMessage("Saving: %s", RunItemText(runId));
  std::int32_t gridsLeftOut = 0;
  std::wstring movedAside;
  const bool saved = store->ExportPatchIdFiles(*maker, gridsLeftOut, movedAside);
  // The save's end line, as a run's save ends its run's line: what is in
  // place, and what is not. A save that fell short says so in a box too, so
  // the closed dialog does not pass for a whole save.
  std::wstring line;
  std::uint32_t level = LOG_INFO;
  if (!saved) {
    line = FormatText(L"The results of %s were not saved (they stay in the results tree, unsaved).",
                      RunItemText(runId).ToStdWstring());
    level = LOG_ERROR;
  } else if (gridsLeftOut > 0) {
    line = SavedLine(maker->GetBasePath(), movedAside) +
           (gridsLeftOut == 1
                ? std::wstring(L"; 1 patch ID grid for the .pid folder of the saved results was not written.")
                : FormatText(L"; %d patch ID grids for the .pid folder of the saved results were not written.",
                             gridsLeftOut));
    level = LOG_WARNING;
  } else {
    line = SavedLine(maker->GetBasePath(), movedAside) + L".";
  }
  Log(level, line);
  if (level != LOG_INFO) {
    wxMessageDialog told(parent, wxString(line), "Saving run results",
                         wxOK | wxCENTRE | (saved ? wxICON_WARNING : wxICON_ERROR));
    told.ShowModal();
  }
  return saved ? Outcome::Saved : Outcome::Failed;
}

CDLG_SaveRun::CDLG_SaveRun(wxWindow* parent)
    : CDLG_SaveRunBASE(parent, ID_CDLG_SAVERUNBASE, wxGetTranslation("Saving run results"), wxDefaultPosition,
                       wxSize(350, -1), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL) {
  // Enter in either field presses "Save".
  m_Ok->SetDefault();
}

CDLG_SaveRun::~CDLG_SaveRun() {
  path_maker_.reset();
  store_.reset();
}

void CDLG_SaveRun::OnInitDialog(wxInitDialogEvent&) {
  TransferDataToWindow();
  UpdateWindowUI(wxUPDATE_UI_RECURSE);
  m_DirpickOutputFolder->SetPath(wxString(StartFolder()));
  path_maker_ = std::make_shared<CPathMaker>(m_DirpickOutputFolder->GetPath().ToStdWstring(),
                                             m_TxtBasename->GetValue().ToStdWstring());
  m_Checklistbox->Clear();
  bool anyGrid = false;
  if (store_) {
    for (const auto& set : store_->GetByRun(run_id_)) {
      const int line = m_Checklistbox->Append(wxString(set->GetName()), static_cast<void*>(set.get()));
      m_Checklistbox->Check(line, true);
      anyGrid = anyGrid || set->GetPatchIdInfo() != nullptr;
    }
  }
  OfferChoice(m_ChkPid, anyGrid, "This run has no patch ID grids to save.");
  OfferChoice(m_ChkAdj, store_ && store_->HasAdjacency(run_id_), "This run has no adjacency table to save.");
  m_Checklistbox->Bind(wxEVT_CHECKLISTBOX, &CDLG_SaveRun::OnCheckListToggle, this);
  // Without this the labels would show the form's "out.*" whatever is
  // taken, and "Save" pressed at once would save an empty list.
  UpdateFileNames();
}

void CDLG_SaveRun::OnDirpickOutputFolderChanged(wxFileDirPickerEvent&) { UpdateFileNames(); }
void CDLG_SaveRun::OnTxtBasenameUpdated(wxCommandEvent&) { UpdateFileNames(); }
void CDLG_SaveRun::OnChkPidClick(wxCommandEvent&) { UpdateFileNames(); }
void CDLG_SaveRun::OnChkAdjClick(wxCommandEvent&) { UpdateFileNames(); }
void CDLG_SaveRun::OnOkClick(wxCommandEvent& event) {
  UpdateFileNames();
  const std::wstring why = WhyFolderCannotBeWritten(folder_);
  if (why.empty()) {
    event.Skip();
    return;
  }
  // A folder that cannot take the files keeps the dialog open, with what was
  // typed, and says why beside the folder.
  refused_folder_ = folder_;
  ShowFolderProblem(FormatText(L"The folder '%s' %s.", folder_, why));
}

void CDLG_SaveRun::OnCancelClick(wxCommandEvent& event) { event.Skip(); }

void CDLG_SaveRun::ShowFolderProblem(const std::wstring& text) {
  m_StaticFolderProblem->SetLabelText(text);
  // As wide as the folder row: a long path wraps instead of widening the
  // dialog.
  m_StaticFolderProblem->Wrap(m_DirpickOutputFolder->GetContainingSizer()->GetSize().GetWidth());
  m_StaticFolderProblem->Show(!text.empty());
  GrowToFit();
}

std::wstring CDLG_SaveRun::StartFolder() {
  // The folder the automatic save writes into, where the user looks for
  // results; the folder of the last dialog when the model names none.
  const auto session = GetSession();
  const auto model = session ? session->GetActiveModel().GetModel() : nullptr;
  const std::wstring base =
      model ? ResolveOutputBase(model->GetStringValue(text::OUTPUT_FOLDER_PATH, 0)) : std::wstring();
  if (!base.empty()) {
    const std::wstring folder = ParentPathText(base);
    if (WhyFolderCannotBeWritten(folder).empty()) return folder;
  }
  return RememberedFolder();
}

void CDLG_SaveRun::OfferChoice(wxCheckBox* box, bool available, const wxString& missing) {
  box->SetValue(available);
  box->Enable(available);
  if (available)
    box->UnsetToolTip();
  else
    box->SetToolTip(missing);
}

int CDLG_SaveRun::CountChecked() const {
  int count = 0;
  for (unsigned int i = 0; i < m_Checklistbox->GetCount(); ++i) {
    if (m_Checklistbox->IsChecked(i)) ++count;
  }
  return count;
}

void CDLG_SaveRun::UpdateFileNames() {
  if (!path_maker_) return;  // not initialised yet
  folder_ = m_DirpickOutputFolder->GetPath().ToStdWstring();
  base_name_ = m_TxtBasename->GetValue().ToStdWstring();
  RememberedFolder() = folder_;
  path_maker_->SetPath(folder_, base_name_);
  const std::wstring base = path_maker_->GetBasePath();

  m_StaticPatch->SetLabelText(FileNameFor(base, L"patch"));
  m_StaticClass->SetLabelText(FileNameFor(base, L"class"));
  m_StaticLand->SetLabelText(FileNameFor(base, L"land"));
  const bool pid = m_ChkPid->GetValue();
  m_Statictext->SetLabelText(pid ? FileNameFor(base, L"pid") : wxString(kNotSelected));
  path_maker_->SetSavePatchIds(pid);
  const bool adj = m_ChkAdj->GetValue();
  m_StaticAdj->SetLabelText(adj ? FileNameFor(base, L"adj") : wxString(kNotSelected));
  path_maker_->SetSaveAdjacency(adj);

  path_maker_->ClearItems();
  std::vector<IResultsetSTD*> checked;
  for (unsigned int i = 0; i < m_Checklistbox->GetCount(); ++i) {
    if (!m_Checklistbox->IsChecked(i)) continue;
    checked.push_back(static_cast<IResultsetSTD*>(m_Checklistbox->GetClientData(i)));
    path_maker_->AddItem(checked.back());
  }
  // The save writes the table of the samples whenever a checked set has a
  // place, and moves an earlier one aside: the label names it then.
  m_StaticSample->SetLabelText(HasSamplePlaces(checked) ? FileNameFor(base, L"sample")
                                                        : wxString(kNoSamples));
  // Without a folder the files would land wherever the program was started;
  // without a base name they would be named by their extensions alone.
  m_Ok->Enable(!folder_.empty() && !base_name_.empty() && CountChecked() > 0);
  // A folder changed since "Save" was refused is judged again at the next.
  if (m_StaticFolderProblem->IsShown() && folder_ != refused_folder_) ShowFolderProblem(std::wstring());
  GrowToFit();
}

void CDLG_SaveRun::GrowToFit() {
  // Longer names get their room: the dialog grows when it must and never
  // shrinks below what the user made it.
  const wxSize fit = GetSizer()->ComputeFittingWindowSize(this);
  const wxSize now = GetSize();
  if (fit.x > now.x || fit.y > now.y) {
    SetSize(wxSize(std::max(fit.x, now.x), std::max(fit.y, now.y)));
    // Grown to the right only, it could leave the screen.
    Centre(wxBOTH);
  }
  Layout();
}

void CDLG_SaveRun::OnCheckListToggle(wxCommandEvent& event) {
  const int count = CountChecked();
  UpdateFileNames();
  wxLogMessage("Checked count updated: %d", count);
  event.Skip();
}

}  // namespace plx
