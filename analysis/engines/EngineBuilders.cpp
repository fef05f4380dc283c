#include "analysis/engines/EngineBuilders.h"

#include "analysis/engines/kernels/KernelEngineBuilders.h"
#include "analysis/engines/SampledEngineBuilders.h"
#include "core/PlxConstants.h"

namespace plx {

// One builder per analysis type, in type order: a model's type picks the
// first builder that answers it, and types 10 and above find none. A new
// engine is one line here.
EngineBuilderList EngineBuilders() {
  EngineBuilderList builders;
  builders.push_back(std::make_shared<CEngineBuilder_NSTD>(ANALYSIS_NSTD));
  builders.push_back(std::make_shared<CEngineBuilder_XMWA>(ANALYSIS_XMWA));
  builders.push_back(std::make_shared<CEngineBuilder_XUPT>(ANALYSIS_XUPT));
  builders.push_back(std::make_shared<CEngineBuilder_XUNI>(ANALYSIS_XUNI));
  builders.push_back(std::make_shared<CEngineBuilder_PUPP>(ANALYSIS_PUPP));
  builders.push_back(std::make_shared<CEngineBuilder_RWOV>(ANALYSIS_RWOV));
  builders.push_back(std::make_shared<CEngineBuilder_RNOV>(ANALYSIS_RNOV));
  builders.push_back(std::make_shared<CEngineBuilder_UNIK>(ANALYSIS_UNIK));
  builders.push_back(std::make_shared<CEngineBuilder_XMWK>(ANALYSIS_XMWK));
  return builders;
}

}  // namespace plx
