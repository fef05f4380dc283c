#pragma once
// What the core asks of the front end: file and folder choices and messages.

#include <string>

namespace plx {

class IUI {
 public:
  // Shows a folder chooser. On cancel, logs the cancel message at level 4 and
  // yields an empty path.
  virtual std::wstring PickFolder(const std::wstring& message, const std::wstring& defaultFolder,
                                  const std::wstring& cancelMessage) = 0;
  // Shows a file dialog (wildcard: description|pattern pairs joined by '|').
  // On cancel, logs the cancel message at level 4 and yields an empty path.
  virtual std::wstring PickFile(const std::wstring& message, const std::wstring& defaultFolder,
                                const std::wstring& defaultFile, const std::wstring& wildcard,
                                const std::wstring& cancelMessage, long style) = 0;
  // Shows a modal message; style 0 is an OK button, centred.
  virtual int ShowMessage(const std::wstring& message, const std::wstring& caption, long style) = 0;
  virtual ~IUI() = default;
};

// Style bits understood by PickFile.
constexpr long PICK_OPEN = 0x0001;
constexpr long PICK_SAVE = 0x0002;
constexpr long PICK_OVERWRITE_PROMPT = 0x0004;
constexpr long PICK_FILE_MUST_EXIST = 0x0010;
constexpr long PICK_CHANGE_DIR = 0x0080;

}  // namespace plx
