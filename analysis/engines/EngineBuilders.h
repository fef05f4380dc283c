#pragma once
// The session's list of engine builders: one builder per analysis type whose
// engine exists, in the order of the analysis types. The builders are the only
// place that knows which engine class serves which analysis type.

#include <cstdint>
#include <list>
#include <memory>

#include "analysis/engines/IEngineBuilder.h"

// Builds the whole-landscape engine (analysis type 1).
class CEngineBuilder_NSTD : public plx::IEngineBuilder {
 public:
  explicit CEngineBuilder_NSTD(std::int32_t typeId) : typeId_(typeId) {}
  std::shared_ptr<plx::IPLX_Engine> Build(std::int32_t analysisType, std::shared_ptr<plx::IModel_CAT> model,
                                          std::int32_t* runCounter) override;
  std::int32_t GetTypeId() const { return typeId_; }

 private:
  std::int32_t typeId_;
};

// Builds the moving-window engine (analysis type 2).
class CEngineBuilder_XMWA : public plx::IEngineBuilder {
 public:
  explicit CEngineBuilder_XMWA(std::int32_t typeId) : typeId_(typeId) {}
  std::shared_ptr<plx::IPLX_Engine> Build(std::int32_t analysisType, std::shared_ptr<plx::IModel_CAT> model,
                                          std::int32_t* runCounter) override;
  std::int32_t GetTypeId() const { return typeId_; }

 private:
  std::int32_t typeId_;
};

namespace plx {

using EngineBuilderList = std::list<std::shared_ptr<IEngineBuilder>>;

// Appends the builders to the session's list; called once, by the session.
void RegisterEngineBuilders(EngineBuilderList& builders);

}  // namespace plx
