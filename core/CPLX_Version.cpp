/*
 * Fills the three version texts once, at construction, from literals fixed here.
 */
#include "core/CPLX_Version.h"

namespace plx {

CPLX_Version::CPLX_Version()
    : notice_(L"Copyright (C) 2026 The Patchlens developers"),
      banner_(L"Patchlens v6.0.934 [x64] [built on 2026-09-03]"),
      build_date_(L"2026-09-03") {}

}  // namespace plx
