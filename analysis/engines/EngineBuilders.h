#pragma once
// The session's list of engine builders: one builder per analysis type whose
// engine exists, in the order of the analysis types. The builders are the only
// place that knows which engine class serves which analysis type.

#include <cstdint>
#include <list>
#include <memory>

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/CEngine_XMWA.h"
#include "analysis/engines/IEngineBuilder.h"
#include "analysis/engines/TEngineBuilder.h"

// Builds the whole-landscape engine (analysis type 1).
class CEngineBuilder_NSTD : public TEngineBuilder<plx::CEngine_NSTD> {
  using TEngineBuilder::TEngineBuilder;
};

// Builds the moving-window engine (analysis type 2).
class CEngineBuilder_XMWA : public TEngineBuilder<plx::CEngine_XMWA> {
  using TEngineBuilder::TEngineBuilder;
};

namespace plx {

using EngineBuilderList = std::list<std::shared_ptr<IEngineBuilder>>;

// Appends the builders to the session's list; called once, by the session.
void RegisterEngineBuilders(EngineBuilderList& builders);

}  // namespace plx
