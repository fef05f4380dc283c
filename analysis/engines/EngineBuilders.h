#pragma once
// The engines the programs know, registered by type: the list of their
// builders, which the programs hand to the session they make. The list is the
// only place that names every engine class; each class names its analysis
// type itself.

#include "core/IEngineBuilder.h"

namespace plx {

// A new list of the builders, in the order of the engines' analysis types,
// for a session (CreateSession) to ask.
EngineBuilderList EngineBuilders();

}  // namespace plx
