#include "plx_gui/CDLG_SelectInputLayer.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/CLayer_INFO.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ISession.h"
#include "core/IInputPallette.h"
#include "core/IUI.h"
#include "core/LayerRefusals.h"

namespace plx {

namespace {

constexpr int ID_TDLG_SELECTINPUTDATASET = 10472;

// A copy that keeps what CopyLayerInfoINT32 leaves out: the band count, so a
// dataset of several bands still offers all of them when edited again.
std::shared_ptr<ILayer_INFO<int>> CopyWithBands(const std::shared_ptr<ILayer_INFO<int>>& source) {
  auto copy = CopyLayerInfoINT32(source, false);
  copy->SetBandCount(source->GetBandCount());
  return copy;
}

// A description of the item's driver for the next file picked: it keeps what
// the user entered (the values the driver does not read, and the nodata value
// when the file shown declares none) and nothing the file shown declared.
std::shared_ptr<ILayer_INFO<int>> ForNextFile(const plx_io::InputPallette_ItemINT32& item, bool noDataEntered) {
  const plx_io::IIODrv& driver = *item.driver;
  const ILayer_INFO<int>& entered = *item.description;
  auto next = item.driver->NewLayerInfoINT32();
  if (!driver.ReadsBackground()) next->SetBackgroundValue(entered.GetBackgroundValue());
  if (!driver.ReadsRows()) next->SetRowCount(entered.GetRowCount());
  if (!driver.ReadsColumns()) next->SetColCount(entered.GetColCount());
  if (!driver.ReadsCellSize()) next->SetCellSize(entered.GetCellSize());
  if (noDataEntered) next->SetNoDataValue(entered.GetNoDataValue());
  return next;
}

bool ToInt(const wxString& text, int& value) {
  long parsed = 0;
  if (!text.ToLong(&parsed, 10) || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

CDLG_SelectInputLayer::CDLG_SelectInputLayer(wxWindow* parent, std::shared_ptr<ILayer_INFO<int>> layerInfo)
    : CDLG_SelectInputLayerBASE(parent, ID_TDLG_SELECTINPUTDATASET, wxGetTranslation("Select input dataset"),
                                wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL),
      m_layerInfo(std::move(layerInfo)) {
  m_Choice->Bind(wxEVT_CHOICE, &CDLG_SelectInputLayer::OnBandChosen, this);
}

CDLG_SelectInputLayer::~CDLG_SelectInputLayer() { m_layerInfo.reset(); }

int CDLG_SelectInputLayer::ShowModal() {
  const int result = CDLG_SelectInputLayerBASE::ShowModal();
  ForgetEnteredValues();
  return result;
}

void CDLG_SelectInputLayer::ForgetEnteredValues() {
  // A dialog answered before it was shown made no palette of its own.
  if (!palette_ && GetSession()) palette_ = GetSession()->GetIOServices().GetInputPalletteINT32();
  if (!palette_) return;
  for (std::int64_t i = palette_->FirstNumber(); i < palette_->Count(); ++i) {
    auto item = palette_->GetItem(static_cast<std::int32_t>(i));
    if (item) item->description = item->driver->NewLayerInfoINT32();
  }
  palette_->Select(-1);
}

void CDLG_SelectInputLayer::OnInitDialog(wxInitDialogEvent& event) {
  wxDialog::OnInitDialog(event);
  m_ListctrlDataType->InsertColumn(0, "Library", wxLIST_FORMAT_LEFT);
  m_ListctrlDataType->InsertColumn(1, "Data type", wxLIST_FORMAT_LEFT);

  session_ = GetSession();
  if (session_) palette_ = session_->GetIOServices().GetInputPalletteINT32();
  if (palette_) {
    palette_->Select(-1);
    for (std::int64_t i = palette_->FirstNumber(); i < palette_->Count(); ++i) {
      const auto number = static_cast<std::int32_t>(i);
      auto item = palette_->GetItem(number);
      if (!item) continue;
      const std::wstring library = item->description->GetDriverLib();
      const std::wstring driverName = item->driver->GetName();
      const long row = m_ListctrlDataType->InsertItem(number, library);
      m_ListctrlDataType->SetItem(row, 1, driverName);
      if (m_layerInfo && item->driver->GetGUID() == std::wstring(m_layerInfo->GetDriverId())) {
        palette_->Select(number);
        item->description = CopyWithBands(m_layerInfo);
      }
      item->label = FormatText(L"Input a dataset of type %s [ %s ]", driverName, library);
    }
  }
  m_ListctrlDataType->SetColumnWidth(0, wxLIST_AUTOSIZE);
  m_ListctrlDataType->SetColumnWidth(1, wxLIST_AUTOSIZE);
  // The list was laid out 200 pixels wide, which cuts the longer data type
  // names short: it grows to its columns, and the dialog with it.
  const int columns = m_ListctrlDataType->GetColumnWidth(0) + m_ListctrlDataType->GetColumnWidth(1);
  const int needed = columns + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_ListctrlDataType) + 8;
  if (needed > m_ListctrlDataType->GetMinSize().x) {
    m_ListctrlDataType->SetMinSize(wxSize(needed, m_ListctrlDataType->GetMinSize().y));
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
  }

  // Keystroke filters only: the fields' values are moved by hand.
  for (wxTextCtrl* field : {m_TxtRowCount, m_Textctrl2, m_Textctrl3, m_Textctrl1})
    field->SetValidator(wxTextValidator(wxFILTER_NUMERIC));

  ShowLayerInfo(palette_ ? palette_->GetSelected() : -1);
  UpdateControlStates();
}

void CDLG_SelectInputLayer::ShowLayerInfo(std::int32_t number) {
  auto item = (palette_ && number != -1) ? palette_->GetItem(number) : nullptr;
  if (!item) {
    for (wxTextCtrl* field : {m_Textctrl3, m_Textctrl, m_TxtRowCount, m_Textctrl2})
      field->SetValue(FormatText(L"%d", -1));
    m_Textctrl1->SetValue(FormatText(L"%.3f", -1.0));
    m_TxtDatasetName->SetValue("Select a file");
    return;
  }
  const ILayer_INFO<int>& info = *item->description;
  // A driver that reads the nodata value takes it from the file; a file that
  // declares none leaves it to the user.
  noDataFromFile_ = item->driver->ReadsNoData() &&
                    (info.GetNameExternal()[0] == L'\0' ||
                     item->driver->DeclaredNoData(info.GetNameExternal(), info.GetBand()));
  m_Textctrl3->SetValue(FormatText(L"%d", info.GetBackgroundValue()));
  m_Textctrl->SetValue(FormatText(L"%d", info.GetNoDataValue()));
  m_TxtRowCount->SetValue(FormatText(L"%d", info.GetRowCount()));
  m_Textctrl2->SetValue(FormatText(L"%d", info.GetColCount()));
  m_Textctrl1->SetValue(FormatText(L"%.3f", info.GetCellSize()));
  m_TxtDatasetName->SetValue(info.GetNameExternal());
  m_Choice->Clear();
  for (int band = 1; band <= info.GetBandCount(); ++band) m_Choice->Append(FormatText(L"%d", band));
  const int selected = info.GetBand() - 1;
  if (selected >= 0 && selected < static_cast<int>(m_Choice->GetCount())) m_Choice->SetSelection(selected);
}

void CDLG_SelectInputLayer::StoreLayerInfo(std::int32_t number) {
  auto item = palette_ ? palette_->GetItem(number) : nullptr;
  if (!item) return;
  ILayer_INFO<int>& info = *item->description;
  int whole = 0;
  if (ToInt(m_Textctrl3->GetValue(), whole)) info.SetBackgroundValue(whole);
  if (ToInt(m_Textctrl->GetValue(), whole)) info.SetNoDataValue(whole);
  if (ToInt(m_TxtRowCount->GetValue(), whole)) info.SetRowCount(whole);
  if (ToInt(m_Textctrl2->GetValue(), whole)) info.SetColCount(whole);
  double size = 0.0;
  if (m_Textctrl1->GetValue().ToCDouble(&size)) info.SetCellSize(size);
  info.SetNameExternal(m_TxtDatasetName->GetValue().wc_str());
  // Without a selected band (a choice still showing the form's own item, or
  // emptied) the band stays what it was rather than becoming 0.
  const int band = m_Choice->GetSelection();
  if (band != wxNOT_FOUND) info.SetBand(band + 1);
}

void CDLG_SelectInputLayer::UpdateControlStates() {
  auto item = palette_ ? palette_->GetSelectedItem() : nullptr;
  if (item) {
    const plx_io::IIODrv& driver = *item->driver;
    m_Textctrl3->Enable(!driver.ReadsBackground());
    m_Textctrl->Enable(!noDataFromFile_);
    m_Textctrl1->Enable(!driver.ReadsCellSize());
    m_TxtRowCount->Enable(!driver.ReadsRows());
    m_Textctrl2->Enable(!driver.ReadsColumns());
    m_Choice->Enable(driver.HasBandChoice());
  }
  m_Ok->Enable(item && item->description->GetNameExternal()[0] != L'\0');
}

void CDLG_SelectInputLayer::OnListctrlDataTypeSelected(wxListEvent& event) {
  if (!palette_) return;
  const auto chosen = static_cast<std::int32_t>(event.GetIndex());
  const std::int32_t previous = palette_->GetSelected();
  if (auto item = palette_->GetItem(chosen)) m_DatasetSelectionBox->SetLabel(item->label);
  if (previous != -1) StoreLayerInfo(previous);
  ShowLayerInfo(chosen);
  palette_->Select(chosen);
  UpdateControlStates();
}

void CDLG_SelectInputLayer::OnBtnSelectDatasetClick(wxCommandEvent&) {
  const std::int32_t number = palette_ ? palette_->GetSelected() : -1;
  auto item = number != -1 ? palette_->GetItem(number) : nullptr;
  if (item) {
    StoreLayerInfo(number);
    // Each file is described afresh: nothing the file shown before declared
    // carries over to the next one.
    auto next = ForNextFile(*item, !noDataFromFile_);
    item->driver->BrowseAndValidate(session_->GetUI(), next);
    if (next->GetNameExternal()[0] != L'\0') {
      item->description = next;
      ShowLayerInfo(number);
    }
  }
  UpdateControlStates();
}

void CDLG_SelectInputLayer::OnOkClick(wxCommandEvent&) {
  const std::int32_t number = palette_ ? palette_->GetSelected() : -1;
  auto item = number != -1 ? palette_->GetItem(number) : nullptr;
  if (!item) {
    m_layerInfo.reset();
    EndModal(wxID_CANCEL);
    return;
  }
  StoreLayerInfo(number);
  // A layer the run would refuse is not handed back: the box says why (the
  // log window may be hidden) and the dialog stays open to mend it.
  const MessageList refusals = Refusals(*item);
  if (!refusals.empty()) {
    std::wstring text = L"This layer cannot be analysed:";
    for (const MessageList::Entry& e : refusals.Entries()) text += L"\n" + e.text;
    refusals.FlushToLog();
    session_->GetUI()->ShowMessage(text, L"ERROR", 0);
    return;
  }
  m_layerInfo = CopyWithBands(item->description);
  EndModal(wxID_OK);
}

MessageList CDLG_SelectInputLayer::Refusals(const plx_io::InputPallette_ItemINT32& item) const {
  const ILayer_INFO<int>& info = *item.description;
  // The file comes from the driver's file dialog; a path that names no file
  // (a layer edited after its file went) is the consistency check's to
  // refuse when the layer is used.
  if (!plx_io::IsRegularFile(info.GetNameExternal())) return plx_io::EnteredValueRefusals(*item.driver, info);
  return plx_io::LayerRefusals(*item.driver, info);
}

void CDLG_SelectInputLayer::OnBandChosen(wxCommandEvent&) {
  const std::int32_t number = palette_ ? palette_->GetSelected() : -1;
  auto item = number != -1 ? palette_->GetItem(number) : nullptr;
  if (!item) return;
  const bool fromFile = noDataFromFile_;
  StoreLayerInfo(number);
  // Each band has its own nodata value: the one the chosen band declares, or
  // none to show, which the user then enters.
  ILayer_INFO<int>& info = *item->description;
  if (item->driver->ReadsNoData()) {
    if (auto declared = item->driver->DeclaredNoData(info.GetNameExternal(), info.GetBand()))
      info.SetNoDataValue(*declared);
    else if (fromFile)
      info.SetNoDataValue(item->driver->NewLayerInfoINT32()->GetNoDataValue());
  }
  ShowLayerInfo(number);
  UpdateControlStates();
}

}  // namespace plx
