/*
 * Runs the page where the user builds the list of input layers and picks the tables and the fixed
 * edge depth that go with them. The model holds the data: handlers change the batch, a text
 * parameter or an option, then redraw from the model. RefreshLayerList rebuilds the rows together
 * with refusals_, the reasons why layers cannot be analysed, and ends in UpdateControlStates,
 * which also shows the selected layer's details. Loading a batch file and emptying the list ask
 * first when there are layers to lose.
 */
#include "plx_gui/CPNL_InputsCategorical.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filepicker.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/Format.h"
#include "core/IChangeTracker.h"
#include "core/IIO_Services.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "plx_gui/CDLG_SelectInputLayer.h"
#include "plx_gui/NumericEditor.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"
#include "model/SettingFile.h"
#include "files/CGrd_Batch.h"

namespace plx {

namespace {

const char kBatchWildcard[] = "Patchlens batch files (*.kbt)|*.kbt|All Files (*.*)|*.*";
const wchar_t kNoDetail[] = L"- - -";

// The texts of the list, a line each.
std::wstring Lines(const MessageList& list) {
  // The line break goes before an entry only once there is text, so two entries "a" and "b" give
  // two lines with no blank one at either end. An empty list gives an empty string, which the
  // callers read as "not refused".
  std::wstring text;
  for (const MessageList::Entry& e : list.Entries()) text += (text.empty() ? L"" : L"\n") + e.text;
  return text;
}

}  // namespace

CPNL_InputsCategorical::~CPNL_InputsCategorical() { model_.reset(); }

void CPNL_InputsCategorical::SetModel(std::shared_ptr<IModel_CAT> model) { model_ = std::move(model); }

// Nothing is pending here, as the handlers write their changes to the model as they happen.
void CPNL_InputsCategorical::WriteToModel() {}

void CPNL_InputsCategorical::UpdateFromModel(IUpdateableWND*, std::int32_t) {
  if (!model_) return;
  m_PickFileClassDescriptors->SetPath(model_->GetStringValue(text::pclTABLE_PATH_CLASS_DESCRIPTORS, 0));
  m_PickFileEdgeContrast->SetPath(model_->GetStringValue(text::pclTABLE_PATH_EDGE_CONTRAST, 0));
  m_PickFileEdgeDepth->SetPath(model_->GetStringValue(text::pclTABLE_PATH_EDGE_DEPTH, 0));
  m_PickFileSimilarity->SetPath(model_->GetStringValue(text::pclTABLE_PATH_SIMILARITY, 0));
  RefreshLayerList();
}

void CPNL_InputsCategorical::RefreshLayerList() {
  // The column is made on the first refresh only; later ones find it there and just replace the
  // rows.
  if (m_ListInputs->GetColumnCount() == 0) {
    m_ListInputs->InsertColumn(0, "Layers", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    m_ListInputs->SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER);
  }
  // Rows and reasons are dropped together, because refusals_ is looked up by row number and would
  // otherwise describe layers of the former list.
  m_ListInputs->DeleteAllItems();
  refusals_.clear();
  if (model_) {
    auto batch = model_->GetBatch();
    IIO_Services& io = GetSession()->GetIOServices();
    // Count is the end of the index range and not a number of layers when FirstIndex is not zero;
    // the number is Count minus FirstIndex, as the questions to the user compute it.
    for (std::int32_t i = batch->FirstIndex(); i < batch->Count(); ++i) {
      const std::wstring reason = Lines(io.LayerRefusals(*batch->At(i)));
      // An image index of -1 gives the row no icon. InsertItem returns the row it made, or -1 on
      // failure, and such a layer gets neither item data nor a stored reason.
      const long row = m_ListInputs->InsertItem(i, batch->At(i)->GetNameExternal(),
                                                reason.empty() ? -1 : kRefusedLayerImage);
      if (row == -1) continue;
      m_ListInputs->SetItemData(row, i);
      if (!reason.empty()) m_ListInputs->SetItemTextColour(row, m_TxtLayerRefusal->GetForegroundColour());
      // The vector grows to reach this row, and an empty string marks a layer without a refusal.
      refusals_.resize(static_cast<std::size_t>(row) + 1);
      refusals_[static_cast<std::size_t>(row)] = reason;
    }
    // A column only as wide as its heading would cut every path short: it
    // takes the width of the longest path, never less than the heading's.
    if (batch->Count() > 0) {
      // The heading's width has to be measured before the column is fitted to its contents. With a
      // heading of 60 pixels, a longest path of 300 gives 300, while one of 40 falls back to 60.
      m_ListInputs->SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER);
      const int heading = m_ListInputs->GetColumnWidth(0);
      m_ListInputs->SetColumnWidth(0, wxLIST_AUTOSIZE);
      if (m_ListInputs->GetColumnWidth(0) < heading) m_ListInputs->SetColumnWidth(0, heading);
    }
  }
  // Deleting the rows also dropped the selection, so the buttons and the details must be brought
  // up to date, with or without a model.
  UpdateControlStates();
}

