/*
 * Makes a sampled engine on request: Build compares the asked type with the builder's own and
 * returns null on a mismatch, otherwise a new engine that receives the model and the run counter.
 */
#include "analysis/engines/SampledEngineBuilders.h"

#include "analysis/engines/CEngine_PUPP.h"
#include "analysis/engines/CEngine_RNOV.h"
#include "analysis/engines/CEngine_RWOV.h"
#include "analysis/engines/CEngine_XUNI.h"
#include "analysis/engines/CEngine_XUPT.h"

template <class Engine>
std::shared_ptr<plx::IPLX_Engine> TEngineBuilder<Engine>::Build(std::int32_t analysisType,
                                                                std::shared_ptr<plx::IModel_CAT> model,
                                                                std::int32_t* runCounter) {
  if (analysisType != typeId_) return nullptr;
  return std::make_shared<Engine>(std::move(model), runCounter);
}

// Explicit instantiation compiles Build for each engine, so a missing matching constructor shows
// up here.
template class TEngineBuilder<plx::CEngine_XUPT>;
template class TEngineBuilder<plx::CEngine_XUNI>;
template class TEngineBuilder<plx::CEngine_PUPP>;
template class TEngineBuilder<plx::CEngine_RWOV>;
template class TEngineBuilder<plx::CEngine_RNOV>;
