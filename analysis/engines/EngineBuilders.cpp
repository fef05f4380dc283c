#include "analysis/engines/EngineBuilders.h"

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/CEngine_UNIK.h"
#include "analysis/engines/CEngine_XMWK.h"
#include "core/PlxConstants.h"

std::shared_ptr<plx::IPLX_Engine> CEngineBuilder_NSTD::Build(std::int32_t analysisType,
                                                            std::shared_ptr<plx::IModel_CAT> model,
                                                            std::int32_t* runCounter) {
  if (analysisType != typeId_) return nullptr;
  return std::make_shared<plx::CEngine_NSTD>(std::move(model), runCounter);
}

std::shared_ptr<plx::IPLX_Engine> CEngineBuilder_UNIK::Build(std::int32_t analysisType,
                                                            std::shared_ptr<plx::IModel_CAT> model,
                                                            std::int32_t* runCounter) {
  if (analysisType != typeId_) return nullptr;
  return std::make_shared<plx::CEngine_UNIK>(std::move(model), runCounter);
}

std::shared_ptr<plx::IPLX_Engine> CEngineBuilder_XMWK::Build(std::int32_t analysisType,
                                                            std::shared_ptr<plx::IModel_CAT> model,
                                                            std::int32_t* runCounter) {
  if (analysisType != typeId_) return nullptr;
  return std::make_shared<plx::CEngine_XMWK>(std::move(model), runCounter);
}

namespace plx {

// The builders of the other analysis types join the list, in type order, as
// their engines are added.
void RegisterEngineBuilders(EngineBuilderList& builders) {
  builders.push_back(std::make_shared<CEngineBuilder_NSTD>(ANALYSIS_NSTD));

  builders.push_back(std::make_shared<CEngineBuilder_UNIK>(ANALYSIS_UNIK));
  builders.push_back(std::make_shared<CEngineBuilder_XMWK>(ANALYSIS_XMWK));
}

}  // namespace plx
