#pragma once
// The version banner shown in the About box.

#include <memory>
#include <string>

namespace plx {

class IPLX_Version {
 public:
  virtual std::wstring GetBanner() const = 0;
  virtual std::wstring GetBuildDate() const = 0;
  virtual std::wstring GetCopyright() const = 0;
  virtual ~IPLX_Version() = default;
};

// The process's version object, created on first use.
std::shared_ptr<IPLX_Version> GetVersionInfo();

}  // namespace plx
