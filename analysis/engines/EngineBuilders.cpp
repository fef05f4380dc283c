#include "analysis/engines/EngineBuilders.h"

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/CEngine_PUPP.h"
#include "analysis/engines/CEngine_RNOV.h"
#include "analysis/engines/CEngine_RWOV.h"
#include "analysis/engines/CEngine_XMWA.h"
#include "analysis/engines/CEngine_XUNI.h"
#include "analysis/engines/CEngine_XUPT.h"
#include "analysis/engines/TEngineBuilder.h"
#include "analysis/engines/kernels/CEngine_UNIK.h"
#include "analysis/engines/kernels/CEngine_XMWK.h"

namespace plx {

// One line per engine, in type order: a model's type picks the builder of the
// engine that names it, and a type no engine names finds none. The list is
// written out rather than filled by each engine's file as the program starts:
// the linker leaves out of a static library every file nothing refers to.
EngineBuilderList EngineBuilders() {
  return {
      MakeEngineBuilder<CEngine_NSTD>(),
      MakeEngineBuilder<CEngine_XMWA>(),
      MakeEngineBuilder<CEngine_XUPT>(),
      MakeEngineBuilder<CEngine_XUNI>(),
      MakeEngineBuilder<CEngine_PUPP>(),
      MakeEngineBuilder<CEngine_RWOV>(),
      MakeEngineBuilder<CEngine_RNOV>(),
      MakeEngineBuilder<CEngine_UNIK>(),
      MakeEngineBuilder<CEngine_XMWK>(),
  };
}

}  // namespace plx
