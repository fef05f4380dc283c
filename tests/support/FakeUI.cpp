/*
 * Plays the user from a script. Folder and file picks draw from one shared queue of answers, so a
 * test must line them up in the order the code will ask.
 */
#include "support/FakeUI.h"

#include "core/ILog.h"

namespace plxtest {

std::wstring FakeUI::PickFolder(const std::wstring& message, const std::wstring&,
                               const std::wstring& cancelMessage) {
  // The empty wildcard and style 0 are fillers, as a folder pick has neither.
  picks.push_back({message, L"", 0});
  std::wstring a;
  if (!answers.empty()) {
    a = answers.front();
    answers.pop_front();
  }
  if (a.empty()) plx::GetLog()->Add(plx::LOG_INFO, cancelMessage);
  return a;
}

std::wstring FakeUI::PickFile(const std::wstring& message, const std::wstring&, const std::wstring&,
                              const std::wstring& wildcard, const std::wstring& cancelMessage, long style) {
  picks.push_back({message, wildcard, style});
  std::wstring a;
  if (!answers.empty()) {
    a = answers.front();
    answers.pop_front();
  }
  // An exhausted queue and an empty answer end alike, with cancelMessage logged.
  if (a.empty()) plx::GetLog()->Add(plx::LOG_INFO, cancelMessage);
  return a;
}

int FakeUI::ShowMessage(const std::wstring& message, const std::wstring& caption, long style) {
  messages.push_back({message, caption, style});
  return 0;
}

}  // namespace plxtest
