#pragma once
// The engine builders: one builder per analysis type whose engine exists, in
// the order of the analysis types. The builders are the only place that knows
// which engine class serves which analysis type; the programs hand their list
// to the session they make.

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/CEngine_XMWA.h"
#include "analysis/engines/TEngineBuilder.h"
#include "core/IEngineBuilder.h"

// Builds the whole-landscape engine (analysis type 1).
class CEngineBuilder_NSTD : public TEngineBuilder<plx::CEngine_NSTD> {
  using TEngineBuilder::TEngineBuilder;
};

// Builds the moving-window engine (analysis type 2).
class CEngineBuilder_XMWA : public TEngineBuilder<plx::CEngine_XMWA> {
  using TEngineBuilder::TEngineBuilder;
};

namespace plx {

// A new list of the builders, for a session (CreateSession) to ask.
EngineBuilderList EngineBuilders();

}  // namespace plx
