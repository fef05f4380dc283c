/*
 * Answers the core's requests for folders, files and messages with parentless modal dialogs. Both
 * pickers share last_folder_: an accepted choice sets it, and the next call without a default
 * folder starts there. Cancelling returns an empty string, so callers must test for that before
 * using the path.
 */
#include "plx_gui/CGUI.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "core/ILog.h"
#include "core/PlxConstants.h"

namespace plx {

long FileDialogStyle(long pickStyle) {
  long style = 0;
  if (pickStyle & PICK_OPEN) style |= wxFD_OPEN;
  if (pickStyle & PICK_SAVE) style |= wxFD_SAVE;
  if (pickStyle & PICK_OVERWRITE_PROMPT) style |= wxFD_OVERWRITE_PROMPT;
  if (pickStyle & PICK_FILE_MUST_EXIST) style |= wxFD_FILE_MUST_EXIST;
  return style;
}

std::wstring CGUI::PickFolder(const std::wstring& message, const std::wstring& defaultFolder,
                              const std::wstring& cancelMessage) {
  const std::wstring start = defaultFolder.empty() ? last_folder_ : defaultFolder;
  wxDirDialog dialog(nullptr, message, start, wxDD_DEFAULT_STYLE);
  if (dialog.ShowModal() != wxID_OK) {
    // Leaving here keeps last_folder_ as it was, so a cancelled dialog does not move the next
    // one's start.
    Log(LOG_INFO, cancelMessage);
    return std::wstring();
  }
  last_folder_ = dialog.GetPath().ToStdWstring();
  return last_folder_;
}

std::wstring CGUI::PickFile(const std::wstring& message, const std::wstring& defaultFolder,
                            const std::wstring& defaultFile, const std::wstring& wildcard,
                            const std::wstring& cancelMessage, long style) {
  const std::wstring start = defaultFolder.empty() ? last_folder_ : defaultFolder;
  wxFileDialog dialog(nullptr, message, start, defaultFile, wildcard, FileDialogStyle(style));
  if (dialog.ShowModal() != wxID_OK) {
    Log(LOG_INFO, cancelMessage);
    return std::wstring();
  }
  // Accepting /data/maps/a.tif returns that full path and leaves /data/maps as the remembered
  // folder.
  const wxString path = dialog.GetPath();
  // The folder of the chosen file: the chooser's current folder may differ
  // when a folder was typed together with the name.
  if (!path.empty()) last_folder_ = wxFileName(path).GetPath().ToStdWstring();
  return path.ToStdWstring();
}

int CGUI::ShowMessage(const std::wstring& message, const std::wstring& caption, long style) {
  // A nonzero style is passed on unchanged, without wxCENTRE added, so it must already hold wx
  // flags. The result is a wxMessageBox answer such as wxYES or wxOK, not a wxID_ value.
  return wxMessageBox(message, caption, style == 0 ? (wxOK | wxCENTRE) : style, nullptr);
}

}  // namespace plx