// Returns -1 when nothing is selected. Callers use the row directly as the batch index, so the
// list has to keep the order of the batch and must not be sorted on its own.
long CPNL_InputsCategorical::SelectedRow() const {
  return m_ListInputs->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CPNL_InputsCategorical::UpdateControlStates() {
  const bool selected = SelectedRow() != -1;
  m_BtnEditInput->Enable(selected);
  m_BtnRemoveInput->Enable(selected);
  const bool any = m_ListInputs->GetItemCount() > 0;
  m_BtnRemoveAllInput->Enable(any);
  m_BtnBatchSave->Enable(any);
  ShowLayerDetails();

  // The fixed depth and the edge depth table exclude each other: the option enables the value and
  // its button and disables the table picker, or the reverse. Without a model the table side is
  // enabled.
  const bool fixed = model_ && model_->IsOptionSet(option::pclEDGE_DEPTH_FIXED_USE, 0);
  const double depth = model_ ? model_->GetNumericValue(numeric::pclEDGE_DEPTH_FIXED_VAL, 0) : 0.0;
  m_BtnFixedEdgeDepthChange->Enable(fixed);
  m_ChkUseFixedDepthValue->SetValue(fixed);
  m_PickFileEdgeDepth->Enable(!fixed);
  m_TxtFixedDepthValue->Enable(fixed);
  // A negative depth means that none has been set: 2 shows as "2.00", -1 as "Not set". A NaN fails
  // the comparison and shows as "Not set" too.
  m_TxtFixedDepthValue->SetValue(depth >= 0 ? wxString(FormatText(L"%.2f", depth)) : wxString("Not set"));
  // The field is 60 pixels wide, too narrow for "Not set" or a large depth
  // on GTK: it widens to its text.
  const int needed =
      m_TxtFixedDepthValue->GetSizeFromTextSize(m_TxtFixedDepthValue->GetTextExtent(m_TxtFixedDepthValue->GetValue())).x;
  // The minimum width only grows. If it is 60 and the text needs 85, it becomes 85 and stays there
  // when a shorter text follows.
  if (needed > m_TxtFixedDepthValue->GetMinSize().x) {
    m_TxtFixedDepthValue->SetMinSize(wxSize(needed, -1));
    m_TxtFixedDepthValue->GetParent()->Layout();
  }
}

// The entry stays null when no row is selected, there is no model or the row lies past the end of
// the batch; each of these cases shows dashes and hides the refusal.
void CPNL_InputsCategorical::ShowLayerDetails() {
  const long row = SelectedRow();
  std::shared_ptr<ILayer_INFO<int>> entry;
  if (row != -1 && model_) {
    auto batch = model_->GetBatch();
    if (row < batch->Count()) entry = batch->At(static_cast<std::int32_t>(row));
  }
  if (!entry) {
    for (wxStaticText* value : {m_FileTypeName, m_FileRowCount, m_FileColCount, m_FileCellSize, m_FileBackgroundValue,
                                m_BandId, m_NoDataValue})
      value->SetLabel(kNoDetail);
    ShowRefusal(std::wstring());
    return;
  }
  // The size check is needed because refusals_ ends at the last row that was inserted
  // successfully.
  ShowRefusal(static_cast<std::size_t>(row) < refusals_.size() ? refusals_[static_cast<std::size_t>(row)]
                                                                : std::wstring());
  m_FileTypeName->SetLabel(entry->GetDriverName());
  m_FileRowCount->SetLabel(FormatText(L"%d", entry->GetRowCount()));
  m_FileColCount->SetLabel(FormatText(L"%d", entry->GetColCount()));
  m_FileCellSize->SetLabel(FormatText(L"%.2f", entry->GetCellSize()));
  m_FileBackgroundValue->SetLabel(FormatText(L"%d", entry->GetBackgroundValue()));
  m_BandId->SetLabel(FormatText(L"%d", entry->GetBand()));
  m_NoDataValue->SetLabel(FormatText(L"%d", entry->GetNoDataValue()));
}

void CPNL_InputsCategorical::ShowRefusal(const std::wstring& reason) {
  const bool shown = !reason.empty();
  // A field that is hidden and stays hidden needs no new layout, which spares the page a relayout
  // on each ordinary selection.
  if (!shown && !m_TxtLayerRefusal->IsShown()) return;
  // ChangeValue sets the text without sending a text event, unlike SetValue.
  m_TxtLayerRefusal->ChangeValue(shown ? wxString(L"This layer cannot be analysed:\n" + reason) : wxString());
  m_TxtLayerRefusal->Show(shown);
  wxWindow* page = m_TxtLayerRefusal->GetParent();
  page->Layout();
  // Showing or hiding the field changes the height of the content, so the scrollable area is
  // computed again after the layout.
  page->FitInside();
}

void CPNL_InputsCategorical::OnListInputsSelected(wxListEvent&) { UpdateControlStates(); }

void CPNL_InputsCategorical::OnBtnAddInputClick(wxCommandEvent&) {
  if (!model_) return;
  CDLG_SelectInputLayer dialog(nullptr, nullptr);
  // The layer is taken from the dialog only after OK, and even then it may be null, which counts
  // as a cancel.
  if (dialog.ShowModal() != wxID_OK || !dialog.m_layerInfo) return;
  // The batch refuses a file name already listed, and logs why.
  model_->GetBatch()->Add(dialog.m_layerInfo);
  RefreshLayerList();
}

void CPNL_InputsCategorical::OnBtnEditInputClick(wxCommandEvent&) {
  const long row = SelectedRow();
  if (row == -1 || !model_) return;
  auto batch = model_->GetBatch();
  if (row >= batch->Count()) return;
  auto entry = batch->At(static_cast<std::int32_t>(row));
  if (!entry) return;
  // Passing the present entry opens the dialog on that layer, where adding passes null. The batch
  // changes only through ReplaceAt, after OK.
  CDLG_SelectInputLayer dialog(nullptr, entry);
  if (dialog.ShowModal() != wxID_OK || !dialog.m_layerInfo) return;
  // Refused like Add when another entry has the new file name.
  batch->ReplaceAt(static_cast<std::int32_t>(row), dialog.m_layerInfo);
  RefreshLayerList();
}

void CPNL_InputsCategorical::OnBtnRemoveInputClick(wxCommandEvent&) {
  const long row = SelectedRow();
  if (row == -1 || !model_) return;
  auto batch = model_->GetBatch();
  if (row >= batch->Count()) return;
  batch->RemoveAt(static_cast<std::int32_t>(row));
  RefreshLayerList();
}

void CPNL_InputsCategorical::OnBtnRemoveAllInputClick(wxCommandEvent&) {
  if (!model_) return;
  auto batch = model_->GetBatch();
  // This has to be noted before Clear, since it decides both the question and the notification. A
  // list that was already empty is cleared without either.
  const bool had = batch->Count() > batch->FirstIndex();
  // A list the user built (sizes typed for text grids) is not thrown away
  // unasked, as an import in its place is not.
  if (had && !AskRemoveAll()) return;
  batch->Clear();
  // Clearing tells nobody: without this the document would close without
  // asking and the emptied list would be lost.
  if (had) GetChangeTracker()->NotifyChanged(true);
  RefreshLayerList();
}

void CPNL_InputsCategorical::OnBtnBatchSaveClick(wxCommandEvent&) {
  if (!model_) return;
  wxFileDialog dialog(nullptr, "Pick a target batch file", wxEmptyString, wxEmptyString, kBatchWildcard,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return;
  const wxString path = dialog.GetPath();
  // An empty path is reported and not handed to SaveFile.
  if (path.empty()) {
    LogError(L"Empty batch file name. Select a name and try saving again.");
    return;
  }
  model_->GetBatch()->SaveFile(path.ToStdWstring());
}

void CPNL_InputsCategorical::OnBtnBatchLoadClick(wxCommandEvent&) {
  if (!model_) return;
  wxFileDialog dialog(nullptr, "Pick a batch file", wxEmptyString, wxEmptyString, kBatchWildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  // Read aside first: a file without one valid line must not empty the list
  // the user has (the reader logs each line it skips).
  auto read = CreateGrd_Batch();
  // A failed load ends here with the user's batch untouched, since the lines went into a separate
  // batch.
  if (read->LoadFile(dialog.GetPath().ToStdWstring(), false) != STATUS_OK) return;
  if (read->Count() == 0) {
    LogError(FormatText(L"No input layer could be read from the batch file %s; the batch list is left as it was.",
                        dialog.GetPath().ToStdWstring()));
    RefreshLayerList();
    return;
  }
  auto batch = model_->GetBatch();
  // A list the user built (sizes typed for text grids) is not thrown away
  // unasked.
  if (batch->Count() > batch->FirstIndex()) {
    // With three layers listed and two read, Replace leaves the two, while Append adds them to the
    // three and gives five unless Add refuses one. The answer wxID_NO means append and needs no
    // branch of its own.
    const int answer = AskReplaceOrAppend(dialog.GetPath(), read->Count() - read->FirstIndex());
    if (answer == wxID_CANCEL) return;
    if (answer == wxID_YES) batch->Clear();
  }
  // Each Add tells the change tracker, so the imported list marks the
  // document modified; Add refuses (and logs) a layer already listed.
  for (std::int32_t i = read->FirstIndex(); i < read->Count(); ++i) batch->Add(read->At(i));
  RefreshLayerList();
}

// Returns wxID_YES for replace, wxID_NO for append and wxID_CANCEL for anything else, so closing
// the dialog some other way never changes the list. model_ must be set; the caller has checked it.
int CPNL_InputsCategorical::AskReplaceOrAppend(const wxString& file, std::int32_t count) const {
  const std::int32_t listed = model_->GetBatch()->Count() - model_->GetBatch()->FirstIndex();
  wxMessageDialog ask(nullptr,
                      wxString(FormatText(L"The batch list holds %d layer%s. Replace them with the %d layer%s of %s, "
                                          L"or append those to the list?",
                                          listed, listed == 1 ? L"" : L"s", count, count == 1 ? L"" : L"s",
                                          file.ToStdWstring())),
                      "Message", wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
  ask.SetYesNoCancelLabels("Replace", "Append", "Cancel");
  const int answer = ask.ShowModal();
  return answer == wxID_YES || answer == wxID_NO ? answer : wxID_CANCEL;
}

// Uses model_ unchecked, so the caller must have made sure there is one.
bool CPNL_InputsCategorical::AskRemoveAll() const {
  const std::int32_t listed = model_->GetBatch()->Count() - model_->GetBatch()->FirstIndex();
  wxMessageDialog ask(nullptr,
                      wxString(FormatText(L"The batch list holds %d layer%s. Remove %s from the list?", listed,
                                          listed == 1 ? L"" : L"s", listed == 1 ? L"it" : L"them all")),
                      "Message", wxOK | wxCANCEL | wxICON_QUESTION | wxCENTRE);
  ask.SetOKCancelLabels("Remove all", "Cancel");
  return ask.ShowModal() == wxID_OK;
}

// An empty path clears the setting. The whole page is then reloaded, so the pickers show what the
// model holds, and the layer list is rebuilt, which tests the layers for refusals again.
void CPNL_InputsCategorical::SetTablePath(std::int32_t textId, const wxString& path) {
  if (!model_) return;
  model_->PutString(textId, path.ToStdWstring());
  UpdateFromModel(nullptr, UPDATE_HINT_ALL);
}

// By now the picker already shows the new file, so a refused one has to be replaced by the stored
// path or the page would disagree with the model. A parameter without a declaration is stored
// unchecked.
void CPNL_InputsCategorical::PickTable(std::int32_t textId, wxFilePickerCtrl* picker) {
  if (!model_) return;
  const std::wstring path = picker->GetPath().ToStdWstring();
  const SettingDeclaration* setting = FindSetting(textId);
  const std::wstring refused = setting ? SettingFileRefusal(*setting, path) : std::wstring();
  if (!refused.empty()) {
    ShowEntryError(refused);
    picker->SetPath(model_->GetStringValue(textId, 0));
    return;
  }
  SetTablePath(textId, path);
}

void CPNL_InputsCategorical::OnPickFileClassDescriptorsChanged(wxFileDirPickerEvent&) {
  PickTable(text::pclTABLE_PATH_CLASS_DESCRIPTORS, m_PickFileClassDescriptors);
}
// The clear buttons go straight to SetTablePath, as there is no file to check.
void CPNL_InputsCategorical::OnBtnClearClassDescriptorsTableClick(wxCommandEvent&) {
  SetTablePath(text::pclTABLE_PATH_CLASS_DESCRIPTORS, wxEmptyString);
}
void CPNL_InputsCategorical::OnPickFileEdgeDepthChanged(wxFileDirPickerEvent&) {
  PickTable(text::pclTABLE_PATH_EDGE_DEPTH, m_PickFileEdgeDepth);
}
void CPNL_InputsCategorical::OnBtnClearEdgeDepthTableClick(wxCommandEvent&) {
  SetTablePath(text::pclTABLE_PATH_EDGE_DEPTH, wxEmptyString);
}
void CPNL_InputsCategorical::OnPickFileEdgeContrastChanged(wxFileDirPickerEvent&) {
  PickTable(text::pclTABLE_PATH_EDGE_CONTRAST, m_PickFileEdgeContrast);
}
void CPNL_InputsCategorical::OnBtnClearEdgeContrastTableClick(wxCommandEvent&) {
  SetTablePath(text::pclTABLE_PATH_EDGE_CONTRAST, wxEmptyString);
}
void CPNL_InputsCategorical::OnPickFileSimilarityChanged(wxFileDirPickerEvent&) {
  PickTable(text::pclTABLE_PATH_SIMILARITY, m_PickFileSimilarity);
}
void CPNL_InputsCategorical::OnBtnClearSimilarityTableClick(wxCommandEvent&) {
  SetTablePath(text::pclTABLE_PATH_SIMILARITY, wxEmptyString);
}

void CPNL_InputsCategorical::OnChkUseFixedDepthValueClick(wxCommandEvent&) {
  if (!model_) return;
  // Only the option changes. The depth and the table path both stay stored, so switching back
  // brings the former choice up again.
  model_->PutOption(option::pclEDGE_DEPTH_FIXED_USE, m_ChkUseFixedDepthValue->GetValue());
  UpdateControlStates();
}

void CPNL_InputsCategorical::OnBtnFixedEdgeDepthChangeClick(wxCommandEvent&) {
  if (!model_) return;
  const double old = model_->GetNumericValue(numeric::pclEDGE_DEPTH_FIXED_VAL, 0);
  // A depth that is not set opens the dialog with an empty field and not with the negative number
  // that marks it.
  const wxString shown = old >= 0 ? wxString(FormatText(L"%.2f", old)) : wxString();
  // The rule of the setting refuses a negative depth as it is typed.
  const EditedNumber edit =
      EditNumberInDialog(this, wxEmptyString, shown, "Wrong entry for fixed Edge Depth value: please try again",
                         ParseTypedNumber, numeric::pclEDGE_DEPTH_FIXED_VAL);
  // Any outcome but Entered leaves the model alone. Entering the stored number again writes
  // nothing either, so that is no change.
  if (edit.outcome != NumberEdit::Entered) return;
  if (edit.value == old) return;  // a NaN on either side compares unequal: it is written
  model_->PutNumeric(numeric::pclEDGE_DEPTH_FIXED_VAL, edit.value);
  UpdateControlStates();
}

}  // namespace plx
