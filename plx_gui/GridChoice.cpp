/*
 * Asks the user for a raster layer or a table file and hands it back as text, or gives nullopt
 * when there is nothing to store. The table choosers build on one another: ChooseSettingTable
 * takes the path from ChooseTableFile and then puts it to the setting's own check.
 */
#include "plx_gui/GridChoice.h"

#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include "core/IBatchLiner.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "model/SettingDeclaration.h"
#include "model/SettingFile.h"
#include "plx_gui/CDLG_SelectInputLayer.h"
#include "plx_gui/NumericEditor.h"

namespace plx {

std::optional<std::wstring> ChooseGridLine() {
  CDLG_SelectInputLayer dialog(nullptr, nullptr);
  if (dialog.ShowModal() != wxID_OK || !dialog.m_layerInfo) return std::nullopt;
  std::wstring line;
  // Without a session the line stays empty, so that case ends in the same logged refusal as a
  // layer the liner cannot describe.
  if (auto session = GetSession()) line = session->GetBatchLiner().LineFromLayerInfo(dialog.m_layerInfo);
  if (line.empty()) {
    LogError(
        L"The chosen grid cannot be described (its data type is not registered); the grid chosen before is "
        L"kept.");
    return std::nullopt;
  }
  return line;
}

std::optional<std::wstring> ChooseTableFile(const wxString& message, const wxString& wildcard) {
  wxFileDialog dialog(nullptr, message, wxEmptyString, wxEmptyString, wildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
  dialog.SetName("filedlg");  // the toolkit's dialog takes a name of its own
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetPath().ToStdWstring();
}

std::optional<std::wstring> ChooseSettingTable(std::int32_t textId, const wxString& message) {
  const SettingDeclaration* setting = FindSetting(textId);
  const SettingFile kind = setting && setting->rule ? setting->rule->file : SettingFile::kNone;
  const std::optional<std::wstring> path = ChooseTableFile(message, FileWildcard(kind));
  // An id without a declaration has no rule to check against, so its path is returned as chosen.
  if (!path || !setting) return path;
  const std::wstring refused = SettingFileRefusal(*setting, *path);
  if (refused.empty()) return path;
  ShowEntryError(refused);
  return std::nullopt;
}

// With no comma find gives npos, and substr then takes the whole line.
std::wstring BatchLinePath(const std::wstring& line) { return line.substr(0, line.find(L',')); }

void ShowSourceField(wxTextCtrl* field, const std::wstring& whole, const std::wstring& shown) {
  field->SetValue(shown);
  field->SetToolTip(whole);
}

}  // namespace plx
