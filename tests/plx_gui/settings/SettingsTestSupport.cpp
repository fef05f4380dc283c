/*
 * Drives the settings pages and their dialogs as a user would. Helpers for single controls set the
 * new state where there is one and then deliver the matching event, while others search a page's
 * child windows or build layers and small rasters. The fixture resets the shared input palette,
 * opens a new document and installs a dialog handler. That handler answers message boxes at once,
 * and feeds change-value dialogs from a list in order through actions queued to run inside the
 * dialog.
 */
#include "SettingsTestSupport.h"

#include <gdal.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filepicker.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/IIO_Services.h"
#include "core/ISession.h"
#include "core/IInputPallette.h"
#include "plx_gui/CDLG_ChangeValue.h"
#include "plx_gui/CDLG_SelectInputLayer.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
#include "plx_gui/CPNL_InputsCategorical.h"

namespace settingstest {

using namespace guitest;

namespace {

void Send(wxWindow* control, wxCommandEvent& event) {
  // A hand-made event has no source until this is set. Handling is synchronous, so a helper
  // returns only after the handlers have run.
  event.SetEventObject(control);
  control->HandleWindowEvent(event);
}

}  // namespace

// A failed ASSERT returns from this helper only, so the calling test carries on after a null
// control. The same holds for the helpers below that use ASSERT.
void Click(wxWindow* button) {
  ASSERT_NE(nullptr, button);
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  Send(button, event);
}

// SetValue raises no event in wxWidgets, so the event is sent by hand. The state is set first
// because handlers may read the control rather than the event.
void Choose(wxRadioButton* radio) {
  ASSERT_NE(nullptr, radio);
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
  event.SetInt(1);
  Send(radio, event);
}

void Toggle(wxCheckBox* box) {
  ASSERT_NE(nullptr, box);
  box->SetValue(!box->GetValue());
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  // Read after the flip: a box that was clear sends 1, a ticked one sends 0.
  event.SetInt(box->GetValue() ? 1 : 0);
  Send(box, event);
}

void Pick(wxFilePickerCtrl* picker, const wxString& path) {
  ASSERT_NE(nullptr, picker);
  picker->SetPath(path);
  // This constructor records the picker as the event's source, so Send isn't needed.
  wxFileDirPickerEvent event(wxEVT_FILEPICKER_CHANGED, picker, picker->GetId(), path);
  picker->HandleWindowEvent(event);
}

void Select(wxChoice* choice, int item) {
  ASSERT_NE(nullptr, choice);
  choice->SetSelection(item);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetInt(item);
  event.SetString(choice->GetString(item));
  Send(choice, event);
}

void SelectRow(wxListCtrl* list, long row) {
  ASSERT_NE(nullptr, list);
  // The generic list sends the selection event itself only for a click.
  list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
  event.SetEventObject(list);
  // Handlers get the row from here through GetIndex(); left unset it would be -1.
  event.m_itemIndex = row;
  list->HandleWindowEvent(event);
}

// Compares widths only: a label 80 pixels wide that needs 95 is reported. Controls not visible on
// screen are skipped, so the page must be showing or the empty result proves nothing.
std::vector<wxString> CutOffLabels(wxWindow* page) {
  std::vector<wxString> cut;
  // A std::function, because the lambda has to call itself by name to go down the tree.
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      const bool texty = dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxButton*>(child) != nullptr ||
                         dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxRadioButton*>(child) != nullptr;
      if (texty && child->IsShownOnScreen() && child->GetSize().x < child->GetBestSize().x)
        cut.push_back(child->GetName() + ": " + child->GetLabel());
      walk(child);
    }
  };
  walk(page);
  return cut;
}

std::vector<wxString> CheckedRadios(wxWindow* page) {
  std::vector<wxString> checked;
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      // IsShown looks at the radio's own flag, so radios on a notebook page that isn't selected
      // still count.
      if (auto* radio = dynamic_cast<wxRadioButton*>(child))
        if (radio->IsShown() && radio->GetValue()) checked.push_back(radio->GetName());
      walk(child);
    }
  };
  walk(page);
  return checked;
}

std::shared_ptr<plx::ILayer_INFO<int>> Layer(int driver, const std::wstring& path, int rows, int cols,
                                             double cellSize) {
  // The driver number is an index into the session's palette and must name an existing item. The
  // driver makes a new description, so the palette's own one isn't altered.
  auto palette = plx::GetSession()->GetIOServices().GetInputPalletteINT32();
  auto info = palette->GetItem(driver)->driver->NewLayerInfoINT32();
  info->SetNameExternal(path.c_str());
  info->SetRowCount(rows);
  info->SetColCount(cols);
  info->SetCellSize(cellSize);
  return info;
}

// Writes one band per entry of bandNodata, all with the same cells; an empty entry leaves that
// band without a nodata value.
void WriteClassMap(const std::filesystem::path& path, const char* format,
                   const std::vector<std::optional<int>>& bandNodata) {
  GDALDriverH driver = GDALGetDriverByName(format);
  ASSERT_NE(nullptr, driver);
  const int bands = static_cast<int>(bandNodata.size());
  GDALDatasetH ds = GDALCreate(driver, path.c_str(), 4, 3, bands, GDT_Int16, nullptr);
  ASSERT_NE(nullptr, ds);
  // North-up grid with its top left corner at (500000, 4000000) and cells of 10, so 4 columns by 3
  // rows end at (500040, 3999970).
  double gt[6] = {500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0};
  GDALSetGeoTransform(ds, gt);
  // Row by row: classes 0 and 1 have four cells each, classes 2 and 3 two each.
  std::int16_t cells[12] = {0, 0, 1, 1, 0, 2, 2, 1, 3, 3, 0, 1};
  for (int b = 1; b <= bands; ++b) {
    GDALRasterBandH band = GDALGetRasterBand(ds, b);
    EXPECT_EQ(CE_None, GDALRasterIO(band, GF_Write, 0, 0, 4, 3, cells, 4, 3, GDT_Int16, 0, 0));
    if (bandNodata[b - 1]) GDALSetRasterNoDataValue(band, *bandNodata[b - 1]);
  }
  // Closing flushes the dataset; before that the file may be incomplete on disk.
  GDALClose(ds);
}

