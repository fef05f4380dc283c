#pragma once

// The user interface of a benchmark: nobody answers, so every pick is
// cancelled and every message dismissed.

#include <string>

#include "core/IUI.h"

namespace plxbench {

class NoUI : public plx::IUI {
 public:
  std::wstring PickFolder(const std::wstring&, const std::wstring&, const std::wstring&) override { return L""; }
  std::wstring PickFile(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                        const std::wstring&, long) override {
    return L"";
  }
  int ShowMessage(const std::wstring&, const std::wstring&, long) override { return 0; }
};

}  // namespace plxbench
