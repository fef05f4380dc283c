#pragma once
// The builders of the cell-level kernel engines (analysis types 8 and 9):
// each makes its engine for its own type and nothing for any other.

#include "analysis/engines/kernels/CEngine_UNIK.h"
#include "analysis/engines/kernels/CEngine_XMWK.h"
#include "analysis/engines/TEngineBuilder.h"

class CEngineBuilder_UNIK : public TEngineBuilder<plx::CEngine_UNIK> {
  using TEngineBuilder::TEngineBuilder;
};
class CEngineBuilder_XMWK : public TEngineBuilder<plx::CEngine_XMWK> {
  using TEngineBuilder::TEngineBuilder;
};
