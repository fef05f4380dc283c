#pragma once
// A scripted user interface: picks return preset answers (an empty answer is a
// cancel), messages are recorded.

#include <deque>
#include <string>
#include <vector>

#include "core/IUI.h"

namespace plxtest {

class FakeUI : public plx::IUI {
 public:
  struct Message {
    std::wstring text;
    std::wstring caption;
    long style;
  };
  struct Pick {
    std::wstring message;
    std::wstring wildcard;
    long style;
  };

  // Answers given to the next picks, in order; when none is left, picks cancel.
  std::deque<std::wstring> answers;
  std::vector<Message> messages;
  std::vector<Pick> picks;

  std::wstring PickFolder(const std::wstring& message, const std::wstring& defaultFolder,
                          const std::wstring& cancelMessage) override;
  std::wstring PickFile(const std::wstring& message, const std::wstring& defaultFolder,
                        const std::wstring& defaultFile, const std::wstring& wildcard,
                        const std::wstring& cancelMessage, long style) override;
  int ShowMessage(const std::wstring& message, const std::wstring& caption, long style) override;
};

}  // namespace plxtest
