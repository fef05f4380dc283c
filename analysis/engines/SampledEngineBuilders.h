#pragma once
// The builders of the sampled engines (analysis types 3 to 7): each makes its
// engine for its own type and nothing for any other.

#include "analysis/engines/TEngineBuilder.h"

#include "analysis/engines/CEngine_PUPP.h"
#include "analysis/engines/CEngine_RNOV.h"
#include "analysis/engines/CEngine_RWOV.h"
#include "analysis/engines/CEngine_XUNI.h"
#include "analysis/engines/CEngine_XUPT.h"

class CEngineBuilder_XUPT : public TEngineBuilder<plx::CEngine_XUPT> {
  using TEngineBuilder::TEngineBuilder;
};
class CEngineBuilder_XUNI : public TEngineBuilder<plx::CEngine_XUNI> {
  using TEngineBuilder::TEngineBuilder;
};
class CEngineBuilder_PUPP : public TEngineBuilder<plx::CEngine_PUPP> {
  using TEngineBuilder::TEngineBuilder;
};
class CEngineBuilder_RWOV : public TEngineBuilder<plx::CEngine_RWOV> {
  using TEngineBuilder::TEngineBuilder;
};
class CEngineBuilder_RNOV : public TEngineBuilder<plx::CEngine_RNOV> {
  using TEngineBuilder::TEngineBuilder;
};
