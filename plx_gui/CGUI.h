#pragma once
// What the core asks of the user: folder and file choices and message boxes,
// shown with the GUI library's modal dialogs. User-interface thread only.

#include <string>

#include "core/IUI.h"

namespace plx {

class CGUI : public IUI {
 public:
  std::wstring PickFolder(const std::wstring& message, const std::wstring& defaultFolder,
                          const std::wstring& cancelMessage) override;
  std::wstring PickFile(const std::wstring& message, const std::wstring& defaultFolder,
                        const std::wstring& defaultFile, const std::wstring& wildcard,
                        const std::wstring& cancelMessage, long style) override;
  int ShowMessage(const std::wstring& message, const std::wstring& caption, long style) override;

  // The folder of the last accepted folder or file dialog; empty at start.
  const std::wstring& GetLastFolder() const { return last_folder_; }

 private:
  std::wstring last_folder_;
};

// The GUI library's file-dialog style for the core's PICK_* bits: open, save,
// overwrite prompt and must-exist are kept, every other bit is dropped. No
// dialog changes the working folder (PICK_CHANGE_DIR is dropped too): a
// relative path would otherwise name a file of whatever folder a dialog
// showed last.
long FileDialogStyle(long pickStyle);

}  // namespace plx
