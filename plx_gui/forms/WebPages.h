#pragma once
// The product's web pages, opened by the Help menu and the About box's link.
// They live beside the forms, the lowest part of the program that opens them.

namespace plx {

constexpr const wchar_t* WEB_SITE_URL = L"https://www.patchlens.org/";
constexpr const wchar_t* DOCUMENTATION_URL = L"https://www.patchlens.org/documentation/";

}  // namespace plx