void WriteGeoTiff(const std::filesystem::path& path, std::optional<int> nodata) {
  WriteClassMap(path, "GTiff", {nodata});
}

std::function<int(wxDialog*)> ChooseTextGrid(const std::wstring& path) {
  // The path is captured by value because the actions run after ChooseTextGrid has returned.
  return [path](wxDialog* d) {
    auto* dialog = dynamic_cast<plx::CDLG_SelectInputLayer*>(d);
    EXPECT_NE(nullptr, dialog);
    return WhileShown(d, [dialog, path] {
      SelectRow(dialog->m_ListctrlDataType, 0);
      dialog->m_TxtRowCount->SetValue("4");
      dialog->m_Textctrl2->SetValue("5");
      dialog->m_Textctrl1->SetValue("30");
      // The field the driver's file dialog fills (the grid need not exist).
      dialog->m_TxtDatasetName->SetValue(path);
      Click(dialog->m_Ok);
    });
  };
}

int WhileShown(wxDialog* dialog, std::function<void()> actions) {
  // Only queues the actions; they run once an event loop handles pending events, which for a modal
  // dialog is its own loop.
  dialog->CallAfter([dialog, actions] {
    Settle();
    actions();
    // Actions that leave the dialog open, say after refused input, would otherwise block the test
    // for good.
    if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  });
  return wxID_NONE;
}

void DialogAnswers::Install() {
  // The handler keeps a pointer to this object, so it must be removed before the object goes away.
  Dialogs().handler = [this](wxDialog* dialog) -> int {
    if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) {
      boxes.push_back(Dialogs().seen.back());
      return box ? box(dialog) : wxID_OK;
    }
    auto* value = dynamic_cast<plx::CDLG_ChangeValue*>(dialog);
    if (value == nullptr) {
      if (other) return other(dialog);
      ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
      return wxID_CANCEL;
    }
    // With two answers, a third change-value dialog fails the test and is cancelled.
    if (next >= answers.size()) {
      ADD_FAILURE() << "no answer for the change-value dialog " << dialog->GetTitle().utf8_string();
      return wxID_CANCEL;
    }
    // The queued actions write through this pointer later, so the answers must not be moved in
    // memory until they have run.
    ValueDialog* answer = &answers[next++];
    return WhileShown(value, [value, answer] {
      // Title and offered value are recorded before anything is typed, so a test can check what
      // the dialog first showed.
      answer->title = value->GetTitle();
      answer->shown = value->m_Textctrl5->GetValue();
      if (!answer->ok) {
        value->EndModal(wxID_CANCEL);
        return;
      }
      value->m_Textctrl5->SetValue(answer->typed);
      // A text the field's validator refuses keeps the dialog open.
      Click(wxWindow::FindWindowById(wxID_OK, value));
    });
  };
}

void SettingsTest::SetUp() {
  ShellTest::SetUp();
  // The session's input palette outlives every dialog: each test starts it
  // with the drivers' own descriptions, as a fresh session does.
  auto palette = plx::GetSession()->GetIOServices().GetInputPalletteINT32();
  palette->Select(-1);
  for (std::int64_t i = palette->FirstNumber(); i < palette->Count(); ++i) {
    auto item = palette->GetItem(static_cast<std::int32_t>(i));
    item->description = item->driver->NewLayerInfoINT32();
  }
  Frame()->SetSize(wxDisplay().GetClientArea());
  SendMenu(wxID_NEW);
  Settle();
  // A fatal failure here ends SetUp and the test body is skipped.
  ASSERT_NE(nullptr, Doc());
  ASSERT_NE(nullptr, Inputs());
  ASSERT_NE(nullptr, Parameters());
  // Installed last, so dialogs raised by the steps above don't use up answers.
  answers.Install();
}

void SettingsTest::TearDown() {
  Dialogs().handler = nullptr;
  ShellTest::TearDown();
}

CPLX_DocCategorical* SettingsTest::Doc() const { return CurrentDoc(); }

// Needs an open document; View, by contrast, returns null without one.
plx::IModel_CAT& SettingsTest::Model() const { return *CurrentDoc()->GetModel(); }

CPLX_ViewCategorical* SettingsTest::View() const {
  return CurrentDoc() != nullptr ? wxDynamicCast(CurrentDoc()->GetFirstView(), CPLX_ViewCategorical) : nullptr;
}

plx::CPNL_InputsCategorical* SettingsTest::Inputs() const {
  return Find<plx::CPNL_InputsCategorical>("ID_CPNL_INPUTS");
}

plx::CPNL_AnalysisParametersCategorical* SettingsTest::Parameters() const {
  return Find<plx::CPNL_AnalysisParametersCategorical>("ID_CPNL_ANALYSIS_PARAMETERS_CATEGORICAL");
}

bool SettingsTest::Modified() const { return CurrentDoc()->IsModified(); }

// Clears the flag so that a later Modified() reports only changes made after this call.
void SettingsTest::Unmodify() const { CurrentDoc()->Modify(false); }

}  // namespace settingstest
