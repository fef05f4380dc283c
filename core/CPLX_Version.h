/*
 * Hands out three version texts by value; the constructor sets them and no method here changes
 * them afterwards.
 */
#pragma once

#include "core/IPLX_Version.h"

namespace plx {

class CPLX_Version : public IPLX_Version {
 public:
  CPLX_Version();
  std::wstring GetBanner() const override { return banner_; }
  std::wstring GetBuildDate() const override { return build_date_; }
  std::wstring GetCopyright() const override { return notice_; }

 private:
  std::wstring notice_;
  std::wstring banner_;
  std::wstring build_date_;
};

}  // namespace plx
