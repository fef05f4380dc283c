#pragma once
// The builders of the sampled engines (analysis types 3 to 7): each makes its
// engine for its own type and nothing for any other.

#include <cstdint>
#include <memory>

#include "analysis/engines/IEngineBuilder.h"

namespace plx {
class CEngine_XUPT;
class CEngine_XUNI;
class CEngine_PUPP;
class CEngine_RWOV;
class CEngine_RNOV;
}  // namespace plx

template <class Engine>
class TEngineBuilder : public plx::IEngineBuilder {
 public:
  explicit TEngineBuilder(std::int32_t typeId) : typeId_(typeId) {}
  std::shared_ptr<plx::IPLX_Engine> Build(std::int32_t analysisType, std::shared_ptr<plx::IModel_CAT> model,
                                          std::int32_t* runCounter) override;
  std::int32_t GetTypeId() const { return typeId_; }

 private:
  std::int32_t typeId_;
};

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
