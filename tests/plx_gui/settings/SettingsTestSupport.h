#pragma once
// Helpers of the settings panels' tests: a fixture with a new document in a
// frame of the display's size (as the maximised frame is on a desktop; Xvfb
// has no window manager to maximise it), controls found by window name,
// user actions sent as the controls' own events, and scripted answers to the
// modal dialogs the panels open.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/window.h>

#include "GuiTestSupport.h"
#include "core/ILayer_INFO.h"
#include "plx_gui/CPLX_App.h"
#include "plx_gui/CPLX_MainFrame.h"

class CPLX_DocCategorical;
class CPLX_ViewCategorical;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxFilePickerCtrl;
class wxListCtrl;
class wxRadioButton;

namespace plx {
class IModel_CAT;
class CPNL_InputsCategorical;
class CPNL_AnalysisParametersCategorical;
}  // namespace plx

namespace settingstest {

// The control of that window name under root (the main frame by default).
template <typename Control>
Control* Find(const char* name, wxWindow* root = nullptr) {
  wxWindow* under = root != nullptr ? root : static_cast<wxWindow*>(guitest::Frame());
  return dynamic_cast<Control*>(wxWindow::FindWindowByName(name, under));
}

// What the user's actions send.
void Click(wxWindow* button);
void Choose(wxRadioButton* radio);
void Toggle(wxCheckBox* box);
void Pick(wxFilePickerCtrl* picker, const wxString& path);
void Select(wxChoice* choice, int item);
// Selects a row of a report list as a click does, selection event included.
void SelectRow(wxListCtrl* list, long row);

// Every visible text-bearing control under page (static text, button,
// check box, radio button) whose label needs more room than it was given,
// as "name: label".
std::vector<wxString> CutOffLabels(wxWindow* page);

// The labels of the checked radio buttons among the page's visible ones.
std::vector<wxString> CheckedRadios(wxWindow* page);

// A new integer layer description of the registered driver at index (0 the
// text grid, 1-3 the raw grids, 4-9 the GDAL formats) for the path.
std::shared_ptr<plx::ILayer_INFO<int>> Layer(int driver, const std::wstring& path, int rows, int cols,
                                             double cellSize);

// A raster of the GDAL format (short name) of 3 x 4 cells of 10 m holding
// classes 0 to 3 in each band, one band per entry, each declaring its nodata
// value or none.
void WriteClassMap(const std::filesystem::path& path, const char* format,
                   const std::vector<std::optional<int>>& bandNodata);
// A one-band GeoTIFF of WriteClassMap.
void WriteGeoTiff(const std::filesystem::path& path, std::optional<int> nodata);

// An answer for the input dataset dialog, each time it is shown: the text
// grid data type with 4 by 5 cells of 30 typed and path as its file,
// confirmed.
std::function<int(wxDialog*)> ChooseTextGrid(const std::wstring& path);

// Lets a modal dialog show for real and runs actions once it is up; the
// actions end it (EndModal, OK or Cancel). One still up afterwards is
// cancelled, so a test never hangs on it. The value for the dialog hook.
int WhileShown(wxDialog* dialog, std::function<void()> actions);

// One change-value dialog as the user met it, and how it was answered.
struct ValueDialog {
  wxString title;    // the caption it showed
  wxString shown;    // the text the field held when it opened
  wxString typed;    // what is typed in place of it
  bool ok = true;    // OK (validation and all) or Cancel
};

// Answers change-value dialogs in turn from answers (typed text and OK or
// Cancel) and every message box with OK, or with what box returns when it is
// set; the dialogs are shown for real.
// After the action, answers hold what each dialog showed and boxes the
// message boxes' texts and captions.
struct DialogAnswers {
  std::vector<ValueDialog> answers;
  std::size_t next = 0;
  std::vector<guitest::SeenDialog> boxes;
  std::function<int(wxDialog*)> box;
  // Further dialogs (file choosers, the input dataset dialog): by default an
  // unexpected failure answered with Cancel.
  std::function<int(wxDialog*)> other;
  void Install();
};

// Each test starts with a new document shown in the frame, the session's
// input palette as a fresh session has it and every dialog answered by
// answers (a change-value dialog or message box it does not expect fails).
class SettingsTest : public guitest::ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CPLX_DocCategorical* Doc() const;
  plx::IModel_CAT& Model() const;
  CPLX_ViewCategorical* View() const;
  plx::CPNL_InputsCategorical* Inputs() const;
  plx::CPNL_AnalysisParametersCategorical* Parameters() const;
  // Whether the document is marked modified; Unmodify clears it.
  bool Modified() const;
  void Unmodify() const;
  // Answers the next dialogs; Dialogs().handler is reset after each test.
  DialogAnswers answers;
};

}  // namespace settingstest
